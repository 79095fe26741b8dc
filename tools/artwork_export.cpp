// Writes the desktop's pictures of the terminal for the web page: the body with its keys
// released, each key pressed and the LCD's bars and glyphs, as PNG data URLs in one JSON
// object. Run offscreen at build time: artwork_export OUT.json
#include <cstdio>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

#include "simulator/ui/artwork.h"

namespace {

// Twice the logical size: crisp on the screens of today, and the page stays small.
constexpr qreal PageDevicePixelRatio = 2.0;

QString dataUrl(const QPixmap& pixmap) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixmap.toImage().save(&buffer, "PNG", 0);
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork_export OUT.json\n");
        return 2;
    }
    const appgen::SimulatorArtwork artwork(PageDevicePixelRatio);
    QJsonObject pressed;
    for (const appgen::KeyInfo& key : appgen::Keys)
        pressed.insert(QString::number(int(key.code)), dataUrl(artwork.key(key.code, true)));
    QJsonObject root;
    root.insert(QStringLiteral("scale"), PageDevicePixelRatio);
    root.insert(QStringLiteral("body"), dataUrl(artwork.body()));
    root.insert(QStringLiteral("pressed"), pressed);
    root.insert(QStringLiteral("cursorBlock"), dataUrl(artwork.cursorBlock()));
    root.insert(QStringLiteral("highlightBar"), dataUrl(artwork.highlightBar()));
    root.insert(QStringLiteral("clockBar"), dataUrl(artwork.clockBar()));
    root.insert(QStringLiteral("alphaOn"), dataUrl(artwork.alphaOn()));
    root.insert(QStringLiteral("lcdBackground"),
                QColor(appgen::LcdBackgroundColour).name(QColor::HexRgb));
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !out.flush()) {
        std::fprintf(stderr, "artwork_export: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
