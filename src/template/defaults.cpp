/*
 * Writes the default values into a template and brings an edited one back into a consistent state.
 * resetNewTemplate resets the barcode settings and leaves the rest to resetTemplate, which works
 * down through the menu, forms, lines, lookups, messages and terminal settings. The message texts
 * are copied from tables that loadDefaultMessages must have filled before. normaliseTemplate takes
 * a template that already has content: it applies the form rules, then recomputes the values that
 * follow from menu texts and line types.
 */
#include "template/defaults.h"

#include <algorithm>

#include "base/string_loader.h"

namespace appgen {

namespace {

template <class T, std::size_t N>
void fill(T (&array)[N], T value) {
    std::fill(std::begin(array), std::end(array), value);
}

template <std::size_t N, std::size_t M>
void clearAll(Text<N> (&texts)[M]) {
    for (auto& t : texts)
        t.clear();
}

// Pads a text with blanks to `width` characters and zero-fills the rest of its field; a text
// already that long is left alone.
template <std::size_t N>
void padWithBlanks(Text<N>& text, std::size_t width) {
    const std::size_t length = text.length();
    if (length >= width) return;
    // A 5-character text with a width of 12 gets blanks in bytes 5 to 11 and zeros from byte 12
    // on. N must not be smaller than width, or the blanks run past the field.
    std::fill(text.bytes + length, text.bytes + width, ' ');
    std::fill(text.bytes + width, text.bytes + N, '\0');
}

// A menu text is in use when one of its first `width` characters is above the blank.
template <std::size_t N>
bool hasVisibleCharacter(const Text<N>& text, std::size_t width) {
    const auto view = text.view().substr(0, width);
    // Without the cast, a byte from 0x80 up would be negative where char is signed and would not
    // count as visible. An empty text gives false.
    return std::any_of(view.begin(), view.end(),
                       [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

// The range test rests on the numeric order of LineDataType: a value added between Lookup and
// PassDown would lose its input settings in applyFormRules.
bool carriesNoInput(LineDataType t) {
    return t == LineDataType::Nil || (t >= LineDataType::Lookup && t <= LineDataType::PassDown);
}

bool refusesCodeStrings(LineDataType t) {
    return t == LineDataType::AutoPlusMinus || t == LineDataType::Real ||
           t == LineDataType::Boolean || t == LineDataType::Integer;
}

void resetLine(FormRecord& form, int i) {
    form.lookupLink[i] = LookupLinkNil;
    form.dataType[i] = LineDataType::Nil;
    form.prompt[i].clear();
    form.inputSource[i] = InputSource::Both;
    form.minLength[i] = 0;
    form.maxLength[i] = LineLengthMax;
    resetLineProperties(form, i);
}

} // namespace

// Leaves the data type, prompt, input source, lookup link and lengths alone, so applyFormRules can
// call it on a line that keeps its type. It turns Auto ENTER on, so a caller that needs the old
// value must save it first.
void resetLineProperties(FormRecord& form, int i) {
    form.hasInitialValue[i] = 0;
    form.initialValue[i].clear();
    form.hasPrefix[i] = 0;
    form.prefixCodes[i].clear();
    form.hasSuffix[i] = 0;
    form.suffixCodes[i].clear();
    form.readPartial[i] = 0;
    form.partialStart[i] = 0;
    form.partialLength[i] = DefaultPartialLength;
    form.checkLeadCode[i] = 0;
    form.leadCode[i] = {};
    form.autoEnter[i] = 1;
}

void resetForm(FormRecord& form, int index) {
    form.fontSize = FontSize::Small;
    form.escTarget = TargetMainMenu;
    form.nextTarget = static_cast<std::uint8_t>(index + 1);
    form.lookupFile = LookupFileChoice::First;
    for (int i = 0; i < LinesPerForm; ++i)
        resetLine(form, i);
    form.noMatchAction = NoMatchAction::Insert;
    form.lastInputLine = 0;
    form.currentLine = 0;
}

void resetPassDown(PassDownRecord& link) {
    link.passDownSend = RecordAction::UpdateOrSave;
    link.passDownTarget = 0;
    link.passDownReceive = 0;
}

void loadDefaultMessages(DefaultMessageTables& defaults, StringLoader& strings) {
    for (std::size_t t = 0; t < MessageTableCount; ++t) {
        const auto id = static_cast<MessageTableId>(t);
        const auto& info = tableInfo(id);
        for (std::size_t e = 0; e < info.entries; ++e) {
            const auto text = strings.loadString(info.firstTextId + static_cast<int>(e), 4);
            assignText(messageEntry(defaults.texts, id, e), text.substr(0, info.loadLimit));
        }
    }
}

void resetTemplate(ApplicationTemplate& tmpl, const DefaultMessageTables& defaults) {
    tmpl.signature.assign(CurrentSignature);
    tmpl.startFrom = 0;

    UserMenu& menu = tmpl.userMenu;
    menu.fontSize = FontSize::Small;
    menu.hasCaption = 0;
    menu.caption.clear();
    clearAll(menu.itemText);
    fill(menu.itemTarget, std::uint8_t{0});
    menu.fieldDelimiter = FieldDelimiter::Comma;
    menu.commTimeout = 10;
    menu.itemCount = 0;
    menu.currentItem = 0;

    for (int f = 0; f < FormCount; ++f)
        resetForm(tmpl.forms[f], f);
    for (PassDownRecord& link : tmpl.passDown)
        resetPassDown(link);

    // Set field by field, since assigning a fresh record would also overwrite the reserved bytes.
    for (LookupRecord& lookup : tmpl.lookups) {
        lookup.fieldCount = 0;
        lookup.keyField = 0;
        lookup.delimiter = ',';
        lookup.dateStamp = 0;
        lookup.timeStamp = 0;
        fill(lookup.fieldLength, std::uint8_t{0});
        fill(lookup.fieldType, LookupFieldType::Text);
        clearAll(lookup.fieldName);
    }

    // Each entry is copied as a text with its zero; the bytes behind the zero stay.
    for (std::size_t t = 0; t < MessageTableCount; ++t) {
        const auto id = static_cast<MessageTableId>(t);
        for (std::size_t e = 0; e < tableInfo(id).entries; ++e)
            copyText(messageEntry(tmpl.messages, id, e),
                     textView(messageEntry(defaults.texts, id, e)));
    }

    resetTerminalSettings(tmpl.terminal);
}

void resetBarcodeSettings(ApplicationTemplate& tmpl) {
    std::copy(DefaultBarcodeBytes.begin(), DefaultBarcodeBytes.end(), tmpl.barcode.bytes);
    tmpl.terminal.a.gs1FieldSeparatorReplacement = 0;
    fill(tmpl.terminal.a.gs1FieldSeparator, std::uint8_t{0});
    fill(tmpl.terminal.a.gs1AiMark, std::uint8_t{0});
}

// resetTemplate does not touch tmpl.barcode, so the first call is what gives a new template its
// barcode bytes.
void resetNewTemplate(ApplicationTemplate& tmpl, const DefaultMessageTables& defaults) {
    resetBarcodeSettings(tmpl);
    resetTemplate(tmpl, defaults);
}

void resetTerminalSettings(TerminalSettings& settings) {
    // Must come first: it wipes the whole of both blocks, including addresses and keys entered
    // before, and the defaults go on top.
    settings = TerminalSettings{};
    settings.a.downloadSpeed = TerminalDownloadSpeed::Bps115200;
    settings.a.backlight = 1;
    // The digit as a character (0x32), unlike backlight above, which gets the number 1.
    settings.a.backlightIdle = '2';
    settings.a.downloadInterface = TerminalDownloadInterface::CradleIr;
    settings.b.serverPort.set(1024);
    settings.b.securityFlags = 0x84;
    settings.b.wepKeyLength = 1;
    settings.b.wepActiveKey = 0;
    settings.b.dhcpEnabled = 1;
}

void applyFormRules(FormRecord& form) {
    const bool noLookupFile = form.lookupFile == LookupFileChoice::None;
    if (noLookupFile) form.noMatchAction = NoMatchAction::Insert;
    for (int i = 0; i < LinesPerForm; ++i) {
        // The maximum is cut before the minimum is compared with it. A maximum of 80 and a minimum
        // of 60 both end at 50; in the other order the minimum would stay at 60, above the
        // maximum.
        if (form.maxLength[i] > LineLengthMax) form.maxLength[i] = LineLengthMax;
        if (form.minLength[i] > form.maxLength[i]) form.minLength[i] = form.maxLength[i];
        if (noLookupFile) form.lookupLink[i] = LookupLinkNil;

        const LineDataType type = form.dataType[i];
        if (carriesNoInput(type)) {
            // An extension line keeps the maximum length and Auto ENTER of the line it continues.
            const bool extension = type == LineDataType::Extension;
            // resetLineProperties below sets Auto ENTER to 1, so the line's own value is saved
            // here and put back for an extension.
            const std::uint8_t autoEnter = form.autoEnter[i];
            if (type != LineDataType::Lookup) form.lookupLink[i] = LookupLinkNil;
            if (type == LineDataType::Nil || extension) form.prompt[i].clear();
            form.inputSource[i] = InputSource::Both;
            form.minLength[i] = 0;
            if (!extension) form.maxLength[i] = LineLengthMax;
            resetLineProperties(form, i);
            if (extension) form.autoEnter[i] = autoEnter;
        }
        if (refusesCodeStrings(type)) {
            form.hasPrefix[i] = 0;
            form.prefixCodes[i].clear();
            form.hasSuffix[i] = 0;
            form.suffixCodes[i].clear();
        }
    }
}

void applyFormRules(std::span<FormRecord> forms) {
    for (FormRecord& form : forms)
        applyFormRules(form);
}

void normaliseTemplate(ApplicationTemplate& tmpl) {
    applyFormRules(tmpl.forms);

    UserMenu& menu = tmpl.userMenu;
    // A text longer than the width stays whole, but only its first 16 or 12 characters decide
    // whether the item counts as used.
    const std::size_t width = menu.fontSize == FontSize::Small ? 16 : 12;
    if (menu.hasCaption) padWithBlanks(menu.caption, width);
    std::uint8_t used = 0;
    for (auto& item : menu.itemText) {
        // Counts the used texts and does not note the place of the last one: if only items 1 and 3
        // are filled, the result is 2.
        if (hasVisibleCharacter(item, width)) ++used;
        padWithBlanks(item, width);
    }
    menu.itemCount = used;

    for (FormRecord& form : tmpl.forms) {
        // Starting at 0 leaves a form without input lines at 0. Later lines overwrite earlier
        // ones, so input lines at i = 0 and i = 3 give 4.
        form.lastInputLine = 0;
        for (int i = 0; i < LinesPerForm; ++i)
            if (countsForLastInputLine(form.dataType[i]))
                form.lastInputLine = static_cast<std::uint8_t>(i + 1);
    }
}

} // namespace appgen
