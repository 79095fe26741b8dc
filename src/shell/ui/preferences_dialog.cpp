#include "shell/ui/preferences_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/ui/app_icon.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "download/ui/serial_port_link.h"
#include "shell/shell_texts.h"

namespace appgen {

PreferencesDialog::PreferencesDialog(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_choice(currentChoice(session)) {
    setWindowIcon(appIcon());
    StringLoader& strings = session.strings;

    m_downloadVia = marked(new QComboBox, 401);
    for (StringId id : {StringId::CradleIr, StringId::IrDA})
        m_downloadVia->addItem(fromBytes(strings.loadString(id, 3)));
    m_downloadVia->setCurrentIndex(m_choice.downloadVia);

    m_comPort = marked(new QLineEdit(QString::number(m_choice.comPort)), 301);
    m_comPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this));
    m_comPort->setMaximumWidth(64);
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    auto* comRow = new QHBoxLayout;
    comRow->addWidget(m_comPort);
    comRow->addWidget(up);
    comRow->addWidget(down);
    m_device = new QLabel;
    m_device->setEnabled(false);
    comRow->addWidget(m_device);
    comRow->addStretch();
    showDevice();

    m_baud = marked(new QComboBox, 402);
    for (int id = int(StringId::Speed115200); id <= int(StringId::Speed9600); ++id)
        m_baud->addItem(fromBytes(strings.loadString(id, 3)));
    m_baud->setCurrentIndex(m_choice.baudIndex);

    m_autoPreload = new QCheckBox;
    setControlId(m_autoPreload, 101);
    m_autoPreload->setChecked(m_choice.autoPreload);
    m_alwaysOnTop = new QCheckBox;
    setControlId(m_alwaysOnTop, 102);
    m_alwaysOnTop->setChecked(m_choice.alwaysOnTop);

    m_language = marked(new QComboBox, 403);
    for (const auto& item : languageItems(session.language))
        m_language->addItem(fromBytes(item));
    m_language->setCurrentIndex(
        languageSelection(session.language, session.preferences.languageName.view()));
    m_choice.languageItem = m_language->currentIndex();
    m_languageLabel = idLabel(904, m_language);
    const bool packsFound = session.language.packList.count > 0;
    m_language->setEnabled(packsFound);
    m_languageLabel->setEnabled(packsFound);

    auto* form = new QFormLayout;
    form->addRow(idLabel(901, m_downloadVia), m_downloadVia);
    form->addRow(idLabel(902, m_comPort), comRow);
    form->addRow(idLabel(903, m_baud), m_baud);
    form->addRow(m_autoPreload);
    form->addRow(m_alwaysOnTop);
    form->addRow(m_languageLabel, m_language);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setControlId(buttons->button(QDialogButtonBox::Ok), OkButton);
    setControlId(buttons->button(QDialogButtonBox::Cancel), CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    applyLabels(this, PreferencesDialogLabels, session.language);

    connect(m_downloadVia, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_choice.downloadVia = static_cast<std::uint8_t>(std::max(i, 0)); });
    connect(m_baud, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_choice.baudIndex = static_cast<std::uint8_t>(std::max(i, 0)); });
    connect(m_language, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_choice.languageItem = std::max(i, 0); });
    connect(m_autoPreload, &QCheckBox::toggled, this,
            [this](bool on) { m_choice.autoPreload = on ? 1 : 0; });
    connect(m_alwaysOnTop, &QCheckBox::toggled, this,
            [this](bool on) { m_choice.alwaysOnTop = on ? 1 : 0; });
    connect(m_comPort, &QLineEdit::textChanged, this, &PreferencesDialog::comPortEdited);
    connect(up, &QToolButton::clicked, this, [this] { stepComPort(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepComPort(-1); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PreferencesDialog::comPortEdited(const QString& text) {
    const ComPortEdit edit = correctComPortText(text.toStdString(), m_choice.comPort);
    m_choice.comPort = edit.value;
    const QString shown = QString::fromStdString(edit.shown);
    if (shown != text) m_comPort->setText(shown);
    showDevice();
}

void PreferencesDialog::showDevice() {
    m_device->setText(
        QString::fromStdString(resolveComPort(m_choice.comPort, m_session.configDirectory)));
}

void PreferencesDialog::stepComPort(int delta) {
    m_comPort->setText(QString::number(std::clamp(m_choice.comPort + delta, 1, 255)));
}

} // namespace appgen
