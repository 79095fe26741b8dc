// Makes the pictures of the user guide from the program's own windows: the main window with
// its menu, the editor's pages with the sample applications, the Preferences dialog with a
// language pack and the pictured terminal running the samples. Run offscreen or under Xvfb.
//
//   guide_pictures SAMPLES-FOLDER ENGLISH-PACK OUT-FOLDER
//
// ENGLISH-PACK is what `appgen-cli strings` prints; the pictures of a language pack use a
// German pack made from it.
// Writes one PNG file per picture into OUT-FOLDER and prints each name.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/ui/qt_dialogs.h"
#include "editor/form_page_model.h"
#include "editor/ui/editor_sheet_dialog.h"
#include "german_pack.h"
#include "shell/preferences_dialog_model.h"
#include "shell/session.h"
#include "shell/ui/main_window.h"
#include "shell/ui/preferences_dialog.h"
#include "simulator/simulator.h"
#include "simulator/ui/artwork.h"
#include "simulator/ui/simulator_window.h"

using namespace appgen;
namespace fs = std::filesystem;

namespace {

// The terminal's clock stands still, so the pictures show the same time on every build.
class StillClock : public Clock {
  public:
    [[nodiscard]] time_point now() const override { return {}; }
    void sleepUntil(time_point) override {}
    [[nodiscard]] std::tm localTime() const override {
        std::tm t{};
        t.tm_year = 2027 - 1900;
        t.tm_mon = 0;
        t.tm_mday = 11;
        t.tm_hour = 9;
        t.tm_min = 30;
        return t;
    }
};

class Pictures {
  public:
    explicit Pictures(fs::path out) : m_out(std::move(out)) {}

    bool save(const QImage& image, const std::string& name) {
        const fs::path path = m_out / (name + ".png");
        if (!image.save(QString::fromStdString(path.string()))) {
            std::fprintf(stderr, "guide_pictures: cannot write %s\n", path.c_str());
            m_ok = false;
            return false;
        }
        std::printf("%s\n", path.c_str());
        return true;
    }
    [[nodiscard]] bool ok() const { return m_ok; }

  private:
    fs::path m_out;
    bool m_ok = true;
};

void settle() {
    QTest::qWait(50);
    QCoreApplication::processEvents();
}

void clickKey(QWidget* terminal, KeyCode code) {
    const KeyInfo& key = keyInfo(code);
    const QPoint centre((key.hitLeft + key.hitRight) / 2, (key.hitTop + key.hitBottom) / 2);
    QTest::mouseClick(terminal, Qt::LeftButton, Qt::NoModifier, centre);
}

// Keys as `appgen-cli simulate` takes them: 1 to 20, or "tick" for a pause that lets the
// terminal commit a multi-tap letter.
void pressKeys(QWidget* terminal, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (key == "tick")
            QTest::qWait(SimulatorWindow::TickIntervalMs * 8);
        else
            clickKey(terminal, static_cast<KeyCode>(std::stoi(key)));
    }
    settle();
}

// The terminal without the corners its outline cuts away.
QImage terminalPicture(QWidget* terminal) {
    QImage image(TerminalSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    terminal->render(&image, QPoint(), QRegion(SimulatorArtwork::bodyShape()),
                     QWidget::DrawChildren);
    return image;
}

// The main window with the popup menu open over it, as the screen shows them.
QImage windowWithMenu(MainWindow& window, const QPoint& at) {
    window.showPopupMenu(window.mapToGlobal(at));
    settle();
    QMenu* menu = window.popupMenu();
    const QRect windowRect(window.mapToGlobal(QPoint()), window.size());
    const QRect menuRect = menu->geometry();
    const QRect all = windowRect.united(menuRect);
    QImage image(all.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.drawImage(windowRect.topLeft() - all.topLeft(), terminalPicture(&window));
        p.drawImage(menuRect.topLeft() - all.topLeft(), menu->grab().toImage());
    }
    menu->hide();
    settle();
    return image;
}

bool loadTemplate(Session& session, Dialogs& dialogs, const fs::path& path) {
    TemplateFiles files = session.files(dialogs);
    if (readTemplateFile(files, path.string())) return true;
    std::fprintf(stderr, "guide_pictures: cannot read %s\n", path.c_str());
    return false;
}

template <class Control>
Control* control(QWidget* window, int id) {
    for (Control* c : window->findChildren<Control*>())
        if (c->property("appgenControlId").toInt() == id) return c;
    return nullptr;
}

// The editor sheet on the session's template, its pages pictured one after another.
void editorPictures(MainWindow& window, Dialogs& dialogs,
                    const std::function<void(EditorSheetDialog&)>& pictureSheet) {
    Session& s = window.session();
    EditorContext context{s.tmpl, s.strings, s.language, dialogs, s.currentFile, [] {}, s.defaults};
    EditorSheetDialog sheet(context, &window);
    sheet.show();
    if (!QTest::qWaitForWindowExposed(&sheet)) std::fprintf(stderr, "guide_pictures: no sheet\n");
    settle();
    pictureSheet(sheet);
}

QImage grabWidget(QWidget* w) {
    settle();
    return w->grab().toImage();
}

// A modal dialog that `open` starts, pictured and closed.
QImage modalPicture(const std::function<void()>& open) {
    QImage image;
    QTimer::singleShot(300, [&image] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            image = dialog->grab().toImage();
            dialog->close();
        }
    });
    open();
    return image;
}

