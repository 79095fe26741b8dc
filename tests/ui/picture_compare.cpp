// Compares the guide's pictures kept in docs/images with the ones the build made, loosely
// enough that another font passes and closely enough that a stale picture fails.
//
//   picture_compare KEPT-FOLDER BUILT-FOLDER
//
// A picture is stale when
// - its width or height differs by more than a sixth (another font grows or shrinks a dialog
//   a little; an added or removed control more);
// - its layout differs: both pictures, shrunk onto the same grid of 16 by 16 pixel cells of
//   the kept one, differ in brightness by more than an eighth on more than 15 % of the cells
//   (text in another font stays nearly the same grey at that size; another page, a closed
//   menu or a rearranged window does not);
// - for a picture of the terminal (210 x 464), its LCD shows other characters: a character
//   column of the LCD has ink (pixels far from the LCD's colour, dark or light) at a height
//   where the other picture has none within three pixels, on more than six pixel rows. A
//   character in another font still inks its own column at nearly the same height.
// What it cannot tell from another font: a changed word in a dialog, or a window only a little
// larger. Prints one line per picture the build made; exits 1 when one is stale or not kept.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QColor>
#include <QDir>
#include <QImage>

namespace {

constexpr double SizeTolerance = 1.0 / 6;
constexpr int LayoutCell = 16;
constexpr int BrightnessTolerance = 32; // of 255
constexpr double LayoutTolerance = 0.15;

// The terminal's picture and its LCD: 19 character columns of 8 pixels from x = 29.
constexpr QSize TerminalSize{210, 464};
constexpr int LcdLeft = 29, LcdTop = 42, LcdRight = 181, LcdBottom = 140;
constexpr int CellWidth = 8;
constexpr QRgb LcdColour = 0xFFB8C89C;
constexpr int InkSlack = 3;
constexpr int InkTolerance = 6; // pixel rows apart: under half a character's height

// Grey, with transparent pixels as white, as the guide shows them on its page.
[[nodiscard]] QImage flattened(const QImage& picture) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QColor c = QColor::fromRgba(argb.pixel(x, y));
            const double a = c.alphaF();
            const int grey = int(std::lround(qGray(c.rgb()) * a + 255 * (1 - a)));
            flat.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return flat;
}

[[nodiscard]] double layoutDifference(const QImage& kept, const QImage& built) {
    const QSize grid(std::max(1, kept.width() / LayoutCell),
                     std::max(1, kept.height() / LayoutCell));
    const QImage a = flattened(kept).scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = flattened(built).scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int differing = 0;
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > BrightnessTolerance)
                ++differing;
    return double(differing) / (grid.width() * grid.height());
}

// Whether pixel row y of LCD column c has ink: pixels far from the LCD's colour.
[[nodiscard]] bool inked(const QImage& picture, int column, int y) {
    for (int x = LcdLeft + CellWidth * column; x < LcdLeft + CellWidth * (column + 1); ++x) {
        const QRgb p = picture.pixel(std::min(x, LcdRight - 1), y);
        const int d =
            std::max({std::abs(qRed(p) - qRed(LcdColour)), std::abs(qGreen(p) - qGreen(LcdColour)),
                      std::abs(qBlue(p) - qBlue(LcdColour))});
        if (d > 64) return true;
    }
    return false;
}

// The pixel rows of the LCD's columns that have ink in one picture with none within
// InkSlack rows of it in the other: a character in another font inks the same column at
// nearly the same height; another character, or none, does not.
[[nodiscard]] int lcdDifference(const QImage& kept, const QImage& built) {
    constexpr int Columns = 19;
    int apart = 0;
    for (int column = 0; column < Columns; ++column)
        for (int y = LcdTop; y < LcdBottom; ++y) {
            const auto near = [&](const QImage& picture) {
                for (int d = -InkSlack; d <= InkSlack; ++d)
                    if (y + d >= LcdTop && y + d < LcdBottom && inked(picture, column, y + d))
                        return true;
                return false;
            };
            if ((inked(kept, column, y) && !near(built)) ||
                (inked(built, column, y) && !near(kept)))
                ++apart;
        }
    return apart;
}

[[nodiscard]] bool sizeClose(int kept, int built) {
    return std::abs(kept - built) <= SizeTolerance * kept;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_compare KEPT-FOLDER BUILT-FOLDER\n");
        return 2;
    }
    const QDir kept(QString::fromLocal8Bit(argv[1]));
    const QDir built(QString::fromLocal8Bit(argv[2]));
    // The pictures the build made; the kept folder may hold others (the browser test's).
    const QStringList names = built.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "picture_compare: no pictures in %s\n", argv[2]);
        return 1;
    }
    int stale = 0;
    for (const QString& name : names) {
        const QImage a(kept.filePath(name));
        const QImage b(built.filePath(name));
        const QByteArray shown = name.toLocal8Bit();
        if (a.isNull() || b.isNull()) {
            std::printf("%s: stale: missing or unreadable\n", shown.constData());
            ++stale;
            continue;
        }
        if (!sizeClose(a.width(), b.width()) || !sizeClose(a.height(), b.height())) {
            std::printf("%s: stale: %dx%d kept, %dx%d built\n", shown.constData(), a.width(),
                        a.height(), b.width(), b.height());
            ++stale;
            continue;
        }
        const double layout = layoutDifference(a, b);
        const bool terminal = a.size() == TerminalSize && b.size() == TerminalSize;
        const int lcd = terminal ? lcdDifference(a.convertToFormat(QImage::Format_RGB32),
                                                 b.convertToFormat(QImage::Format_RGB32))
                                 : 0;
        const bool same = layout <= LayoutTolerance && lcd <= InkTolerance;
        std::printf("%s: %s: layout %.1f %% of the cells apart", shown.constData(),
                    same ? "current" : "stale", layout * 100);
        if (terminal) std::printf(", %d LCD pixel rows apart", lcd);
        std::printf("\n");
        if (!same) ++stale;
    }
    return stale == 0 ? 0 : 1;
}
