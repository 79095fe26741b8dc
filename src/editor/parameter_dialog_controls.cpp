/*
 * Builds the parameter dialogs' page descriptions from their tables and connects the described
 * controls to ParameterDialogModel by id. Describer turns one table into groups of controls and
 * keeps them in a Described, whose page points into its own storage. described() does this for all
 * dialogs on first use, and later calls return the same objects. At run time state() finds a
 * control's id in the model's current view, while the other methods pass the id on to the model.
 */
#include "editor/parameter_dialog_controls.h"

#include <algorithm>
#include <deque>

#include "editor/parameter_dialog_tables.h"

namespace appgen {

namespace {

// Room for a few digits; the dialogs' short edits need no more.
constexpr Limits ShortEdit{.digitsWide = 6, .digitsMargin = 12, .digitsEach = true};

// One dialog's description and the storage its spans point into.
struct Described {
    // A deque leaves its elements in place when it grows at the end. In a vector the strings would
    // move, and a short string may hold its characters inside itself, so earlier views would
    // dangle.
    std::deque<std::string> fields; // JSON paths, kept where their views point
    // One vector per group, at the same index as in Describer's m_groups.
    std::deque<std::vector<Control>> controls;
    std::vector<PackLabel> labels;
    std::vector<Group> groups;
    // Its spans point to `labels` and `groups` of this same object, so a copied Described would
    // have a page that still looks at the original.
    PageDescription page;
};

// Fills one Described and is used once for it: describe() appends, so a second run would double
// the labels and add the groups' controls again.
class Describer {
  public:
    Describer(const ParameterDialogTable& table, Described& out) : m_table(table), m_out(out) {}

    // The order of the calls is the order on the page: radio groups, checks, lists and edits stack
    // in column 0, and the length group stands in column 1.
    void describe() {
        // The radio group that length() lays out together with its edits, so the loop passes over
        // it. With two groups and modeGroup 1, the loop describes group 0 and length() group 1.
        // Without a length option this is the group count, an index the loop never reaches.
        const std::size_t lengthGroup =
            m_table.length ? m_table.length->modeGroup : m_table.radios.size();
        for (std::size_t g = 0; g < m_table.radios.size(); ++g)
            if (g != lengthGroup) radios(g);
        checks();
        lists();
        edits();
        if (m_table.length) length(lengthGroup);
        // Each group's controls are complete now, and a deque's vectors stay where they are.
        for (std::size_t i = 0; i < m_groups.size(); ++i)
            m_groups[i].controls = m_out.controls[i];
        // Copied once the control spans are set, as the copies carry the spans they find. The page
        // takes its own spans last, when neither vector grows any more.
        m_out.groups = m_groups;
        // No control described here shows the OK and Cancel texts, so descriptionFaults would
        // report their rows if they stayed in the table.
        for (const PackLabel& l : m_table.labels)
            if (l.control != OkButton && l.control != CancelButton) m_out.labels.push_back(l);
        // The columns, and the groups of a column, stand 12 pixels apart.
        m_out.page = {.window = "ParameterDialogWindow",
                      .labels = m_out.labels,
                      .groups = m_out.groups,
                      .spacing = 12};
    }

  private:
    // The view returned is of the stored copy, so the argument may be a temporary, as the one from
    // barcode() is.
    std::string_view field(std::string_view path) { return m_out.fields.emplace_back(path); }
    std::string_view barcode(const BarcodeField& f) {
        return field("barcode." + std::string(f.name));
    }
    // A new group, whose controls the caller adds.
    std::vector<Control>& group(Group g) {
        // Both containers grow together, which lets describe() pair them by index. The reference
        // returned stays good while later groups are added.
        m_groups.push_back(g);
        return m_out.controls.emplace_back();
    }

    void radios(std::size_t g) {
        const RadioGroupOption& r = m_table.radios[g];
        // Group 0 in the table means no frame: the buttons then get a plain widget instead of an
        // id.
        std::vector<Control>& c =
            group({.id = r.group != 0 ? r.group : NoControl, .plainWidget = r.group == 0});
        for (std::size_t i = 0; i < r.buttons.size(); ++i)
            c.push_back({.kind = ControlKind::Radio,
                         .id = r.buttons[i],
                         .row = int(i),
                         .field = barcode(r.field),
                         .radioGroup = int(g) + 1});
    }

