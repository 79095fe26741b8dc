// The Settings page: download method, TCP/IP, backlight and wireless security of the
// terminal. The WEP keys and the passphrase are composed in the character grid and shown
// masked unless the user asks to see them; the EAP password is a masked edit.
#include <array>
#include <functional>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/ui/accessible_names.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/settings_page_model.h"
#include "editor/ui/address_edit.h"
#include "editor/ui/binding.h"
#include "editor/ui/character_grid_dialog.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/grid_field.h"

namespace appgen {

namespace {

// The check box beside the keys and the passphrase that shows their codes in the clear.
constexpr std::string_view ShowCodesText = "Show";

// The build functions create the controls, the handlers send changes to m_model, and refresh()
// shows the model's view. The two "Show" boxes are the exception: their state lives in the widgets
// alone, and refresh() reads it to choose between clear and masked text.
class SettingsPage : public EditorPage {
  public:
    SettingsPage(EditorContext& context, QWidget* parent);
    void commit() override { m_model.applySettingsPage(m_context.tmpl); }

  private:
    QGroupBox* buildDownload();
    QGroupBox* buildIp();
    QGroupBox* buildBacklight();
    QGroupBox* buildSecurity();
    GridField* gridField(int id);
    void openGrid(int control);
    void nameUnlabelledControls();
    void refresh();

