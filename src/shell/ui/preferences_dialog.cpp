#include "shell/ui/preferences_dialog.h"

#include <QApplication>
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
#include "base/ui/announcer.h"
#include "base/ui/app_icon.h"
#include "base/ui/elided_label.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "download/ui/serial_port_link.h"
#include "shell/shell_texts.h"

namespace appgen {

namespace {

// A row of the port list as one line: its columns' texts, the empty ones left out.
QString portRowText(const QTreeWidgetItem* item) {
    // The list has no current row when no port matches the choice; the spoken text is then empty.
    if (!item) return {};
    QStringList parts;
    // A row with "COM1", "/dev/ttyUSB0" and three empty columns gives "COM1, /dev/ttyUSB0", with
    // no stray commas for the screen reader to speak.
    for (int c = 0; c < item->columnCount(); ++c)
        if (!item->text(c).isEmpty()) parts << item->text(c);
    return parts.join(QStringLiteral(", "));
}

} // namespace

PreferencesDialog::PreferencesDialog(Session& session, QWidget* parent, PortLister ports)
    : QDialog(parent), m_session(session), m_choice(currentChoice(session)),
      m_listPorts(ports ? std::move(ports) : PortLister(availableSerialPorts)) {
    setWindowIcon(appIcon());
    buildDownloadVia();
    QHBoxLayout* comRow = buildComPort();
    QHBoxLayout* portsHeader = buildPortList();
    buildBaud();
    buildOptions();
    buildLanguage();

    auto* form = new QFormLayout;
    m_comPortLabel = idLabel(PreferencesComPortLabel, m_comPort);
    form->addRow(idLabel(PreferencesDownloadViaLabel, m_downloadVia), m_downloadVia);
    form->addRow(m_comPortLabel, comRow);
    form->addRow(QString(), m_device);
    form->addRow(portsHeader);
    form->addRow(m_ports);
    form->addRow(idLabel(PreferencesBaudLabel, m_baud), m_baud);
    form->addRow(m_autoPreload);
    form->addRow(m_alwaysOnTop);
    form->addRow(m_languageLabel, m_language);

    auto* buttons = dialogButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    setControlId(buttons->button(QDialogButtonBox::Ok), OkButton);
    setControlId(buttons->button(QDialogButtonBox::Cancel), CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    applyLabels(this, PreferencesDialogLabels, session.language);
    nameUnlabelledControls();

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
    connect(m_refresh, &QPushButton::clicked, this, &PreferencesDialog::refreshPorts);
    refreshPorts();
    showDevice();
    connect(m_up, &QToolButton::clicked, this, [this] { stepComPort(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepComPort(-1); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A screen reader hears the row of the port list that the focus reaches or moves to.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == m_ports) announce(m_ports, portRowText(m_ports->currentItem()));
    });
    connect(m_ports, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_ports->hasFocus() && !m_selecting) announce(m_ports, portRowText(item));
    });
}

PreferencesDialog::~PreferencesDialog() {
    // Left connected, the lambda would last until the QObject base is destroyed, and a focus
    // change as the widgets go away would run it on members that no longer exist.
    disconnect(m_focusWatch);
}

// The download method: through the cradle or by IrDA.
void PreferencesDialog::buildDownloadVia() {
    m_downloadVia = marked(new QComboBox, PreferencesDownloadViaList);
    // An item's index is used as the DownloadVia value, both when selecting below and in the
    // handler, so DownloadViaLabels must keep the order of the enum.
    for (StringId id : DownloadViaLabels)
        m_downloadVia->addItem(fromBytes(m_session.strings.loadString(id, 3)));
    m_downloadVia->setCurrentIndex(int(m_choice.downloadVia));
}

// The COM port number with its arrows and the device it names.
QHBoxLayout* PreferencesDialog::buildComPort() {
    m_comPort = marked(new QLineEdit(QString::number(m_choice.comPort)), PreferencesComPortEdit);
    m_comPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this));
    m_comPort->setMaximumWidth(64);
    // The arrows are the mouse's; the keyboard types the number.
    m_up = new QToolButton;
    m_up->setArrowType(Qt::UpArrow);
    m_up->setFocusPolicy(Qt::NoFocus);
    m_down = new QToolButton;
    m_down->setArrowType(Qt::DownArrow);
    m_down->setFocusPolicy(Qt::NoFocus);
    auto* comRow = new QHBoxLayout;
    comRow->addWidget(m_comPort);
    comRow->addWidget(m_up);
    comRow->addWidget(m_down);
    comRow->addStretch(1);
    // The device has a line of its own under the number, room for 44 characters in any
    // language and scale: beside the number and its arrows it was cut to a few letters. A
    // longer path (a /dev/serial/by-id name) is elided in the middle without widening the
    // dialog; the whole path is its tooltip and accessible description.
    m_device = new ElidedLabel;
    m_device->setSteadyWidth(true);
    m_device->setObjectName(QStringLiteral("device"));
    m_device->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return comRow;
}

