// Start-up to the first painted main menu, and peak memory, for appgen and for a minimal Qt
// Widgets program painting one window; run by startup.sh, which compares the two. appgen reads
// its picture from the cache in $XDG_CACHE_HOME/appgen as the program does (drawing it, and
// keeping it there, when the cache has none).
//   startup_bench appgen|minimal
// prints "first-paint-ms N" and "peak-rss-kib N" after the first paint, then quits.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>

#include "shell/ui/main_window.h"
#include "simulator/ui/artwork_cache.h"
#include "simulator/ui/simulator_window.h"

namespace {

QElapsedTimer sinceMain;

class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Report once the paint has finished.
            QTimer::singleShot(0, [] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                std::printf("first-paint-ms %.2f\npeak-rss-kib %ld\n",
                            double(sinceMain.nsecsElapsed()) / 1e6, usage.ru_maxrss);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool m_seen = false;
};

class Minimal : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x3a, 0x3f, 0x47));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("IP:127.0.0.1"));
    }
};

} // namespace

int main(int argc, char** argv) {
    sinceMain.start();
    const bool appgen = argc > 1 && std::strcmp(argv[1], "appgen") == 0;
    if (appgen) { // as appgen's main() does
        appgen::configurePlatform();
        appgen::ArtworkCache::setShared({appgen::ArtworkCache::userFolder(), "startup_bench"});
    }
    QApplication app(argc, argv);
    FirstPaint watcher;
    if (appgen) {
        QTemporaryDir dir; // no preferences, no packs: a first start
        appgen::MainWindow window(dir.path().toStdString(), dir.path().toStdString());
        window.simulatorWindow()->installEventFilter(&watcher);
        window.show();
        return app.exec();
    }
    Minimal window;
    window.resize(210, 464);
    window.installEventFilter(&watcher);
    window.show();
    return app.exec();
}
