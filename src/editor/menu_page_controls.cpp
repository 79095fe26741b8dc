/*
 * Describes the user menu page as constant tables and connects its control ids to the page's
 * model. Each item has a text edit and a target list, whose ids count up from the first of their
 * kind, so the item's index is the id less that first id. state() reads a fresh view on each call,
 * while input goes straight to the model; only the caption's length limit is kept here.
 */
#include "editor/menu_page_controls.h"

namespace appgen {

namespace {

// The caption edit spans columns 1 and 2, so it can use the width of column 2, the one this group
// stretches. Its limit is marked as the model's and arrives through state().
constexpr Control Top[] = {
    {.kind = ControlKind::Label, .id = MenuFontLabel},
    {.kind = ControlKind::List,
     .id = MenuFontList,
     .column = 1,
     .label = MenuFontLabel,
     .field = "userMenu.fontSize"},
    {.kind = ControlKind::Check, .id = MenuCaptionCheck, .row = 1, .field = "userMenu.hasCaption"},
    {.kind = ControlKind::Text,
     .id = MenuCaptionEdit,
     .row = 1,
     .column = 1,
     .span = 2,
     .field = "userMenu.caption",
     .limits = {.fitted = true, .fromModel = true},
     .nameRule = NameRule::Parts,
     .name = {NamePart{.control = MenuCaptionCheck}},
     .cellAlign = Align::Left},
};

// Each item's row: its number, its text and its Next target, named "#3 Item Name", "#3 Next".
constexpr Control Items[] = {
    {.kind = ControlKind::Label, .id = MenuNumberHeading},
    {.kind = ControlKind::Label, .id = MenuTextHeading, .column = 1},
    {.kind = ControlKind::Label, .id = MenuTargetHeading, .column = 2},
    {.kind = ControlKind::Label,
     .row = 1,
     .repeat = MenuItemCount,
     .textFrom = TextFrom::Fixed,
     .text = "#%1",
     .textAlign = Align::Center},
    {.kind = ControlKind::Text,
     .id = MenuFirstItemEdit,
     .row = 1,
     .column = 1,
     .repeat = MenuItemCount,
     .field = "userMenu.itemText",
     .limits = {.fitted = true, .fromModel = true, .keepsLonger = true},
     .nameRule = NameRule::Parts,
     .name = {NamePart{.text = "#%1"}, NamePart{.control = MenuTextHeading}}},
    {.kind = ControlKind::List,
     .id = MenuFirstItemList,
     .row = 1,
     .column = 2,
     .repeat = MenuItemCount,
     .field = "userMenu.itemTarget",
     .limits = {.visibleItems = 7},
     .nameRule = NameRule::Parts,
     .name = {NamePart{.text = "#%1"}, NamePart{.control = MenuTargetHeading}}},
};

constexpr Control Reset[] = {
    {.kind = ControlKind::Stretch},
    {.kind = ControlKind::Button, .id = MenuResetButton},
};

// The items fill columns 0 to 2, so the stretching column 3 is an empty one that takes the spare
// width.
constexpr Group Groups[] = {
    {.stretchColumns = {2, -1}, .controls = Top},
    {.spaceBefore = 8, .horizontalSpacing = 12, .stretchColumns = {3, -1}, .controls = Items},
    {.atBottom = true, .controls = Reset},
};

// Callers test this before subtracting `first`, which keeps the index between 0 and MenuItemCount
// - 1.
bool isItem(int id, int first) {
    return id >= first && id < first + MenuItemCount;
}

} // namespace

const PageDescription MenuPageDescription{"MenuPage", MenuPageLabels, Groups};

// The caption's limit is read once, when the page opens, and nothing below changes it: choosing
// another font leaves it as it was. The items' limit is taken from the view each time instead.
MenuPageControls::MenuPageControls(MenuPageModel& model)
    : m_model(model), m_captionWidth(model.menuTextLimit()) {}

ControlState MenuPageControls::state(int id) const {
    const MenuPageView v = m_model.view();
    ControlState s;
    if (id == MenuFontList) {
        s.items = v.fontItems;
        s.selection = v.font;
    } else if (id == MenuCaptionCheck) {
        s.checked = v.captionChecked;
    } else if (id == MenuCaptionEdit) {
        s.text = v.caption;
        s.enabled = v.captionEnabled;
        s.limit = m_captionWidth;
    } else if (isItem(id, MenuFirstItemEdit)) {
        const MenuItemView& item = v.items[std::size_t(id - MenuFirstItemEdit)];
        s.text = item.text;
        s.enabled = item.enabled;
        s.limit = v.itemLimit;
    } else if (isItem(id, MenuFirstItemList)) {
        const MenuItemView& item = v.items[std::size_t(id - MenuFirstItemList)];
        // The items share one list of targets; the selection is the item's own.
        s.items = v.targetItems;
        s.selection = item.target;
        s.enabled = item.enabled;
    }
    return s;
}

void MenuPageControls::choose(int id, int index) {
    if (id == MenuFontList)
        m_model.chooseFont(index);
    else if (isItem(id, MenuFirstItemList))
        m_model.chooseItemTarget(id - MenuFirstItemList, index);
}

void MenuPageControls::click(int id) {
    if (id == MenuCaptionCheck)
        m_model.clickCaption();
    else if (id == MenuResetButton)
        m_model.reset();
}

std::string MenuPageControls::edit(int id, std::string_view text) {
    if (id == MenuCaptionEdit) return m_model.editCaption(text);
    // This must come before the subtraction: any other id would give an index outside the items
    // array.
    if (!isItem(id, MenuFirstItemEdit)) return std::string(text);
    const int item = id - MenuFirstItemEdit;
    m_model.editItemText(item, text);
    // The text is read back from a new view after the edit, so the control shows what the model
    // kept and not what was typed. The view may be a temporary, but the string is copied into the
    // result before it goes away.
    return m_model.view().items[std::size_t(item)].text;
}

} // namespace appgen
