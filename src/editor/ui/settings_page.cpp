// The Settings page: download method, TCP/IP, backlight and wireless security of the
// terminal. The WEP keys and the passphrase are composed in the character grid and shown
// masked unless the user asks to see them; the EAP password is a masked edit.
#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "base/ui/accessible_names.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/settings_page_model.h"
#include "editor/ui/binding.h"
#include "editor/ui/character_grid_dialog.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/grid_field.h"

namespace appgen {

namespace {

// The check box beside the keys and the passphrase that shows their codes in the clear.
constexpr std::string_view ShowCodesText = "Show";

// The texts an octet may hold: 0 to 255 without leading zeros, or nothing while it is typed.
const QRegularExpression& octetPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("\\A(25[0-5]|2[0-4][0-9]|1[0-9]{2}|[1-9]?[0-9])?\\z"));
    return pattern;
}

[[nodiscard]] bool isOctet(const QString& text) {
    return !text.isEmpty() && octetPattern().match(text).hasMatch();
}

// One octet of an address: 0 to 255. The first digit typed replaces the "0" that an empty
// octet shows, and into an octet not yet typed in since it was entered, a digit that cannot
// extend its text starts it afresh. A full octet, or one no further digit can extend, moves
// on; a dot or blank moves on only from an octet that has been typed in, so a dot typed after
// a full octet is not taken twice. Backspace or Left at its start goes back.
class OctetEdit : public QLineEdit {
  public:
    explicit OctetEdit(QWidget* parent) : QLineEdit(parent) {
        setFrame(false);
        setAlignment(Qt::AlignCenter);
        setMaxLength(3);
        setValidator(new QRegularExpressionValidator(octetPattern(), this));
        setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8);
    }
    OctetEdit* previous = nullptr;
    OctetEdit* next = nullptr;
    // A pasted text holding dots: the address edit spreads it over this octet and the next.
    std::function<void(OctetEdit*, const QString&)> pasteAddress;

    [[nodiscard]] std::uint8_t value() const { return std::uint8_t(text().toUInt()); }

    void enter(bool atEnd) {
        setFocus(Qt::TabFocusReason);
        if (atEnd)
            setCursorPosition(int(text().size()));
        else
            selectAll();
    }

  protected:
    void focusInEvent(QFocusEvent* event) override {
        m_typedIn = false;
        QLineEdit::focusInEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste)) {
            pasteText(QGuiApplication::clipboard()->text().trimmed());
            return;
        }
        const QString typed = event->text();
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (!command && typed.size() == 1 && typed[0] >= u'0' && typed[0] <= u'9') {
            typeDigit(typed[0]);
            return;
        }
        const bool atStart = cursorPosition() == 0 && !hasSelectedText();
        const bool atEnd = cursorPosition() == text().size() && !hasSelectedText();
        switch (event->key()) {
        case Qt::Key_Period:
        case Qt::Key_Space:
            if (next && m_typedIn && !text().isEmpty()) next->enter(false);
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Left:
            if (atStart && previous) {
                previous->enter(true);
                return;
            }
            break;
        case Qt::Key_Right:
            if (atEnd && next) {
                next->setFocus(Qt::TabFocusReason);
                next->setCursorPosition(0);
                return;
            }
            break;
        default:
            break;
        }
        QLineEdit::keyPressEvent(event);
    }

  private:
    void typeDigit(QChar digit) {
        const QString shown = text();
        QString result = shown;
        int cursor = 1;
        if (shown == QStringLiteral("0")) {
            result = digit;
        } else {
            const int start = hasSelectedText() ? selectionStart() : cursorPosition();
            result.replace(start, int(selectedText().size()), digit);
            cursor = start + 1;
            if (!isOctet(result)) {
                if (m_typedIn) return; // no octet above 255, no leading zero
                result = digit;
                cursor = 1;
            }
        }
        replaceText(result);
        setCursorPosition(cursor);
        m_typedIn = true;
        const bool complete =
            result.size() == 3 || result == QStringLiteral("0") || result.toUInt() > 25;
        if (next && cursor == result.size() && complete) next->enter(false);
    }

    void pasteText(const QString& pasted) {
        if (pasted.contains(u'.')) {
            if (pasteAddress) pasteAddress(this, pasted);
            return;
        }
        if (text() == QStringLiteral("0")) selectAll();
        const QString before = text();
        QLineEdit::paste();
        if (text() != before) m_typedIn = true;
    }

    // As typing does: undoable, and reported as an edit.
    void replaceText(const QString& result) {
        selectAll();
        insert(result);
    }

    bool m_typedIn = false;
};

