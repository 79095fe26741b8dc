/*
 * Exercises the model behind the user-menu page: it is built from a template and a string source,
 * takes font, caption and item edits into a working menu, and writes that menu out when
 * commitMenuPage is given a template. view() tells what the page shows, while workingMenu() gives
 * the stored data, so the tests can tell a disabled item from an erased one. Two derived numbers
 * run through the cases: font and caption together decide how many items are usable, and the font
 * alone decides how many characters a text may have.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/string_loader.h"
#include "editor/menu_page_model.h"
#include "support/default_template.h"
#include "template/defaults.h"

namespace appgen {
namespace {

struct Fixture : test::DefaultTemplate {
    // Gives each item its own text and a target among the seven choices 0 to 6. Index 7 wraps
    // round, so the eighth item is "Item 8" with target 0.
    void fillItems() {
        for (int i = 0; i < MenuItemCount; ++i) {
            tmpl.userMenu.itemText[i].assign("Item " + std::to_string(i + 1));
            tmpl.userMenu.itemTarget[i] = static_cast<std::uint8_t>(i % 7);
        }
    }
};

// The caller owns the new fixture. Loop tests ask for one per case, so a commit in one case cannot
// influence the next.
std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

TEST(menu_page, lists_come_through_the_string_loader) {
    auto f = fresh();
    const auto v = MenuPageModel(f->tmpl, f->strings).view();
    // The positions matter as much as the words: chooseFont and chooseItemTarget take indexes into
    // these lists, so 1 means "large" and 6 means "none".
    EXPECT_EQ(v.fontItems, (std::vector<std::string>{"small", "large"}));
    EXPECT_EQ(v.targetItems, (std::vector<std::string>{"Main menu", "form1", "form2", "form3",
                                                       "form4", "form5", "none"}));
}

// The small font offers eight items and the large font four, and a caption takes one away: large
// with caption gives 4 - 1 = 3. The character limit ignores the caption.
TEST(menu_page, usable_items_follow_font_and_caption) {
    struct Case {
        FontSize font;
        std::uint8_t caption;
        int usable, limit;
    };
    const Case cases[] = {
        {FontSize::Small, 0, 8, 16},
        {FontSize::Small, 1, 7, 16},
        {FontSize::Large, 0, 4, 12},
        {FontSize::Large, 1, 3, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.font) * 10 + c.caption);
        auto f = fresh();
        f->fillItems();
        // Font and caption go straight into the template before the model is built, so this covers
        // what the model does with a stored menu, not with clicks.
        f->tmpl.userMenu.fontSize = c.font;
        f->tmpl.userMenu.hasCaption = c.caption;
        const MenuPageModel model(f->tmpl, f->strings);
        const auto v = model.view();
        EXPECT_EQ(model.usableItems(), c.usable);
        EXPECT_EQ(v.itemLimit, c.limit);
        EXPECT_EQ(v.captionEnabled, c.caption == 1);
        for (int i = 0; i < MenuItemCount; ++i) {
            SCOPED_TRACE(i);
            // The view keeps an entry for each of the eight items. Those from c.usable onwards are
            // disabled and blank rather than left out, so indexes stay the same as in the
            // template.
            const auto& item = v.items[std::size_t(i)];
            EXPECT_EQ(item.enabled, i < c.usable);
            EXPECT_EQ(item.text, i < c.usable ? "Item " + std::to_string(i + 1) : "");
            EXPECT_EQ(item.target, i % 7) << "erasing keeps the Next target";
        }
    }
}

TEST(menu_page, switching_to_the_large_font_erases_items_for_good) {
    auto f = fresh();
    f->fillItems();
    MenuPageModel model(f->tmpl, f->strings);
    // The large font leaves four usable items, so index 3 is the last to survive and index 4 the
    // first to be erased.
    model.chooseFont(1);
    EXPECT_TRUE(model.workingMenu().itemText[4].empty());
    EXPECT_EQ(model.workingMenu().itemText[3].view(), "Item 4");
    // Going back to the small font makes the items usable again but does not bring their texts
    // back.
    model.chooseFont(0);
    for (int i = 4; i < MenuItemCount; ++i)
        EXPECT_TRUE(model.workingMenu().itemText[i].empty()) << i;
    // With the small font a caption leaves seven usable items, so index 7 must be empty while
    // index 3 is untouched.
    model.clickCaption();
    EXPECT_TRUE(model.workingMenu().itemText[7].empty());
    EXPECT_EQ(model.workingMenu().itemText[3].view(), "Item 4");
    // The second click turns the caption off and frees the eighth item again.
    model.clickCaption();
    EXPECT_EQ(model.workingMenu().hasCaption, 0);
    EXPECT_TRUE(model.view().items[7].enabled);
}

TEST(menu_page, caption_edit_is_cut_to_the_font_limit) {
    struct Case {
        int font;
        std::string_view typed, shown;
    };
    const Case cases[] = {
        {0, "Short", "Short"},
        {0, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {0, "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP"},
        {1, "ABCDEFGHIJKLM", "ABCDEFGHIJKL"},
        {0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto f = fresh();
        MenuPageModel model(f->tmpl, f->strings);
        // The font has to be chosen before typing, because the cut uses the limit in force at the
        // edit: 17 characters become 16 in the small font, 13 become 12 in the large one.
        model.chooseFont(c.font);
        // The return value is the text the edit control should now show, and it must equal what
        // was stored.
        EXPECT_EQ(model.editCaption(c.typed), c.shown);
        EXPECT_EQ(model.workingMenu().caption.view(), c.shown);
    }
}

// The limit is applied when a text is edited, not when the font changes. Texts of 16 characters
// therefore outlive a switch to the 12-character font, as long as their item stays usable.
TEST(menu_page, font_change_does_not_cut_caption_or_shown_items) {
    auto f = fresh();
    MenuPageModel model(f->tmpl, f->strings);
    model.editCaption("ABCDEFGHIJKLMNOP");
    model.editItemText(0, "0123456789ABCDEFXYZ");
    EXPECT_EQ(model.workingMenu().itemText[0].view(), "0123456789ABCDEF");
    model.chooseFont(1);
    EXPECT_EQ(model.workingMenu().caption.view(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(model.workingMenu().itemText[0].view(), "0123456789ABCDEF");
    // An edit made after the switch does meet the new limit, so 16 typed characters become 12.
    model.editItemText(1, "0123456789ABCDEF");
    EXPECT_EQ(model.workingMenu().itemText[1].view(), "0123456789AB");
}

TEST(menu_page, reset_asks_nothing_and_keeps_the_startup_options) {
    auto f = fresh();
    f->fillItems();
    // A reference into the template: each value set through it is in place before the model is
    // built.
    UserMenu& m = f->tmpl.userMenu;
    m.fontSize = FontSize::Large;
    m.hasCaption = 1;
    m.caption.assign("Title");
    m.fieldDelimiter = FieldDelimiter::Slash;
    m.commTimeout = 42;
    std::memset(m.reserved, 0x5A, sizeof m.reserved);
    m.itemCount = 3;
    m.currentItem = 2;
    MenuPageModel model(f->tmpl, f->strings);
    // Reset clears what the page edits, and also the item count and current item. The delimiter,
    // timeout and reserved bytes must come through with the values set above.
    model.reset();
    const UserMenu& w = model.workingMenu();
    EXPECT_EQ(w.fontSize, FontSize::Small);
    EXPECT_EQ(w.hasCaption, 0);
    EXPECT_TRUE(w.caption.empty());
    for (int i = 0; i < MenuItemCount; ++i) {
        EXPECT_TRUE(w.itemText[i].empty()) << i;
        EXPECT_EQ(w.itemTarget[i], TargetMainMenu) << i;
    }
    EXPECT_EQ(w.itemCount, 0);
    EXPECT_EQ(w.currentItem, 0);
    EXPECT_EQ(w.fieldDelimiter, FieldDelimiter::Slash);
    EXPECT_EQ(w.commTimeout, 42);
    EXPECT_EQ(w.reserved[0], 0x5A);
    EXPECT_EQ(w.reserved[17], 0x5A);
    // The limit follows the font, so it is back at 16 although the template was stored with the
    // large font.
    EXPECT_EQ(model.view().itemLimit, 16);
}

// The count is the position of the last filled item, not the number of filled ones: "One", blank,
// "Three" gives 3. Blank items before that position keep their blanks; those after it are emptied.
TEST(menu_page, commit_counts_the_last_filled_item_and_empties_the_rest) {
    struct Case {
        std::string_view name;
        FontSize font;
        std::uint8_t caption;
        std::array<std::string_view, 8> items;
        int count;
        std::array<std::string_view, 8> committed;
    };
    // As the rows show, an item is filled when it holds a byte above the space character, compared
    // as unsigned. A signed comparison would take "\xe9" for a negative value and drop the item.
    const Case cases[] = {
        {"blank item between words keeps its blanks",
         FontSize::Small,
         0,
         {"One", "   ", "Three"},
         3,
         {"One", "   ", "Three"}},
        {"trailing blank item is emptied",
         FontSize::Small,
         0,
         {"One", "Two", "   "},
         2,
         {"One", "Two", ""}},
        {"nothing filled", FontSize::Small, 0, {" ", "", "  "}, 0, {}},
        {"eighth item counts without a caption",
         FontSize::Small,
         0,
         {"", "", "", "", "", "", "", "Eight"},
         8,
         {"", "", "", "", "", "", "", "Eight"}},
        {"control characters are not filled", FontSize::Small, 0, {"A", "\x1f\x01"}, 1, {"A", ""}},
        {"bytes above 127 are filled", FontSize::Small, 0, {"A", "\xe9"}, 2, {"A", "\xe9"}},
        {"large font with caption uses three items",
         FontSize::Large,
         1,
         {"A", "B", "C"},
         3,
         {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = fresh();
        MenuPageModel model(f->tmpl, f->strings);
        // Font and caption come before the texts, because changing either can erase items and the
        // font sets the cut.
        model.chooseFont(int(c.font));
        if (c.caption) model.clickCaption();
        for (int i = 0; i < MenuItemCount; ++i) {
            model.editItemText(i, c.items[std::size_t(i)]);
            model.chooseItemTarget(i, 6);
        }
        model.commitMenuPage(f->tmpl);
        EXPECT_EQ(f->tmpl.userMenu.itemCount, c.count);
        for (int i = 0; i < MenuItemCount; ++i) {
            SCOPED_TRACE(i);
            const bool usable = i < model.usableItems();
            EXPECT_EQ(f->tmpl.userMenu.itemText[i].view(),
                      usable ? c.committed[std::size_t(i)] : "");
            // Emptying a text leaves its target alone, so even unusable items keep the choice 6
            // made above.
            EXPECT_EQ(f->tmpl.userMenu.itemTarget[i], MenuTargetNone);
        }
    }
}

// The large font's limit is 12, so a letter in thirteenth place does not make an item filled. Item
// 0 still keeps its text because item 1 after it is filled; item 2 comes after the last filled one
// and is emptied despite its letter.
TEST(menu_page, commit_looks_only_at_the_first_limit_characters) {
    auto f = fresh();
    f->tmpl.userMenu.fontSize = FontSize::Large;
    // Assigned directly, since editItemText would cut the text to 12 characters and lose the
    // letter.
    f->tmpl.userMenu.itemText[0].assign("            X"); // twelve blanks, then a letter
    f->tmpl.userMenu.itemText[1].assign("Shown");
    f->tmpl.userMenu.itemText[2].assign("            Y");
    const MenuPageModel model(f->tmpl, f->strings);
    model.commitMenuPage(f->tmpl);
    EXPECT_EQ(f->tmpl.userMenu.itemCount, 2);
    EXPECT_EQ(f->tmpl.userMenu.itemText[0].view(), "            X");
    EXPECT_TRUE(f->tmpl.userMenu.itemText[2].empty());
}

TEST(menu_page, commit_zero_fills_the_caption_up_to_the_limit_only) {
    struct Case {
        FontSize font;
        std::string_view caption;
        std::size_t cleared; // bytes from the text's end that become zero
    };
    const Case cases[] = {
        {FontSize::Small, "AB", 16},
        {FontSize::Large, "AB", 12},
        {FontSize::Large, "ABCDEFGHIJKLMNOP", 12}, // longer than the limit: kept whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        auto f = fresh();
        Text<21>& caption = f->tmpl.userMenu.caption;
        // The filler makes untouched bytes visible behind the terminator, where view() does not
        // look.
        std::memset(caption.bytes, 'x', sizeof caption.bytes);
        std::memcpy(caption.bytes, c.caption.data(), c.caption.size());
        caption.bytes[c.caption.size()] = '\0';
        f->tmpl.userMenu.fontSize = c.font;
        f->tmpl.userMenu.hasCaption = 1;
        const MenuPageModel model(f->tmpl, f->strings);
        model.commitMenuPage(f->tmpl);
        const Text<21>& out = f->tmpl.userMenu.caption;
        EXPECT_EQ(out.view(), c.caption);
        for (std::size_t b = c.caption.size(); b < sizeof out.bytes; ++b) {
            SCOPED_TRACE(b);
            // The cleared value is an end index, not a length: "AB" in the small font gets zeros
            // at 2 to 15 and keeps 'x' from 16 on. The 16-character caption already passes the
            // limit of 12, so only its terminator at 16 is zero.
            EXPECT_EQ(out.bytes[b], b < c.cleared || b == c.caption.size() ? '\0' : 'x');
        }
    }
}

TEST(menu_page, commit_copies_the_whole_working_menu) {
    auto f = fresh();
    UserMenu& m = f->tmpl.userMenu;
    m.fieldDelimiter = FieldDelimiter::Colon;
    m.commTimeout = 33;
    // Rising values would expose a shifted or partial copy, which one repeated byte would hide.
    for (std::size_t b = 0; b < sizeof m.reserved; ++b)
        m.reserved[b] = std::uint8_t(0x10 + b);
    m.currentItem = 4;
    MenuPageModel model(f->tmpl, f->strings);
    model.clickCaption();
    model.editCaption("Menu");
    model.editItemText(0, "Take");
    model.chooseItemTarget(0, 3);
    ApplicationTemplate out = f->tmpl;
    // Overwrites the target's menu, so each value expected below can only have come from the
    // commit.
    std::memset(&out.userMenu, 0xEE, sizeof out.userMenu);
    model.commitMenuPage(out);
    EXPECT_EQ(out.userMenu.hasCaption, 1);
    EXPECT_EQ(out.userMenu.caption.view(), "Menu");
    EXPECT_EQ(out.userMenu.itemText[0].view(), "Take");
    EXPECT_EQ(out.userMenu.itemTarget[0], 3);
    EXPECT_EQ(out.userMenu.itemCount, 1);
    EXPECT_EQ(out.userMenu.fieldDelimiter, FieldDelimiter::Colon);
    EXPECT_EQ(out.userMenu.commTimeout, 33);
    EXPECT_EQ(out.userMenu.currentItem, 4);
    EXPECT_EQ(std::memcmp(out.userMenu.reserved, m.reserved, sizeof m.reserved), 0);
}

// Valid fonts are 0 and 1, targets 0 to 6 and items 0 to 7; the calls step just outside these
// ranges.
TEST(menu_page, invalid_selections_change_nothing) {
    auto f = fresh();
    MenuPageModel model(f->tmpl, f->strings);
    model.chooseFont(-1);
    model.chooseFont(2);
    model.chooseItemTarget(0, 7);
    model.chooseItemTarget(8, 1);
    model.editItemText(-1, "X");
    // A byte comparison also shows that building the model from the default template alters
    // nothing.
    EXPECT_EQ(std::memcmp(&model.workingMenu(), &f->tmpl.userMenu, sizeof(UserMenu)), 0);
}

} // namespace
} // namespace appgen
