// What the desktop program costs beside what it must do: wake-ups and repaints while it sits
// in a menu, the time and memory of opening the editor against a plain dialog, and the CPU of
// a download with its progress window against the same download without one. Run by
// bench/gui.sh, which prints each figure next to its goal.
//
//   gui_bench idle SECONDS           wake-ups, repaints and CPU in the main menu and a still menu
//   gui_bench open ROUNDS            editor sheet vs plain dialog, open to first paint to closed
//   gui_bench rss editor|dialog|shared N  resident memory growth over N opens (dialog: a
//                                    plain one; shared: with the program's OK and Cancel)
//   gui_bench download ROUNDS CLI    GUI vs windowless download to `CLI terminal` (paced)
#define Q_TEST_QPIXMAPCACHE // QPixmapCache::totalUsed(), exported by Qt for tests
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/system_clock.h"
#include "base/ui/qt_dialogs.h"
#include "download/download_progress.h"
#include "download/download_protocol.h"
#include "download/ui/download_window.h"
#include "download/ui/serial_port_link.h"
#include "shell/ui/main_window.h"
#include "simulator/ui/simulator_window.h"

extern char** environ;

namespace {

using namespace appgen;
using SteadyClock = std::chrono::steady_clock;

// CPU time of the whole process, all threads, in milliseconds.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3) +
           (double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

// Context switches of one task of this process (a wake-up after each block in poll).
long taskSwitches(const std::string& task) {
    std::ifstream status("/proc/self/task/" + task + "/status");
    long total = 0;
    std::string key;
    while (status >> key) {
        long value = 0;
        if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
            status >> value;
            total += value;
        }
    }
    return total;
}

struct Switches {
    long mainThread = 0;
    long allThreads = 0;
};

Switches switches() {
    Switches s;
    s.mainThread = taskSwitches(std::to_string(getpid()));
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') s.allThreads += taskSwitches(entry->d_name);
        closedir(dir);
    }
    return s;
}

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Counts the paint events of one widget and the pixels they cover.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += long(r.width()) * r.height();
        }
        return QObject::eventFilter(watched, event);
    }
    long paints = 0;
    long pixels = 0;
};

// Runs the event loop for `ms` milliseconds.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct IdleFigures {
    double wakeups;    // of the main thread, per second
    double allWakeups; // of every thread, per second
    double paints;     // of the terminal, per second
    double pixels;     // repainted, per second
    double cpuPercent; // of one core
};

IdleFigures measureIdle(PaintCounter& counter, int seconds) {
    const long paints = counter.paints, pixels = counter.pixels;
    const Switches before = switches();
    const double cpu = processCpuMs();
    runFor(seconds * 1000);
    const Switches after = switches();
    const double s = seconds;
    // Less the wake-up of the main thread that ends the measurement.
    return {double(after.mainThread - before.mainThread - 1) / s,
            double(after.allThreads - before.allThreads - 1) / s,
            double(counter.paints - paints) / s, double(counter.pixels - pixels) / s,
            (processCpuMs() - cpu) / (10.0 * s)};
}

void printIdle(const char* where, const IdleFigures& f) {
    std::printf("idle %s wakeups-per-s %.2f all-threads %.2f paints-per-s %.2f "
                "pixels-per-s %.0f cpu-percent %.3f\n",
                where, f.wakeups, f.allWakeups, f.paints, f.pixels, f.cpuPercent);
}

int idle(int seconds) {
    QTemporaryDir dir;
    MainWindow window(dir.path().toStdString(), dir.path().toStdString());
    PaintCounter counter;
    window.simulatorWindow()->installEventFilter(&counter);
    window.show();
    runFor(1500); // settle: the first paints, the window manager, fonts
    printIdle("main-menu", measureIdle(counter, seconds));
    // The utility menu shows nothing that changes with time.
    window.simulatorWindow()->clickKey(KeyCode::Key2);
    runFor(500);
    printIdle("utility-menu", measureIdle(counter, seconds));
    return 0;
}