// An IPv4 address as four octet edits with dots between them, framed as one edit.
class AddressEdit : public QWidget {
  public:
    AddressEdit(std::function<void()> changed, QWidget* parent)
        : QWidget(parent), m_changed(std::move(changed)) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        auto* row = new QHBoxLayout(this);
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 1;
        row->setContentsMargins(frame + 2, frame, frame + 2, frame);
        row->setSpacing(0);
        for (std::size_t i = 0; i < m_octets.size(); ++i) {
            if (i > 0) {
                auto* dot = new QLabel(QStringLiteral("."), this);
                dot->setBackgroundRole(QPalette::Base);
                row->addWidget(dot);
            }
            auto* octet = new OctetEdit(this);
            octet->installEventFilter(this);
            connect(octet, &QLineEdit::textEdited, this, [this] { m_changed(); });
            octet->pasteAddress = [this](OctetEdit* at, const QString& text) {
                pasteAddress(at, text);
            };
            m_octets[i] = octet;
            row->addWidget(octet);
        }
        for (std::size_t i = 0; i < m_octets.size(); ++i) {
            m_octets[i]->previous = i > 0 ? m_octets[i - 1] : nullptr;
            m_octets[i]->next = i + 1 < m_octets.size() ? m_octets[i + 1] : nullptr;
        }
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    [[nodiscard]] std::array<std::uint8_t, 4> octets() const {
        return {m_octets[0]->value(), m_octets[1]->value(), m_octets[2]->value(),
                m_octets[3]->value()};
    }

    // Names the address and its octets after the address's label: "Gateway, octet 2".
    void nameAfterLabel(const QWidget* label) {
        nameAfter(this, label);
        for (std::size_t i = 0; i < m_octets.size(); ++i)
            m_octets[i]->setAccessibleName(
                QStringLiteral("%1, octet %2").arg(accessibleName()).arg(i + 1));
    }

    // An octet being typed keeps its text while it means the shown value ("" means 0).
    void showOctets(const std::array<std::uint8_t, 4>& octets) {
        for (std::size_t i = 0; i < m_octets.size(); ++i) {
            OctetEdit* o = m_octets[i];
            if (o->value() != octets[i] || (o->text().isEmpty() && !o->hasFocus()))
                showText(o, std::to_string(octets[i]));
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionFrame option;
        option.initFrom(this);
        option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        for (const OctetEdit* octet : m_octets)
            if (octet->hasFocus()) option.state |= QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) update();
        if (event->type() == QEvent::FocusOut) {
            // An octet left empty shows the 0 it stands for.
            auto* octet = static_cast<OctetEdit*>(watched);
            if (octet->text().isEmpty()) showText(octet, "0");
            update();
        }
        return QWidget::eventFilter(watched, event);
    }

  private:
    // "a.b.c.d", or its last octets from the octet pasted into; anything else changes nothing.
    void pasteAddress(OctetEdit* at, const QString& text) {
        const auto first =
            std::size_t(std::find(m_octets.begin(), m_octets.end(), at) - m_octets.begin());
        const QStringList parts = text.split(u'.');
        if (first + std::size_t(parts.size()) > m_octets.size()) return;
        for (const QString& part : parts)
            if (!isOctet(part)) return;
        for (std::size_t i = 0; i < std::size_t(parts.size()); ++i)
            showText(m_octets[first + i], toBytes(parts[qsizetype(i)]));
        m_changed();
        m_octets[first + std::size_t(parts.size()) - 1]->enter(true);
    }

