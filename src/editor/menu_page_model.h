// The editor's Menu page: the user menu's font, caption and eight items with their Next
// targets, edited in a working copy that the sheet's OK writes back.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"
#include "template/application_template.h"

namespace appgen {

class StringLoader;

// The page's controls by id; an item's controls are the first id plus the item (0 to 7).
inline constexpr int MenuFontList = 452;
inline constexpr int MenuCaptionCheck = 101;
inline constexpr int MenuCaptionEdit = 309;
inline constexpr int MenuFirstItemEdit = 301;
inline constexpr int MenuFirstItemList = 401;
inline constexpr int MenuResetButton = 201;
inline constexpr int MenuFontLabel = 901;
inline constexpr int MenuNumberHeading = 902;
inline constexpr int MenuTextHeading = 903;
inline constexpr int MenuTargetHeading = 904;

// The page's tab title (control 0) and the texts a language pack replaces.
inline constexpr auto MenuPageLabels = std::to_array<PackLabel>({
    {CaptionControl, 201, "Menu"},
    {MenuFontLabel, 202, "Font :"},
    {MenuCaptionCheck, 203, "Caption :"},
    {MenuNumberHeading, 204, "Item No."},
    {MenuTextHeading, 205, "Item Name"},
    {MenuTargetHeading, 206, "Next :"},
    {MenuResetButton, 811, "Reset"},
});

struct MenuItemView {
    std::string text;
    int target = 0;       // position in the Next list: 0 main menu, 1-5 forms, 6 none
    bool enabled = false; // the item's edit and its Next list
};

struct MenuPageView {
    std::vector<std::string> fontItems;   // "small", "large"
    std::vector<std::string> targetItems; // "Main menu", "form1" ... "form5", "none"
    int font = 0;
    bool captionChecked = false;
    bool captionEnabled = false;
    std::string caption;
    std::array<MenuItemView, MenuItemCount> items;
    int itemLimit = 16; // characters allowed in each of the eight item edits
};

class MenuPageModel {
  public:
    // Copies the template's user menu and lays it out (texts of items that do not fit are
    // erased at once); `strings` fetches the list items.
    MenuPageModel(const ApplicationTemplate& tmpl, StringLoader& strings);

    [[nodiscard]] MenuPageView view() const;
    [[nodiscard]] const UserMenu& workingMenu() const { return m_menu; }
    [[nodiscard]] int menuTextLimit() const { return m_menuTextLimit; }
    [[nodiscard]] int rows() const { return m_rows; }
    // Rows minus the caption's row: the items the terminal can show.
    [[nodiscard]] int usableItems() const;

    void chooseFont(int index);
    void clickCaption();
    // Returns the text the caption edit must show: cut to menuTextLimit when longer.
    std::string editCaption(std::string_view text);
    void editItemText(int item, std::string_view text);
    void chooseItemTarget(int item, int index);
    // Empties the menu without asking; the start-up options and reserved bytes stay.
    void reset();

    // The sheet's OK: counts the filled items, empties the unused ones behind them and
    // copies the working menu into the template.
    void commitMenuPage(ApplicationTemplate& tmpl) const;

  private:
    void applyMenuLayout();

    UserMenu m_menu;
    int m_menuTextLimit = 16;
    int m_rows = 8;
    std::vector<std::string> m_fontItems;
    std::vector<std::string> m_targetItems;
};

} // namespace appgen
