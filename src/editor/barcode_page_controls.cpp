/*
 * Lays out the barcode page as constant tables and connects its control ids to a BarcodePageModel.
 * Each group in the tables places its controls by row and column, and BarcodePageDescription joins
 * the groups with the page's labels. At run time state() reads a fresh view of the model, while
 * choose(), click() and edit() pass the user's actions on to it. Nothing is cached here, so a
 * state asked for after an action shows what the model made of it.
 */
#include "editor/barcode_page_controls.h"

#include <algorithm>

namespace appgen {

namespace {

// The time-out edit, its unit label and a stretch share the cell at row 0, column 4, so their
// order here matters. No control uses column 2, which the group turns into an indent between the
// lists and the time-out.
constexpr Control Reader[] = {
    {.kind = ControlKind::Label, .id = BarcodeScanModeLabel},
    {.kind = ControlKind::List,
     .id = ScanModeList,
     .column = 1,
     .label = BarcodeScanModeLabel,
     .field = "barcode.scanMode"},
    {.kind = ControlKind::Label, .id = BarcodeTimeoutLabel, .column = 3},
    {.kind = ControlKind::Number,
     .id = ReadTimeoutEdit,
     .column = 4,
     .label = BarcodeTimeoutLabel,
     .field = "barcode.readTimeout",
     .limits = {.digitsWide = 4}},
    {.kind = ControlKind::Label, .id = BarcodeSecondsLabel, .column = 4},
    {.kind = ControlKind::Stretch, .column = 4},
    {.kind = ControlKind::Label, .id = BarcodeRedundancyLabel, .row = 1},
    {.kind = ControlKind::List,
     .id = ReadRedundancyList,
     .row = 1,
     .column = 1,
     .label = BarcodeRedundancyLabel,
     .field = "barcode.readRedundancy"},
};

// A symbology's check box at `row` of the page's symbology column `column` (0 to 2).
constexpr Control symbology(int id, std::string_view field, int row, int column) {
    // Each symbology column takes three grid columns: box, button and gap. Page column 2 therefore
    // puts its boxes in grid column 6, and columns 2 and 5 stay free as gaps.
    return {.kind = ControlKind::Check, .id = id, .row = row, .column = 3 * column, .field = field};
}

// The "more..." button beside a symbology's check box, named after the box: "Code 39 more...".
constexpr Control more(int id, int check, int row, int column) {
    // The button takes the grid column right after its box, so page columns 0, 1 and 2 give 1, 4
    // and 7. The same row and column must be passed here as to symbology(), or the pair comes
    // apart.
    return {.kind = ControlKind::Button,
            .id = id,
            .row = row,
            .column = 3 * column + 1,
            .nameRule = NameRule::Parts,
            .name = {NamePart{.control = check}, NamePart{.control = id}}};
}

// Three columns of nine, each check box with its button; the focus goes down each column
// before the next, so the controls are described column by column.
constexpr Control Symbologies[] = {
    symbology(Code39Check, "barcode.code39", 0, 0),
    more(Code39MoreButton, Code39Check, 0, 0),
    symbology(ItalianPharmacodeCheck, "barcode.italianPharmacode", 1, 0),
    more(ItalianPharmacodeMoreButton, ItalianPharmacodeCheck, 1, 0),
    symbology(FrenchPharmacodeCheck, "barcode.frenchPharmacode", 2, 0),
    more(FrenchPharmacodeMoreButton, FrenchPharmacodeCheck, 2, 0),
    symbology(Industrial25Check, "barcode.industrial25", 3, 0),
    more(Industrial25MoreButton, Industrial25Check, 3, 0),
    symbology(Interleaved25Check, "barcode.interleaved25", 4, 0),
    more(Interleaved25MoreButton, Interleaved25Check, 4, 0),
    symbology(Matrix25Check, "barcode.matrix25", 5, 0),
    more(Matrix25MoreButton, Matrix25Check, 5, 0),
    symbology(CodabarCheck, "barcode.codabar", 6, 0),
    more(CodabarMoreButton, CodabarCheck, 6, 0),
    symbology(MsiCheck, "barcode.msi", 7, 0),
    more(MsiMoreButton, MsiCheck, 7, 0),
    symbology(PlesseyCheck, "barcode.plessey", 8, 0),
    more(PlesseyMoreButton, PlesseyCheck, 8, 0),

    symbology(UpceCheck, "barcode.upce", 0, 1),
    more(UpceMoreButton, UpceCheck, 0, 1),
    symbology(UpceAddon2Check, "barcode.upceAddon2", 1, 1),
    symbology(UpceAddon5Check, "barcode.upceAddon5", 2, 1),
    symbology(Ean8Check, "barcode.ean8", 3, 1),
    more(Ean8MoreButton, Ean8Check, 3, 1),
    symbology(Ean8Addon2Check, "barcode.ean8Addon2", 4, 1),
    symbology(Ean8Addon5Check, "barcode.ean8Addon5", 5, 1),
    symbology(Ean13Check, "barcode.ean13Upca", 6, 1),
    more(Ean13MoreButton, Ean13Check, 6, 1),
    symbology(Ean13Addon2Check, "barcode.ean13Addon2", 7, 1),
    symbology(Ean13Addon5Check, "barcode.ean13Addon5", 8, 1),

    symbology(TelepenCheck, "barcode.telepen", 0, 2),
    more(TelepenMoreButton, TelepenCheck, 0, 2),
    symbology(Databar14Check, "barcode.gs1Databar14", 1, 2),
    more(Databar14MoreButton, Databar14Check, 1, 2),
    symbology(DatabarLimitedCheck, "barcode.gs1DatabarLimited", 2, 2),
    more(DatabarLimitedMoreButton, DatabarLimitedCheck, 2, 2),
    symbology(DatabarExpandedCheck, "barcode.gs1DatabarExpanded", 3, 2),
    more(DatabarExpandedMoreButton, DatabarExpandedCheck, 3, 2),
    symbology(Code93Check, "barcode.code93", 4, 2),
    symbology(Code128Check, "barcode.code128", 5, 2),
    symbology(Gs1128Check, "barcode.gs1128", 6, 2),
    more(Gs1128MoreButton, Gs1128Check, 6, 2),
    symbology(NegativeBarcodeCheck, "barcode.negativeBarcode", 7, 2),
    {.kind = ControlKind::Button,
     .id = Gs1FormattingButton,
     .row = 8,
     .column = 6,
     .span = 2,
     .cellAlign = Align::Left},
};

constexpr Control Reset[] = {
    {.kind = ControlKind::Stretch},
    {.kind = ControlKind::Button, .id = BarcodeResetButton},
};

// The gap columns 2 and 5 follow from the factor of three in symbology() and more(), so a change
// to one needs a change to the other. The GS1 formatting button also relies on it: it starts at
// column 6 and spans two, the box and button columns of the last symbology column.
constexpr Group Groups[] = {
    {.id = BarcodeReaderGroup,
     .horizontalSpacing = 8,
     .stretchColumns = {5, -1},
     .indentColumn = 2,
     .indentWidth = 24,
     .controls = Reader,
     .cellSpacing = 6},
    {.id = BarcodeSymbologyGroup,
     .horizontalSpacing = 6,
     .verticalSpacing = 4,
     .controls = Symbologies,
     .grows = true,
     .gapColumns = {2, 5},
     .gapWidth = 18,
     .describedOrder = true},
    {.atBottom = true, .controls = Reset},
};

} // namespace

// A const object at namespace scope is local to its source file by default; the extern declaration
// in the header is what lets other files link to this one.
const PageDescription BarcodePageDescription{"BarcodePage", BarcodePageLabels, Groups};

// Both arguments are kept as references, so the model and the template must outlive this object.
BarcodePageControls::BarcodePageControls(BarcodePageModel& model, ApplicationTemplate& tmpl)
    : m_model(model), m_tmpl(tmpl) {}

ControlState BarcodePageControls::state(int id) const {
    // The view is a copy of the whole page, built anew for each call, so the state returned does
    // not change when the model does later.
    const BarcodePageModel::View v = m_model.view();
    ControlState s;
    switch (id) {
    // A selection of -1 passes through unchanged and means that no item of the list is chosen.
    case ScanModeList:
        s.items = v.scanModes;
        s.selection = v.scanMode;
        return s;
    case ReadRedundancyList:
        s.items = v.redundancies;
        s.selection = v.redundancy;
        return s;
    case ReadTimeoutEdit:
        s.text = v.timeout;
        return s;
    default:
        break;
    }
    // Any other id is looked up among the check boxes. A label or button id finds no entry and
    // gets the default state.
    const auto check =
        std::find_if(v.checks.begin(), v.checks.end(),
                     [id](const BarcodePageModel::Check& c) { return c.control == id; });
    if (check != v.checks.end()) s.checked = check->checked;
    return s;
}

// Only the two lists have a choice to make; an index for any other id is dropped. The model checks
// the range of the index itself.
void BarcodePageControls::choose(int id, int index) {
    if (id == ScanModeList)
        m_model.chooseScanMode(index);
    else if (id == ReadRedundancyList)
        m_model.chooseRedundancy(index);
}

// Reset is the one click that changes the template here; a toggled box stays in the model until
// the page is applied. A "more..." id such as 201 also reaches toggleCheck, matches no check box
// and changes nothing.
void BarcodePageControls::click(int id) {
    if (id == BarcodeResetButton)
        m_model.reset(m_tmpl);
    else
        m_model.toggleCheck(id);
}

// The caller gets back the text to show, which can differ from what was typed: "300" in the
// time-out comes back as "255". Text for any other id comes back as it was.
std::string BarcodePageControls::edit(int id, std::string_view text) {
    if (id == ReadTimeoutEdit) return m_model.editTimeout(text);
    return std::string(text);
}

} // namespace appgen
