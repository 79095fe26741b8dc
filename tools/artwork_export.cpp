// Writes the desktop's pictures of the terminal for the web page as one sheet: the body with
// its keys released, each key pressed and the LCD's bars and glyphs, packed into a single PNG
// (one picture for the browser to decode) with each one's place in it, in one JSON object.
// Run offscreen at build time: artwork_export OUT.json
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmap>

#include "simulator/ui/artwork.h"

namespace {

// Twice the logical size: crisp on the screens of today, and the page stays small.
constexpr qreal PageDevicePixelRatio = 2.0;
// Transparent device pixels around each picture in the sheet, so that no drawing of one
// can sample its neighbour.
constexpr int SheetGap = 4;

struct Piece {
    QImage image;
    QRect place; // in the sheet, in device pixels
};

// The body at the top left, the small pictures on shelves in a column beside it, as many
// columns as they need.
QImage packSheet(std::vector<Piece*> pieces) {
    Piece* body = pieces.front();
    body->place = QRect(QPoint(0, 0), body->image.size());
    std::vector<Piece*> rest(pieces.begin() + 1, pieces.end());
    std::stable_sort(rest.begin(), rest.end(), [](const Piece* a, const Piece* b) {
        return a->image.height() > b->image.height();
    });
    int columnWidth = 0;
    for (const Piece* piece : rest)
        columnWidth = std::max(columnWidth, piece->image.width());
    const int height = body->image.height();
    int columnLeft = body->image.width() + SheetGap;
    int x = columnLeft, y = 0, shelfHeight = 0, right = body->image.width();
    for (Piece* piece : rest) {
        const QSize size = piece->image.size();
        if (x + size.width() > columnLeft + columnWidth) { // next shelf
            x = columnLeft;
            y += shelfHeight + SheetGap;
            shelfHeight = 0;
        }
        if (y + size.height() > height) { // next column
            columnLeft += columnWidth + SheetGap;
            x = columnLeft;
            y = 0;
            shelfHeight = 0;
        }
        piece->place = QRect(QPoint(x, y), size);
        x += size.width() + SheetGap;
        shelfHeight = std::max(shelfHeight, size.height());
        right = std::max(right, piece->place.right() + 1);
    }
    // Every picture's pixels as they are, alpha included: the sheet starts transparent and
    // each one is copied, not blended, into it.
    QImage sheet(right, height, body->image.format());
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Piece* piece : pieces)
        p.drawImage(piece->place.topLeft(), piece->image);
    return sheet;
}

QString dataUrl(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QJsonArray placeJson(const QRect& place) {
    return {place.x(), place.y(), place.width(), place.height()};
}

Piece piece(const QPixmap& pixmap) {
    QImage image = pixmap.toImage();
    image.setDevicePixelRatio(1.0);
    return {image, {}};
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork_export OUT.json\n");
        return 2;
    }
    const appgen::SimulatorArtwork artwork(PageDevicePixelRatio);
    Piece body = piece(artwork.body());
    Piece cursorBlock = piece(artwork.cursorBlock());
    Piece highlightBar = piece(artwork.highlightBar());
    Piece clockBar = piece(artwork.clockBar());
    Piece alphaOn = piece(artwork.alphaOn());
    std::vector<Piece> keys;
    for (const appgen::KeyInfo& key : appgen::Keys)
        keys.push_back(piece(artwork.key(key.code, true)));
    std::vector<Piece*> pieces{&body, &cursorBlock, &highlightBar, &clockBar, &alphaOn};
    for (Piece& key : keys)
        pieces.push_back(&key);
    const QImage sheet = packSheet(pieces);

    QJsonObject pressed;
    for (std::size_t i = 0; i < appgen::Keys.size(); ++i)
        pressed.insert(QString::number(int(appgen::Keys[i].code)), placeJson(keys[i].place));
    QJsonObject root;
    root.insert(QStringLiteral("scale"), PageDevicePixelRatio);
    root.insert(QStringLiteral("sheet"), dataUrl(sheet));
    root.insert(QStringLiteral("body"), placeJson(body.place));
    root.insert(QStringLiteral("pressed"), pressed);
    root.insert(QStringLiteral("cursorBlock"), placeJson(cursorBlock.place));
    root.insert(QStringLiteral("highlightBar"), placeJson(highlightBar.place));
    root.insert(QStringLiteral("clockBar"), placeJson(clockBar.place));
    root.insert(QStringLiteral("alphaOn"), placeJson(alphaOn.place));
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