    std::function<void()> m_changed;
    std::array<OctetEdit*, 4> m_octets{};
};

class SettingsPage : public EditorPage {
  public:
    SettingsPage(EditorContext& context, QWidget* parent);
    void commit() override { m_model.applySettingsPage(m_context.tmpl); }

  private:
    struct Radios {
        QButtonGroup* group = nullptr;
        std::vector<QAbstractButton*> buttons;
    };

    QGroupBox* buildDownload();
    QGroupBox* buildIp();
    QGroupBox* buildBacklight();
    QGroupBox* buildSecurity();
    QCheckBox* checkBox(int id);
    QComboBox* list(int id, std::function<void(int)> chosen);
    QLineEdit* edit(int id, std::string (SettingsPageModel::*handler)(std::string_view));
    QRadioButton* radio(Radios& radios, int id);
    GridField* gridField(int id);
    void openGrid(int control);
    void nameUnlabelledControls();
    void refresh();

    EditorContext& m_context;
    SettingsPageModel m_model;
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
    std::array<GridField*, 4> m_keys{};
    GridField* m_passphrase = nullptr;
    QCheckBox* m_showKeys = nullptr;
    QCheckBox* m_showPassphrase = nullptr;
    Radios m_backlight;
    Radios m_activeKey;
    Radios m_authentication;
};

QGroupBox* idGroup(int id) {
    auto* group = new QGroupBox;
    setControlId(group, id);
    return group;
}

SettingsPage::SettingsPage(EditorContext& context, QWidget* parent)
    : EditorPage(parent), m_context(context), m_model(context.tmpl, context.language) {
    auto* left = new QVBoxLayout;
    left->addWidget(buildDownload());
    left->addWidget(buildIp());
    left->addWidget(buildBacklight());
    left->addStretch(1);

    auto* reset = new QPushButton;
    setControlId(reset, SettingsResetButton);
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
    for (std::size_t i = 0; i < m_addresses.size(); ++i)
        m_addresses[i]->nameAfterLabel(m_addressLabels[i]);
    const QString active = nameFromLabel(m_activeKeyHeading->text());
    for (std::size_t k = 0; k < m_keyLabels.size(); ++k)
        m_activeKey.buttons[k]->setAccessibleName(nameFromLabel(m_keyLabels[k]->text()) +
                                                  QLatin1Char(' ') + active);
    const QString show = fromBytes(ShowCodesText);
    m_showKeys->setAccessibleName(show + QLatin1Char(' ') + nameFromLabel(m_wep->text()));
    m_showPassphrase->setAccessibleName(show + QLatin1Char(' ') +
                                        nameFromLabel(m_passphraseLabel->text()));
}

QCheckBox* SettingsPage::checkBox(int id) {
    auto* box = new QCheckBox;
    setControlId(box, id);
    connect(box, &QCheckBox::clicked, this, [this, id] {
        m_model.clickCheckBox(id);
        refresh();
    });
    return box;
}

QComboBox* SettingsPage::list(int id, std::function<void(int)> chosen) {
    auto* combo = new QComboBox;
    setControlId(combo, id);
    connect(combo, &QComboBox::activated, this, [this, chosen](int index) {
        chosen(index);
        refresh();
    });
    return combo;
}

QLineEdit* SettingsPage::edit(int id, std::string (SettingsPageModel::*handler)(std::string_view)) {
    auto* e = new QLineEdit;
    setControlId(e, id);
    connect(e, &QLineEdit::textEdited, this, [this, e, handler](const QString& text) {
        showText(e, (m_model.*handler)(toBytes(text)));
        refresh();
    });
    return e;
}