    EditorContext& m_context;
    SettingsPageModel m_model;
    // The callback redraws the page after a bound control has changed the model, which is why the
    // handlers given to m_bind do not call refresh() themselves. Controls connected without it
    // have to do so.
    Binder m_bind{this, [this] { refresh(); }};
    // The handlers of the check boxes and radio buttons, which the model tells by their ids.
    const std::function<void(int)> m_clickBox = [this](int id) { m_model.clickCheckBox(id); };
    const std::function<void(int)> m_chooseRadio = [this](int id) { m_model.chooseRadio(id); };
    // The control pointers stay null until the build functions set them. refresh() uses them
    // without a check, so all four build functions must have run before it.
    QComboBox* m_interface = nullptr;
    QComboBox* m_speed = nullptr;
    QComboBox* m_keyLength = nullptr;
    QCheckBox* m_dhcp = nullptr;
    QCheckBox* m_eap = nullptr;
    QCheckBox* m_wep = nullptr;
    QCheckBox* m_wpa = nullptr;
    std::array<AddressEdit*, 5> m_addresses{}; // in the order of the view's addresses
    std::array<QLabel*, 5> m_addressLabels{};
    std::array<QLabel*, 4> m_keyLabels{};
    QLabel* m_activeKeyHeading = nullptr;
    QLabel* m_passphraseLabel = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_ssid = nullptr;
    QLineEdit* m_idle = nullptr;
    QLineEdit* m_identity = nullptr;
    QLineEdit* m_password = nullptr;
    // Key k has the ids FirstKeyField + k and FirstKeyLabel + k and is entry k of the view's keys.
    std::array<GridField*, 4> m_keys{};
    GridField* m_passphrase = nullptr;
    QCheckBox* m_showKeys = nullptr;
    QCheckBox* m_showPassphrase = nullptr;
    RadioGroup m_backlight;
    RadioGroup m_activeKey;
    RadioGroup m_authentication;
};

QGroupBox* idGroup(int id) {
    auto* group = new QGroupBox;
    setControlId(group, id);
    return group;
}

// The order of the steps counts: first the controls are built, then they get their labels, then
// the accessible names are composed from those labels, and at last refresh() fills in the values.
SettingsPage::SettingsPage(EditorContext& context, QWidget* parent)
    : EditorPage(parent), m_context(context), m_model(context.tmpl, context.language) {
    auto* left = new QVBoxLayout;
    left->addWidget(buildDownload());
    left->addWidget(buildIp());
    left->addWidget(buildBacklight());
    left->addStretch(1);

    auto* reset = new QPushButton;
    setControlId(reset, SettingsResetButton);
    // Connected directly rather than through m_bind, so it calls refresh() itself.
    connect(reset, &QPushButton::clicked, this, [this] {
        m_model.reset(m_context.tmpl);
        refresh();
    });
    auto* right = new QVBoxLayout;
    right->addWidget(buildSecurity());
    right->addStretch(1);
    right->addLayout(rightAlignedRow(reset));

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    applyLabels(this, SettingsPageLabels, context.language);
    nameUnlabelledControls();
    refresh();
}

// Controls whose text stands beside them rather than in a label of their own.
void SettingsPage::nameUnlabelledControls() {
    // The address edits and their labels are filled in the same loop of buildIp(), so index i
    // pairs each edit with its own label.
    for (std::size_t i = 0; i < m_addresses.size(); ++i)
        m_addresses[i]->nameAfterLabel(m_addressLabels[i]);
    // One heading serves all four radios, so each name joins key label and heading: "Key 2" and
    // "Active" would give "Key 2 Active". This relies on the radios being stored in the order in
    // which buildSecurity() makes them.
    const QString active = nameFromLabel(m_activeKeyHeading->text());
    for (std::size_t k = 0; k < m_keyLabels.size(); ++k)
        m_activeKey.buttons[k]->setAccessibleName(nameFromLabel(m_keyLabels[k]->text()) +
                                                  QLatin1Char(' ') + active);
    // Both boxes read just "Show" on screen. Their accessible names add the text of the WEP box or
    // of the passphrase label, so that they can be told apart.
    const QString show = fromBytes(ShowCodesText);
    m_showKeys->setAccessibleName(show + QLatin1Char(' ') + nameFromLabel(m_wep->text()));
    m_showPassphrase->setAccessibleName(show + QLatin1Char(' ') +
                                        nameFromLabel(m_passphraseLabel->text()));
}

// The id is captured by value, so one openGrid() serves the four keys and the passphrase.
GridField* SettingsPage::gridField(int id) {
    auto* field = new GridField;
    setControlId(field, id);
    field->setOpenGrid([this, id] { openGrid(id); });
    return field;
}

// The lists are created before their rows because idLabel() is given the control that the label
// belongs to.
QGroupBox* SettingsPage::buildDownload() {
    m_interface = m_bind.list(InterfaceList, [this](int i) { m_model.chooseInterface(i); });
    m_speed = m_bind.list(SpeedList, [this](int i) { m_model.chooseSpeed(i); });
    auto* form = new QFormLayout;
    form->addRow(idLabel(InterfaceLabel, m_interface), m_interface);
    form->addRow(idLabel(SpeedLabel, m_speed), m_speed);
    QGroupBox* group = idGroup(DownloadMethodGroup);
    group->setLayout(form);
    return group;
}

QGroupBox* SettingsPage::buildIp() {
    m_dhcp = m_bind.checkBox(DhcpCheck, m_clickBox);
    // Controls and Labels run in parallel, and their order has to match the addresses of the view:
    // handlers use the id from Controls, but refresh() uses the position. A change of order must
    // be made in all three places.
    constexpr std::array<int, 5> Controls{SubnetMaskAddress, GatewayAddress, DnsServerAddress,
                                          TerminalIpAddress, ServerIpAddress};
    constexpr std::array<int, 5> Labels{SubnetMaskLabel, GatewayLabel, DnsServerLabel,
                                        TerminalIpLabel, ServerIpLabel};
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(m_dhcp);
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const int control = Controls[i];
        // The lambda captures the index and not the widget, because m_addresses[i] is assigned
        // only after the constructor has returned. It is read when the handler runs.
        m_addresses[i] = new AddressEdit(
            [this, i, control] {
                // The octets are sent to the model together, whichever of them was changed.
                m_model.setAddressOctets(control, m_addresses[i]->octets());
                refresh();
            },
            nullptr);
        setControlId(m_addresses[i], control);
        m_addressLabels[i] = idLabel(Labels[i]);
        form->addRow(m_addressLabels[i], m_addresses[i]);
    }
    m_port =
        m_bind.edit(PortEdit, [this](std::string_view text) { return m_model.editPort(text); });
    // Digits and length are restricted while typing; editPort() still receives the text and
    // returns what is to be shown.
    acceptTypedDigitsOnly(m_port);
    m_port->setMaxLength(int(PortLimit));
    // Six digit widths plus 16 pixels: 58 pixels if a digit is 7 pixels wide.
    m_port->setFixedWidth(m_port->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    form->addRow(idLabel(PortLabel, m_port), m_port);
    m_ssid =
        m_bind.edit(SsidEdit, [this](std::string_view text) { return m_model.editSsid(text); });
    fitToLimit(m_ssid, int(SettingsTextLimit), m_context.language);
    form->addRow(idLabel(SsidLabel, m_ssid), m_ssid);
    QGroupBox* group = idGroup(IpGroup);
    group->setLayout(form);
    return group;
}

QGroupBox* SettingsPage::buildBacklight() {
    auto* radios = new QHBoxLayout;
    // Both radios join m_backlight, which makes one choice of them and lets refresh() set the pair
    // through showRadio().
    radios->addWidget(m_bind.radio(m_backlight, BacklightDisableRadio, m_chooseRadio));
    radios->addWidget(m_bind.radio(m_backlight, BacklightEnableRadio, m_chooseRadio));
    radios->addStretch(1);
    m_idle =
        m_bind.edit(IdleEdit, [this](std::string_view text) { return m_model.editIdle(text); });
    acceptTypedDigitsOnly(m_idle);
    m_idle->setMaxLength(int(IdleLimit));
    m_idle->setAlignment(Qt::AlignCenter);
    // Two digits plus 14 pixels, which is 28 pixels with digits 7 pixels wide.
    m_idle->setFixedWidth(m_idle->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 14);
    auto* idle = new QHBoxLayout;
    idle->addWidget(idLabel(IdleLabel, m_idle));
    idle->addWidget(m_idle);
    idle->addWidget(idLabel(IdleUnitLabel));
    idle->addStretch(1);
    auto* column = new QVBoxLayout;
    column->addLayout(radios);
    column->addLayout(idle);
    QGroupBox* group = idGroup(BacklightGroup);
    group->setLayout(column);
    return group;
}

// Lays the whole group out in one grid, so that labels and fields line up across the
// authentication, EAP, WEP and WPA parts.
QGroupBox* SettingsPage::buildSecurity() {
    // Columns: indent under the check boxes, labels, fields, the active-key radios.
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 14);
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(8);
    // The next free row. Only the last item placed in a row uses row++; the ones before it use
    // row. The authentication label and radios both take row 0, the gap takes row 1, and the EAP
    // box goes to row 2.
    int row = 0;

