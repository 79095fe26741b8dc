/*
 * Writes a page description as JSON for the browser's editor and compares a description with its
 * label table. Both jobs expand a group's controls through placedControls, so a repeated control
 * counts as one entry per row, with the same stepped ids in the JSON and in the check. Texts are
 * looked up by control id in the page's label table, and a missing row is left out of the JSON but
 * reported by the check. The functions only read the descriptions, whose storage must outlive the
 * pointers taken into it.
 */
#include "editor/page_description.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/json.h"
#include "editor/barcode_page_controls.h"
#include "editor/character_grid_controls.h"
#include "editor/form_page_controls.h"
#include "editor/line_properties_controls.h"
#include "editor/lookup_page_controls.h"
#include "editor/menu_page_controls.h"
#include "editor/parameter_dialog_controls.h"
#include "editor/settings_page_controls.h"
#include "editor/startup_page_controls.h"

namespace appgen {

namespace {

// Indexed by the enum's value, so the order must follow ControlKind: GridField is 6 and gives
// "grid". The browser reads these words, so renaming one changes the JSON format.
constexpr std::string_view KindNames[] = {
    "label",   "text", "number",    "list",     "check",  "radio", "grid",   "address", "button",
    "stretch", "gap",  "separator", "stepEdit", "upDown", "space", "custom", "result"};
// Holds the table to 17 names for the values 0 to 16. It compares lengths only, so two swapped
// names pass, and it must name the last enumerator if one is added after Result.
static_assert(std::size(KindNames) == std::size_t(ControlKind::Result) + 1);

constexpr std::string_view TextFromNames[] = {"pack", "fixed", "none", "model", "own"};
static_assert(std::size(TextFromNames) == std::size_t(TextFrom::Own) + 1);
// This table and the two below follow their enums' order too; a value beyond a table's end is
// written as "?".
constexpr std::string_view AlignNames[] = {"default", "left", "center", "right"};
constexpr std::string_view NameRuleNames[] = {"label", "parts", "rowColumn", "model"};
constexpr std::string_view LayoutNames[] = {"grid", "form"};

// N is deduced from the array, so the bound always fits the table passed in.
template <std::size_t N, class E>
std::string_view nameOf(const std::string_view (&names)[N], E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : std::string_view("?");
}

// True for a control whose own id must have a label table row. The kind matters as well as
// textFrom, because Pack is the default: without the switch, an edit or a list that leaves
// textFrom alone would be expected to have a row.
bool showsPackText(const Control& c) {
    if (c.textFrom != TextFrom::Pack) return false;
    switch (c.kind) {
    case ControlKind::Label:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Button:
        return true;
    default:
        return false;
    }
}

// The first row of the control wins; null when there is none. The pointer leads into the table
// behind `labels`, so it lasts as long as that table.
const PackLabel* findLabel(std::span<const PackLabel> labels, int control) {
    const auto it = std::find_if(labels.begin(), labels.end(),
                                 [control](const PackLabel& l) { return l.control == control; });
    return it == labels.end() ? nullptr : &*it;
}

// Without a row the object holds "control" alone, so a reader must take packId and builtin as
// optional.
void writeText(JsonWriter& json, std::span<const PackLabel> labels, int control) {
    json.beginObject();
    json.key("control");
    json.number(control);
    if (const PackLabel* l = findLabel(labels, control)) {
        json.key("packId");
        json.number(l->packId);
        json.key("builtin");
        json.string(latin1ToUtf8(l->builtin));
    }
    json.endObject();
}

// Writes defaults as well, so the reader meets the header's special values, such as 0 characters
// for no limit and -1 for no fitsAlso row.
void writeLimits(JsonWriter& json, const Limits& l) {
    json.beginObject();
    const std::pair<std::string_view, int> numbers[] = {{"characters", l.characters},
                                                        {"digitsWide", l.digitsWide},
                                                        {"codesWide", l.codesWide},
                                                        {"visibleItems", l.visibleItems},
                                                        {"minimum", l.minimum},
                                                        {"maximum", l.maximum},
                                                        {"widthCharacters", l.widthCharacters},
                                                        {"minimumContents", l.minimumContents},
                                                        {"mostDigitsWide", l.mostDigitsWide},
                                                        {"leastLettersWide", l.leastLettersWide},
                                                        {"digitsMargin", l.digitsMargin},
                                                        {"wideAsMargin", l.wideAsMargin},
                                                        {"fitsAlso", l.fitsAlso}};
    for (const auto& [name, value] : numbers) {
        json.key(name);
        json.number(value);
    }
    const std::pair<std::string_view, bool> flags[] = {
        {"fitted", l.fitted}, {"fromModel", l.fromModel}, {"keepsLonger", l.keepsLonger}};
    for (const auto& [name, value] : flags) {
        json.key(name);
        json.boolean(value);
    }
    // A single char, written as a string of length one: 'x' becomes "x".
    json.key("widthOf");
    json.string(std::string(1, l.widthOf));
    json.key("wideAs");
    json.string(latin1ToUtf8(l.wideAs));
    json.endObject();
}

// The id, label, row and row number come from the placed entry, everything else from the shared
// Control. Taking c.id here would give each row of a repeated control the first row's id.
void writeControl(JsonWriter& json, const PageDescription& page, const PlacedControl& p) {
    const Control& c = *p.control;
    json.beginObject();
    json.key("kind");
    json.string(nameOf(KindNames, c.kind));
    json.key("id");
    json.number(p.id);
    json.key("row");
    json.number(p.row);
    json.key("column");
    json.number(c.column);
    json.key("span");
    json.number(c.span);
    json.key("textFrom");
    json.string(nameOf(TextFromNames, c.textFrom));
    // Only these two sources keep their text in the description. A Pack text follows under
    // "packText", and a Model text is known only while the page runs.
    if (c.textFrom == TextFrom::Fixed || c.textFrom == TextFrom::Own) {
        json.key("text");
        json.string(latin1ToUtf8(fillRowNumber(c.text, p.number)));
    }
    if (showsPackText(c)) {
        json.key("packText");
        writeText(json, page.labels, p.id);
    }
    json.key("label");
    json.number(p.label);
    json.key("field");
    json.string(c.field);
    json.key("limits");
    writeLimits(json, c.limits);
    json.key("nameRule");
    json.string(nameOf(NameRuleNames, c.nameRule));
    json.key("name");
    json.beginArray();
    for (const NamePart& part : c.name) {
        // The name array has two slots whatever the rule; an unused one has neither control nor
        // text and is skipped, so "name" may come out empty. A part with text alone is kept, with
        // control -1.
        if (part.control == NoControl && part.text.empty()) continue;
        json.beginObject();
        json.key("control");
        json.number(namePartControl(part, p));
        json.key("text");
        json.string(latin1ToUtf8(fillRowNumber(part.text, p.number)));
        json.endObject();
    }
    json.endArray();
    json.key("cellAlign");
    json.string(nameOf(AlignNames, c.cellAlign));
    json.key("textAlign");
    json.string(nameOf(AlignNames, c.textAlign));
    json.key("radioGroup");
    json.number(c.radioGroup);
    json.key("secret");
    json.boolean(c.secret);
    json.key("items");
    json.beginArray();
    // Item rows are numbered from the placed id: list 452 with two items uses rows 45200 and
    // 45201. A list has room for 100 items, as item 100 would be 45300, the first of list 453.
    for (int i = 0; i < c.packItems; ++i)
        writeText(json, page.labels, listItemControl(p.id, i));
    json.endArray();
    if (c.tooltip != NoControl) {
        json.key("tooltip");
        writeText(json, page.labels, c.tooltip);
    }
    json.key("space");
    json.number(c.space);
    json.key("autoDefault");
    json.boolean(c.autoDefault);
    json.key("underCheckText");
    json.boolean(c.underCheckText);
    json.key("checkedByModel");
    json.boolean(c.checkedByModel);
    json.key("terminalFont");
    json.boolean(c.terminalFont);
    json.key("cellSpacing");
    json.number(c.cellSpacing);
    json.endObject();
}

} // namespace

// Gives all rows of one control before the next control, in described order. Id 301 at row 1 with
// repeat 8 becomes ids 301 to 308 on rows 1 to 8, numbered 1 to 8; a repeat below 1 counts as 1.
// NoControl is not stepped, since -1 plus the row would turn into 0, 1 and so on, which look like
// real ids. The entries point into group.controls.
std::vector<PlacedControl> placedControls(const Group& group) {
    std::vector<PlacedControl> placed;
    for (const Control& c : group.controls)
        for (int i = 0; i < std::max(c.repeat, 1); ++i)
            placed.push_back({&c, c.id == NoControl ? NoControl : c.id + i,
                              c.label == NoControl ? NoControl : c.label + i, c.row + i, i + 1});
    return placed;
}

int namePartControl(const NamePart& part, const PlacedControl& placed) {
    // A part without sameRow, such as a column heading shared by the rows, keeps its id on each of
    // them.
    if (part.control == NoControl || !part.sameRow) return part.control;
    // The number starts at 1, so part 301 on the third row is 301 + 3 - 1 = 303.
    return part.control + placed.number - 1;
}

// Fills the first "%1" only: "#%1" with 3 gives "#3". A text without it comes back unchanged.
std::string fillRowNumber(std::string_view text, int number) {
    std::string out(text);
    const std::size_t at = out.find("%1");
    if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
    return out;
}

std::string pageDescriptionJson(const PageDescription& page) {
    JsonWriter json;
    json.beginObject();
    json.key("window");
    json.string(page.window);
    json.key("caption");
    writeText(json, page.labels, CaptionControl);
    json.key("groups");
    json.beginArray();
    for (const Group& g : page.groups) {
        json.beginObject();
        json.key("id");
        json.number(g.id);
        // A frame with an id takes its text from the label table; a group without one has no
        // "packText" and may carry a fixed title instead.
        if (g.id != NoControl) {
            json.key("packText");
            writeText(json, page.labels, g.id);
        }
        json.key("pageColumn");
        json.number(g.pageColumn);
        if (!g.title.empty()) {
            json.key("title");
            json.string(latin1ToUtf8(g.title));
        }
        json.key("atBottom");
        json.boolean(g.atBottom);
        json.key("beside");
        json.boolean(g.beside);
        json.key("atRowEnd");
        json.boolean(g.atRowEnd);
        json.key("frame");
        json.boolean(g.frame);
        json.key("grows");
        json.boolean(g.grows);
        json.key("layout");
        json.string(nameOf(LayoutNames, g.layout));
        json.key("stretchColumns");
        json.beginArray();
        // -1 marks an unused slot, so {1, -1} is written as [1].
        for (const int column : g.stretchColumns)
            if (column >= 0) json.number(column);
        json.endArray();
        json.key("controls");
        json.beginArray();
        for (const PlacedControl& p : placedControls(g))
            writeControl(json, page, p);
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.finish();
}

// Works in passes. The first collects the described ids and the table rows that are shown, the
// next checks references, and the last looks for rows nobody shows. An empty result means the
// description and its table agree on these points.
std::vector<std::string> descriptionFaults(const PageDescription& page) {
    std::vector<std::string> faults;
    const std::string window(page.window);
    std::map<int, const Control*> ids;   // every placed id
    std::set<int> texts{CaptionControl}; // the table rows some control or list item shows
    for (const Group& g : page.groups) {
        if (g.id != NoControl) {
            // A frame's id counts as described: a control that reuses it is reported, and a label
            // or name part may refer to it.
            ids.emplace(g.id, nullptr);
            texts.insert(g.id);
            if (!findLabel(page.labels, g.id))
                faults.push_back(window + ": group " + std::to_string(g.id) +
                                 " has no row in the label table");
        }
        for (const PlacedControl& p : placedControls(g)) {
            const Control& c = *p.control;
            // Any number of controls may go without an id; entering -1 in the map would report the
            // second one as a duplicate.
            if (p.id == NoControl) continue;
            // emplace refuses an id already present. This also catches a repeated control running
            // into another: 301 repeated 8 times reaches 308.
            if (!ids.emplace(p.id, &c).second)
                faults.push_back(window + ": control " + std::to_string(p.id) +
                                 " is described twice");
            if (showsPackText(c)) {
                texts.insert(p.id);
                if (!findLabel(page.labels, p.id))
                    faults.push_back(window + ": control " + std::to_string(p.id) +
                                     " has no row in the label table");
            }
            for (int i = 0; i < c.packItems; ++i) {
                const int item = listItemControl(p.id, i);
                texts.insert(item);
                if (!findLabel(page.labels, item))
                    faults.push_back(window + ": item " + std::to_string(i) + " of list " +
                                     std::to_string(p.id) + " has no row in the label table");
            }
            if (c.tooltip != NoControl) texts.insert(c.tooltip);
            // The model picks such a label's text, among its rows when the table has some.
            if (c.kind == ControlKind::Label && c.textFrom == TextFrom::Model) texts.insert(p.id);
            // A label that switches between two rows shows both.
            if (c.limits.fitsAlso != NoControl) texts.insert({p.id, c.limits.fitsAlso});
        }
    }
    // Needs the complete id map, since a control may name a label described after it or in a later
    // group.
    for (const Group& g : page.groups)
        for (const PlacedControl& p : placedControls(g)) {
            // NoControl passes, which covers controls without a label and name parts made of text
            // alone.
            const auto refers = [&](int other, std::string_view what) {
                if (other != NoControl && !ids.contains(other))
                    faults.push_back(window + ": control " + std::to_string(p.id) + " names " +
                                     std::string(what) + " " + std::to_string(other) +
                                     ", which is not described");
            };
            refers(p.label, "the label");
            for (const NamePart& part : p.control->name)
                refers(namePartControl(part, p), "in its name the control");
        }
    // Listing a row here vouches for it in the check below, but the row must exist.
    for (const int other : page.otherTexts) {
        texts.insert(other);
        if (!findLabel(page.labels, other))
            faults.push_back(window + ": text " + std::to_string(other) +
                             " has no row in the label table");
    }
    // Comes last because `texts` is complete only after the groups and otherTexts have been read.
    for (const PackLabel& l : page.labels)
        if (!texts.contains(l.control))
            faults.push_back(window + ": the label table's row of control " +
                             std::to_string(l.control) + " (\"" + std::string(l.builtin) +
                             "\") is shown by no described control");
    return faults;
}

// The vector is built on the first call and kept until the program ends, so the span stays valid.
// The parameter dialogs follow the eight pages in the order of their enum values.
std::span<const PageDescription* const> editorPageDescriptions() {
    static const std::vector<const PageDescription*> pages = [] {
        std::vector<const PageDescription*> all{&FormPageDescription,    &LinePropertiesDescription,
                                                &MenuPageDescription,    &LookupPageDescription,
                                                &BarcodePageDescription, &SettingsPageDescription,
                                                &StartupPageDescription, &CharacterGridDescription};
        for (std::size_t d = 0; d < ParameterDialogCount; ++d)
            all.push_back(&parameterDialogDescription(static_cast<ParameterDialog>(d)));
        return all;
    }();
    return pages;
}

} // namespace appgen
