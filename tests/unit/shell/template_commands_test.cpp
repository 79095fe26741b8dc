// The Open, Save and Save As commands over real files in a temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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

struct Fixture : test::DefaultTemplate {
    test::FakeDialogs dialogs;
    std::string currentFile;
    Preferences preferences;
    test::TempDir dir;

    TemplateFiles files() {
        return {tmpl,    currentFile, &preferences, dir.path(),
                dialogs, strings,     defaults,     dir.path() / "samples"};
    }
};

std::unique_ptr<Fixture> fixture() {
    return std::make_unique<Fixture>();
}

using test::contentOf;

TEST(save_as, writes_a_current_file_and_records_it_as_recent) {
    auto f = fixture();
    auto files = f->files();
    f->dialogs.savePaths = {std::nullopt, f->dir.path() / "first"};
    EXPECT_FALSE(saveTemplateAs(files)) << "cancelled";
    EXPECT_TRUE(f->currentFile.empty());

    f->tmpl.userMenu.itemText[0].assign("Go");
    ASSERT_TRUE(saveTemplateAs(files));
    const auto path = f->dir.path() / "first.ATF";
    EXPECT_EQ(f->currentFile, path.string());
    const std::string bytes = contentOf(path);
    ASSERT_EQ(bytes.size(), TemplateFileSize);
    EXPECT_EQ(bytes.substr(0, 10), std::string("K4xxRF132\0", 10));
    EXPECT_EQ(f->tmpl.userMenu.itemCount, 1) << "saving normalises the template";
    EXPECT_EQ(f->preferences.recentCount, 1);
    EXPECT_EQ(f->preferences.recentFiles[0].view(), path.string());
    EXPECT_EQ(f->preferences.lastFile.view(), path.string());
    EXPECT_EQ(f->dialogs.questions.back().defaultExtension, "ATF");

    f->tmpl.startFrom = 6;
    ASSERT_TRUE(saveTemplate(files)) << "Save writes to the current file without asking";
    EXPECT_EQ(contentOf(path)[12], 6);
}

TEST(save, a_failed_write_reports_it_and_keeps_the_old_file_and_name) {
    auto f = fixture();
    auto files = f->files();
    const auto good = f->dir.path() / "good.ATF";
    f->currentFile = good.string();
    ASSERT_TRUE(saveTemplate(files));
    const std::string before = contentOf(good);

    // A folder in the way of the file, and a folder that does not exist.
    std::filesystem::create_directory(f->dir.path() / "taken.ATF");
    f->dialogs.savePaths = {f->dir.path() / "taken.ATF", f->dir.path() / "no" / "such.ATF"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        f->dialogs.messages.clear();
        EXPECT_FALSE(saveTemplateAs(files));
        EXPECT_EQ(f->currentFile, good.string());
        ASSERT_EQ(f->dialogs.messages.size(), 1u);
        EXPECT_EQ(f->dialogs.messages[0].rfind("Error: Cannot save ", 0), 0u);
    }
    EXPECT_EQ(f->preferences.recentCount, 1);
    EXPECT_EQ(contentOf(good), before);
    for (const auto& entry : std::filesystem::directory_iterator(f->dir.path()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "temporary left";
}

// The preferences file separates its fields with carriage returns: a saved name holding a line
// break would scramble every field after it, so it is refused before anything is written.
TEST(save_as, refuses_a_name_with_a_line_break_and_keeps_the_preferences) {
    for (const std::string name : {"a\rb", "a\nb", "\r"}) {
        SCOPED_TRACE(name);
        auto f = fixture();
        auto files = f->files();
        f->preferences.downloadVia = DownloadVia::IrDa;
        f->preferences.comPort = 7;
        const auto good = f->dir.path() / "good.ATF";
        f->currentFile = good.string();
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
    f->reset();

    f->currentFile = "stale";
    f->dialogs.openPaths = {std::nullopt};
    EXPECT_FALSE(openTemplate(files));
    EXPECT_EQ(f->currentFile, "stale") << "a cancelled Open changes nothing";
    EXPECT_EQ(f->dialogs.questions.back().filters.size(), 2u);
    EXPECT_EQ(f->dialogs.questions.back().filters[0].description,
              "Application Template Files (*.ATF)");
    EXPECT_EQ(f->dialogs.questions.back().initialName, "");
    EXPECT_EQ(f->dialogs.questions.back().startFolder, (f->dir.path() / "samples").string())
        << "with no file to offer, Open starts among the samples";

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

TEST(open, starts_among_the_samples_installed_beside_the_program) {
    test::TempDir dir;
    Session session;
    session.programDirectory = dir.path() / "bin";
    EXPECT_EQ(session.samplesDirectory(), "") << "no samples installed";
    const auto samples = dir.path() / "share" / "appgen" / "samples";
    std::filesystem::create_directories(samples);
    EXPECT_EQ(session.samplesDirectory(), samples);
    test::FakeDialogs dialogs;
    EXPECT_EQ(session.files(dialogs).samplesDirectory, samples);
    session.programDirectory.clear();
    EXPECT_EQ(session.samplesDirectory(), "");
}

} // namespace
} // namespace appgen
