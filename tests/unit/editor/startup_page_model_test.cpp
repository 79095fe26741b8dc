/*
 * Exercises the page model that edits a template's start form, delimiter, time-out and message
 * texts. Each test takes a fresh fixture, builds a model from its template, defaults and strings,
 * drives the model by choices, edits or an import, and then reads view() or workingTexts(). The
 * model works on values of its own; the template changes at commitStartupPage, which is why tests
 * compare the page and the template separately. Showing a group is itself an edit, because it cuts
 * or blanks that group's texts, so the order of chooseGroup, import, reset and commit decides the
 * expected results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/string_loader.h"
#include "editor/startup_page_model.h"
#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"
#include "template/defaults.h"
#include "template/template_file.h"

namespace appgen {
namespace {

// Tests that need other stored values write them into tmpl or defaults before calling model(),
// since the page starts out from what it finds there.
struct Fixture : test::DefaultTemplate {
    test::FakeDialogs dialogs;
    test::TempDir dir;

    StartupPageModel model() { return StartupPageModel(tmpl, defaults, strings); }
};

// The heap keeps the fixture at one address while the pointer is handed over, so whatever refers
// to its members stays valid for as long as the test holds the pointer.
std::unique_ptr<Fixture> fresh() {
    return std::make_unique<Fixture>();
}

// The enumerators number the tables in the order of MessageTableInfos, so an index and an id
// convert freely. There is no range check: g must be below MessageTableCount.
MessageTableId tableOf(std::size_t g) {
    return static_cast<MessageTableId>(g);
}

// The result is a view that owns nothing, so the tables passed in must outlive it.
std::string_view entryText(const MessageTables& tables, std::size_t g, std::size_t e) {
    return textView(messageEntry(tables, tableOf(g), e));
}

// Every entry of every table holds a distinct text as long as its field allows.
void fillDistinctTexts(MessageTables& tables) {
    for (std::size_t g = 0; g < MessageTableCount; ++g)
        for (std::size_t e = 0; e < tableInfo(tableOf(g)).entries; ++e) {
            std::string text = "G" + std::to_string(g) + "E" + std::to_string(e) + "-";
            // One byte stays free for the terminating zero. The utility menu has 21-byte fields,
            // so its first entry becomes "G1E0-" and fifteen times 'b', 20 characters in all. For
            // a very short field the resize cuts the prefix instead.
            text.resize(tableInfo(tableOf(g)).capacity - 1, char('a' + g));
            assignText(messageEntry(tables, tableOf(g), e), text);
        }
}

TEST(startup_page, group_layouts_fit_their_tables) {
    for (std::size_t g = 0; g < MessageTableCount; ++g) {
        SCOPED_TRACE(MessageTableInfos[g].name);
        const auto& layout = MessageGroupLayouts[g];
        const auto& info = MessageTableInfos[g];
        EXPECT_GE(layout.rowsShown, 2);
        // A row beyond the table's entries would have no text to show or to commit.
        EXPECT_LE(layout.rowsShown, info.entries);
        EXPECT_EQ(layout.characters, info.loadLimit);
        // Strictly less, so that a row typed to its full width still leaves room for the
        // terminating zero.
        EXPECT_LT(layout.characters, info.capacity);
    }
}

// The size text is the rows shown by the characters per row: the main menu shows 2 rows of 12
// characters, hence "(2x12)".
TEST(startup_page, group_items_are_label_and_size_text) {
    auto f = fresh();
    const auto v = f->model().view();
    ASSERT_EQ(v.groupItems.size(), MessageTableCount);
    EXPECT_EQ(v.groupItems[0], "Main menu(2x12)");
    EXPECT_EQ(v.groupItems[2], "TCPIP Settings(8x15)");
    EXPECT_EQ(v.groupItems[8], "Miscellaneous(4x12)");
    EXPECT_EQ(v.groupItems[16], "WEP Title(5x16)");
    EXPECT_EQ(v.groupItems[23], "Indicator Messages(3x16)");
    EXPECT_EQ(v.startFromItems, (std::vector<std::string>{"form 1", "user menu"}));
    ASSERT_EQ(v.delimiterItems.size(), 5u);
    EXPECT_EQ(v.delimiterItems[4], "Back-Slash (\\)");
}

// Any stored value but 0 is shown as choice 1. What is committed depends on whether the list was
// touched: a stored 6 left alone goes back as 1, while choosing item 1 writes 6.
TEST(startup_page, start_from_is_loaded_as_zero_or_one) {
    struct Case {
        std::uint8_t stored;
        int shown;
        int chosen; // -1: the list is not touched
        std::uint8_t committed;
    };
    const Case cases[] = {
        {0, 0, -1, 0}, {6, 1, -1, 1}, {3, 1, -1, 1}, {0, 0, 1, 6}, {6, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // Packs both inputs into one number that differs for each case: stored 6 with choice -1
        // gives 59, stored 6 with choice 0 gives 60.
        SCOPED_TRACE(c.stored * 10 + c.chosen);
        auto f = fresh();
        f->tmpl.startFrom = c.stored;
        auto model = f->model();
        EXPECT_EQ(model.view().startFrom, c.shown);
        if (c.chosen >= 0) model.chooseStartFrom(c.chosen);
        model.commitStartupPage(f->tmpl);
        EXPECT_EQ(f->tmpl.startFrom, c.committed);
    }
}

// The steps share one model and depend on their order, because a number above 99 brings back the
// value of the step before: "150" returns to 15 after "15", and "100" stays at 99 after "99". An
// empty text, a zero or a text that is no number gives 1 instead. 4294967299 is 3 more than 32
// bits can count, so a conversion that wraps round would show up here as 3.
TEST(startup_page, timeout_edit_corrections) {
    struct Step {
        std::string_view typed, shown;
        int value;
    };
    const Step steps[] = {
        {"", "1", 1},           {"0", "1", 1},
        {"1", "1", 1},          {"15", "15", 15},
        {"150", "15", 15},      {"05", "5", 5},
        {"005", "005", 5},      {"x", "1", 1},
        {"99", "99", 99},       {"100", "99", 99},
        {"7", "7", 7},          {"4294967295", "7", 7}, // a number, above 99: the previous value
        {"4294967299", "1", 1},                         // beyond 32 bits: not a number
    };
    auto f = fresh();
    auto model = f->model();
    EXPECT_EQ(model.view().timeoutText, "10");
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        EXPECT_EQ(model.editTimeout(s.typed), s.shown);
        EXPECT_EQ(model.timeoutValue(), s.value);
        // The returned correction and the stored page text must agree, or the edit field and the
        // page would drift apart.
        EXPECT_EQ(model.view().timeoutText, s.shown);
    }
}

// The second step in each direction starts at the limit and must leave the value there, neither
// passing it nor wrapping to the other end.
TEST(startup_page, up_down_stays_within_one_to_ninety_nine) {
    auto f = fresh();
    auto model = f->model();
    model.editTimeout("98");
    EXPECT_EQ(model.stepTimeout(1), "99");
    EXPECT_EQ(model.stepTimeout(1), "99");
    model.editTimeout("2");
    EXPECT_EQ(model.stepTimeout(-1), "1");
    EXPECT_EQ(model.stepTimeout(-1), "1");
    EXPECT_EQ(model.timeoutValue(), 1);
}

TEST(startup_page, out_of_range_timeout_is_read_as_the_default) {
    // 0 and 100 are the nearest values outside 1 to 99, and 255 is the largest that the stored
    // byte can hold.
    for (const int stored : {0, 100, 255}) {
        SCOPED_TRACE(stored);
        auto f = fresh();
        f->tmpl.userMenu.commTimeout = static_cast<std::uint8_t>(stored);
        auto model = f->model();
        EXPECT_EQ(model.timeoutValue(), 10);
        // The value to fall back on is the substituted default, not the number found in the
        // template.
        EXPECT_EQ(model.editTimeout("150"), "10");
    }
}

// Labels come from the default texts and row texts from the template, so the two sources must not
// be swapped. Rows behind the group's last one are disabled and filled with blanks.
TEST(startup_page, showing_a_group_sets_labels_limits_and_blank_rows) {
    struct Case {
        MessageTableId group;
        std::size_t shown, characters;
    };
    const Case cases[] = {
        {MessageTableId::MainMenu, 2, 12},           {MessageTableId::UtilityMenu, 8, 16},
        {MessageTableId::TcpipMenu, 8, 15},          {MessageTableId::MiscMessages, 4, 12},
        {MessageTableId::TcpipSettings1Menu, 3, 16}, {MessageTableId::WpaTitle, 2, 16},
    };
    for (const auto& c : cases) {
        const auto g = std::size_t(c.group);
        SCOPED_TRACE(MessageTableInfos[g].name);
        auto f = fresh();
        auto model = f->model();
        model.chooseGroup(int(g));
        const auto v = model.view();
        EXPECT_EQ(v.currentGroup, int(g));
        EXPECT_EQ(v.textLimit, int(c.characters));
        // A blank row is 12 wide for a group of 12 characters and 16 wide for any other, so a
        // width of 15 also gets 16 blanks.
        const std::string blank(c.characters == 12 ? 12 : 16, ' ');
        for (std::size_t i = 0; i < StartupRows; ++i) {
            SCOPED_TRACE(i);
            const auto& row = v.rows[i];
            EXPECT_EQ(row.enabled, i < c.shown);
            if (i < c.shown) {
                EXPECT_EQ(row.label, entryText(f->defaults.texts, g, i));
                EXPECT_EQ(row.text, entryText(f->tmpl.messages, g, i));
            } else {
                EXPECT_EQ(row.label, blank);
                EXPECT_EQ(row.text, blank);
            }
        }
    }
}

TEST(startup_page, second_label_of_battery_and_connecting_is_blank) {
    for (const auto id : {MessageTableId::BatteryInfo, MessageTableId::ConnectingMessages}) {
        SCOPED_TRACE(int(id));
        auto f = fresh();
        // Gives the entries visible defaults, so a blank second label cannot simply come from a
        // blank default text.
        for (std::size_t e = 0; e < 4; ++e)
            assignText(messageEntry(f->defaults.texts, id, e), "Default " + std::to_string(e));
        auto model = f->model();
        model.chooseGroup(int(id));
        const auto v = model.view();
        EXPECT_EQ(v.rows[0].label, "Default 0");
        EXPECT_EQ(v.rows[1].label, std::string(12, ' '));
        EXPECT_EQ(v.rows[2].label, "Default 2");
        EXPECT_TRUE(v.rows[1].enabled);
    }
}

TEST(startup_page, texts_count_as_changed_once_a_group_is_shown) {
    auto f = fresh();
    const ApplicationTemplate before = f->tmpl;
    auto model = f->model();
    EXPECT_TRUE(model.textsChanged()) << "the first group is shown at creation";
    model.commitStartupPage(f->tmpl);
    // Comparing the raw bytes also catches a change behind a text's terminating zero, which
    // comparing the texts would miss.
    EXPECT_EQ(std::memcmp(&f->tmpl.messages, &before.messages, sizeof before.messages), 0)
        << "showing the main menu group rewrites no text";

    // Both groups are shown before the one commit, so the blanking of the first must survive the
    // switch to the second. Entries behind the shown rows are overwritten: 4 to 7 of the first
    // table with 12 blanks, 3 to 7 of the second with 16.
    model.chooseGroup(int(MessageTableId::MiscMessages));
    model.chooseGroup(int(MessageTableId::TcpipSettings1Menu));
    model.commitStartupPage(f->tmpl);
    for (std::size_t e = 0; e < 8; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(f->tmpl.messages.miscMessages.entries[e].view(),
                  e < 4 ? before.messages.miscMessages.entries[e].view() : std::string(12, ' '));
        EXPECT_EQ(f->tmpl.messages.wireless.tcpipSettings1Menu.entries[e].view(),
                  e < 3 ? before.messages.wireless.tcpipSettings1Menu.entries[e].view()
                        : std::string(16, ' '));
    }
}

// The cut counts characters and trims nothing: "2.Tools and more" keeps its first 12 with the
// blank at the end. An emptied row stays empty and is not padded.
TEST(startup_page, row_edits_are_cut_to_the_group_width_and_committed) {
    struct Case {
        MessageTableId group;
        int row;
        std::string_view typed, stored;
    };
    const Case cases[] = {
        {MessageTableId::MainMenu, 1, "2.Tools and more", "2.Tools and "},
        {MessageTableId::TcpipMenu, 5, "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNO"},
        {MessageTableId::ErrorMessages, 7, "Twenty-one characters", "Twenty-one chara"},
        {MessageTableId::IndicatorMessages, 2, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto f = fresh();
        auto model = f->model();
        model.chooseGroup(int(c.group));
        model.editText(c.row, c.typed);
        // The cut already shows in the page before the commit, so the user sees what will be
        // stored.
        EXPECT_EQ(model.view().rows[std::size_t(c.row)].text, c.stored);
        model.commitStartupPage(f->tmpl);
        EXPECT_EQ(textView(messageEntry(f->tmpl.messages, c.group, std::size_t(c.row))), c.stored);
    }
}

// The lists work with positions while the template holds other values: start choice 1 is stored as
// 6, and delimiter choice 3 as the slash.
TEST(startup_page, commit_writes_the_three_options) {
    auto f = fresh();
    auto model = f->model();
    model.chooseStartFrom(1);
    model.chooseDelimiter(3);
    model.editTimeout("45");
    model.commitStartupPage(f->tmpl);
    EXPECT_EQ(f->tmpl.startFrom, 6);
    EXPECT_EQ(f->tmpl.userMenu.fieldDelimiter, FieldDelimiter::Slash);
    EXPECT_EQ(f->tmpl.userMenu.commTimeout, 45);
}

TEST(startup_page, reset_puts_back_the_defaults_in_the_page_only) {
    auto f = fresh();
    f->tmpl.startFrom = 6;
    f->tmpl.userMenu.fieldDelimiter = FieldDelimiter::Colon;
    f->tmpl.userMenu.commTimeout = 50;
    // With texts that differ from entry to entry, any entry that reset forgets shows up in the
    // comparison after the commit.
    fillDistinctTexts(f->tmpl.messages);
    const ApplicationTemplate before = f->tmpl;
    auto model = f->model();
    // Leaves the first group, so that the return to group 0 is visible, and cuts texts of group 5
    // that reset has to replace as well.
    model.chooseGroup(5);
    model.reset();
    const auto v = model.view();
    EXPECT_EQ(v.startFrom, 0);
    EXPECT_EQ(v.delimiter, 0);
    EXPECT_EQ(v.timeoutText, "10");
    EXPECT_EQ(v.currentGroup, 0);
    EXPECT_EQ(v.rows[0].text, entryText(f->defaults.texts, 0, 0));
    // Up to here the template must be untouched byte for byte; the defaults reach it with the
    // commit below.
    EXPECT_EQ(std::memcmp(&f->tmpl, &before, sizeof before), 0);

    model.commitStartupPage(f->tmpl);
    EXPECT_EQ(f->tmpl.startFrom, 0);
    EXPECT_EQ(f->tmpl.userMenu.fieldDelimiter, FieldDelimiter::Comma);
    EXPECT_EQ(f->tmpl.userMenu.commTimeout, 10);
    for (std::size_t g = 0; g < MessageTableCount; ++g)
        for (std::size_t e = 0; e < tableInfo(tableOf(g)).entries; ++e) {
            SCOPED_TRACE(g * 10 + e);
            EXPECT_EQ(entryText(f->tmpl.messages, g, e), entryText(f->defaults.texts, g, e));
        }
}

TEST(startup_page, import_file_question_uses_the_builtin_filter) {
    auto f = fresh();
    // The active language supplies other wording for two strings. The file question must ignore it
    // and show the built-in description and pattern.
    f->language.languageActive = true;
    f->language.table.entries[961].assign("Vorlagen (*.ATF)");
    f->language.table.entries[971].assign("*.VOR");
    auto model = f->model();
    // An empty answer plays the user who closes the file question. The import then ends without an
    // error message.
    f->dialogs.openPaths = {std::nullopt};
    EXPECT_EQ(model.importMessages(f->dialogs, f->strings), ImportResult::NotOpened);
    ASSERT_EQ(f->dialogs.questions.size(), 1u);
    const FileQuestion& q = f->dialogs.questions[0];
    ASSERT_EQ(q.filters.size(), 1u);
    EXPECT_EQ(q.filters[0].description, "Application Template Files (*.ATF)");
    EXPECT_EQ(q.filters[0].pattern, "*.ATF");
    EXPECT_TRUE(q.initialName.empty());
    EXPECT_TRUE(f->dialogs.messages.empty());
}

TEST(startup_page, import_takes_every_table_from_a_saved_file_and_nothing_else) {
    auto f = fresh();
    ApplicationTemplate source = f->tmpl;
    fillDistinctTexts(source.messages);
    // These two options differ from the page's own values, so the checks after the import would
    // reveal it if more than the texts were taken over.
    source.startFrom = 6;
    source.userMenu.commTimeout = 77;
    const auto bytes = templateFileBytes(source);
    // The size is passed along because the file holds zero bytes, at which a view made from the
    // pointer alone would end.
    const auto path = f->dir.write("source.ATF", std::string_view(bytes.data(), bytes.size()));

    auto model = f->model();
    // Showing group 7 cuts its working texts first. The import must then replace them in full
    // length and put the page back to group 0.
    model.chooseGroup(7);
    f->dialogs.openPaths = {path};
    EXPECT_EQ(model.importMessages(f->dialogs, f->strings), ImportResult::Imported);
    EXPECT_TRUE(f->dialogs.messages.empty());
    EXPECT_EQ(model.currentGroup(), 0);
    EXPECT_EQ(model.startFromChoice(), 0);
    EXPECT_EQ(model.timeoutValue(), 10);
    for (std::size_t g = 1; g < MessageTableCount; ++g)
        for (std::size_t e = 0; e < tableInfo(tableOf(g)).entries; ++e) {
            SCOPED_TRACE(g * 10 + e);
            EXPECT_EQ(model.workingTexts()[g][e], entryText(source.messages, g, e));
        }

    model.commitStartupPage(f->tmpl);
    EXPECT_EQ(f->tmpl.startFrom, 0);
    // The main menu group was shown again, so its texts are cut to its 12 characters.
    for (std::size_t e = 0; e < 2; ++e)
        EXPECT_EQ(entryText(f->tmpl.messages, 0, e),
                  entryText(source.messages, 0, e).substr(0, 12));
    for (std::size_t g = 1; g < MessageTableCount; ++g)
        for (std::size_t e = 0; e < tableInfo(tableOf(g)).entries; ++e) {
            SCOPED_TRACE(g * 10 + e);
            EXPECT_EQ(entryText(f->tmpl.messages, g, e), entryText(source.messages, g, e));
        }
}

// The first nine characters decide whether a file is accepted. Most cases exchange just these and
// keep the rest of a valid file, so a refusal can come from nothing else; the others are too short
// or plain text.
TEST(startup_page, import_refuses_other_formats) {
    auto f = fresh();
    ApplicationTemplate source = f->tmpl;
    fillDistinctTexts(source.messages);
    auto bytes = templateFileBytes(source);
    const std::string current(bytes.data(), bytes.size());
    struct Case {
        std::string_view name;
        std::string content;
    };
    const Case cases[] = {
        {"older version", "K4xxRF130" + current.substr(9)},
        {"version 140", "K4xxRF140" + current.substr(9)},
        {"older model", "K300RF100" + current.substr(9)},
        {"lower case", "k4xxrf132" + current.substr(9)},
        {"empty", ""},
        {"eight characters", "K4xxRF13"},
        {"text", "hello, world"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own dialogs, so exactly one message is expected every time.
        test::FakeDialogs dialogs;
        auto model = f->model();
        // A copy, not a reference, since it must keep the state from before the import.
        const auto texts = model.workingTexts();
        const auto path = f->dir.write("other.ATF", c.content);
        EXPECT_EQ(model.importMessagesFrom(path, dialogs, f->strings),
                  ImportResult::FormatMismatch);
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Error: Format mismatch !!!"}));
        EXPECT_EQ(model.workingTexts(), texts);
    }
}

TEST(startup_page, import_ignores_files_it_cannot_open) {
    auto f = fresh();
    auto model = f->model();
    model.chooseGroup(4);
    // The second path is the directory itself, which exists but cannot be read as a file.
    for (const auto& path : {f->dir.path() / "missing.ATF", f->dir.path()}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(model.importMessagesFrom(path, f->dialogs, f->strings), ImportResult::NotOpened);
    }
    EXPECT_TRUE(f->dialogs.messages.empty());
    // A failed import leaves the shown group alone, whereas a successful one returns to group 0.
    EXPECT_EQ(model.currentGroup(), 4);
}

// Entries are taken one by one as far as the file reaches. The end at 3775 lies behind two whole
// entries and the five characters "G1E2-" of the third; everything after that keeps its former
// text.
TEST(startup_page, import_of_a_short_file_takes_what_it_holds) {
    auto f = fresh();
    ApplicationTemplate source = f->tmpl;
    fillDistinctTexts(source.messages);
    const auto bytes = templateFileBytes(source);
    // The file ends five bytes into the third utility-menu entry (21 bytes each, at 3728).
    const std::size_t end = 3728 + 2 * 21 + 5;
    const auto path = f->dir.write("short.ATF", std::string_view(bytes.data(), end));

    auto model = f->model();
    // Copied before the import because the entries that the file does not reach are compared with
    // it.
    const auto before = model.workingTexts();
    EXPECT_EQ(model.importMessagesFrom(path, f->dialogs, f->strings), ImportResult::Imported);
    const auto& texts = model.workingTexts();
    const std::size_t utility = std::size_t(MessageTableId::UtilityMenu);
    EXPECT_EQ(texts[utility][0], entryText(source.messages, utility, 0));
    EXPECT_EQ(texts[utility][1], entryText(source.messages, utility, 1));
    EXPECT_EQ(texts[utility][2], entryText(source.messages, utility, 2).substr(0, 5));
    for (std::size_t e = 3; e < 8; ++e)
        EXPECT_EQ(texts[utility][e], before[utility][e]) << e;
    for (std::size_t g = 2; g < MessageTableCount; ++g)
        EXPECT_EQ(texts[g], before[g]) << MessageTableInfos[g].name;
}

// The eight TCPIP menu entries lie in two runs of four, 16 bytes each: entry 4 is at 3896 + 48 =
// 3944, while entry 5 starts anew at 5114. The wireless tables are found relative to 5338, so
// "indicator 8" lies at 5338 + 1449 + 147 = 6934.
TEST(startup_page, import_reads_the_split_tcpip_menu_and_the_wireless_block) {
    auto f = fresh();
    // A file built by hand at the documented offsets, independent of the record layout.
    std::string file(TemplateFileSize, '\0');
    file.replace(0, 9, "K4xxRF132");
    // Overwrites as many bytes as it inserts, so the file keeps its size and later offsets do not
    // move.
    const auto put = [&](std::size_t offset, std::string_view text) {
        file.replace(offset, text.size(), text);
    };
    put(3896, "tcpip 1");
    put(3896 + 3 * 16, "tcpip 4");
    put(5114, "tcpip 5");
    put(5114 + 3 * 16, "tcpip 8");
    put(5338, "settings1 1");
    put(5338 + 1449 + 7 * 21, "indicator 8");
    put(5338 + 924 + 4 * 21, "default key 5");
    const auto path = f->dir.write("hand.ATF", file);

    auto model = f->model();
    EXPECT_EQ(model.importMessagesFrom(path, f->dialogs, f->strings), ImportResult::Imported);
    const auto& t = model.workingTexts();
    const auto at = [&](MessageTableId id, std::size_t e) { return t[std::size_t(id)][e]; };
    EXPECT_EQ(at(MessageTableId::TcpipMenu, 0), "tcpip 1");
    EXPECT_EQ(at(MessageTableId::TcpipMenu, 3), "tcpip 4");
    EXPECT_EQ(at(MessageTableId::TcpipMenu, 4), "tcpip 5");
    EXPECT_EQ(at(MessageTableId::TcpipMenu, 7), "tcpip 8");
    EXPECT_EQ(at(MessageTableId::TcpipSettings1Menu, 0), "settings1 1");
    EXPECT_EQ(at(MessageTableId::IndicatorMessages, 7), "indicator 8");
    EXPECT_EQ(at(MessageTableId::WepDefaultKeyMenu, 4), "default key 5");
    EXPECT_EQ(at(MessageTableId::UtilityMenu, 0), "");
}

TEST(startup_page, imported_full_width_entries_stay_inside_their_fields) {
    auto f = fresh();
    std::string file(TemplateFileSize, 'Q'); // no zero byte in any entry
    // The length of 10 is given because the literal holds a zero, where the string would otherwise
    // end.
    file.replace(0, 10, std::string("K4xxRF132\0", 10));
    const auto path = f->dir.write("full.ATF", file);
    auto model = f->model();
    EXPECT_EQ(model.importMessagesFrom(path, f->dialogs, f->strings), ImportResult::Imported);
    const auto& t = model.workingTexts();
    EXPECT_EQ(t[std::size_t(MessageTableId::BatteryInfo)][0], std::string(16, 'Q'));
    EXPECT_EQ(t[std::size_t(MessageTableId::UtilityMenu)][0], std::string(20, 'Q'));
    // The commit makes room for the terminating zero: the battery text shrinks from 16 to 15
    // characters, while the 20 of the utility menu already fit their 21-byte field. The main menu
    // has 12 because the import showed it again.
    model.commitStartupPage(f->tmpl);
    EXPECT_EQ(f->tmpl.messages.batteryInfo.entries[0].view(), std::string(15, 'Q'));
    EXPECT_EQ(f->tmpl.messages.utilityMenu.entries[0].view(), std::string(20, 'Q'));
    EXPECT_EQ(f->tmpl.messages.mainMenu.entries[0].view(), std::string(12, 'Q'));
}

} // namespace
} // namespace appgen