    auto* authentication = new QHBoxLayout;
    authentication->addWidget(m_bind.radio(m_authentication, ShareKeyRadio, m_chooseRadio));
    authentication->addWidget(m_bind.radio(m_authentication, OpenSystemRadio, m_chooseRadio));
    authentication->addStretch(1);
    grid->addWidget(idLabel(AuthenticationLabel), row, 0, 1, 2);
    grid->addLayout(authentication, row++, 2, 1, 2);
    // An empty row at least 6 pixels high separates the parts; it has to be counted like the
    // others.
    grid->setRowMinimumHeight(row++, 6);

    m_eap = m_bind.checkBox(EapCheck, m_clickBox);
    grid->addWidget(m_eap, row++, 0, 1, 4);
    m_identity = m_bind.edit(IdentityEdit,
                             [this](std::string_view text) { return m_model.editIdentity(text); });
    fitToLimit(m_identity, int(SettingsTextLimit), m_context.language);
    grid->addWidget(idLabel(IdentityLabel, m_identity), row, 1);
    grid->addWidget(m_identity, row++, 2);
    m_password = m_bind.edit(PasswordEdit,
                             [this](std::string_view text) { return m_model.editPassword(text); });
    fitToLimit(m_password, int(SettingsTextLimit), m_context.language);
    // The edit holds the real password and hides it only on display. The keys work differently:
    // their fields receive text that the model has already masked.
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(idLabel(PasswordLabel, m_password), row, 1);
    grid->addWidget(m_password, row++, 2);
    grid->setRowMinimumHeight(row++, 6);

    m_wep = m_bind.checkBox(WepCheck, m_clickBox);
    grid->addWidget(m_wep, row++, 0, 1, 4);
    m_keyLength = m_bind.list(KeyLengthList, [this](int i) { m_model.chooseKeyLength(i); });
    m_showKeys = new QCheckBox(fromBytes(ShowCodesText));
    // The box changes nothing in the model; a new refresh() is enough to switch the key fields
    // between clear and masked text.
    connect(m_showKeys, &QCheckBox::toggled, this, [this] { refresh(); });
    auto* keyLength = new QHBoxLayout;
    keyLength->addWidget(m_keyLength);
    keyLength->addStretch(1);
    keyLength->addWidget(m_showKeys);
    grid->addWidget(idLabel(KeyLengthLabel, m_keyLength), row, 1);
    grid->addLayout(keyLength, row, 2);
    m_activeKeyHeading = idLabel(ActiveKeyHeading);
    // The heading shares its row with the key length and closes it, so the four key rows start
    // directly below with their radios in the same column.
    grid->addWidget(m_activeKeyHeading, row++, 3, Qt::AlignHCenter);
    // Room for a 128-bit key's thirteen labels.
    const int keyWidth = fontMetrics().horizontalAdvance(QString("00 ").repeated(13)) + 12;
    // For k = 2 the field, label and radio have the ids FirstKeyField + 2, FirstKeyLabel + 2 and
    // FirstActiveKeyRadio + 2, so each of the three id ranges must be consecutive. The radio comes
    // last and moves on to the next row.
    for (int k = 0; k < 4; ++k) {
        m_keys[std::size_t(k)] = gridField(FirstKeyField + k);
        m_keys[std::size_t(k)]->setMinimumWidth(keyWidth);
        m_keyLabels[std::size_t(k)] = idLabel(FirstKeyLabel + k, m_keys[std::size_t(k)]);
        grid->addWidget(m_keyLabels[std::size_t(k)], row, 1);
        grid->addWidget(m_keys[std::size_t(k)], row, 2);
        grid->addWidget(m_bind.radio(m_activeKey, FirstActiveKeyRadio + k, m_chooseRadio), row++, 3,
                        Qt::AlignHCenter);
    }
    grid->setRowMinimumHeight(row++, 6);

