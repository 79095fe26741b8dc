// The Open, Save and Save As commands over real files in a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/string_loader.h"
#include "shell/preferences.h"
#include "shell/session.h"
#include "shell/template_commands.h"
#include "support/default_template.h"
#include "support/fake_dialogs.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"
#include "template/defaults.h"

namespace appgen {
namespace {

// Stands for one running window: a template with its own dialogs, preferences, record of the file
// on disk and temporary folder. Two fixtures in one test therefore act as two separate programs,
// even when both save to the same path.
struct Fixture : test::DefaultTemplate {
    test::FakeDialogs dialogs;
    std::string currentFile;
    FileOnDisk onDisk;
    Preferences preferences;
    test::TempDir dir;
    std::filesystem::path lastFolder;

    // The result refers back into this fixture, so changes a command makes to the current file or
    // the preferences show up in the fixture, and the fixture has to outlive it. The samples
    // folder is only named here; a test that needs it creates it.
    TemplateFiles files() {
        return {tmpl,    currentFile, &preferences,           dir.path(), dialogs,
                strings, defaults,    dir.path() / "samples", &onDisk,    &lastFolder};
    }
};

// On the heap the fixture keeps its address while its owner moves, which the pointers handed out
// by files() rely on.
std::unique_ptr<Fixture> fixture() {
    return std::make_unique<Fixture>();
}

using test::contentOf;

TEST(save_as, writes_a_current_file_and_records_it_as_recent) {
    auto f = fixture();
    auto files = f->files();
    // One queued answer is used for each dialog: first a cancel, then a name without an extension.
    // The command adds the extension itself, so "first" ends up as first.ATF.
    f->dialogs.savePaths = {std::nullopt, f->dir.path() / "first"};
    EXPECT_FALSE(saveTemplateAs(files)) << "cancelled";
    EXPECT_TRUE(f->currentFile.empty());

    // Only the text is set. The item count of 1 expected further down is worked out by the save.
    f->tmpl.userMenu.itemText[0].assign("Go");
    ASSERT_TRUE(saveTemplateAs(files));
    const auto path = f->dir.path() / "first.ATF";
    EXPECT_EQ(f->currentFile, path.string());
    const std::string bytes = contentOf(path);
    ASSERT_EQ(bytes.size(), TemplateFileSize);
    // The explicit length 10 keeps the zero byte that ends the nine-character signature; without
    // it the string would stop after nine and the comparison would fail.
    EXPECT_EQ(bytes.substr(0, 10), std::string("K4xxRF132\0", 10));
    EXPECT_EQ(f->tmpl.userMenu.itemCount, 1) << "saving normalises the template";
    EXPECT_EQ(f->preferences.recentCount, 1);
    EXPECT_EQ(f->preferences.recentFiles[0].view(), path.string());
    EXPECT_EQ(f->preferences.lastFile.view(), path.string());
    EXPECT_EQ(f->dialogs.questions.back().defaultExtension, "ATF");

    // The start value is stored at byte 12 of the file, so reading that byte shows which state was
    // written last. Other tests here use the same trick.
    f->tmpl.startFrom = 6;
    ASSERT_TRUE(saveTemplate(files)) << "Save writes to the current file without asking";
    EXPECT_EQ(contentOf(path)[12], 6);
}

TEST(save, a_failed_write_reports_it_and_keeps_the_old_file_and_name) {
    auto f = fixture();
    auto files = f->files();
    const auto good = f->dir.path() / "good.ATF";
    f->currentFile = good.string();
    // This good save leaves one recent entry and the bytes to compare with. Both must be unchanged
    // after the failures.
    ASSERT_TRUE(saveTemplate(files));
    const std::string before = contentOf(good);

    // A folder in the way of the file, and a folder that does not exist.
    std::filesystem::create_directory(f->dir.path() / "taken.ATF");
    f->dialogs.savePaths = {f->dir.path() / "taken.ATF", f->dir.path() / "no" / "such.ATF"};
    // Each pass takes the next queued path. Clearing the messages first makes the count of one
    // apply to that pass alone.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        f->dialogs.messages.clear();
        EXPECT_FALSE(saveTemplateAs(files));
        EXPECT_EQ(f->currentFile, good.string());
        ASSERT_EQ(f->dialogs.messages.size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this tests the
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(f->dialogs.messages[0].rfind("Error: Cannot save ", 0), 0u);
    }
    EXPECT_EQ(f->preferences.recentCount, 1);
    EXPECT_EQ(contentOf(good), before);
    // The whole path is searched, not just the file name, so the temporary folder's own path must
    // not contain ".tmp" either.
    for (const auto& entry : std::filesystem::directory_iterator(f->dir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "temporary left";
}

// The preferences file separates its fields with carriage returns: a saved name holding a line
// break would scramble every field after it, so it is refused before anything is written.
TEST(save_as, refuses_a_name_with_a_line_break_and_keeps_the_preferences) {
    // Covers a carriage return and a line feed inside a name, and a name that is nothing but a
    // break.
    for (const std::string name : {"a\rb", "a\nb", "\r"}) {
        SCOPED_TRACE(name);
        auto f = fixture();
        auto files = f->files();
        // These values are there to be read back at the end: if a stray break shifted the fields,
        // they would no longer match.
        f->preferences.downloadVia = DownloadVia::IrDa;
        f->preferences.comPort = 7;
        const auto good = f->dir.path() / "good.ATF";
        f->currentFile = good.string();
        // A successful save also writes the preferences file, which gives the refused save below
        // something to leave untouched.
        ASSERT_TRUE(saveTemplate(files));
        const std::string prefsBefore = contentOf(f->dir.path() / PreferencesFileName);

        f->dialogs.savePaths = {f->dir.path() / name};
        EXPECT_FALSE(saveTemplateAs(files));
        ASSERT_EQ(f->dialogs.messages.size(), 1u);
        EXPECT_EQ(f->dialogs.messages[0].rfind("Error: Cannot save under a name that holds a "
                                               "line break",
                                               0),
                  0u);
        EXPECT_EQ(f->currentFile, good.string());
        EXPECT_FALSE(std::filesystem::exists(f->dir.path() / (name + ".ATF")));
        EXPECT_EQ(contentOf(f->dir.path() / PreferencesFileName), prefsBefore);

        // Reading into a fresh object shows what is really on disk, not what the fixture still
        // holds in memory.
        Preferences back;
        ASSERT_TRUE(readPreferences(back, f->dir.path()));
        EXPECT_EQ(back.lastFile.view(), good.string());
        EXPECT_EQ(back.downloadVia, DownloadVia::IrDa);
        EXPECT_EQ(back.comPort, 7);
        EXPECT_EQ(back.autoPreload, 0);
    }
}

TEST(open, asks_for_a_file_and_reads_it) {
    auto f = fixture();
    auto files = f->files();
    f->tmpl.startFrom = 1;
    const auto path = f->dir.path() / "saved.ATF";
    ASSERT_TRUE(writeTemplateFile(files, path));
    // The template is reset after the write, so the start value of 1 expected later has to come
    // from reading the file.
    f->reset();

    f->currentFile = "stale";
    f->dialogs.openPaths = {std::nullopt};
    EXPECT_FALSE(openTemplate(files));
    EXPECT_EQ(f->currentFile, "stale") << "a cancelled Open changes nothing";
    EXPECT_EQ(f->dialogs.questions.back().filters.size(), 2u);
    EXPECT_EQ(f->dialogs.questions.back().filters[0].description,
              "Application Template Files (*.ATF)");
    // The current file "stale" is not offered as the initial name. It has no folder part either,
    // so it gives no start folder.
    EXPECT_EQ(f->dialogs.questions.back().initialName, "");
    EXPECT_EQ(f->dialogs.questions.back().startFolder, "")
        << "with no file to offer, Open starts in the user's documents, not the samples";

    // With preloading on and a last file known, Open proposes that file by its full path.
    f->preferences.autoPreload = 1;
    f->preferences.lastFile.assign(path.string());
    f->dialogs.openPaths = {path};
    EXPECT_TRUE(openTemplate(files));
    EXPECT_EQ(f->dialogs.questions.back().initialName, path.string());
    EXPECT_EQ(f->tmpl.startFrom, 1);

    f->dialogs.openPaths = {f->dir.path() / "missing.ATF"};
    EXPECT_FALSE(openTemplate(files)) << "a file that cannot be opened fails silently";
    EXPECT_TRUE(f->dialogs.messages.empty());
    EXPECT_EQ(f->currentFile, path.string()) << "the template keeps the file it was read from";
    EXPECT_EQ(f->tmpl.startFrom, 1);
}

// Open and Save As start where the user works: the current file's folder, else the last one
// chosen, else the recent file's; the read-only samples only when the user went there.
TEST(open, starts_in_the_current_file_s_folder_else_the_last_used_never_the_samples) {
    // The values index the folders array below, so both must keep the same order.
    enum Folder { Documents, Current, Chosen, Recent, Samples };
    struct Case {
        const char* name;
        bool current, chosen, recent; // which of them names a file in its folder
        // Matters only when current is set: it moves the current file from its own folder into the
        // samples.
        bool currentInSamples;
        Folder start;
    };
    const Case cases[] = {
        {"nothing known: the documents", false, false, false, false, Documents},
        {"the recent file's folder", false, false, true, false, Recent},
        {"the last chosen over the recent file", false, true, true, false, Chosen},
        {"the current file over everything", true, true, true, false, Current},
        {"a sample opened: the samples", true, true, true, true, Samples},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = fixture();
        auto files = f->files();
        const auto folder = [&](const char* name) {
            std::filesystem::create_directories(f->dir.path() / name);
            return f->dir.path() / name;
        };
        // The empty first entry stands for Documents: an empty start folder leaves the choice to
        // the dialog.
        const std::filesystem::path folders[] = {"", folder("current"), folder("chosen"),
                                                 folder("recent"), folder("samples")};
        // The file itself is never created, since only the folder part of its name matters here.
        if (c.current)
            f->currentFile =
                ((c.currentInSamples ? folders[Samples] : folders[Current]) / "a.ATF").string();
        if (c.recent) f->preferences.lastFile.assign((folders[Recent] / "r.ATF").string());
        if (c.chosen) {
            // A file chosen in Open, even one that was not read, leaves its folder behind.
            f->dialogs.openPaths = {folders[Chosen] / "missing.ATF"};
            const std::string keep = f->currentFile;
            EXPECT_FALSE(openTemplate(files));
            EXPECT_EQ(f->currentFile, keep);
        }
        // Both dialogs are cancelled, so Open leaves nothing behind that could alter where Save As
        // starts.
        for (const bool open : {true, false}) {
            f->dialogs.openPaths = {std::nullopt};
            f->dialogs.savePaths = {std::nullopt};
            EXPECT_FALSE(open ? openTemplate(files) : saveTemplateAs(files));
            const FileQuestion& q = f->dialogs.questions.back();
            EXPECT_EQ(q.startFolder, folders[c.start].string()) << (open ? "Open" : "Save As");
            EXPECT_EQ(q.places, std::vector<std::string>{folders[Samples].string()})
                << "the samples are a place to go to";
        }
    }
}

TEST(open, offers_the_samples_installed_beside_the_program) {
    test::TempDir dir;
    Session session;
    // The samples are looked for beside the program's folder: for <dir>/bin that is
    // <dir>/share/appgen/samples. The result is empty until that folder exists.
    session.programDirectory = dir.path() / "bin";
    EXPECT_EQ(session.samplesDirectory(), "") << "no samples installed";
    const auto samples = dir.path() / "share" / "appgen" / "samples";
    std::filesystem::create_directories(samples);
    EXPECT_EQ(session.samplesDirectory(), samples);
    test::FakeDialogs dialogs;
    EXPECT_EQ(session.files(dialogs).samplesDirectory, samples);
    // Without a program folder there is nothing to start from, so the result is empty although the
    // samples still exist.
    session.programDirectory.clear();
    EXPECT_EQ(session.samplesDirectory(), "");
}

// Tests compare the full text, so a change to the wording of the question has to be made here too.
std::string changedQuestion(const std::filesystem::path& path) {
    return "File changed: Another program has changed " + path.string() +
           " since it was opened or saved here. Overwrite it?";
}

// Two windows on one file: this one opened or saved it, and then something happened to it.
// Save asks before it writes over another program's work, and only then.
TEST(save, asks_before_writing_over_a_file_another_program_changed) {
    enum class Meanwhile { Nothing, SameBytesLater, OtherBytes, Removed };
    struct Case {
        std::string_view name;
        Meanwhile meanwhile;
        // Left empty where no question is expected; otherwise it holds the one reply the dialog
        // gives.
        std::deque<Answer> answers;
        bool asked, written;
    };
    const Case cases[] = {
        {"untouched", Meanwhile::Nothing, {}, false, true},
        {"written again with the same bytes", Meanwhile::SameBytesLater, {}, false, true},
        {"changed, and No keeps the other's file",
         Meanwhile::OtherBytes,
         {Answer::No},
         true,
         false},
        {"changed, and Yes writes", Meanwhile::OtherBytes, {Answer::Yes}, true, true},
        {"removed", Meanwhile::Removed, {}, false, true},
    };
    // Every case runs twice, because both reading and saving must record what the file held.
    for (const bool opened : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (opened ? ", opened" : ", saved"));
            auto f = fixture();
            auto other = fixture();
            auto files = f->files();
            auto otherFiles = other->files();
            const auto path = f->dir.path() / "same.ATF";
            other->currentFile = path.string();
            if (opened) {
                other->tmpl.startFrom = 3;
                ASSERT_TRUE(saveTemplate(otherFiles));
                // Reading also makes the path the current file, which the save below depends on;
                // the other branch sets it by hand.
                ASSERT_TRUE(readTemplateFile(files, path.string()));
            } else {
                f->currentFile = path.string();
                ASSERT_TRUE(saveTemplate(files));
            }
            // From here on, 6 at byte 12 means this window wrote the file and 4 means the other
            // one did.
            f->tmpl.startFrom = 6;

            const auto time = std::filesystem::last_write_time(path);
            if (c.meanwhile == Meanwhile::SameBytesLater) {
                const std::string bytes = contentOf(path);
                // The unnamed stream closes at the end of this statement, so the time set next is
                // not overwritten by a late flush.
                std::ofstream(path, std::ios::binary) << bytes;
                std::filesystem::last_write_time(path, time + std::chrono::seconds(5));
            }
            if (c.meanwhile == Meanwhile::OtherBytes) {
                // The file size is fixed and the time is put back, so only the contents can reveal
                // this change.
                other->tmpl.startFrom = 4;
                ASSERT_TRUE(saveTemplate(otherFiles));
                std::filesystem::last_write_time(path, time); // even when the time says nothing
            }
            if (c.meanwhile == Meanwhile::Removed) std::filesystem::remove(path);

            f->dialogs.answers = c.answers;
            EXPECT_EQ(saveTemplate(files), c.written);
            EXPECT_EQ(f->dialogs.messages,
                      c.asked ? std::vector{changedQuestion(path)} : std::vector<std::string>{});
            EXPECT_EQ(f->dialogs.asked, c.asked ? std::vector{MessageButtons::YesNoDefaultNo}
                                                : std::vector<MessageButtons>{});
            EXPECT_EQ(contentOf(path)[12], c.written ? 6 : 4);
            EXPECT_EQ(f->currentFile, path.string());
            // After a No the file still differs and another save would ask again, so only written
            // cases go on to the second save.
            if (!c.written) continue;
            f->dialogs.messages.clear();
            ASSERT_TRUE(saveTemplate(files));
            EXPECT_TRUE(f->dialogs.messages.empty()) << "its own save is no other program's";
        }
    }
}

TEST(save_as, asks_only_onto_the_open_file_that_another_program_changed) {
    auto f = fixture();
    auto other = fixture();
    auto files = f->files();
    auto otherFiles = other->files();
    const auto open = f->dir.path() / "open.ATF";
    const auto elsewhere = f->dir.path() / "elsewhere.ATF";
    f->currentFile = open.string();
    ASSERT_TRUE(saveTemplate(files));
    // The other program changes both files, so any difference in behaviour below comes from which
    // one is the open file.
    for (const auto& path : {open, elsewhere}) {
        other->currentFile = path.string();
        other->tmpl.startFrom = 4;
        ASSERT_TRUE(saveTemplate(otherFiles));
    }

    f->tmpl.startFrom = 6;
    // "open" becomes open.ATF before it is compared with the current file, so leaving out the
    // extension does not avoid the question.
    f->dialogs.savePaths = {f->dir.path() / "open", elsewhere};
    // Just one reply is queued, for the first Save As; the second must not ask.
    f->dialogs.answers = {Answer::No};
    EXPECT_FALSE(saveTemplateAs(files)) << "onto the open file, under another spelling";
    EXPECT_EQ(f->dialogs.messages, std::vector{changedQuestion(open)});
    EXPECT_EQ(contentOf(open)[12], 4);
    EXPECT_EQ(f->currentFile, open.string());

    f->dialogs.messages.clear();
    EXPECT_TRUE(saveTemplateAs(files)) << "another file: the Save dialog asked already";
    EXPECT_TRUE(f->dialogs.messages.empty());
    EXPECT_EQ(contentOf(elsewhere)[12], 6);
    EXPECT_EQ(f->currentFile, elsewhere.string());
}

// Two instances on one configuration folder: each save keeps the other's files on the list,
// the newest first, and each instance's menu shows them after its own save.
TEST(save, two_sessions_on_one_configuration_keep_both_recent_lists) {
    test::TempDir dir;
    Session first, second;
    test::FakeDialogs dialogs;
    for (Session* s : {&first, &second}) {
        s->configDirectory = dir.path();
        // The result is ignored because the folder starts out empty, and having no preferences to
        // read is no error here.
        readPreferences(s->preferences, s->configDirectory);
        startSession(*s);
    }
    // Setting the current file directly lets Save run without a dialog.
    const auto save = [&](Session& s, const char* name) {
        s.currentFile = (dir.path() / name).string();
        auto files = s.files(dialogs);
        return saveTemplate(files);
    };
    const auto recent = [&](const Preferences& p) {
        std::vector<std::string> names;
        for (int i = 0; i < p.recentCount; ++i)
            names.push_back(
                std::filesystem::path(p.recentFiles[std::size_t(i)].view()).filename().string());
        return names;
    };
    ASSERT_TRUE(save(first, "a.ATF"));
    ASSERT_TRUE(save(second, "b.ATF"));
    // The stored list grows from a to b, a and then c, b, a. The first session had only seen a
    // itself, so b must have come from the shared file.
    ASSERT_TRUE(save(first, "c.ATF"));
    Preferences back;
    ASSERT_TRUE(readPreferences(back, dir.path()));
    EXPECT_EQ(recent(back), (std::vector<std::string>{"c.ATF", "b.ATF", "a.ATF"}));
    EXPECT_EQ(back.lastFile.view(), (dir.path() / "c.ATF").string());
    EXPECT_EQ(recent(first.preferences), recent(back));
    // The second session last saved before c.ATF existed, so its list stays at b, a until it saves
    // again.
    EXPECT_EQ(recent(second.preferences), (std::vector<std::string>{"b.ATF", "a.ATF"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
} // namespace appgen
