/*
 * Keeps a working copy of the user menu and fits it to the chosen font and caption as the user
 * edits. A change of font or caption, and a reset, goes through applyMenuLayout(), which sets the
 * row count and text limit that the edit methods, view() and commitMenuPage() rely on. The
 * template changes only in commitMenuPage().
 */
#include "editor/menu_page_model.h"

#include <algorithm>

#include "base/string_loader.h"

namespace appgen {

namespace {

constexpr std::size_t CaptionReadLimit = 20; // what the caption edit hands over
constexpr int TargetCount = 7;               // main menu, five forms, none

// A menu text is filled when one of its first `limit` characters is above the blank.
bool isFilled(const Text<21>& text, int limit) {
    const auto shown = text.view().substr(0, static_cast<std::size_t>(limit));
    // The cast matters where char is signed: characters from 128 up would be negative there and
    // count as blank.
    return std::any_of(shown.begin(), shown.end(),
                       [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

bool validItem(int item) {
    return item >= 0 && item < MenuItemCount;
}

} // namespace

MenuPageModel::MenuPageModel(const ApplicationTemplate& tmpl, StringLoader& strings)
    : m_menu(tmpl.userMenu) {
    for (const StringId id : FontSizeLabels)
        m_fontItems.emplace_back(strings.loadString(id, 3));
    m_targetItems.emplace_back(strings.loadString(StringId::MainMenu, 3));
    const std::string form(strings.loadString(StringId::Form, 3));
    // Starting at 1, behind the main menu, makes the list position of a form equal to its number,
    // and that position is what itemTarget stores.
    for (int f = 1; f <= FormCount; ++f)
        m_targetItems.push_back(form + std::to_string(f));
    m_targetItems.emplace_back(strings.loadString(StringId::None, 3));
    applyMenuLayout();
}

int MenuPageModel::usableItems() const {
    // The small font gives 8 items, or 7 with a caption; the large font gives 4 or 3.
    return m_rows - (m_menu.hasCaption == 1 ? 1 : 0);
}

MenuPageView MenuPageModel::view() const {
    MenuPageView v;
    v.fontItems = m_fontItems;
    v.targetItems = m_targetItems;
    v.font = static_cast<int>(m_menu.fontSize);
    v.captionChecked = m_menu.hasCaption == 1;
    v.captionEnabled = v.captionChecked;
    v.caption = std::string(m_menu.caption.view());
    for (int i = 0; i < MenuItemCount; ++i) {
        auto& item = v.items[static_cast<std::size_t>(i)];
        item.text = std::string(m_menu.itemText[i].view());
        item.target = m_menu.itemTarget[i];
        item.enabled = i < usableItems();
    }
    v.itemLimit = m_menuTextLimit;
    return v;
}

void MenuPageModel::applyMenuLayout() {
    const bool small = m_menu.fontSize == FontSize::Small;
    m_menuTextLimit = small ? 16 : 12;
    // Must be set before the loop below, because usableItems() starts from m_rows.
    m_rows = small ? 8 : 4;
    // Erased texts stay erased: switching back to the small font does not restore them.
    for (int i = usableItems(); i < MenuItemCount; ++i)
        editItemText(i, "");
}

void MenuPageModel::chooseFont(int index) {
    if (index < 0 || index >= int(FontSize::Count)) return;
    m_menu.fontSize = static_cast<FontSize>(index);
    applyMenuLayout();
}

void MenuPageModel::clickCaption() {
    m_menu.hasCaption = m_menu.hasCaption == 1 ? 0 : 1;
    // With the small font, turning the caption on erases the eighth item's text; turning it off
    // gives the row back, but not the text.
    applyMenuLayout();
}

std::string MenuPageModel::editCaption(std::string_view text) {
    text = text.substr(0, CaptionReadLimit);
    // The limit is 16 or 12, so this second cut decides: 18 characters come out as 12 in the large
    // font.
    if (text.size() > static_cast<std::size_t>(m_menuTextLimit))
        text = text.substr(0, static_cast<std::size_t>(m_menuTextLimit));
    m_menu.caption.assign(text);
    return std::string(text);
}

void MenuPageModel::editItemText(int item, std::string_view text) {
    if (!validItem(item)) return;
    m_menu.itemText[item].assign(text.substr(0, static_cast<std::size_t>(m_menuTextLimit)));
}

void MenuPageModel::chooseItemTarget(int item, int index) {
    if (!validItem(item) || index < 0 || index >= TargetCount) return;
    m_menu.itemTarget[item] = static_cast<std::uint8_t>(index);
}

void MenuPageModel::reset() {
    m_menu.caption.clear();
    m_menu.fontSize = FontSize::Small;
    m_menu.hasCaption = 0;
    for (auto& text : m_menu.itemText)
        text.clear();
    std::fill(std::begin(m_menu.itemTarget), std::end(m_menu.itemTarget), TargetMainMenu);
    m_menu.itemCount = 0;
    m_menu.currentItem = 0;
    applyMenuLayout();
}

void MenuPageModel::commitMenuPage(ApplicationTemplate& tmpl) const {
    UserMenu menu = m_menu;
    const auto limit = static_cast<std::size_t>(m_menuTextLimit);

    // Only the bytes up to the limit are cleared: a longer caption (left by a switch to the
    // large font) keeps its characters.
    const std::size_t n = std::min(menu.caption.length(), limit);
    std::fill(menu.caption.bytes + n, menu.caption.bytes + limit, '\0');

    int last = 0;
    // Gaps count: with only items 1 and 3 filled, last becomes 3 and the blank item 2 stays in its
    // place.
    for (int i = 0; i < usableItems(); ++i)
        if (isFilled(menu.itemText[i], m_menuTextLimit)) last = i + 1;
    for (int i = last; i < m_rows; ++i)
        menu.itemText[i].clear();

    tmpl.userMenu = menu;
    tmpl.userMenu.itemCount = static_cast<std::uint8_t>(last);
}

} // namespace appgen