    m_wpa = m_bind.checkBox(WpaCheck, m_clickBox);
    grid->addWidget(m_wpa, row++, 0, 1, 4);
    m_passphrase = gridField(PassphraseField);
    // Separate from the box for the keys, so that the passphrase can be shown while the keys stay
    // masked.
    m_showPassphrase = new QCheckBox(fromBytes(ShowCodesText));
    connect(m_showPassphrase, &QCheckBox::toggled, this, [this] { refresh(); });
    m_passphraseLabel = idLabel(PassphraseLabel, m_passphrase);
    grid->addWidget(m_passphraseLabel, row, 1);
    grid->addWidget(m_passphrase, row, 2);
    grid->addWidget(m_showPassphrase, row++, 3);

    QGroupBox* group = idGroup(SecurityGroup);
    group->setLayout(grid);
    return group;
}

// control is one of the ids given to gridField(). The grid edits a separate model object, and the
// page's model takes the result over only if the grid was confirmed.
void SettingsPage::openGrid(int control) {
    CharacterGridModel grid = m_model.openGrid(control);
    if (runCharacterGrid(grid, m_context.dialogs, this)) m_model.acceptGrid(control, grid);
    refresh();
}

// Rewrites the whole page from one view, so values and enabled states belong to the same state of
// the model. In the lists the rows are set before the index that refers to them.
void SettingsPage::refresh() {
    const SettingsPageModel::View v = m_model.view();
    showItems(m_interface, v.interfaces);
    showSelection(m_interface, v.interfaceIndex);
    showItems(m_speed, v.speeds);
    showSelection(m_speed, v.speedIndex);
    showItems(m_keyLength, v.keyLengths);
    showSelection(m_keyLength, v.keyLengthIndex);
    showEnabled(m_keyLength, v.keyLengthEnabled);

    showChecked(m_dhcp, v.dhcp);
    showChecked(m_eap, v.eap);
    showChecked(m_wep, v.wep);
    showChecked(m_wpa, v.wpa);

    for (std::size_t i = 0; i < m_addresses.size(); ++i) {
        // Position i has to mean the same address here as in the Controls array of buildIp().
        m_addresses[i]->showOctets(v.addresses[i].octets);
        showEnabled(m_addresses[i], v.addresses[i].enabled);
    }
    showText(m_port, v.port);
    showText(m_ssid, v.ssid);
    showText(m_idle, v.idle);
    showText(m_identity, v.identity);
    showText(m_password, v.password);
    showEnabled(m_identity, v.identityEnabled);
    showEnabled(m_password, v.passwordEnabled);

    for (std::size_t k = 0; k < m_keys.size(); ++k) {
        const auto& key = v.keys[k];
        // The view carries both forms of each key and the box picks one. The choice affects the
        // display only.
        showText(m_keys[k], m_showKeys->isChecked() ? key.plain : key.masked);
        showEnabled(m_keys[k], key.enabled);
    }
    // The box follows the WEP setting as a whole, while each key field above has an enabled flag
    // of its own.
    showEnabled(m_showKeys, v.wep);
    showText(m_passphrase,
             m_showPassphrase->isChecked() ? v.passphrase.plain : v.passphrase.masked);
    showEnabled(m_passphrase, v.passphrase.enabled);
    showEnabled(m_showPassphrase, v.passphrase.enabled);

    showRadio(m_backlight.group, m_backlight.buttons, v.backlight);
    showRadio(m_activeKey.group, m_activeKey.buttons, v.activeKey);
    // showRadio() sets which key is chosen; whether the choice can be changed is one flag for all
    // radios of the group.
    for (QAbstractButton* b : m_activeKey.buttons)
        showEnabled(b, v.activeKeyEnabled);
    showRadio(m_authentication.group, m_authentication.buttons, v.authentication);
}

} // namespace

// The page keeps a reference to the context, so the caller has to keep the context alive as long
// as the page.
EditorPage* createSettingsPage(EditorContext& context, QWidget* parent) {
    return new SettingsPage(context, parent);
}

} // namespace appgen
