/*
 * Drives Shell through its commands with no window. A test prepares the Session, queues the user's
 * answers and chosen paths in FakeDialogs, runs a command, and then looks at the session, the
 * recorded messages and the calls that reached FakeHost. Answers and paths have to be queued
 * before the command that uses them, and messages and calls pile up until a test clears them.
 * Templates and preferences are real files in temporary folders, so saving, opening and a second
 * start go through the disk. The last tests cover the popup menu and the model of the preferences
 * dialog.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/preferences_dialog_model.h"
#include "shell/shell_commands.h"
#include "shell/shell_texts.h"
#include "support/fake_dialogs.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

// Writes down each request by name and does nothing else, so a test can compare both which
// requests came and their order.
struct FakeHost : ShellHost {
    std::vector<std::string> calls;
    std::function<void()> inEditor; // what the user does in the sheet
    void openEditorSheet() override {
        calls.push_back("editor");
        // The hook may be unset, and calling an empty std::function throws.
        if (inEditor) inEditor();
    }
    void restartSimulator() override { calls.push_back("restart"); }
    void applyAlwaysOnTop() override { calls.push_back("z-order"); }
    void runPreferencesDialog() override { calls.push_back("preferences"); }
    void download(bool cradle) override { calls.push_back(cradle ? "cradle" : "irda"); }
    void showAbout() override { calls.push_back("about"); }
    void closeWindow() override { calls.push_back("close"); }
};

// A started shell with all it works on. The order of the members matters: shell is built from
// session, dialogs and host, so they must be constructed before it and destroyed after it.
struct Fixture {
    test::TempDir dir;
    Session session;
    test::FakeDialogs dialogs;
    FakeHost host;
    Shell shell{session, dialogs, host};

    // The temporary folder plays the program's folder and "user" the user's location. No
    // preferences file lies there, so the start is not portable and the template is fresh.
    Fixture() { shell.start(dir.path(), dir.path() / "user"); }

    // A template with a change the user has not saved.
    void edit() {
        // Any value other than the 0 of a fresh template would do, as templateIsFresh looks at
        // this field.
        session.tmpl.startFrom = 6;
        session.modified = true;
    }
    bool templateIsFresh() const { return session.tmpl.startFrom == 0; }
};

// The fixture stays at one address on the heap while the pointer is handed on, so what shell was
// given keeps pointing at its own neighbours.
std::unique_ptr<Fixture> fixture() {
    return std::make_unique<Fixture>();
}

// The question before unsaved changes are dropped; it names the template's file when it has one.
std::string saveQuestion(const std::string& file = "") {
    return "Orvane's K4Y1 RF Application Generator: " + (file.empty()
                                                             ? std::string("Save current program?")
                                                             : "Save the changes to " + file + "?");
}

TEST(shell_start, keeps_the_configuration_in_the_user_location_unless_portable) {
    test::TempDir dir;
    {
        auto f = fixture();
        EXPECT_EQ(f->session.configDirectory, f->dir.path() / "user" / "appgen");
        EXPECT_EQ(f->session.preferences.lastFile.view(), "Unknow");
    }
    // A preferences file beside the program makes it portable: it is read and kept there.
    Session session;
    test::FakeDialogs dialogs;
    FakeHost host;
    Shell first(session, dialogs, host);
    // At this point the folder holds no preferences file, so this first start still uses the
    // location below "user".
    first.start(dir.path(), dir.path() / "user");
    session.tmpl.startFrom = 6;
    session.currentFile = (dir.path() / "last.ATF").string();
    auto files = session.files(dialogs);
    // The save also records the path as the last file, which the second start needs for its
    // auto-preload.
    ASSERT_TRUE(saveTemplate(files));
    session.preferences.autoPreload = 1;
    // Written beside the program on purpose, not into session.configDirectory. This file is what
    // makes the next start portable.
    ASSERT_TRUE(writePreferences(session.preferences, dir.path()));

    Session again;
    Shell second(again, dialogs, host);
    // The arguments are the same as for the first start; what differs is the content of the
    // folder.
    second.start(dir.path(), dir.path() / "user");
    EXPECT_EQ(again.configDirectory, dir.path());
    EXPECT_EQ(again.currentFile, (dir.path() / "last.ATF").string());
    EXPECT_EQ(again.tmpl.startFrom, 6) << "auto-preload read the last saved file";
}

// Packs beside the program, installed for every user under the prefix, and the user's own.
TEST(shell_start, finds_language_packs_beside_the_program_installed_and_in_the_configuration) {
    test::TempDir dir;
    // The program lies in "bin", so the shared packs are found from its parent folder, under
    // "share". The third folder is the configuration folder of the start below.
    for (const char* folder : {"bin", "share/appgen/languages", "cfg/appgen"})
        std::filesystem::create_directories(dir.path() / folder);
    dir.write("bin/it.lng", "Italiano\r\n");
    dir.write("share/appgen/languages/de.lng", "Deutsch\r\n");
    dir.write("cfg/appgen/fr.lng", "Francais\r\n");
    Session session;
    test::FakeDialogs dialogs;
    FakeHost host;
    Shell(session, dialogs, host).start(dir.path() / "bin", dir.path() / "cfg");
    // The count is asserted first, because the three entries are read by index afterwards.
    ASSERT_EQ(session.language.languagePackCount, 3);
    const auto& packs = session.language.packList.packs;
    // The order is that of the folders: program, shared, configuration. By name, Deutsch would
    // come first.
    EXPECT_EQ(packs[0].name.view(), "Italiano");
    EXPECT_EQ(packs[1].name.view(), "Deutsch");
    EXPECT_EQ(packs[2].name.view(), "Francais");
}

// A program started with a file: the file wins over auto-preload, and only a file read whole
// replaces the fresh template and its empty name.
TEST(shell_start, reads_the_file_given_instead_of_the_last_one) {
    struct Case {
        const char* name;
        std::string given; // beside the program
        bool read;
        std::vector<std::string> messages;
    };
    test::TempDir dir;
    Session maker;
    test::FakeDialogs makerDialogs;
    FakeHost makerHost;
    Shell(maker, makerDialogs, makerHost).start(dir.path(), dir.path() / "user");
    // Saves the maker's template under the given name. The two files differ in startFrom, 6 for
    // the last one and 3 for the given one, so a result tells which of them was read.
    const auto save = [&](const std::string& name, std::uint8_t startFrom) {
        maker.tmpl.startFrom = startFrom;
        maker.currentFile = (dir.path() / name).string();
        auto files = maker.files(makerDialogs);
        return saveTemplate(files);
    };
    ASSERT_TRUE(save("last.ATF", 6));
    ASSERT_TRUE(save("given.ATF", 3));
    maker.preferences.autoPreload = 1;
    // Saving "given.ATF" has just made that the last file, so the name is put back to "last.ATF".
    maker.preferences.lastFile.assign((dir.path() / "last.ATF").string());
    // Goes into the configuration folder that the start in each case reads, so auto-preload is on
    // in all of them.
    ASSERT_TRUE(writePreferences(maker.preferences, maker.configDirectory));
    dir.write("other.ATF", "not a template at all");

    const Case cases[] = {
        {"a template file", "given.ATF", true, {}},
        {"a missing file", "missing.ATF", false, {}},
        {"a file that is not a template", "other.ATF", false, {"Error: Format mismatch !!!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        test::FakeDialogs dialogs;
        FakeHost host;
        Shell shell(session, dialogs, host);
        const auto cwd = std::filesystem::current_path();
        // The working directory belongs to the whole process, so it is changed just around the
        // start and put back before the checks.
        std::filesystem::current_path(dir.path()); // a relative name is taken from here
        const bool read =
            shell.start(dir.path(), dir.path() / "user", std::filesystem::path(c.given));
        std::filesystem::current_path(cwd);
        EXPECT_EQ(read, c.read);
        // The name was given relative, but the session must hold the full path, or a later change
        // of directory would make Save write somewhere else.
        EXPECT_EQ(session.currentFile, c.read ? (dir.path() / c.given).string() : "");
        // A failed read gives 0, the fresh template. A 6 would mean that auto-preload had stepped
        // in for the file that was asked for.
        EXPECT_EQ(int(session.tmpl.startFrom), c.read ? 3 : 0);
        EXPECT_EQ(dialogs.messages, c.messages);
        EXPECT_TRUE(host.calls.empty()) << "the window opens the editor once it is shown";
    }
}

TEST(shell_new, asks_before_discarding_and_stops_unless_the_work_is_safe) {
    // How the Save dialog ends after the answer Yes; with NotAsked no path is queued for it.
    enum class Save { NotAsked, Cancelled, Fails, Succeeds };
    struct Case {
        const char* name;
        Answer answer;
        Save save;
        bool discarded;
    };
    const Case cases[] = {
        {"cancel keeps everything", Answer::Cancel, Save::NotAsked, false},
        {"no discards", Answer::No, Save::NotAsked, true},
        {"yes with a cancelled save keeps everything", Answer::Yes, Save::Cancelled, false},
        {"yes with a save that fails keeps everything", Answer::Yes, Save::Fails, false},
        {"yes with a save goes on", Answer::Yes, Save::Succeeds, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = fixture();
        f->edit();
        f->dialogs.answers = {c.answer};
        if (c.save == Save::Cancelled) f->dialogs.savePaths = {std::nullopt};
        // The folder "no" does not exist, so the path is accepted by the dialog and the write then
        // fails.
        if (c.save == Save::Fails) f->dialogs.savePaths = {f->dir.path() / "no" / "x"};
        if (c.save == Save::Succeeds) f->dialogs.savePaths = {f->dir.path() / "saved"};
        f->shell.run(CmdNew);
        ASSERT_FALSE(f->dialogs.messages.empty());
        // The first message alone is compared, since a save that fails may add one of its own.
        EXPECT_EQ(f->dialogs.messages[0], saveQuestion());
        EXPECT_EQ(f->templateIsFresh(), c.discarded);
        EXPECT_EQ(f->session.modified, !c.discarded);
        // A discard opens the editor on the fresh template and then restarts the simulator; a stop
        // must reach the host with nothing at all.
        const std::vector<std::string> calls = c.discarded
                                                   ? std::vector<std::string>{"editor", "restart"}
                                                   : std::vector<std::string>{};
        EXPECT_EQ(f->host.calls, calls);
    }
}

TEST(shell_close, follows_the_same_question) {
    auto f = fixture();
    EXPECT_TRUE(f->shell.mayClose()) << "nothing unsaved: no question";
    EXPECT_TRUE(f->dialogs.messages.empty());
    f->edit();
    f->dialogs.answers = {Answer::Cancel};
    EXPECT_FALSE(f->shell.mayClose());
    // Cancel left the changes unsaved, so closing asks again and takes this second answer.
    f->dialogs.answers = {Answer::No};
    EXPECT_TRUE(f->shell.mayClose());
}

// Open, a recent file and the start-up auto-preload read into a fresh record: only a file that
// was read replaces the template and becomes the current file.
TEST(shell_open, a_cancelled_or_failed_read_keeps_the_template_and_its_file) {
    enum class Source { OpenDialog, RecentFile };
    // Missing needs no preparation, because "chosen.txt" is not created unless one of the two
    // branches below writes it.
    enum class Chosen { Cancelled, TextFile, Missing, OlderModelDeclined };
    struct Case {
        const char* name;
        Source source;
        Chosen chosen;
        std::vector<std::string> messages; // after the save question
    };
    const Case cases[] = {
        {"open cancelled", Source::OpenDialog, Chosen::Cancelled, {}},
        {"open of a text file",
         Source::OpenDialog,
         Chosen::TextFile,
         {"Error: Format mismatch !!!"}},
        {"open of a missing file", Source::OpenDialog, Chosen::Missing, {}},
        {"open of the older model's file, declined",
         Source::OpenDialog,
         Chosen::OlderModelDeclined,
         {"Error: This file is created by ZER300. Do you want to open it as VOZ4o1 format?"}},
        {"recent text file", Source::RecentFile, Chosen::TextFile, {"Error: Format mismatch !!!"}},
        {"recent file gone", Source::RecentFile, Chosen::Missing, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = fixture();
        const auto path = f->dir.path() / "chosen.txt";
        if (c.chosen == Chosen::TextFile) std::ofstream(path) << "notes, not a template\n";
        if (c.chosen == Chosen::OlderModelDeclined)
            std::ofstream(path, std::ios::binary)
                << std::string("K300RF100\0", 10) << std::string(3686, '\x11');
        const std::string work = (f->dir.path() / "work.ATF").string();
        f->session.currentFile = work;
        f->edit();
        f->session.tmpl.userMenu.itemText[0].assign("Unsaved");
        // The first No drops the unsaved changes, the second declines the older model's file.
        // Where that second question is not asked, the answer stays unused.
        f->dialogs.answers = {Answer::No, Answer::No};
        if (c.source == Source::OpenDialog) {
            f->dialogs.openPaths = {
                c.chosen == Chosen::Cancelled ? std::optional<std::filesystem::path>() : path};
            f->shell.run(CmdOpen);
        } else {
            // The list is filled by hand, because a real save would create the file, and the
            // missing one must stay missing.
            f->session.preferences.recentCount = 1;
            f->session.preferences.recentFiles[0].assign(path.string());
            f->shell.run(CmdRecentFirst);
        }
        std::vector<std::string> expected{saveQuestion("work.ATF")};
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(f->dialogs.messages, expected);
        EXPECT_EQ(f->session.currentFile, work) << "Save must not write over the chosen file";
        EXPECT_EQ(f->session.tmpl.startFrom, 6);
        EXPECT_EQ(std::string(f->session.tmpl.userMenu.itemText[0].view()), "Unsaved");
        EXPECT_TRUE(f->session.modified);
        // Other requests may still reach the host. Opening the editor is the one that would show a
        // file as read.
        for (const auto& call : f->host.calls)
            EXPECT_NE(call, "editor");
    }
}

TEST(shell_open, a_file_read_replaces_the_template_and_names_it) {
    auto f = fixture();
    f->session.tmpl.startFrom = 6;
    f->session.tmpl.lookups[0].fieldName[0].assign("Saved");
    const auto path = f->dir.path() / "saved.ATF";
    f->session.currentFile = path.string();
    auto files = f->session.files(f->dialogs);
    ASSERT_TRUE(saveTemplate(files));

    // Name and values are changed after the save, so what is checked below can only come from the
    // file. The modified flag is not set by this, so no question is asked and no answer is queued.
    f->session.currentFile.clear();
    f->session.tmpl.startFrom = 0;
    f->session.tmpl.lookups[0].fieldName[0].assign("Before");
    f->dialogs.openPaths = {path};
    f->shell.run(CmdOpen);
    EXPECT_EQ(f->session.currentFile, path.string());
    EXPECT_EQ(f->session.tmpl.startFrom, 6);
    EXPECT_EQ(std::string(f->session.tmpl.lookups[0].fieldName[0].view()), "Saved");
    // The window's place is restored before the editor opens, and the simulator is restarted after
    // it, when the sheet is done.
    EXPECT_EQ(f->host.calls, (std::vector<std::string>{"z-order", "editor", "restart"}));
}

TEST(shell_start, auto_preload_of_a_file_that_cannot_be_read_keeps_no_file_name) {
    for (const bool textFile : {false, true}) {
        SCOPED_TRACE(textFile ? "a text file" : "no file known (Unknow)");
        test::TempDir dir;
        Session first;
        test::FakeDialogs dialogs;
        FakeHost host;
        Shell(first, dialogs, host).start(dir.path(), dir.path() / "user");
        // Without a text file, the last file keeps its first value "Unknow" while auto-preload is
        // on, so there is no real file to read.
        first.preferences.autoPreload = 1;
        if (textFile) {
            const auto path = dir.path() / "notes.txt";
            std::ofstream(path) << "notes, not a template\n";
            first.preferences.lastFile.assign(path.string());
        }
        // Lies beside the program, so the second start is portable and reads exactly these
        // preferences.
        ASSERT_TRUE(writePreferences(first.preferences, dir.path()));

        Session session;
        Shell shell(session, dialogs, host);
        shell.start(dir.path(), dir.path() / "user");
        EXPECT_EQ(session.currentFile, "") << "Save must ask for a name, not write over it";
        EXPECT_EQ(session.tmpl.userMenu.commTimeout, 10) << "the default template";
    }
}

// A file of the current format that ends early opens with the defaults in what it lacks: every
// way of opening it says so once it is read. Older versions are short by design and say nothing.
TEST(shell_open, every_way_of_opening_tells_of_a_file_shorter_than_a_template) {
    enum class Way { Open, Recent, AutoPreload, Given };
    struct Case {
        const char* name;
        std::size_t size;
        const char* signature;
        bool told;
    };
    // The size and the signature are set apart, so the older version is short as well but must
    // stay silent: the signature decides whether a short file is reported.
    const Case files[] = {
        {"a whole file", TemplateFileSize, "K4xxRF132", false},
        {"a current file cut short", 9000, "K4xxRF132", true},
        {"an older version", Version100FileSize, "K4xxRF100", false},
    };
    for (const Way way : {Way::Open, Way::Recent, Way::AutoPreload, Way::Given}) {
        for (const Case& c : files) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(int(way)));
            test::TempDir dir;
            const auto path = dir.path() / "f.ATF";
            {
                Session maker;
                test::FakeDialogs dialogs;
                FakeHost host;
                Shell(maker, dialogs, host).start(dir.path(), dir.path() / "user");
                maker.currentFile = path.string();
                auto saving = maker.files(dialogs);
                // Every way needs this save: it creates the file and puts it on the recent list
                // and in the last file's place.
                ASSERT_TRUE(saveTemplate(saving)); // the recent file and the last file
                // Off for the other ways, or the start itself would read the file and report it
                // before the command under test did.
                maker.preferences.autoPreload = way == Way::AutoPreload;
                ASSERT_TRUE(writePreferences(maker.preferences, maker.configDirectory));
            }
            std::filesystem::resize_file(path, c.size);
            // Opened for reading and writing, so the file is not emptied: the nine characters
            // replace the old signature and the rest stays.
            std::fstream(path, std::ios::in | std::ios::out | std::ios::binary)
                .write(c.signature, 9);

            Session session;
            test::FakeDialogs dialogs;
            FakeHost host;
            Shell shell(session, dialogs, host);
            // For two of the ways the start already opens the file; for the other two the commands
            // below do it.
            shell.start(dir.path(), dir.path() / "user",
                        way == Way::Given ? std::optional(path) : std::nullopt);
            if (way == Way::Open) {
                dialogs.openPaths = {path};
                shell.run(CmdOpen);
            }
            if (way == Way::Recent) shell.run(CmdRecentFirst);
            EXPECT_EQ(session.currentFile, path.string());
            const std::vector<std::string> told{
                "Short file: " + path.string() + " is " + std::to_string(c.size) +
                " bytes, shorter than a template (10338); the rest is the defaults."};
            // The whole list is compared, so a message given twice would fail as well as a missing
            // one.
            EXPECT_EQ(dialogs.messages, c.told ? told : std::vector<std::string>{});
        }
    }
}

TEST(shell_recent_file, asks_first_and_clears_the_flag_after_a_read) {
    auto f = fixture();
    f->session.tmpl.startFrom = 6;
    const auto path = f->dir.path() / "r.ATF";
    f->session.currentFile = path.string();
    auto files = f->session.files(f->dialogs);
    ASSERT_TRUE(saveTemplate(files));
    ASSERT_EQ(f->session.preferences.recentCount, 1);

    f->edit();
    // edit() sets 6, the same value the file holds. With 0 in memory it shows whether the file was
    // read.
    f->session.tmpl.startFrom = 0;
    f->dialogs.answers = {Answer::Cancel};
    // The answer Cancel is used up here, so a new one is queued before the second try.
    f->shell.run(CmdRecentFirst);
    EXPECT_EQ(f->session.tmpl.startFrom, 0) << "cancelled: the template is kept";
    EXPECT_TRUE(f->session.modified);

    f->dialogs.answers = {Answer::No};
    f->shell.run(CmdRecentFirst);
    EXPECT_EQ(f->session.tmpl.startFrom, 6);
    EXPECT_FALSE(f->session.modified);
    EXPECT_EQ(f->host.calls.back(), "restart");

    f->host.calls.clear();
    // Asks for the second recent file while the list still holds one: reading the same file again
    // has not added an entry.
    f->shell.run(CmdRecentFirst + 1);
    EXPECT_TRUE(f->host.calls.empty()) << "no such recent file";
}

TEST(shell_commands, dispatch_to_the_host) {
    struct Case {
        int command;
        int downloadVia;
        std::vector<std::string> calls;
    };
    // Edit restarts the simulator after the sheet, and the preferences dialog is followed by a new
    // window order, as always on top may have changed. An unknown command reaches the host with
    // nothing.
    const Case cases[] = {
        {CmdEdit, 0, {"editor", "restart"}},
        {CmdPreferences, 0, {"preferences", "z-order"}},
        {CmdDownload, 0, {"cradle"}},
        {CmdDownload, 1, {"irda"}},
        {CmdDownload, 7, {"cradle"}}, // no value the file could give ends without a word
        {CmdAbout, 0, {"about"}},
        {CmdExit, 0, {"close"}},
        {4242, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        auto f = fixture();
        f->session.preferences.downloadVia = static_cast<DownloadVia>(c.downloadVia);
        // The downloads use this answer, as a fresh template has no input line. The other commands
        // leave it in the queue.
        f->dialogs.answers = {Answer::Yes}; // download a new template despite its error
        f->shell.run(c.command);
        EXPECT_EQ(f->host.calls, c.calls);
    }
}

// The one finding for a template as New makes it, compared word for word by the check and download
// tests.
constexpr const char* NoProgram = "error: start: Take data would show \"Please define your "
                                  "program!\": form 1 has no input line";

TEST(shell_check, shows_every_finding_or_that_there_is_none) {
    auto f = fixture();
    // The command runs three times and the messages pile up for one comparison at the end: the
    // fresh template, a line with a warning, and the same line put right.
    f->shell.run(CmdCheck);
    f->session.tmpl.forms[0].dataType[0] = LineDataType::Text;
    f->session.tmpl.forms[0].maxLength[0] = 16;
    f->session.tmpl.forms[0].hasInitialValue[0] = 1;
    f->session.tmpl.forms[0].initialValue[0].assign("12");
    // The initial value "12" has two characters, one fewer than this minimum.
    f->session.tmpl.forms[0].minLength[0] = 3;
    f->shell.run(CmdCheck);
    // With no minimum the initial value is long enough, and the check must say that it found
    // nothing instead of staying silent.
    f->session.tmpl.forms[0].minLength[0] = 0;
    f->shell.run(CmdCheck);
    EXPECT_EQ(f->dialogs.messages,
              (std::vector<std::string>{
                  std::string("Check Design: ") + NoProgram,
                  "Check Design: warning: form 1 line 1: initial value \"12\" is shorter than "
                  "the minimum length 3: Enter refuses it",
                  "Check Design: The design check found nothing to report."}));
    EXPECT_TRUE(f->host.calls.empty());
}

TEST(shell_download, asks_before_sending_a_design_with_errors) {
    struct Case {
        bool error;
        std::deque<Answer> answers;
        std::size_t questions;
        std::vector<std::string> calls;
    };
    // The number of questions counts the messages as well, so a design with warnings alone must
    // pass without showing any.
    const Case cases[] = {
        {true, {Answer::No}, 1, {}},
        {true, {Answer::Yes}, 1, {"cradle"}},
        {false, {}, 0, {"cradle"}}, // warnings alone ask nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.size());
        auto f = fixture();
        FormRecord& form = f->session.tmpl.forms[0];
        form.dataType[0] = LineDataType::Text;
        form.maxLength[0] = 70; // a warning
        if (!c.error) form.dataType[1] = LineDataType::Integer;
        // Takes the form's input line away again, so NoProgram is the finding that the question
        // shows.
        if (c.error) form.dataType[0] = LineDataType::Nil;
        // Copied after the set-up and before the command, so a difference can only come from the
        // command.
        const ApplicationTemplate before = f->session.tmpl;
        f->dialogs.answers = c.answers;
        f->shell.run(CmdDownload);
        EXPECT_EQ(f->dialogs.messages.size(), c.questions);
        if (c.questions == 1) {
            EXPECT_EQ(f->dialogs.messages[0],
                      std::string("Check Design: ") + NoProgram + "\n\nDownload anyway?");
            EXPECT_EQ(f->dialogs.asked[0], MessageButtons::YesNoDefaultNo)
                << "Enter must not download a design with errors";
        }
        EXPECT_EQ(f->host.calls, c.calls);
        EXPECT_EQ(std::memcmp(&before, &f->session.tmpl, sizeof before), 0)
            << "the check changes nothing that a download sends";
    }
}

TEST(shell_save, clears_the_flag_only_on_success) {
    auto f = fixture();
    f->edit();
    // Two results for two dialogs: Save has no file name yet and asks, which is cancelled; Save As
    // then gets a path.
    f->dialogs.savePaths = {std::nullopt, f->dir.path() / "s"};
    f->shell.run(CmdSave);
    EXPECT_TRUE(f->session.modified);
    f->shell.run(CmdSaveAs);
    EXPECT_FALSE(f->session.modified);
    // The chosen name has no extension, and ".ATF" is added before it becomes the current file.
    EXPECT_EQ(f->session.currentFile, (f->dir.path() / "s.ATF").string());
}

// Two windows on one file, and this one is closed with unsaved work after the other saved:
// declining to overwrite keeps both the other's file and this window open with its work.
TEST(shell_close, declining_to_overwrite_another_save_keeps_the_work) {
    auto f = fixture();
    const auto path = f->dir.path() / "same.ATF";
    // With a current file set, Save writes there without a dialog, so no path has to be queued.
    f->session.currentFile = path.string();
    f->edit();
    f->shell.run(CmdSave);
    ASSERT_FALSE(f->session.modified);

    auto other = fixture();
    other->dialogs.openPaths = {path};
    other->shell.run(CmdOpen);
    other->session.tmpl.startFrom = 3;
    other->shell.run(CmdSave);
    // The other window read the file after the first save and nobody has written since, so its own
    // save has nothing to ask.
    ASSERT_TRUE(other->dialogs.messages.empty());

    f->edit();
    // Yes to saving before closing, then No to writing over the other window's version.
    f->dialogs.answers = {Answer::Yes, Answer::No};
    EXPECT_FALSE(f->shell.mayClose());
    EXPECT_TRUE(f->session.modified);
    ASSERT_EQ(f->dialogs.messages.size(), 2u);
    EXPECT_EQ(f->dialogs.messages[0], saveQuestion("same.ATF"));
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning and leaves the rest of the message open.
    EXPECT_EQ(f->dialogs.messages[1].rfind(
                  "File changed: Another program has changed " + path.string() + " since", 0),
              0u);
    std::ifstream in(path, std::ios::binary);
    // The byte at offset 12 holds startFrom: 3 is the other window's value, while a save from this
    // window would have left 6.
    in.seekg(12);
    EXPECT_EQ(in.get(), 3) << "the other window's save is kept";

    // New forgets the file: saving the fresh template under its name asks only the Save
    // dialog's own question.
    f->dialogs.messages.clear();
    f->dialogs.answers = {Answer::No};
    f->shell.run(CmdNew);
    f->dialogs.savePaths = {path};
    f->shell.run(CmdSaveAs);
    // One message, the question New asks. A second one about a changed file would mean that the
    // shell still remembered its earlier state.
    EXPECT_EQ(f->dialogs.messages, std::vector<std::string>{saveQuestion("same.ATF")});
    EXPECT_FALSE(f->session.modified);
}

TEST(shell, undo_edit_puts_back_the_template_the_last_sheet_changed) {
    auto f = fixture();
    f->session.tmpl.startFrom = 2;
    f->session.modified = false;
    f->shell.run(CmdUndoEdit); // nothing edited yet
    EXPECT_EQ(f->session.tmpl.startFrom, 2);
    EXPECT_FALSE(f->session.modified);

    // Changes the template without setting the modified flag, as the check after the undo expects
    // the flag to come from the shell.
    f->host.inEditor = [&] { f->session.tmpl.startFrom = 5; };
    f->shell.run(CmdEdit);
    ASSERT_TRUE(f->session.beforeEdit);
    // The last argument says that there is something to undo, which puts the entry at index 6.
    EXPECT_EQ(popupMenuItems(f->session.preferences, f->session.language, true)[6].command,
              CmdUndoEdit);
    f->host.calls.clear();
    f->shell.run(CmdUndoEdit);
    EXPECT_EQ(f->session.tmpl.startFrom, 2);
    EXPECT_TRUE(f->session.modified);
    EXPECT_FALSE(f->session.beforeEdit) << "undone once";
    // Undo changes the template without a sheet, so the simulator restarts but the editor is not
    // opened.
    EXPECT_EQ(f->host.calls, std::vector<std::string>{"restart"});

    // A sheet that changed nothing leaves nothing to undo.
    f->host.inEditor = nullptr;
    f->shell.run(CmdEdit);
    EXPECT_FALSE(f->session.beforeEdit);
}

TEST(popup_menu, lists_the_commands_then_the_recent_files_before_about) {
    LanguageState language;
    Preferences prefs;
    auto items = popupMenuItems(prefs, language);
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(items[0].text, "&New\tCtrl+N");
    // Command 0 marks an entry that runs nothing, here between groups of commands and again just
    // before About.
    EXPECT_EQ(items[4].command, 0);
    EXPECT_EQ(items[9].command, CmdCheck);
    EXPECT_EQ(items[9].text, "Chec&k Design...");
    EXPECT_EQ(items[10].command, CmdSaveWebPage);
    EXPECT_EQ(items[10].text, "Save as &Web Page...");
    EXPECT_EQ(items[11].command, 0);
    EXPECT_EQ(items[12].command, CmdAbout);

    prefs.recentCount = 2;
    prefs.recentFiles[0].assign("/b.ATF");
    prefs.recentFiles[1].assign("/a.ATF");
    language.languageActive = true;
    // Entry 981 of the pack is the text of the first command. The other entries stay empty.
    language.table.entries[981].assign("&Neu");
    items = popupMenuItems(prefs, language);
    // The 14 entries from before, two recent files, and one more entry with command 0 between them
    // and About.
    ASSERT_EQ(items.size(), 17u);
    EXPECT_EQ(items[0].text, "&Neu");
    EXPECT_EQ(items[1].text, "") << "a pack without the id gives an empty text";
    EXPECT_EQ(items[9].text, "Chec&k Design...") << "no pack relabels the check";
    EXPECT_EQ(items[10].text, "Save as &Web Page...") << "no pack relabels it either";
    EXPECT_EQ(items[12].text, "&1:  /b.ATF");
    EXPECT_EQ(items[12].command, 3300);
    EXPECT_EQ(items[13].command, 3301);
    EXPECT_EQ(items[14].command, 0);
    EXPECT_EQ(items[15].command, CmdAbout);
}

TEST(preferences_dialog, corrects_the_com_port_as_it_is_typed) {
    struct Case {
        std::string_view text;
        int previous, value;
        std::string_view shown;
    };
    // A number above 255 is refused and the previous one stays, even where it would not fit an
    // int. Empty text, zero and text that is no number give 1. Leading zeros are dropped in what
    // is shown, so "007" becomes "7".
    const Case cases[] = {
        {"300", 5, 5, "5"},         {"007", 5, 7, "7"},     {"", 5, 1, "1"},
        {"0", 5, 1, "1"},           {"255", 5, 255, "255"}, {"256", 9, 9, "9"},
        {"99999999999", 3, 3, "3"}, {"x", 4, 1, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ComPortEdit e = correctComPortText(c.text, c.previous);
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(e.shown, c.shown);
    }
}

TEST(preferences_dialog, looks_for_the_packs_again_each_time_it_opens) {
    auto f = fixture();
    Session& s = f->session;
    struct Step {
        const char* file; // a pack written (with `name`) or, without a name, removed first
        const char* name;
        std::vector<std::string> items;
    };
    // The steps build on each other: the folder stays as the step before left it, so a pack that
    // is removed must vanish from the list and not linger from an earlier search.
    const Step steps[] = {
        {nullptr, nullptr, {"Default <English>"}},
        {"de.lng", "Deutsch", {"Default <English>", "Deutsch"}},
        {"de.lng", nullptr, {"Default <English>"}},
        {"fr.lng", "Francais", {"Default <English>", "Francais"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.items.back());
        if (step.file && step.name)
            std::ofstream(f->dir.path() / step.file, std::ios::binary)
                << step.name << "\r\n631=1.Daten\r\n";
        else if (step.file)
            std::filesystem::remove(f->dir.path() / step.file);
        (void)currentChoice(s);
        EXPECT_EQ(languageItems(s.language), step.items);
    }
    PreferencesChoice choice = currentChoice(s);
    // Item 0 is the built-in English, so the first pack found is item 1.
    choice.languageItem = 1;
    applyPreferencesChoice(s, choice);
    EXPECT_TRUE(s.language.languageActive);
    EXPECT_EQ(s.defaults.texts.mainMenu.entries[0].view(), "1.Daten");
}

TEST(preferences_dialog, ok_stores_the_language_and_switches_the_pack) {
    auto f = fixture();
    {
        // The inner block closes the stream, so the pack is written out in full before the folders
        // are searched.
        std::ofstream(f->dir.path() / "de.lng", std::ios::binary)
            << "Deutsch\r\n769=Speichern?\r\n631=1.Daten\r\n";
    }
    Session& s = f->session;
    // Searches the folders directly, so that the list can be checked before a dialog choice is
    // made.
    s.language.languagePackCount = enumerateLanguagePacks(s.language.packList, s.packDirectories());
    ASSERT_EQ(s.language.languagePackCount, 1);
    EXPECT_EQ(languageItems(s.language),
              (std::vector<std::string>{"Default <English>", "Deutsch"}));

    PreferencesChoice choice = currentChoice(s);
    choice.languageItem = 1;
    choice.comPort = 3;
    applyPreferencesChoice(s, choice);
    EXPECT_TRUE(s.language.languageActive);
    EXPECT_EQ(s.defaults.texts.mainMenu.entries[0].view(), "1.Daten");
    // Read back from the file into a fresh record, which shows that the choice was stored on disk
    // and not just kept in the session.
    Preferences reread;
    ASSERT_TRUE(readPreferences(reread, s.configDirectory));
    EXPECT_EQ(reread.languageName.view(), "Deutsch");
    EXPECT_EQ(reread.comPort, 3);
    EXPECT_EQ(languageSelection(s.language, "Deutsch"), 1);

    // The way back: choosing item 0 stores "0" as the language name and has to bring back the
    // built-in menu text that the pack had replaced.
    choice.languageItem = 0;
    applyPreferencesChoice(s, choice);
    EXPECT_FALSE(s.language.languageActive);
    ASSERT_TRUE(readPreferences(reread, s.configDirectory));
    EXPECT_EQ(reread.languageName.view(), "0");
    EXPECT_EQ(s.defaults.texts.mainMenu.entries[0].view(), "1.Take data ");
}

} // namespace
} // namespace appgen