    // A box that another one enables stands indented under it.
    void checks() {
        // Returns before group() is called, so a dialog without checks gets no empty frame.
        if (m_table.checks.empty()) return;
        // One dependent box is enough to switch the whole group to two columns.
        const bool indents = std::any_of(m_table.checks.begin(), m_table.checks.end(),
                                         [](const CheckOption& c) { return c.enabledBy != 0; });
        // With dependents, column 0 is an indent of at least 20 pixels with no spacing after it.
        // Without them, both settings stay at -1.
        std::vector<Control>& c = group({.horizontalSpacing = indents ? 0 : -1,
                                         .indentColumn = indents ? 0 : -1,
                                         .indentWidth = 20,
                                         .title = m_table.checkGroup,
                                         .plainWidget = true});
        for (std::size_t i = 0; i < m_table.checks.size(); ++i) {
            const CheckOption& check = m_table.checks[i];
            const bool dependent = check.enabledBy != 0;
            // An independent box spans both columns, so its text does not widen the indent. If
            // only the second of three boxes is dependent, the columns are 0, 1, 0 and the spans
            // 2, 1, 2.
            c.push_back({.kind = ControlKind::Check,
                         .id = check.control,
                         .row = int(i),
                         .column = dependent ? 1 : 0,
                         .span = indents && !dependent ? 2 : 1,
                         .field = barcode(check.field)});
        }
    }

    void lists() {
        if (m_table.lists.empty()) return;
        std::vector<Control>& c = group({.layout = GroupLayout::Form, .fieldsAtSizeHint = true});
        for (std::size_t i = 0; i < m_table.lists.size(); ++i) {
            const ListOption& list = m_table.lists[i];
            // Label and list share a row, as a Form needs: the label in column 0, its field in
            // column 1.
            c.push_back({.kind = ControlKind::Label, .id = list.label, .row = int(i)});
            c.push_back({.kind = ControlKind::List,
                         .id = list.control,
                         .row = int(i),
                         .column = 1,
                         .label = list.label,
                         .field = barcode(list.field)});
        }
    }

    // Makes no group, one edit for a single replacement character, or two grid fields, depending
    // on the table's terminalCodes.
    void edits() {
        if (m_table.terminalCodes == TerminalCodes::None) return;
        std::vector<Control>& c =
            group({.layout = GroupLayout::Form, .title = m_table.editGroup, .plainWidget = true});
        if (m_table.terminalCodes == TerminalCodes::FieldSeparatorReplacement) {
            // The text is fixed, so this label needs no row in the label table; its id is there
            // for the edit below to name it.
            c.push_back({.kind = ControlKind::Label,
                         .id = ReplacementLabelControl,
                         .textFrom = TextFrom::Fixed,
                         .text = ReplacementLabel});
            Limits limits = ShortEdit;
            limits.characters = 1;
            c.push_back({.kind = ControlKind::Text,
                         .id = ReplacementEdit,
                         .column = 1,
                         .label = ReplacementLabelControl,
                         .field = "terminal.a.gs1FieldSeparatorReplacement",
                         .limits = limits});
        } else {
            // Read in step with `paths`: entry i of both describes row i.
            const std::pair<int, int> fields[] = {{AiMarkLabel, AiMarkField},
                                                  {SeparatorLabel, SeparatorField}};
            // Literals last as long as the program, so these paths need no copy through field().
            const std::string_view paths[] = {"terminal.a.gs1AiMark",
                                              "terminal.a.gs1FieldSeparator"};
            for (std::size_t i = 0; i < std::size(fields); ++i) {
                c.push_back({.kind = ControlKind::Label, .id = fields[i].first, .row = int(i)});
                c.push_back({.kind = ControlKind::GridField,
                             .id = fields[i].second,
                             .row = int(i),
                             .column = 1,
                             .label = fields[i].first,
                             .field = paths[i],
                             .limits = {.wideAs = "Enter Exec ", .wideAsMargin = 24}});
            }
        }
    }

    // The mode's radio buttons, then the two edits whose labels follow the mode.
    void length(std::size_t g) {
        const RadioGroupOption& r = m_table.radios[g];
        const LengthOption& l = *m_table.length;
        std::vector<Control>& c = group({.id = r.group, .pageColumn = 1});
        for (std::size_t i = 0; i < r.buttons.size(); ++i)
            c.push_back({.kind = ControlKind::Radio,
                         .id = r.buttons[i],
                         .row = int(i),
                         .span = 2,
                         .field = barcode(r.field),
                         .radioGroup = int(g) + 1});
        // The first row below the buttons. With two buttons in rows 0 and 1, the gap is row 2 and
        // the edits are rows 3 and 4.
        const int row = int(r.buttons.size());
        c.push_back({.kind = ControlKind::Gap, .row = row, .space = 6});
        // `alsoFits` is the label table row the label can switch to when the mode changes.
        const struct {
            int label, alsoFits, edit;
            const BarcodeField& field;
        } edits[] = {{UpperLengthLabel, FixedLength1Label, UpperLengthEdit, l.first},
                     {LowerLengthLabel, FixedLength2Label, LowerLengthEdit, l.second}};
        for (std::size_t i = 0; i < std::size(edits); ++i) {
            // The model supplies the text, and fitsAlso makes the label wide enough for the other
            // wording too. It also makes descriptionFaults count both rows as shown.
            c.push_back({.kind = ControlKind::Label,
                         .id = edits[i].label,
                         .row = row + 1 + int(i),
                         .textFrom = TextFrom::Model,
                         .limits = {.fitsAlso = edits[i].alsoFits}});
            c.push_back({.kind = l.numberOnly ? ControlKind::Number : ControlKind::Text,
                         .id = edits[i].edit,
                         .row = row + 1 + int(i),
                         .column = 1,
                         .label = edits[i].label,
                         .field = barcode(edits[i].field),
                         .limits = ShortEdit});
        }
    }

