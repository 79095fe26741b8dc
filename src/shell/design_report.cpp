/*
 * Describes an application template in readable form, as Markdown or as an HTML page.
 * ReportBuilder goes through the template and appends Blocks, which are headings, key and value
 * items, paragraphs and tables with cells made of Spans. The two renderers then work from that
 * list alone and do not look at the template. Each Span records whether its text came from the
 * template, and the renderers escape the two kinds differently, so the flag must be right where
 * the cell is made. Passwords, keys and the passphrase enter the list only as a word on their
 * state.
 */
#include "shell/design_report.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/json.h"
#include "base/shown_text.h"
#include "base/string_loader.h"
#include "simulator/line_rules.h"
#include "template/defaults.h"
#include "template/wireless_secrets.h"

namespace appgen {

namespace {

// A piece of text: the report's wording (with the file's name and the language's labels, whose
// controls are shown as \xNN), or a text from the template, which is shown as it is stored
// (blanks included) and escaped for the output.
struct Span {
    std::string text;
    // Selects the path in both renderers: true leads to a code span or a code element, false to
    // escaped running text.
    bool fromTemplate = false;
};
using Cell = std::vector<Span>;

// One piece of the output. kind tells which of the other fields are filled, and the renderers read
// only those.
struct Block {
    enum class Kind { Heading, Item, Table, Paragraph };
    Kind kind = Kind::Paragraph;
    int level = 0;            // headings
    Cell label;               // headings, items (the key), paragraphs
    Cell value;               // items
    std::vector<Cell> header; // tables
    std::vector<std::vector<Cell>> rows;
};

Cell plain(std::string text) {
    return {Span{std::move(text), false}};
}
Cell stored(std::string_view text) {
    return {Span{std::string(text), true}};
}
// Takes its first cell by value and appends to it, keeping the order. join(plain("prefix "),
// stored("13 10")) gives two spans, of which only the second is rendered as code.
Cell join(Cell a, const Cell& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs in parallel with SymbologyFields: entry i here is the shown name of field i there. An
// insertion has to go to the same position in both. The size 25 refuses a surplus entry, but a
// missing one would leave a null pointer at the end.
constexpr std::array<const char*, 25> SymbologyNames{"Code 39",
                                                     "Italian Pharmacode",
                                                     "French Pharmacode",
                                                     "Industrial 25",
                                                     "Interleaved 25",
                                                     "Matrix 25",
                                                     "Codabar",
                                                     "MSI",
                                                     "Plessey",
                                                     "UPCE",
                                                     "UPCE Addon 2",
                                                     "UPCE Addon 5",
                                                     "EAN8",
                                                     "EAN8 Addon 2",
                                                     "EAN8 Addon 5",
                                                     "EAN13 & UPCA",
                                                     "EAN13 Addon 2",
                                                     "EAN13 Addon 5",
                                                     "Telepen",
                                                     "GS1 Databar-14",
                                                     "GS1 Databar Limited",
                                                     "GS1 Databar Expanded",
                                                     "Code 93",
                                                     "Code 128",
                                                     "GS1-128"};
// These are keys that barcode() compares with the names in BarcodeFields. They select the enabled
// symbologies and also keep those fields out of the parameter table.
constexpr std::array<std::string_view, 25> SymbologyFields{"code39",
                                                           "italianPharmacode",
                                                           "frenchPharmacode",
                                                           "industrial25",
                                                           "interleaved25",
                                                           "matrix25",
                                                           "codabar",
                                                           "msi",
                                                           "plessey",
                                                           "upce",
                                                           "upceAddon2",
                                                           "upceAddon5",
                                                           "ean8",
                                                           "ean8Addon2",
                                                           "ean8Addon5",
                                                           "ean13Upca",
                                                           "ean13Addon2",
                                                           "ean13Addon5",
                                                           "telepen",
                                                           "gs1Databar14",
                                                           "gs1DatabarLimited",
                                                           "gs1DatabarExpanded",
                                                           "code93",
                                                           "code128",
                                                           "gs1128"};

// Builds the block list for one report. It keeps references to the template, the default messages
// and the string loader, which must outlive it, and build moves the list out, so an object serves
// for a single build.
class ReportBuilder {
  public:
    ReportBuilder(const ApplicationTemplate& tmpl, const DefaultMessageTables& defaults,
                  StringLoader& strings)
        : m_tmpl(tmpl), m_defaults(defaults), m_strings(strings) {}

    // The order of these calls is the order of the sections in the output, since each one appends
    // to m_blocks.
    std::vector<Block> build(std::string_view title) {
        heading(1, plain("Application " + std::string(title)));
        startup();
        userMenu();
        for (int f = 0; f < FormCount; ++f)
            form(f);
        lookups();
        barcode();
        terminal();
        messages();
        return std::move(m_blocks);
    }

  private:
    // Labels from the string table come through here, whereas the section titles and item keys are
    // literals in this code.
    std::string label(StringId id) { return std::string(m_strings.loadString(id, 3)); }
    template <std::size_t N>
    std::string label(const std::array<StringId, N>& labels, unsigned code) {
        // The template may hold a code that no label belongs to. It is then shown as a number,
        // such as "code 9", instead of being used as an index.
        if (code >= N) return "code " + std::to_string(code);
        return label(labels[code]);
    }

    // A choice stored as its code + 1 (the terminal's download interface and speed).
    template <std::size_t N>
    std::string labelOfCodePlusOne(const std::array<StringId, N>& labels, unsigned stored) {
        // Stored 1 means labels[0] and stored N means labels[N - 1]. Both 0 and N + 1 lie outside
        // and are shown as codes; without the test for 0 the subtraction would wrap around.
        if (stored == 0 || stored > N) return "code " + std::to_string(stored);
        return label(labels[stored - 1]);
    }

    // This and the three helpers below each fill only the fields that belong to their kind and
    // append the block at once.
    void heading(int level, Cell text) {
        Block b;
        b.kind = Block::Kind::Heading;
        b.level = level;
        b.label = std::move(text);
        m_blocks.push_back(std::move(b));
    }
    void item(std::string key, Cell value) {
        Block b;
        b.kind = Block::Kind::Item;
        b.label = plain(std::move(key));
        b.value = std::move(value);
        m_blocks.push_back(std::move(b));
    }
    void paragraph(std::string text) {
        Block b;
        b.kind = Block::Kind::Paragraph;
        b.label = plain(std::move(text));
        m_blocks.push_back(std::move(b));
    }
    // Takes its rows by value so that callers can move in the ones they have collected.
    void table(std::vector<Cell> header, std::vector<std::vector<Cell>> rows) {
        Block b;
        b.kind = Block::Kind::Table;
        b.header = std::move(header);
        b.rows = std::move(rows);
        m_blocks.push_back(std::move(b));
    }

    // Names a target for either a form or a menu item, as menuItem tells. The main menu is tested
    // first, then the form numbers, and what lies above them depends on the owner.
    std::string formTarget(int target, bool menuItem) {
        if (target == TargetMainMenu) return label(StringId::MainMenu);
        // The number follows the label directly, so a blank between them has to be part of the
        // label.
        if (target <= FormCount) return label(StringId::Form) + std::to_string(target);
        // Above FormCount the same number reads as the user menu for a form's Esc or Next, but as
        // None for an item of that menu.
        return label(menuItem ? StringId::None : StringId::UserMenu);
    }

    void startup() {
        heading(2, plain("Start-up"));
        // Any value but 0 means the second label, the same split that the design check makes with
        // startFrom == 0.
        item("Start from", plain(label(StartFromLabels, m_tmpl.startFrom != 0 ? 1u : 0u)));
        // The delimiter and the time-out are stored in the user menu record, although the report
        // lists them under the start-up.
        item("Data field delimiter",
             plain(label(FieldDelimiterLabels, unsigned(m_tmpl.userMenu.fieldDelimiter))));
        item("Communication time-out",
             plain(std::to_string(m_tmpl.userMenu.commTimeout) + " seconds"));
    }

    void userMenu() {
        const UserMenu& menu = m_tmpl.userMenu;
        heading(2, plain("User menu"));
        item("Font size", plain(label(FontSizeLabels, unsigned(menu.fontSize))));
        // "none" means that the caption is switched off. A caption that is on but has no text is
        // rendered as (empty) instead.
        item("Caption", menu.hasCaption ? stored(menu.caption.view()) : plain("none"));
        std::vector<std::vector<Cell>> rows;
        for (int i = 0; i < MenuItemCount; ++i) {
            const std::string_view text = menu.itemText[i].view();
            // Finds no position for an empty text and for one of blanks only, so both are skipped.
            // The numbers of the remaining rows are the items' own, so a gap reveals a blank item.
            if (text.find_first_not_of(' ') == std::string_view::npos) continue;
            rows.push_back({plain(std::to_string(i + 1)), stored(text),
                            plain(formTarget(menu.itemTarget[i], true))});
        }
        if (rows.empty())
            paragraph("No items.");
        else
            table({plain("Item"), plain("Text"), plain("Next")}, std::move(rows));
    }

    std::string linkLabel(int link) {
        if (link == LookupLinkNil) return label(StringId::Nil);
        if (link > LookupLinkLast) return "code " + std::to_string(link);
        // The same arithmetic as in checkLink of the design check: with 8 fields, link 11 gives 10
        // % 8 + 1 = field 3.
        const int field = (link - 1) % FieldsPerLookup + 1;
        // The plus codes are the highest, so they must be tested first; they would satisfy the
        // comparison with LookupLinkMinusFirst too.
        const StringId prefix = link >= LookupLinkPlusFirst    ? StringId::PlusFieldLabel
                                : link >= LookupLinkMinusFirst ? StringId::MinusFieldLabel
                                                               : StringId::FieldLabel;
        return label(prefix) + std::to_string(field);
    }

    // Lists the options that are switched on for one input line. An option whose flag is 0 is left
    // out even if its text or numbers are still stored, and without any option the cell stays
    // empty.
    Cell properties(const FormRecord& f, int l) {
        Cell out;
        const auto add = [&out](Cell part) {
            // The separator goes before a part only when another one precedes it, which gives for
            // example "prefix 13 10; Auto ENTER". It is a span of its own, so it stays outside the
            // code formatting.
            if (!out.empty()) out.push_back({"; ", false});
            out.insert(out.end(), part.begin(), part.end());
        };
        if (f.hasInitialValue[l])
            add(join(plain("initial value "), stored(f.initialValue[l].view())));
        if (f.hasPrefix[l]) add(join(plain("prefix "), stored(f.prefixCodes[l].view())));
        if (f.hasSuffix[l]) add(join(plain("suffix "), stored(f.suffixCodes[l].view())));
        if (f.readPartial[l])
            add(plain("partial read from " + std::to_string(f.partialStart[l]) + ", at most " +
                      std::to_string(f.partialLength[l])));
        if (f.checkLeadCode[l])
            add(join(plain("leading code "), stored(leadCodeText(f.leadCode[l]))));
        if (f.autoEnter[l]) add(plain("Auto ENTER"));
        return out;
    }

    void form(int n) {
        const FormRecord& f = m_tmpl.forms[n];
        const PassDownRecord& pass = m_tmpl.passDown[n];
        heading(2, plain("Form " + std::to_string(n + 1)));
        // A single line of a type other than Nil makes the form used. Otherwise its targets and
        // lookup file are left out, since they would describe a form without content.
        const bool used = std::any_of(std::begin(f.dataType), std::end(f.dataType),
                                      [](LineDataType t) { return t != LineDataType::Nil; });
        if (!used) {
            paragraph("Not in use.");
            return;
        }
        item("Font size", plain(label(FontSizeLabels, unsigned(f.fontSize))));
        item("Esc", plain(formTarget(f.escTarget, false)));
        item("Next", plain(formTarget(f.nextTarget, false)));
        item("Lookup file", plain(label(LookupFileChoiceLabels, unsigned(f.lookupFile))));
        const bool noFile = f.lookupFile == LookupFileChoice::None;
        // Passing down takes precedence. Otherwise the label depends on the lookup file: without
        // one the record is saved, with one the lookup is updated.
        std::string record =
            pass.passDownSend == RecordAction::PassDown
                ? label(StringId::PassDown) + " to form " + std::to_string(pass.passDownTarget)
                : label(noFile ? StringId::Save : StringId::UpdateLookup);
        item("Record", plain(record));
        // The action concerns a failed search in the lookup file, so it is shown only if the form
        // has such a file.
        if (!noFile)
            item("No match action", plain(label(NoMatchActionLabels, unsigned(f.noMatchAction))));
        std::vector<std::vector<Cell>> rows;
        for (int l = 0; l < LinesPerForm; ++l) {
            const LineDataType type = f.dataType[l];
            if (type == LineDataType::Nil) continue;
            // Source, lengths and properties apply to input lines only. On other lines their cells
            // stay empty, so that values still stored there are not shown as if they counted.
            const bool input = isInputLine(type);
            // A row has eight cells in the order of the header below; a new column needs a change
            // in both places.
            rows.push_back(
                {plain(std::to_string(l + 1)), plain(label(LineDataTypeLabels, unsigned(type))),
                 stored(f.prompt[l].view()),
                 plain(input ? label(InputSourceLabels, unsigned(f.inputSource[l])) : ""),
                 plain(input ? std::to_string(f.minLength[l]) : ""),
                 plain(input ? std::to_string(f.maxLength[l]) : ""),
                 plain(linkLabel(f.lookupLink[l])), input ? properties(f, l) : Cell{}});
        }
        table({plain("Line"), plain("Type"), plain("Prompt"), plain("Source"), plain("Min"),
               plain("Max"), plain("Lookup"), plain("Properties")},
              std::move(rows));
    }

    void lookups() {
        heading(2, plain("Lookup files"));
        for (int k = 0; k < LookupCount; ++k) {
            const LookupRecord& file = m_tmpl.lookups[k];
            heading(3, plain(label(LookupFileChoiceLabels, unsigned(k))));
            // The key, delimiter and stamps of a file without fields are left out.
            if (file.fieldCount == 0) {
                paragraph("No fields.");
                continue;
            }
            // Shows the count as it is stored, even if it exceeds the number of rows in the table
            // below.
            item("Fields", plain(std::to_string(file.fieldCount)));
            // keyField counts from 0, so 0 is shown as field 1. If it lies beyond the fields, no
            // row of the table carries the mark "key".
            item("Key field", plain(std::to_string(file.keyField + 1)));
            // 0 means fixed lengths. Any other value is shown as the character and its code, such
            // as a comma with (ASCII 44), so that a delimiter that is hard to see can still be
            // identified.
            if (file.delimiter == 0)
                item("Field property", plain("fixed length"));
            else
                item("Field property",
                     join(plain("delimiter "),
                          join(stored(std::string(1, static_cast<char>(file.delimiter))),
                               plain(" (ASCII " + std::to_string(file.delimiter) + ")"))));
            item("Date stamp", plain(label(dateStampLabel(file.dateStamp))));
            item("Time stamp", plain(label(timeStampLabel(file.timeStamp))));
            std::vector<std::vector<Cell>> rows;
            // The stored count is limited to the size of the field arrays: a count of 12 with room
            // for 8 gives eight rows instead of reading beyond them.
            for (int i = 0; i < std::min<int>(file.fieldCount, FieldsPerLookup); ++i)
                rows.push_back({plain(std::to_string(i + 1)), stored(file.fieldName[i].view()),
                                plain(label(LookupFieldTypeLabels, unsigned(file.fieldType[i]))),
                                plain(std::to_string(file.fieldLength[i])),
                                plain(i == file.keyField ? "key" : "")});
            // In a delimited file the stored length is an upper limit, so the column gets another
            // title by the same test on the delimiter.
            table({plain("Field"), plain("Name"), plain("Type"),
                   plain(file.delimiter == 0 ? "Length" : "Max length"), plain("Key")},
                  std::move(rows));
        }
    }

    void barcode() {
        const BarcodeSettings& s = m_tmpl.barcode;
        heading(2, plain("Barcode"));
        item("Scan mode", plain(label(ScanModeLabels, s.scanMode())));
        item("Read redundancy", plain(label(ReadRedundancyLabels, s.readRedundancy())));
        item("Time out", plain(std::to_string(s.readTimeout()) + " seconds"));
        item("Negative barcode", plain(s.negativeBarcode() ? "on" : "off"));
        // Collected in the order of SymbologyFields, with a comma before each name but the first.
        std::string enabled;
        for (std::size_t i = 0; i < SymbologyFields.size(); ++i) {
            const auto it =
                std::find_if(BarcodeFields.begin(), BarcodeFields.end(),
                             [&](const BarcodeField& f) { return f.name == SymbologyFields[i]; });
            // The test for the end must come first, as the iterator is dereferenced after it. A
            // name that BarcodeFields lacks is skipped like a symbology that is off.
            if (it == BarcodeFields.end() || s.field(*it) == 0) continue;
            if (!enabled.empty()) enabled += ", ";
            enabled += SymbologyNames[i];
        }
        item("Enabled symbologies", plain(enabled.empty() ? "none" : enabled));
        std::vector<std::vector<Cell>> rows;
        for (const BarcodeField& f : BarcodeFields) {
            // The table takes whatever is neither a symbology nor named in the condition below. A
            // new entry in BarcodeFields therefore appears here without further change, under its
            // field name.
            const bool symbology = std::find(SymbologyFields.begin(), SymbologyFields.end(),
                                             f.name) != SymbologyFields.end();
            if (symbology || f.name == "code128Family" || f.name == "scanMode" ||
                f.name == "readRedundancy" || f.name == "readTimeout" ||
                f.name == "negativeBarcode")
                continue;
            rows.push_back({plain(std::string(f.name)), plain(std::to_string(s.field(f)))});
        }
        heading(3, plain("Parameters"));
        table({plain("Parameter"), plain("Value")}, std::move(rows));
        // The GS1 values are stored with the terminal settings but shown here beside the other
        // barcode settings.
        const TerminalSettingsA& a = m_tmpl.terminal.a;
        item("GS1-128 field separator replacement",
             plain(std::to_string(a.gs1FieldSeparatorReplacement)));
        item("GS1 field separator", plain(std::to_string(a.gs1FieldSeparator[0]) + " " +
                                          std::to_string(a.gs1FieldSeparator[1])));
        item("GS1 application ID mark",
             plain(std::to_string(a.gs1AiMark[0]) + " " + std::to_string(a.gs1AiMark[1])));
    }

    // Receives only the state, not the secret, so the text of a password or key cannot get into
    // the report through it.
    static std::string secret(SecretState state) {
        // There is no default label, so compilers can warn when SecretState gains a value. A value
        // outside the enumeration falls through to "not set".
        switch (state) {
        case SecretState::Set:
            return "set";
        case SecretState::OnlyLeftover:
            return "not set (bytes are stored behind its end)";
        case SecretState::NotSet:
            break;
        }
        return "not set";
    }

    void terminal() {
        const TerminalSettingsA& a = m_tmpl.terminal.a;
        const TerminalSettingsB& b = m_tmpl.terminal.b;
        heading(2, plain("Terminal settings"));
        item("Download interface",
             plain(labelOfCodePlusOne(DownloadInterfaceLabels, unsigned(a.downloadInterface))));
        item("Download speed",
             plain(labelOfCodePlusOne(DownloadSpeedLabels, unsigned(a.downloadSpeed))));
        // Only the value 2 counts as enabled; all others are shown as disabled.
        item("Backlight", plain(a.backlight == 2 ? "enabled" : "disabled"));
        // The time is a digit character in steps of ten seconds: '3' gives (51 - 48) * 10 = 30
        // seconds. Other bytes are shown by their number, so the character '0' reads "code 48".
        item("Backlight off when idle for",
             plain(a.backlightIdle >= '1' && a.backlightIdle <= '9'
                       ? std::to_string((a.backlightIdle - '0') * 10) + " seconds"
                       : "code " + std::to_string(a.backlightIdle)));
        item("DHCP", plain(b.dhcpEnabled ? "on" : "off"));
        item("Subnet mask", plain(dottedAddress(b.subnetMask)));
        item("Terminal IP", plain(dottedAddress(b.terminalIp)));
        item("Gateway", plain(dottedAddress(b.gateway)));
        item("DNS server", plain(dottedAddress(b.dnsServer)));
        item("Server IP", plain(dottedAddress(b.serverIp)));
        item("Server port", plain(std::to_string(b.serverPort.get())));
        // The SSID and the EAP identity are shown in full as stored texts, unlike the password,
        // the keys and the passphrase.
        item("SSID", stored(b.ssid.view()));
        item("Authentication", plain(b.openSystem() ? "Open System" : "Share Key"));
        item("EAP", plain(b.eapEnabled() ? "on" : "off"));
        item("EAP identity", stored(b.eapIdentity.view()));
        item("EAP password", plain(secret(textSecretState(b.eapPassword.span()))));
        item("WEP", plain(b.wepEnabled() ? "on" : "off"));
        // 0 stands for 64 bits, and any other value is shown as 128.
        item("WEP key length", plain(b.wepKeyLength == 0 ? "64 bits" : "128 bits"));
        // Yields an index from 0, or nothing when the stored code names none of the keys. In that
        // case the raw code is printed.
        const auto active = wepActiveKey(b);
        item("WEP active key", plain(active ? "key " + std::to_string(*active + 1)
                                            : "code " + std::to_string(b.wepActiveKey) +
                                                  ", none of the keys 1 to 4"));
        // All keys are listed, whether or not WEP is on and whichever of them is active.
        for (int k = 0; k < WepKeyCount; ++k)
            item("WEP key " + std::to_string(k + 1), plain(secret(wepKeyState(b, k))));
        item("WPA", plain(b.wpaEnabled() ? "on" : "off"));
        item("WPA passphrase",
             plain(secret(textSecretState(std::span<const std::uint8_t>(b.wpaPassphrase)))));
    }

    void messages() {
        heading(2, plain("Messages that differ from the defaults"));
        std::vector<std::vector<Cell>> rows;
        // Walks every entry of every message table. The same table id and entry index address the
        // template's text and its default, so the two are compared pairwise.
        for (std::size_t t = 0; t < MessageTableCount; ++t) {
            const auto id = static_cast<MessageTableId>(t);
            for (std::size_t e = 0; e < tableInfo(id).entries; ++e) {
                const std::string_view now = textView(messageEntry(m_tmpl.messages, id, e));
                const std::string_view was = textView(messageEntry(m_defaults.texts, id, e));
                // Entries equal to their default are skipped. A message that was emptied differs
                // from a default with text and appears as (empty) beside it.
                if (now == was) continue;
                rows.push_back({plain(std::string(tableInfo(id).name)),
                                plain(std::to_string(e + 1)), stored(now), stored(was)});
            }
        }
        if (rows.empty())
            paragraph("None.");
        else
            table({plain("Table"), plain("Entry"), plain("Text"), plain("Default")},
                  std::move(rows));
    }

    const ApplicationTemplate& m_tmpl;
    const DefaultMessageTables& m_defaults;
    StringLoader& m_strings;
    std::vector<Block> m_blocks;
};

// ---- Markdown

void appendMarkdownEscaped(std::string& out, std::string_view text) {
    // Puts a backslash before each character that Markdown could read as markup, wherever it
    // stands: "a_b" becomes "a\_b". Escaping the bar also keeps a text from splitting a table
    // cell.
    for (const char c : text) {
        switch (c) {
        case '\\':
        case '`':
        case '*':
        case '_':
        case '[':
        case ']':
        case '<':
        case '>':
        case '|':
        case '#':
            out += '\\';
            break;
        default:
            break;
        }
        out += c;
    }
}

// A stored text as a code span, so blanks show; a backtick inside takes a longer fence.
void appendMarkdownStored(std::string& out, std::string_view text, bool inTable) {
    // Markdown has no empty code span, so an empty text gets a visible placeholder in italics.
    if (text.empty()) {
        out += "*(empty)*";
        return;
    }
    std::string body = shownText(text, TextBytes::Latin1);
    // Finds the longest run of backticks, as a code span ends at a run exactly as long as its
    // fence. For "a``b" the longest run is 2 and the fence gets 3; without backticks it is a
    // single one.
    std::size_t run = 0, longest = 0;
    for (const char c : body) {
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // A backtick at either end would merge with the fence. A leading blank is padded because
    // renderers strip one blank from both ends when both have one, and then the padding is removed
    // instead of the text's own blanks.
    const bool pad = body.front() == '`' || body.back() == '`' || body.front() == ' ';
    out.append(longest + 1, '`');
    if (pad) out += ' ';
    for (const char c : body) {
        // Table rows are split at bars even inside code spans, so the bar needs a backslash there.
        // Outside a table that backslash would be shown, hence the flag.
        if (inTable && c == '|') out += '\\';
        out += c;
    }
    if (pad) out += ' ';
    out.append(longest + 1, '`');
}

// shownText runs before the escaping, so the backslash of a control character shown as \x0A is
// itself escaped and stays visible.
void appendMarkdownCell(std::string& out, const Cell& cell, bool inTable) {
    for (const Span& s : cell) {
        if (s.fromTemplate)
            appendMarkdownStored(out, s.text, inTable);
        else
            appendMarkdownEscaped(out, shownText(s.text));
    }
}

// Writes the blocks in order. Items follow each other without blank lines to form one list, and
// inList remembers that a list is open so that the next block of another kind is set apart from
// it.
std::string renderMarkdown(const std::vector<Block>& blocks) {
    std::string out;
    bool inList = false;
    for (const Block& b : blocks) {
        if (b.kind != Block::Kind::Item && inList) {
            out += '\n';
            inList = false;
        }
        switch (b.kind) {
        case Block::Kind::Heading:
            // The level is the number of hash signs: level 2 gives "##".
            out.append(static_cast<std::size_t>(b.level), '#');
            out += ' ';
            appendMarkdownCell(out, b.label, false);
            out += "\n\n";
            break;
        case Block::Kind::Paragraph:
            appendMarkdownCell(out, b.label, false);
            out += "\n\n";
            break;
        case Block::Kind::Item:
            out += "- ";
            appendMarkdownCell(out, b.label, false);
            out += ": ";
            appendMarkdownCell(out, b.value, false);
            out += '\n';
            inList = true;
            break;
        case Block::Kind::Table: {
            // Used for the header and the data rows alike. It passes true for inTable, so bars
            // within stored texts are escaped.
            const auto row = [&](const std::vector<Cell>& cells) {
                out += '|';
                for (const Cell& c : cells) {
                    out += ' ';
                    appendMarkdownCell(out, c, true);
                    out += " |";
                }
                out += '\n';
            };
            row(b.header);
            out += "|";
            // Markdown needs a separator line with one part for each column: four columns give
            // "|---|---|---|---|".
            for (std::size_t i = 0; i < b.header.size(); ++i)
                out += "---|";
            out += "\n";
            for (const auto& r : b.rows)
                row(r);
            out += "\n";
            break;
        }
        }
    }
    if (inList) out += '\n';
    // Blocks end with a blank line, which is one too many at the end of the file, so line feeds
    // are dropped until a single one is left. The size test keeps the two indexes within the text.
    while (out.size() > 1 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n')
        out.pop_back();
    return out;
}

// ---- HTML

std::string htmlCell(const Cell& cell) {
    // Each span goes through shownText first and htmlEscape second. In the other order the
    // entities would already stand in the text that shownText works on.
    std::string out;
    for (const Span& s : cell) {
        if (!s.fromTemplate)
            out += htmlEscape(shownText(s.text));
        else if (s.text.empty())
            out += "<em>(empty)</em>";
        else
            out += "<code>" + htmlEscape(shownText(s.text, TextBytes::Latin1)) + "</code>";
    }
    return out;
}

std::string renderHtml(const std::vector<Block>& blocks, std::string_view title) {
    // The title may hold any characters, so it is made visible and escaped like a cell. The style
    // white-space: pre on code keeps runs of blanks in stored texts, which browsers would
    // otherwise collapse.
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        htmlEscape("Application " + shownText(title)) +
        "</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 2em; }\n"
        "table { border-collapse: collapse; margin-bottom: 1em; }\n"
        "th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left; }\n"
        "code { white-space: pre; background: #eee; }\n"
        "</style>\n</head>\n<body>\n";
    bool inList = false;
    for (const Block& b : blocks) {
        // Closes the list before a block of another kind, since a heading or table must not end up
        // inside the ul element.
        if (b.kind != Block::Kind::Item && inList) {
            out += "</ul>\n";
            inList = false;
        }
        switch (b.kind) {
        case Block::Kind::Heading: {
            // The level becomes part of the tag name, so level 3 gives h3, and the same name is
            // used for the closing tag.
            const std::string h = "h" + std::to_string(b.level);
            out += "<" + h + ">" + htmlCell(b.label) + "</" + h + ">\n";
            break;
        }
        case Block::Kind::Paragraph:
            out += "<p>" + htmlCell(b.label) + "</p>\n";
            break;
        case Block::Kind::Item:
            // Only the first item of a run opens the list; the following ones find inList set.
            if (!inList) out += "<ul>\n";
            inList = true;
            out += "<li>" + htmlCell(b.label) + ": " + htmlCell(b.value) + "</li>\n";
            break;
        case Block::Kind::Table:
            out += "<table>\n<tr>";
            for (const Cell& c : b.header)
                out += "<th>" + htmlCell(c) + "</th>";
            out += "</tr>\n";
            for (const auto& r : b.rows) {
                out += "<tr>";
                for (const Cell& c : r)
                    out += "<td>" + htmlCell(c) + "</td>";
                out += "</tr>\n";
            }
            out += "</table>\n";
            break;
        }
    }
    // Needed when the last block is an item, because then no other block comes to close the list.
    if (inList) out += "</ul>\n";
    return out + "</body>\n</html>\n";
}

} // namespace

// Goes through the text once and writes to a new string, so the ampersands it inserts are not
// escaped again: "<b>" becomes "&lt;b&gt;". Both kinds of quotes are replaced, which makes the
// result usable in attribute values too. Other bytes pass unchanged.
std::string htmlEscape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The builder lives only for this statement. That is enough, since the blocks own copies of their
// texts.
std::string designReportMarkdown(const ApplicationTemplate& tmpl,
                                 const DefaultMessageTables& defaults, StringLoader& strings,
                                 std::string_view title) {
    return renderMarkdown(ReportBuilder(tmpl, defaults, strings).build(title));
}

// The title is used twice: build puts it into the first heading and renderHtml into the title of
// the page.
std::string designReportHtml(const ApplicationTemplate& tmpl, const DefaultMessageTables& defaults,
                             StringLoader& strings, std::string_view title) {
    return renderHtml(ReportBuilder(tmpl, defaults, strings).build(title), title);
}

} // namespace appgen
