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
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/ui/accessible_names.h"
#include "base/ui/app_icon.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "download/ui/serial_port_link.h"
#include "shell/shell_texts.h"

namespace appgen {

PreferencesDialog::PreferencesDialog(Session& session, QWidget* parent, PortLister ports)
    : QDialog(parent), m_session(session), m_choice(currentChoice(session)),
      m_listPorts(ports ? std::move(ports) : PortLister(availableSerialPorts)) {
    setWindowIcon(appIcon());
    StringLoader& strings = session.strings;

    m_downloadVia = marked(new QComboBox, 401);
    for (StringId id : DownloadViaLabels)
        m_downloadVia->addItem(fromBytes(strings.loadString(id, 3)));
    m_downloadVia->setCurrentIndex(int(m_choice.downloadVia));

    m_comPort = marked(new QLineEdit(QString::number(m_choice.comPort)), 301);
    m_comPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this));
    m_comPort->setMaximumWidth(64);
    // The arrows are the mouse's; the keyboard types the number.
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    up->setFocusPolicy(Qt::NoFocus);
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    down->setFocusPolicy(Qt::NoFocus);
    auto* comRow = new QHBoxLayout;
    comRow->addWidget(m_comPort);
    comRow->addWidget(up);
    comRow->addWidget(down);
    m_device = new QLabel;
    m_device->setObjectName(QStringLiteral("device"));
    m_device->setTextInteractionFlags(Qt::TextSelectableByMouse);
    comRow->addWidget(m_device, 1);

    // The ports present: choosing one makes the COM number name it.
    m_ports = new QTreeWidget;
    m_ports->setObjectName(QStringLiteral("ports"));
    m_ports->setRootIsDecorated(false);
    m_ports->setAllColumnsShowFocus(true);
    QStringList headings;
    for (int column = 1; column <= 5; ++column)
        headings << fromBytes(labelText(PortListLabels, column, session.language));
    m_ports->setHeaderLabels(headings);
    m_ports->setMinimumHeight(90);
    auto* refresh = marked(new QPushButton, RefreshButtonControl);
    refresh->setObjectName(QStringLiteral("refresh"));
    auto* portsLabel = marked(new QLabel, PortsLabelControl);
    portsLabel->setBuddy(m_ports);
    auto* portsHeader = new QHBoxLayout;
    portsHeader->addWidget(portsLabel);
    portsHeader->addStretch();
    portsHeader->addWidget(refresh);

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
    QLabel* comPortLabel = idLabel(902, m_comPort);
    form->addRow(idLabel(901, m_downloadVia), m_downloadVia);
    form->addRow(comPortLabel, comRow);
    form->addRow(portsHeader);
    form->addRow(m_ports);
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
    m_ports->setAccessibleName(nameFromLabel(portsLabel->text()));
    const QString comPort = nameFromLabel(comPortLabel->text());
    up->setAccessibleName(comPort + QStringLiteral(" up"));
    down->setAccessibleName(comPort + QStringLiteral(" down"));
    m_device->setAccessibleName(comPort + QStringLiteral(" device"));

    connect(m_downloadVia, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_choice.downloadVia = static_cast<DownloadVia>(std::max(i, 0)); });
    connect(m_baud, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_choice.baudIndex = static_cast<std::uint8_t>(std::max(i, 0)); });
    connect(m_language, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_choice.languageItem = std::max(i, 0); });
    connect(m_autoPreload, &QCheckBox::toggled, this,
            [this](bool on) { m_choice.autoPreload = on ? 1 : 0; });
    connect(m_alwaysOnTop, &QCheckBox::toggled, this,
            [this](bool on) { m_choice.alwaysOnTop = on ? 1 : 0; });
    connect(m_comPort, &QLineEdit::textChanged, this, &PreferencesDialog::comPortEdited);
    connect(m_ports, &QTreeWidget::currentItemChanged, this, &PreferencesDialog::portChosen);
    connect(refresh, &QPushButton::clicked, this, &PreferencesDialog::refreshPorts);
    refreshPorts();
    showDevice();
    connect(up, &QToolButton::clicked, this, [this] { stepComPort(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepComPort(-1); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PreferencesDialog::comPortEdited(const QString& text) {
    const ComPortEdit edit = correctComPortText(text.toStdString(), m_choice.comPort);
    m_choice.comPort = edit.value;
    // A typed number means the device that number names now.
    m_choice.portDevice.clear();
    const QString shown = QString::fromStdString(edit.shown);
    if (shown != text) m_comPort->setText(shown);
    showDevice();
    selectNamedPort();
}

void PreferencesDialog::showDevice() {
    const std::string device = m_choice.portDevice.empty()
                                   ? describeComPort(m_choice.comPort, m_session.configDirectory)
                                   : m_choice.portDevice + " (on OK)";
    m_device->setText(QStringLiteral("= ") + QString::fromStdString(device));
}

void PreferencesDialog::refreshPorts() {
    m_entries = listPorts(m_listPorts(), m_session.configDirectory);
    m_selecting = true;
    m_ports->clear();
    for (const auto& entry : m_entries) {
        QStringList numbers;
        for (const int n : entry.comNumbers)
            numbers << QStringLiteral("COM%1").arg(n);
        const auto& p = entry.port;
        auto* item = new QTreeWidgetItem(
            m_ports,
            {numbers.join(QStringLiteral(", ")), QString::fromStdString(p.device),
             entry.present
                 ? QString::fromStdString(p.description)
                 : fromBytes(labelText(PortListLabels, NotPresentText, m_session.language)),
             QString::fromStdString(p.manufacturer), QString::fromStdString(p.serialNumber)});
        item->setDisabled(!entry.present);
    }
    for (int c = 0; c < m_ports->columnCount(); ++c)
        m_ports->resizeColumnToContents(c);
    m_selecting = false;
    selectNamedPort();
}

void PreferencesDialog::selectNamedPort() {
    // The port chosen from the list, else the one the number names now.
    const std::string& device = m_choice.portDevice;
    m_selecting = true;
    m_ports->setCurrentItem(nullptr);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const auto& e = m_entries[i];
        const bool named = device.empty() ? std::find(e.comNumbers.begin(), e.comNumbers.end(),
                                                      m_choice.comPort) != e.comNumbers.end()
                                          : e.port.device == device;
        if (named) m_ports->setCurrentItem(m_ports->topLevelItem(int(i)));
    }
    m_selecting = false;
}

void PreferencesDialog::portChosen() {
    if (m_selecting) return;
    const int row = m_ports->indexOfTopLevelItem(m_ports->currentItem());
    if (row < 0 || std::size_t(row) >= m_entries.size()) return;
    m_choice.portDevice = m_entries[std::size_t(row)].port.device;
    showDevice();
}

void PreferencesDialog::stepComPort(int delta) {
    m_comPort->setText(QString::number(std::clamp(m_choice.comPort + delta, 1, 255)));
}

} // namespace appgen