QRadioButton* SettingsPage::radio(Radios& radios, int id) {
    if (!radios.group) radios.group = new QButtonGroup(this);
    auto* button = new QRadioButton;
    setControlId(button, id);
    radios.group->addButton(button);
    radios.buttons.push_back(button);
    connect(button, &QRadioButton::clicked, this, [this, id] {
        m_model.chooseRadio(id);
        refresh();
    });
    return button;
}

GridField* SettingsPage::gridField(int id) {
    auto* field = new GridField;
    setControlId(field, id);
    field->setOpenGrid([this, id] { openGrid(id); });
    return field;
}

QGroupBox* SettingsPage::buildDownload() {
    m_interface = list(InterfaceList, [this](int i) { m_model.chooseInterface(i); });
    m_speed = list(SpeedList, [this](int i) { m_model.chooseSpeed(i); });
    auto* form = new QFormLayout;
    form->addRow(idLabel(InterfaceLabel, m_interface), m_interface);
    form->addRow(idLabel(SpeedLabel, m_speed), m_speed);
    QGroupBox* group = idGroup(DownloadMethodGroup);
    group->setLayout(form);
    return group;
}

QGroupBox* SettingsPage::buildIp() {
    m_dhcp = checkBox(DhcpCheck);
    constexpr std::array<int, 5> Controls{SubnetMaskAddress, GatewayAddress, DnsServerAddress,
                                          TerminalIpAddress, ServerIpAddress};
    constexpr std::array<int, 5> Labels{SubnetMaskLabel, GatewayLabel, DnsServerLabel,
                                        TerminalIpLabel, ServerIpLabel};
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(m_dhcp);
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const int control = Controls[i];
        m_addresses[i] = new AddressEdit(
            [this, i, control] {
                m_model.setAddressOctets(control, m_addresses[i]->octets());
                refresh();
            },
            nullptr);
        setControlId(m_addresses[i], control);
        m_addressLabels[i] = idLabel(Labels[i]);
        form->addRow(m_addressLabels[i], m_addresses[i]);
    }
    m_port = edit(PortEdit, &SettingsPageModel::editPort);
    acceptTypedDigitsOnly(m_port);
    m_port->setMaxLength(int(PortLimit));
    m_port->setFixedWidth(m_port->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    form->addRow(idLabel(PortLabel, m_port), m_port);
    m_ssid = edit(SsidEdit, &SettingsPageModel::editSsid);
    m_ssid->setMaxLength(int(SettingsTextLimit));
    m_ssid->setMinimumWidth(m_addresses[0]->sizeHint().width());
    form->addRow(idLabel(SsidLabel, m_ssid), m_ssid);
    QGroupBox* group = idGroup(IpGroup);
    group->setLayout(form);
    return group;
}