// The ports present, under their label and Refresh button (returned as one row).
QHBoxLayout* PreferencesDialog::buildPortList() {
    // The ports present: choosing one makes the COM number name it.
    m_ports = new QTreeWidget;
    m_ports->setObjectName(QStringLiteral("ports"));
    m_ports->setRootIsDecorated(false);
    m_ports->setAllColumnsShowFocus(true);
    QStringList headings;
    // Labels 1 to 5 are the headings, in the order in which refreshPorts gives the five texts of a
    // row; a column added to one must be added to the other.
    for (int column = 1; column <= 5; ++column)
        headings << fromBytes(labelText(PortListLabels, column, m_session.language));
    m_ports->setHeaderLabels(headings);
    m_ports->setMinimumHeight(90);
    m_ports->setTextElideMode(Qt::ElideMiddle);
    m_refresh = marked(new QPushButton, RefreshButtonControl);
    m_refresh->setObjectName(QStringLiteral("refresh"));
    m_portsLabel = marked(new QLabel, PortsLabelControl);
    // The label's shortcut key, if its text has one, moves the focus to the list.
    m_portsLabel->setBuddy(m_ports);
    auto* portsHeader = new QHBoxLayout;
    portsHeader->addWidget(m_portsLabel);
    portsHeader->addStretch();
    portsHeader->addWidget(m_refresh);
    return portsHeader;
}

// The string ids from Speed115200 to Speed9600 must be consecutive, and an item's place among them
// is the baudIndex that is stored: index 0 is Speed115200.
void PreferencesDialog::buildBaud() {
    m_baud = marked(new QComboBox, PreferencesBaudList);
    for (int id = int(StringId::Speed115200); id <= int(StringId::Speed9600); ++id)
        m_baud->addItem(fromBytes(m_session.strings.loadString(id, 3)));
    m_baud->setCurrentIndex(m_choice.baudIndex);
}

// Auto-preload and always on top.
void PreferencesDialog::buildOptions() {
    m_autoPreload = new QCheckBox;
    setControlId(m_autoPreload, PreferencesAutoPreloadCheck);
    // The stored option is a number: any value but 0 shows as checked, and the handler writes back
    // 1 or 0.
    m_autoPreload->setChecked(m_choice.autoPreload);
    m_alwaysOnTop = new QCheckBox;
    setControlId(m_alwaysOnTop, PreferencesAlwaysOnTopCheck);
    m_alwaysOnTop->setChecked(m_choice.alwaysOnTop);
}

// The language packs found; without any the list is disabled.
void PreferencesDialog::buildLanguage() {
    m_language = marked(new QComboBox, PreferencesLanguageList);
    for (const auto& item : languageItems(m_session.language))
        m_language->addItem(fromBytes(item));
    m_language->setCurrentIndex(
        languageSelection(m_session.language, m_session.preferences.languageName.view()));
    // The handler of this list is connected later, so the starting item has to be recorded by
    // hand.
    m_choice.languageItem = m_language->currentIndex();
    m_languageLabel = idLabel(PreferencesLanguageLabel, m_language);
    const bool packsFound = m_session.language.packList.count > 0;
    m_language->setEnabled(packsFound);
    m_languageLabel->setEnabled(packsFound);
}

// The port list and the controls beside the COM number are named after the labels.
void PreferencesDialog::nameUnlabelledControls() {
    // The names are taken from the labels' texts, so this must run after applyLabels has set them
    // in the chosen language. Called earlier, it would give the controls names without those
    // texts.
    m_ports->setAccessibleName(nameFromLabel(m_portsLabel->text()));
    const QString comPort = nameFromLabel(m_comPortLabel->text());
    m_up->setAccessibleName(comPort + QStringLiteral(" up"));
    m_down->setAccessibleName(comPort + QStringLiteral(" down"));
    m_device->setAccessibleName(comPort + QStringLiteral(" device"));
}