struct TerminalRun {
    const char* sample;
    const char* picture;
    std::vector<std::string> keys;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: guide_pictures SAMPLES-FOLDER ENGLISH-PACK OUT-FOLDER\n");
        return 2;
    }
    const fs::path samples = argv[1];
    const fs::path englishPack = argv[2];
    const fs::path out = argv[3];
    std::error_code ec;
    fs::create_directories(out, ec);
    Pictures pictures(out);

    // The program's folder is a scratch one: its preferences and language packs stay there.
    QTemporaryDir scratch;
    const fs::path programDirectory = scratch.path().toStdString();
    if (!tools::writeGermanPack(englishPack, programDirectory / "Deutsch.lng")) {
        std::fprintf(stderr, "guide_pictures: cannot make a pack from %s\n", englishPack.c_str());
        return 1;
    }

    StillClock clock;
    MainWindow window(programDirectory, programDirectory / "user", nullptr, std::nullopt, &clock);
    QtDialogs dialogs(&window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "guide_pictures: the main window is not shown\n");
        return 1;
    }
    settle();
    pictures.save(windowWithMenu(window, QPoint(150, 110)), "main-window-menu");

    // The first application of the guide: the inventory count, page by page.
    if (!loadTemplate(window.session(), dialogs, samples / "inventory_count.ATF")) return 1;
    editorPictures(window, dialogs, [&](EditorSheetDialog& sheet) {
        pictures.save(grabWidget(&sheet), "editor-form-1");
        if (auto* name = control<QComboBox>(&sheet, FormNameList)) {
            name->setCurrentIndex(1);
            emit name->activated(1);
        }
        pictures.save(grabWidget(&sheet), "editor-form-2");
        sheet.tabs()->setCurrentIndex(1);
        pictures.save(grabWidget(&sheet), "editor-menu");
        sheet.tabs()->setCurrentIndex(2);
        pictures.save(grabWidget(&sheet), "editor-lookup");
        sheet.tabs()->setCurrentIndex(5);
        pictures.save(grabWidget(&sheet), "editor-startup");
    });

    // The asset check's tag line: reader only, with its leading code.
    if (!loadTemplate(window.session(), dialogs, samples / "asset_check.ATF")) return 1;
    editorPictures(window, dialogs, [&](EditorSheetDialog& sheet) {
        if (auto* more = control<QAbstractButton>(&sheet, FormFirstMoreButton + 1))
            pictures.save(modalPicture([more] { more->click(); }), "line-properties-tag");
    });

    // The terminal running the samples, on a clock that stands still.
    const TerminalRun runs[] = {
        {"inventory_count", "terminal-main-menu", {}},
        {"inventory_count", "terminal-user-menu", {"1"}},
        {"inventory_count",
         "terminal-location",
         {"1", "1", "10", "2", "2", "2", "tick", "10", "1", "2"}},
        {"inventory_count",
         "terminal-count",
         {"1", "1", "1", "19", "4", "11", "1", "2", "3", "4", "5", "6", "19", "5"}},
        {"inventory_count", "terminal-too-short", {"1", "1", "1", "19", "4", "11", "1", "19"}},
        {"goods_receiving",
         "terminal-goods-receiving",
         {"1", "7", "7", "1", "2", "19", "3", "3", "19", "1", "2"}},
        {"goods_receiving",
         "terminal-next-order",
         {"1", "7", "7", "1", "2", "19", "3", "3", "19", "1", "2", "19", "17"}},
        {"asset_check",
         "terminal-asset-check",
         // The tag typed on the keypad, before Enter: the scan's picture shows the form after it.
         {"1", "1", "1", "11", "1", "19", "10", "2", "tick", "8", "tick", "10", "1", "2", "3", "4",
          "5", "6"}},
    };
    for (const TerminalRun& run : runs) {
        Session session;
        startSession(session);
        if (!loadTemplate(session, dialogs, samples / (std::string(run.sample) + ".ATF"))) return 1;
        Simulator simulator(session.tmpl, clock, dialogs, session.strings);
        SimulatorWindow terminal(simulator, nullptr);
        terminal.show();
        terminal.restart();
        settle();
        pressKeys(&terminal, run.keys);
        pictures.save(terminalPicture(&terminal), run.picture);
    }

    // A scan: the Scan input of the scan key with the asset tag typed into it, then the form
    // that took it.
    {
        Session session;
        startSession(session);
        if (!loadTemplate(session, dialogs, samples / "asset_check.ATF")) return 1;
        Simulator simulator(session.tmpl, clock, dialogs, session.strings);
        SimulatorWindow terminal(simulator, nullptr);
        terminal.show();
        terminal.restart();
        settle();
        pressKeys(&terminal, {"1", "1", "1", "11", "1", "19"});
        terminal.openScanInput();
        settle();
        auto* input = terminal.findChild<QDialog*>();
        if (!input || !input->focusWidget()) {
            std::fprintf(stderr, "guide_pictures: the scan key opens no input\n");
            return 1;
        }
        QTest::keyClicks(input->focusWidget(), QStringLiteral("AT123456"));
        pictures.save(grabWidget(input), "scan-input");
        QTest::keyClick(input->focusWidget(), Qt::Key_Return);
        settle();
        pictures.save(terminalPicture(&terminal), "terminal-asset-scanned");
    }

    // A language pack: the Preferences dialog choosing it, then the menu it relabels.
    PreferencesChoice german = currentChoice(window.session());
    german.languageItem = 1;
    window.preferencesAccepted(german);
    settle();
    {
        PreferencesDialog preferences(window.session(), &window);
        preferences.show();
        pictures.save(grabWidget(&preferences), "preferences-language");
    }
    pictures.save(windowWithMenu(window, QPoint(150, 110)), "main-window-menu-deutsch");

    window.close();
    return pictures.ok() ? 0 : 1;
}