// Closes the modal dialog that paints first, once that paint is done.
class CloseAfterFirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_closing) {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && watched->isWidgetType() &&
                (watched == dialog || dialog->isAncestorOf(static_cast<QWidget*>(watched)))) {
                m_closing = true;
                QTimer::singleShot(0, dialog, [this, dialog] {
                    dialog->reject();
                    m_closing = false;
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool m_closing = false;
};

// What a plain dialog needs: a label and OK and Cancel.
void openPlainDialog(QWidget* parent, bool buttons = true) {
    QDialog dialog(parent);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Plain dialog")));
    if (buttons)
        layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    else
        layout->addWidget(dialogButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel));
    dialog.exec();
}

double timedMs(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int open(int rounds) {
    QTemporaryDir dir;
    MainWindow window(dir.path().toStdString(), dir.path().toStdString());
    window.show();
    runFor(500);
    CloseAfterFirstPaint closer;
    qApp->installEventFilter(&closer);
    std::vector<double> editor, plain;
    for (int i = 0; i < 3; ++i) { // warm up: fonts, styles, icons
        window.openEditorSheet();
        openPlainDialog(&window);
    }
    for (int i = 0; i < rounds; ++i) {
        editor.push_back(timedMs([&] { window.openEditorSheet(); }));
        plain.push_back(timedMs([&] { openPlainDialog(&window); }));
    }
    std::printf("open editor-ms %.2f %.2f %.2f dialog-ms %.2f %.2f %.2f\n",
                *std::min_element(editor.begin(), editor.end()), median(editor),
                *std::max_element(editor.begin(), editor.end()),
                *std::min_element(plain.begin(), plain.end()), median(plain),
                *std::max_element(plain.begin(), plain.end()));
    return 0;
}

int rss(const std::string& what, int count) {
    QTemporaryDir dir;
    MainWindow window(dir.path().toStdString(), dir.path().toStdString());
    window.show();
    runFor(500);
    CloseAfterFirstPaint closer;
    qApp->installEventFilter(&closer);
    const auto openOnce = [&] {
        if (what == "editor")
            window.openEditorSheet();
        else
            openPlainDialog(&window, what == "dialog"); // "shared": the program's buttons
    };
    for (int i = 0; i < 20; ++i)
        openOnce();
    malloc_trim(0); // freed heap is not growth
    const long before = residentKiB();
    const int cacheBefore = QPixmapCache::totalUsed();
    const std::size_t heapBefore = mallinfo2().uordblks;
    for (int i = 0; i < count; ++i)
        openOnce();
    malloc_trim(0);
    std::printf("rss %s opens %d grew-kib %ld heap-in-use-grew-kib %ld pixmap-cache-grew-kib %d\n",
                what.c_str(), count, residentKiB() - before,
                (long(mallinfo2().uordblks) - long(heapBefore)) / 1024,
                QPixmapCache::totalUsed() - cacheBefore);
    std::fflush(stdout);
    // For a heap profiler: what is still held now, caches included, shows as not freed.
    if (std::getenv("GUI_BENCH_EXIT_AT_ONCE")) std::_Exit(0);
    return 0;
}

// Answers every message with its first button, silently.
class QuietDialogs final : public Dialogs {
  public:
    using Dialogs::message;
    Answer message(std::string_view, std::string_view, MessageIcon,
                   MessageButtons buttons) override {
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
                   ? Answer::No
                   : Answer::Ok;
    }
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion&) override { return {}; }
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion&) override { return {}; }
};

// `appgen-cli terminal`, paced like a real line, on a link in `dir`; returns its pid.
pid_t startTerminal(const std::string& cli, const std::filesystem::path& link,
                    const std::filesystem::path& out) {
    std::filesystem::remove(link);
    const std::string linkText = link.string(), outText = out.string();
    std::vector<char*> argv{const_cast<char*>(cli.c_str()),
                            const_cast<char*>("terminal"),
                            const_cast<char*>("--link"),
                            const_cast<char*>(linkText.c_str()),
                            const_cast<char*>("--save"),
                            const_cast<char*>(outText.c_str()),
                            nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "gui_bench: cannot start %s\n", cli.c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    while (!std::filesystem::is_symlink(link))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return pid;
}

bool terminalTookIt(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int download(int rounds, const std::string& cli) {
    QTemporaryDir dir;
    const std::filesystem::path link = dir.filePath("ttyBench").toStdString();
    const std::filesystem::path out = dir.filePath("taken.bin").toStdString();
    Session session;
    session.configDirectory = dir.path().toStdString();
    startSession(session);
    QWidget owner;
    owner.resize(210, 464);
    owner.show();
    runFor(300);
    QuietDialogs dialogs;
    const DownloadRequest request{link.string(), false, 0, {}};

    std::vector<double> gui, bare, guiWall, bareWall;
    for (int i = 0; i < rounds; ++i) {
        {
            const pid_t terminal = startTerminal(cli, link, out);
            LinkState state;
            const double cpu = processCpuMs();
            QElapsedTimer wall;
            wall.start();
            const DownloadResult result =
                runDownload(session.tmpl, session.language, request, state, dialogs, &owner);
            gui.push_back(processCpuMs() - cpu);
            guiWall.push_back(double(wall.nsecsElapsed()) / 1e6);
            if (result != DownloadResult::Transferred || !terminalTookIt(terminal)) {
                std::fprintf(stderr, "gui_bench: the GUI download failed\n");
                return 1;
            }
        }
        {
            const pid_t terminal = startTerminal(cli, link, out);
            LinkState state;
            const double cpu = processCpuMs();
            QElapsedTimer wall;
            wall.start();
            SerialPortLink serial;
            SystemClock clock;
            StringLoader strings(session.language);
            NoProgress progress;
            DownloadContext context{serial, clock, dialogs, strings, progress};
            ApplicationTemplate copy = session.tmpl;
            const DownloadResult result = downloadApplication(context, state, copy, request);
            bare.push_back(processCpuMs() - cpu);
            bareWall.push_back(double(wall.nsecsElapsed()) / 1e6);
            if (result != DownloadResult::Transferred || !terminalTookIt(terminal)) {
                std::fprintf(stderr, "gui_bench: the windowless download failed\n");
                return 1;
            }
        }
        runFor(50);
    }
    std::printf("download gui-cpu-ms %.1f %.1f %.1f cli-cpu-ms %.1f %.1f %.1f "
                "gui-wall-ms %.0f cli-wall-ms %.0f\n",
                *std::min_element(gui.begin(), gui.end()), median(gui),
                *std::max_element(gui.begin(), gui.end()),
                *std::min_element(bare.begin(), bare.end()), median(bare),
                *std::max_element(bare.begin(), bare.end()), median(guiWall), median(bareWall));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    configurePlatform(); // as appgen's main() does
    QApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    const auto number = [&](int index, int fallback) {
        return argc > index ? std::atoi(argv[index]) : fallback;
    };
    if (mode == "idle") return idle(number(2, 10));
    if (mode == "open") return open(number(2, 30));
    if (mode == "rss" && argc > 2) return rss(argv[2], number(3, 1000));
    if (mode == "download" && argc > 3) return download(number(2, 5), argv[3]);
    std::fprintf(stderr,
                 "usage: gui_bench idle SECONDS | open ROUNDS | rss editor|dialog|shared N | "
                 "download ROUNDS APPGEN_CLI\n");
    return 2;
}
