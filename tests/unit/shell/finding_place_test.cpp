// Each finding of the design check leads to the page, form or lookup file and control that
// put it right.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/barcode_page_model.h"
#include "editor/form_page_model.h"
#include "editor/lookup_page_model.h"
#include "editor/menu_page_model.h"
#include "editor/settings_page_model.h"
#include "shell/finding_place.h"
#include "shell/shell_commands.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

// A where of the rule's kind with numbers filled in: "form N line L" as "form 3 line 5".
std::string sampleWhere(std::string_view kind) {
    std::string where(kind);
    // Each placeholder is matched with its leading space, so a capital inside a word is left
    // alone, and both sides are two characters long. A placeholder that does not occur is skipped.
    for (const auto& [from, to] :
         {std::pair{" N", " 3"}, std::pair{" L", " 5"}, std::pair{" I", " 4"},
          std::pair{" K", " 2"}, std::pair{" F", " 6"}})
        if (const auto at = where.find(from); at != std::string::npos) where.replace(at, 2, to);
    return where;
}

TEST(finding_place, every_rule_of_the_check_leads_to_a_control_of_its_page) {
    // The loop runs over the check's own list of rules, so a rule added there without a place in
    // the editor fails here.
    for (const CheckRule& rule : checkRules()) {
        const Finding finding{rule.severity, sampleWhere(rule.where), "", rule.name};
        const auto place = findingPlace(finding);
        // This has to be an ASSERT because the next lines dereference the place. The finding's
        // text is left empty, so the place must follow from the rule and the where alone.
        ASSERT_TRUE(place) << "the rule " << rule.name << " leads nowhere in the editor";
        EXPECT_NE(place->control, 0) << rule.name;
        // Only pages that hold several forms or lookup files need an item; elsewhere it is
        // negative. The rule start-form-without-input is the exception to the prefix test: its
        // where is "start", yet it leads to a form.
        const bool hasItem = rule.where.starts_with("form") || rule.where.starts_with("lookup") ||
                             rule.name == "start-form-without-input";
        EXPECT_EQ(place->item >= 0, hasItem) << rule.name;
    }
}

TEST(finding_place, the_numbers_of_the_where_choose_the_form_and_the_row) {
    struct Case {
        std::string_view rule;
        std::string where;
        EditorPlace place;
    };
    const Case cases[] = {
        {"start-form-without-input", "start", {EditorTab::Form, 0, FormFirstDataTypeList}},
        {"start-menu-without-item", "start", {EditorTab::Menu, -1, MenuFirstItemEdit}},
        {"form-next-target", "form 4", {EditorTab::Form, 3, FormNextList}},
        {"line-prompt-too-long", "form 2 line 7", {EditorTab::Form, 1, FormFirstPromptEdit + 6}},
        {"line-codes-as-text", "form 1 line 3", {EditorTab::Form, 0, FormFirstMoreButton + 2}},
        {"menu-target", "menu item 8", {EditorTab::Menu, -1, MenuFirstItemList + 7}},
        {"field-no-name", "lookup file 3 field 2", {EditorTab::Lookup, 2, LookupFirstNameEdit + 1}},
        {"lookup-key-beyond-fields", "lookup file 2", {EditorTab::Lookup, 1, LookupFieldCountList}},
        {"settings-no-address", "settings", {EditorTab::Settings, -1, TerminalIpAddress}},
        {"barcode-no-symbology", "barcode", {EditorTab::Barcode, -1, Code39Check}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(findingPlace({Severity::Error, c.where, "", c.rule}), c.place);
    }
    // A valid where is not enough: a rule name that is not known gives no place at all.
    EXPECT_FALSE(findingPlace({Severity::Error, "form 1", "", "no-such-rule"}));
}

// Stands in for the window. It records the places the shell asks for and counts plain openings and
// downloads, so a test can also demand that those did not happen.
struct PlaceHost : ShellHost {
    std::vector<EditorPlace> places;
    int plainOpens = 0;
    int downloads = 0;
    void openEditorSheet() override { ++plainOpens; }
    void openEditorSheetAt(const EditorPlace& place) override { places.push_back(place); }
    void restartSimulator() override {}
    void applyAlwaysOnTop() override {}
    void runPreferencesDialog() override {}
    void download(bool) override { ++downloads; }
    void showAbout() override {}
    void closeWindow() override {}
};

// Form 1 has no input line (an error of "start"), form 3's Next target is none (an error of
// form 3), and its line 2 takes no input (a warning).
struct GoingFixture {
    // The shell is built from the session, dialogs and host, so it is declared after them: members
    // are built in this order and destroyed in reverse.
    test::TempDir dir;
    Session session;
    test::FakeDialogs dialogs;
    PlaceHost host;
    Shell shell{session, dialogs, host};
    GoingFixture() {
        // The faults are put in after the start, so nothing the start does to the session's
        // template can overwrite them.
        shell.start(dir.path(), dir.path() / "user");
        FormRecord& form = session.tmpl.forms[2];
        form.nextTarget = 99;
        form.dataType[1] = LineDataType::Text;
        form.maxLength[1] = 0;
    }
};

TEST(finding_place, going_to_a_finding_opens_the_sheet_at_its_place) {
    // Each case runs a command that lists findings, picks the row of the named rule and names the
    // place the host should be asked to open.
    struct Case {
        int command;
        std::string_view rule;
        EditorPlace place;
    };
    const Case cases[] = {
        {CmdCheck, "start-form-without-input", {EditorTab::Form, 0, FormFirstDataTypeList}},
        {CmdCheck, "line-max-length-zero", {EditorTab::Form, 2, FormFirstMaxLengthEdit + 1}},
        // Before a download the errors alone are listed; going to one sends nothing.
        {CmdDownload, "form-next-target", {EditorTab::Form, 2, FormNextList}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        GoingFixture f;
        // The list is rebuilt here as the command is expected to show it, so that the row can be
        // looked up by rule. For a download the warnings have to go first, since they would shift
        // the row numbers.
        std::vector<Finding> listed = checkDesign(f.session.tmpl);
        if (c.command == CmdDownload)
            std::erase_if(listed, [](const Finding& x) { return x.severity != Severity::Error; });
        const auto row = std::ranges::find(listed, c.rule, &Finding::rule);
        // Without a match the row would be the list's end, and the index computed from it would
        // pick nothing valid.
        ASSERT_NE(row, listed.end());
        // The fake dialog's answer must be in place before the command runs, because the list is
        // shown and answered inside that call.
        f.dialogs.listRows = {std::size_t(row - listed.begin())};
        f.shell.run(c.command);
        // Comparing the whole vector demands exactly one opening, at this place. The counters
        // below rule out a second, plain opening and a download that goes ahead although the user
        // chose to go to a finding.
        EXPECT_EQ(f.host.places, std::vector<EditorPlace>{c.place});
        EXPECT_EQ(f.host.downloads, 0);
        EXPECT_EQ(f.host.plainOpens, 0);
    }
}

} // namespace
} // namespace appgen