QGroupBox* SettingsPage::buildBacklight() {
    auto* radios = new QHBoxLayout;
    radios->addWidget(radio(m_backlight, BacklightDisableRadio));
    radios->addWidget(radio(m_backlight, BacklightEnableRadio));
    radios->addStretch(1);
    m_idle = edit(IdleEdit, &SettingsPageModel::editIdle);
    acceptTypedDigitsOnly(m_idle);
    m_idle->setMaxLength(int(IdleLimit));
    m_idle->setAlignment(Qt::AlignCenter);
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

QGroupBox* SettingsPage::buildSecurity() {
    // Columns: indent under the check boxes, labels, fields, the active-key radios.
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 14);
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(8);
    int row = 0;

    auto* authentication = new QHBoxLayout;
    authentication->addWidget(radio(m_authentication, ShareKeyRadio));
    authentication->addWidget(radio(m_authentication, OpenSystemRadio));
    authentication->addStretch(1);
    grid->addWidget(idLabel(AuthenticationLabel), row, 0, 1, 2);
    grid->addLayout(authentication, row++, 2, 1, 2);
    grid->setRowMinimumHeight(row++, 6);

    m_eap = checkBox(EapCheck);
    grid->addWidget(m_eap, row++, 0, 1, 4);
    m_identity = edit(IdentityEdit, &SettingsPageModel::editIdentity);
    m_identity->setMaxLength(int(SettingsTextLimit));
    grid->addWidget(idLabel(IdentityLabel, m_identity), row, 1);
    grid->addWidget(m_identity, row++, 2);
    m_password = edit(PasswordEdit, &SettingsPageModel::editPassword);
    m_password->setMaxLength(int(SettingsTextLimit));
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(idLabel(PasswordLabel, m_password), row, 1);
    grid->addWidget(m_password, row++, 2);
    grid->setRowMinimumHeight(row++, 6);

    m_wep = checkBox(WepCheck);
    grid->addWidget(m_wep, row++, 0, 1, 4);
    m_keyLength = list(KeyLengthList, [this](int i) { m_model.chooseKeyLength(i); });
    m_showKeys = new QCheckBox(fromBytes(ShowCodesText));
    connect(m_showKeys, &QCheckBox::toggled, this, [this] { refresh(); });
    auto* keyLength = new QHBoxLayout;
    keyLength->addWidget(m_keyLength);
    keyLength->addStretch(1);
    keyLength->addWidget(m_showKeys);
    grid->addWidget(idLabel(KeyLengthLabel, m_keyLength), row, 1);
    grid->addLayout(keyLength, row, 2);
    m_activeKeyHeading = idLabel(ActiveKeyHeading);
    grid->addWidget(m_activeKeyHeading, row++, 3, Qt::AlignHCenter);
    // Room for a 128-bit key's thirteen labels.
    const int keyWidth = fontMetrics().horizontalAdvance(QString("00 ").repeated(13)) + 12;
    for (int k = 0; k < 4; ++k) {
        m_keys[std::size_t(k)] = gridField(FirstKeyField + k);
        m_keys[std::size_t(k)]->setMinimumWidth(keyWidth);
        m_keyLabels[std::size_t(k)] = idLabel(FirstKeyLabel + k, m_keys[std::size_t(k)]);
        grid->addWidget(m_keyLabels[std::size_t(k)], row, 1);
        grid->addWidget(m_keys[std::size_t(k)], row, 2);
        grid->addWidget(radio(m_activeKey, FirstActiveKeyRadio + k), row++, 3, Qt::AlignHCenter);
    }
    grid->setRowMinimumHeight(row++, 6);

    m_wpa = checkBox(WpaCheck);
    grid->addWidget(m_wpa, row++, 0, 1, 4);
    m_passphrase = gridField(PassphraseField);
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

void SettingsPage::openGrid(int control) {
    CharacterGridModel grid = m_model.openGrid(control);
    if (runCharacterGrid(grid, m_context.dialogs, this)) m_model.acceptGrid(control, grid);
    refresh();
}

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
        showText(m_keys[k], m_showKeys->isChecked() ? key.plain : key.masked);
        showEnabled(m_keys[k], key.enabled);
    }
    showEnabled(m_showKeys, v.wep);
    showText(m_passphrase,
             m_showPassphrase->isChecked() ? v.passphrase.plain : v.passphrase.masked);
    showEnabled(m_passphrase, v.passphrase.enabled);
    showEnabled(m_showPassphrase, v.passphrase.enabled);

    showRadio(m_backlight.group, m_backlight.buttons, v.backlight);
    showRadio(m_activeKey.group, m_activeKey.buttons, v.activeKey);
    for (QAbstractButton* b : m_activeKey.buttons)
        showEnabled(b, v.activeKeyEnabled);
    showRadio(m_authentication.group, m_authentication.buttons, v.authentication);
}

} // namespace

EditorPage* createSettingsPage(EditorContext& context, QWidget* parent) {
    return new SettingsPage(context, parent);
}

} // namespace appgen