// Runs for every change of the field, whether typed or set by stepComPort. The previous number
// goes along with the text, so that the correction can depend on both.
void PreferencesDialog::comPortEdited(const QString& text) {
    const ComPortEdit edit = correctComPortText(text.toStdString(), m_choice.comPort);
    m_choice.comPort = edit.value;
    // A typed number means the device that number names now.
    m_choice.portDevice.clear();
    const QString shown = QString::fromStdString(edit.shown);
    // setText fires textChanged and so calls this method again with the corrected text. The nested
    // call already finds the new number in m_choice, and the comparison ends the recursion once
    // the text needs no more correction.
    if (shown != text) m_comPort->setText(shown);
    showDevice();
    // With the device path cleared, the row is looked up by number again, so the list follows each
    // digit.
    selectNamedPort();
}

// A device picked from the list is only held in the choice so far, which the "(on OK)" tells: "=
// /dev/ttyUSB0 (on OK)". Without one, the label shows what the number names at present.
void PreferencesDialog::showDevice() {
    const std::string device = m_choice.portDevice.empty()
                                   ? describeComPort(m_choice.comPort, m_session.configDirectory)
                                   : m_choice.portDevice + " (on OK)";
    m_device->setFullText(QStringLiteral("= ") + QString::fromStdString(device));
    // "COM 1, /dev/ttyUSB0": the number's field tells the device it names, on focus and as
    // the number changes.
    const QString spoken =
        QStringLiteral("COM %1, %2").arg(m_choice.comPort).arg(QString::fromStdString(device));
    m_comPort->setAccessibleDescription(spoken);
    // When a row of the list is picked the focus is in the list, which speaks the row itself; the
    // number's field stays silent then.
    if (m_comPort->hasFocus()) announce(m_comPort, spoken);
}

// Row i of the list is entry i of m_entries. portChosen and selectNamedPort count on this, so the
// rows must not be sorted or filtered on their own.
void PreferencesDialog::refreshPorts() {
    m_entries = listPorts(m_listPorts(), m_session.configDirectory);
    // Clearing and filling can change the current row while m_entries already holds the new ports.
    // Without the flag, portChosen could store a device the user never picked.
    m_selecting = true;
    m_ports->clear();
    for (const auto& entry : m_entries) {
        // A port that numbers 1 and 3 both name shows "COM1, COM3"; one that no number names has
        // an empty first column.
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
        // A port that is not present stays in the list, so that its numbers can be seen, but the
        // user cannot pick it.
        item->setDisabled(!entry.present);
        item->setToolTip(1, item->text(1));
    }
    // Long device paths are elided in their column rather than widening the list.
    const int widest = fontMetrics().averageCharWidth() * 32;
    // Each column is first fitted to its contents and then capped at about 32 characters, so short
    // columns stay narrow and only the long ones are cut.
    for (int c = 0; c < m_ports->columnCount(); ++c) {
        m_ports->resizeColumnToContents(c);
        m_ports->setColumnWidth(c, std::min(m_ports->columnWidth(c), widest));
    }
    m_selecting = false;
    // The cleared list has lost its current row; this finds it again from the choice, which a
    // refresh does not change.
    selectNamedPort();
}

void PreferencesDialog::selectNamedPort() {
    // The port chosen from the list, else the one the number names now.
    const std::string& device = m_choice.portDevice;
    m_selecting = true;
    // Dropping the old row first leaves none selected when nothing matches, for instance for a
    // number that names no listed port.
    m_ports->setCurrentItem(nullptr);
    // The loop does not stop at a match: if several entries match, the last one becomes the
    // current row.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const auto& e = m_entries[i];
        const bool named = device.empty() ? std::find(e.comNumbers.begin(), e.comNumbers.end(),
                                                      m_choice.comPort) != e.comNumbers.end()
                                          : e.port.device == device;
        if (named) m_ports->setCurrentItem(m_ports->topLevelItem(int(i)));
    }
    m_selecting = false;
}

// Stores only the device path. The COM number stays as it was, and the two travel together in
// m_choice.
void PreferencesDialog::portChosen() {
    if (m_selecting) return;
    // Without a current item the index is -1, and the choice is left as it is.
    const int row = m_ports->indexOfTopLevelItem(m_ports->currentItem());
    if (row < 0 || std::size_t(row) >= m_entries.size()) return;
    m_choice.portDevice = m_entries[std::size_t(row)].port.device;
    showDevice();
}

// Goes through the field's text, so that comPortEdited does the rest, including the dropping of a
// chosen device. At 1 the down arrow gives 0, which is held to 1. If the field already shows the
// result, no textChanged fires and nothing else happens.
void PreferencesDialog::stepComPort(int delta) {
    m_comPort->setText(QString::number(std::clamp(m_choice.comPort + delta, 1, 255)));
}

} // namespace appgen