    const ParameterDialogTable& m_table;
    Described& m_out;
    std::vector<Group> m_groups;
};

// Made in place once: the descriptions' spans point into their own storage.
const std::array<Described, ParameterDialogCount>& described() {
    // Static, so the storage never moves and the pages' inner spans hold until the program ends.
    static std::array<Described, ParameterDialogCount> all;
    // A static's initializer runs once, on the first call, so the tables are not described again.
    // Table d fills entry d, the index parameterDialogDescription uses.
    static const bool made = [] {
        for (std::size_t d = 0; d < ParameterDialogCount; ++d)
            Describer(ParameterDialogTables[d], all[d]).describe();
        return true;
    }();
    (void)made;
    return all;
}

} // namespace

// The enum value is the index and is not checked, so it must be below ParameterDialogCount. The
// reference stays valid for the rest of the program.
const PageDescription& parameterDialogDescription(ParameterDialog dialog) {
    return described()[std::size_t(dialog)].page;
}

// Searches the view kind by kind and returns at the first match, so an id must be unique within a
// dialog. Fields that do not apply to the control keep their defaults, and an unknown id gives a
// default ControlState.
ControlState ParameterDialogControls::state(int id) const {
    // Asked for anew on each call, so the answer reflects the clicks and edits made so far.
    const ParameterDialogModel::View v = m_model.view();
    ControlState s;
    for (const auto& check : v.checks)
        if (check.control == id) {
            s.checked = check.checked;
            s.enabled = check.enabled;
            return s;
        }
    for (const auto& group : v.radioGroups)
        for (std::size_t i = 0; i < group.buttons.size(); ++i)
            if (group.buttons[i].control == id) {
                // The group stores the position of its chosen button, not an id: selected 1 checks
                // the second button.
                s.checked = group.selected == int(i);
                return s;
            }
    for (const auto& list : v.lists)
        if (list.control == id) {
            s.items = list.items;
            s.selection = list.selected;
            return s;
        }
    // Present only in a dialog with a length option. The pointers lead into the local view, so the
    // text is copied into the state before it goes.
    if (v.length) {
        const std::pair<int, const std::string*> texts[] = {
            {UpperLengthLabel, &v.length->upperLabel},
            {LowerLengthLabel, &v.length->lowerLabel},
            {UpperLengthEdit, &v.length->upperText},
            {LowerLengthEdit, &v.length->lowerText}};
        for (const auto& [control, text] : texts)
            if (control == id) {
                s.text = *text;
                return s;
            }
    }
    for (const auto& e : v.edits)
        if (e.control == id) s.text = e.text;
    return s;
}

void ParameterDialogControls::choose(int id, int index) {
    m_model.chooseListItem(id, index);
}

// The table's checks decide the route: an id among them is toggled, and any other is taken for a
// radio button.
void ParameterDialogControls::click(int id) {
    const auto checks = m_model.table().checks;
    if (std::any_of(checks.begin(), checks.end(),
                    [id](const CheckOption& c) { return c.control == id; }))
        m_model.toggleCheck(id);
    else
        m_model.chooseRadio(id);
}

std::string ParameterDialogControls::edit(int id, std::string_view text) {
    return m_model.editText(id, text);
}

// Only the Gs1Codes dialog gets a grid from here; for the others the model is not asked and the
// result is empty.
std::optional<CharacterGridModel> ParameterDialogControls::openGrid(int id) const {
    if (m_model.table().terminalCodes != TerminalCodes::Gs1Codes) return std::nullopt;
    return m_model.openGrid(id);
}

// The counterpart of openGrid: the id tells the model which field the composed codes belong to.
void ParameterDialogControls::acceptGrid(int id, const CharacterGridModel& grid) {
    m_model.acceptGrid(id, grid);
}

} // namespace appgen
