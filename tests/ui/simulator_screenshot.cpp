// Renders the simulator window to PNG files at device pixel ratios 1 and 2, for looking at the
// artwork. Not a test.
//
//   simulator_screenshot PREFIX [form | KEY | hold:KEY | tick[:N] | live:MS] ...
//
// KEY (1 to 20) clicks that key on the picture; hold:KEY presses it and leaves it down. `form`
// gives form 1 a text line and a number line, so that Take data (key 1) has something to run.
// tick:N runs N timer ticks; live:MS runs the event loop for MS milliseconds with the window on
// screen, for a screenshot of the real window.
//
// Writes PREFIX@1x.png and PREFIX@2x.png (the window), PREFIX-pressed@1x.png and
// PREFIX-pressed@2x.png (every key pressed, the LCD glyphs below the picture) and
// PREFIX-grab.png (grabbed at the screen's own ratio: QT_SCALE_FACTOR=2 for 200 %).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "simulator/ui/artwork.h"
#include "simulator/ui/simulator_window.h"
#include "simulator_fixture.h"
#include "support/form_lines.h"
#include "template/defaults.h"

using namespace appgen;

namespace {

QImage renderWindow(SimulatorWindow& window, qreal dpr) {
    QImage image(TerminalSize * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage renderPressedSheet(qreal dpr) {
    const SimulatorArtwork artwork(dpr);
    const QSize size(TerminalSize.width(), TerminalSize.height() + 40);
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPixmap(0, 0, artwork.body());
    for (const KeyInfo& key : Keys)
        p.drawPixmap(key.imageX, key.imageY, artwork.key(key.code, true));
    const int y = TerminalSize.height() + 8;
    p.fillRect(QRect(0, y - 4, size.width(), 36), QColor(LcdBackgroundColour));
    p.drawPixmap(8, y, artwork.cursorBlock());
    p.drawPixmap(24, y, artwork.highlightBar());
    p.drawPixmap(176, y, artwork.alphaOn());
    p.drawPixmap(188, y, artwork.alphaOff());
    p.drawPixmap(24, y + 16, artwork.clockBar());
    return image;
}

bool save(const QImage& image, const std::string& path) {
    if (image.save(QString::fromStdString(path))) {
        std::printf("%s\n", path.c_str());
        return true;
    }
    std::fprintf(stderr, "simulator_screenshot: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: simulator_screenshot PREFIX [KEY | tick[:N]] ...\n");
        return 2;
    }
    const std::string prefix = argv[1];

    test::SimulatorFixture terminal;
    SimulatorWindow window(terminal.simulator, nullptr);
    window.show();
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "form") {
            test::setLine(terminal.session.tmpl, 1, 0, {LineDataType::Text, "NAME:", 10});
            test::setLine(terminal.session.tmpl, 1, 1, {LineDataType::Integer, "QTY:", 5});
            normaliseTemplate(terminal.session.tmpl);
            continue;
        }
        if (arg.rfind("live:", 0) == 0) {
            QTest::qWait(std::atoi(arg.c_str() + 5));
            continue;
        }
        if (arg.rfind("tick", 0) == 0) {
            const int n = arg.size() > 5 ? std::atoi(arg.c_str() + 5) : 1;
            for (int t = 0; t < n; ++t)
                terminal.simulator.simulatorTick();
            continue;
        }
        const bool hold = arg.rfind("hold:", 0) == 0;
        const int code = std::atoi(arg.c_str() + (hold ? 5 : 0));
        if (code < 1 || code > 20) {
            std::fprintf(stderr, "simulator_screenshot: not a key: %s\n", arg.c_str());
            return 2;
        }
        const KeyInfo& key = keyInfo(static_cast<KeyCode>(code));
        const QPoint centre((key.hitLeft + key.hitRight) / 2, (key.hitTop + key.hitBottom) / 2);
        if (hold)
            QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centre);
        else
            QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre);
    }
    for (const std::string& m : terminal.dialogs.messages)
        std::printf("box: %s\n", m.c_str());

    bool ok = true;
    // As the screen paints it, at the screen's ratio (QT_SCALE_FACTOR=2 for 200 %).
    ok = save(window.grab().toImage(), prefix + "-grab.png") && ok;
    for (const int dpr : {1, 2}) {
        const std::string suffix = "@" + std::to_string(dpr) + "x.png";
        ok = save(renderWindow(window, dpr), prefix + suffix) && ok;
        ok = save(renderPressedSheet(dpr), prefix + "-pressed" + suffix) && ok;
    }
    return ok ? 0 : 1;
}
