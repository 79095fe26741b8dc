/*
 * Paints the pictures of the simulated terminal with QPainter: the case with its display and
 * keypad plate, the keys released and pressed, and the small LCD tiles. The constructor takes the
 * bare body and the complete terminal from the cache, or paints them and stores them there. Key
 * images are made on first request by key(), which lays a cap and label over the piece of bare
 * body behind the key, so the bare body must exist before any key is asked for. Coordinates are
 * logical units; the pixmaps carry the device pixel ratio that turns them into pixels.
 */
#include "simulator/ui/artwork.h"

#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "simulator/ui/lcd_painter.h"

namespace appgen {

namespace {

// The half-unit inset puts the centre of a one-unit pen on half coordinates, so the outline covers
// whole units, from 0 to 210 across and 0 to 464 down.
constexpr QRectF BodyRect{0.5, 0.5, 209.0, 463.0};
constexpr qreal BodyRadius = 22.0;
constexpr QRectF BezelRect{15.0, 24.0, 180.0, 138.0};
constexpr QRectF GlassRect{21.0, 33.0, 168.0, 116.0};
constexpr QRectF KeypadPlateRect{11.0, 193.0, 188.0, 250.0};
// This key is painted as part of the bare body and has no pressed picture, unlike the keys that
// drawKey paints.
constexpr QRectF ScanKeyRect{70.0, 198.0, 71.0, 43.0};

// These are 0xAARRGGBB values; the leading FF makes them opaque.
constexpr QRgb LabelColour = 0xFF23262B;
constexpr QRgb LetterColour = 0xFF4A4F58;
constexpr QRgb AlphaBlue = 0xFF1D5CB4;
constexpr QRgb AccentRed = 0xFFC0281E;

// The ratio is set before anything is painted, so painters on the pixmap work in logical units.
// The fill is needed because a new pixmap's contents are undefined, and transparency keeps the
// corners outside the rounded body clear.
QPixmap makePixmap(QSize logical, qreal dpr) {
    QPixmap pixmap(artworkPixelSize(logical, dpr));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Shared by the painting and by bodyShape, so the window's shape follows the painted outline.
QPainterPath bodyPath() {
    QPainterPath path;
    path.addRoundedRect(BodyRect, BodyRadius, BodyRadius);
    return path;
}

// The size is in pixels rather than points, so the labels do not grow with the screen's font
// resolution. A fraction is cut off, and the result must be at least 1 for Qt to accept it. The
// style hint steers the substitution to another sans serif where DejaVu Sans is not installed.
QFont labelFont(qreal pixelSize, QFont::Weight weight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(int(pixelSize));
    font.setWeight(weight);
    return font;
}

// The terminal without its keys: the keys' images are cut from it, so each one carries the
// body around its cap.
void drawBareBody(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Moulded case, lit from above: lighter towards the middle, a rim along the edge.
    QLinearGradient caseShade(0, 0, 210, 0);
    caseShade.setColorAt(0.0, QColor(0x25, 0x28, 0x2D));
    caseShade.setColorAt(0.12, QColor(0x3A, 0x3E, 0x45));
    caseShade.setColorAt(0.5, QColor(0x42, 0x46, 0x4E));
    caseShade.setColorAt(0.88, QColor(0x3A, 0x3E, 0x45));
    caseShade.setColorAt(1.0, QColor(0x25, 0x28, 0x2D));
    p.setBrush(caseShade);
    p.drawPath(bodyPath());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x16, 0x18, 0x1B), 1.0));
    p.drawPath(bodyPath());
    p.setPen(QPen(QColor(255, 255, 255, 28), 1.0));
    // The light rim runs 1.5 inside the edge, and its radius shrinks by the same 1.5 so that the
    // two curves stay concentric.
    p.drawRoundedRect(BodyRect.adjusted(1.5, 1.5, -1.5, -1.5), BodyRadius - 1.5, BodyRadius - 1.5);
    p.setPen(Qt::NoPen);

    // Scan window at the top end.
    const QRectF scanWindow(64.0, 6.0, 82.0, 9.0);
    QLinearGradient scanGlass(scanWindow.topLeft(), scanWindow.bottomLeft());
    scanGlass.setColorAt(0.0, QColor(0x6A, 0x12, 0x14));
    scanGlass.setColorAt(0.45, QColor(0x3A, 0x06, 0x08));
    scanGlass.setColorAt(1.0, QColor(0x1C, 0x02, 0x03));
    // The dark surround is painted first and 1.5 larger on each side; the glass then covers its
    // middle and leaves a frame.
    p.setBrush(QColor(0x14, 0x15, 0x18));
    p.drawRoundedRect(scanWindow.adjusted(-1.5, -1.5, 1.5, 1.5), 5.5, 5.5);
    p.setBrush(scanGlass);
    p.drawRoundedRect(scanWindow, 4.5, 4.5);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(
        QRectF(scanWindow.left() + 4, scanWindow.top() + 1.5, scanWindow.width() - 8, 2.0), 1.0,
        1.0);

    // Display bezel, recessed, with the glass and the LCD behind it.
    QLinearGradient bezelShade(BezelRect.topLeft(), BezelRect.bottomLeft());
    bezelShade.setColorAt(0.0, QColor(0x15, 0x16, 0x19));
    bezelShade.setColorAt(1.0, QColor(0x22, 0x24, 0x28));
    // A faint light shape slightly larger than the bezel goes underneath, so that a thin rim stays
    // visible. It reaches 1 beyond the top and sides but 1.5 beyond the bottom, which makes the
    // bezel look sunk into the case.
    p.setBrush(QColor(255, 255, 255, 30));
    p.drawRoundedRect(BezelRect.adjusted(-1, -1, 1, 1.5), 11, 11);
    p.setBrush(bezelShade);
    p.drawRoundedRect(BezelRect, 10, 10);

    p.setBrush(QColor(LcdBackgroundColour));
    p.drawRoundedRect(GlassRect, 3, 3);
    // Shadow of the bezel on the glass; it stays outside the LCD rectangle, which must be
    // one flat colour for the glyphs that erase by painting the background.
    const QRect lcd = LcdRect;
    // The save and restore pair confines the clip to the two shadows; without the restore
    // everything painted below the display would be clipped away.
    p.save();
    p.setClipRegion(QRegion(GlassRect.toAlignedRect()).subtracted(lcd));
    // Fades from alpha 70 at the top of the glass to nothing at the top of the LCD. Past its end a
    // gradient keeps its last colour, here a transparent one, so filling the whole glass darkens
    // only the strip along the top.
    QLinearGradient topShadow(0, GlassRect.top(), 0, lcd.top());
    topShadow.setColorAt(0.0, QColor(0, 0, 0, 70));
    topShadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(topShadow);
    p.drawRect(GlassRect);
    QLinearGradient leftShadow(GlassRect.left(), 0, lcd.left(), 0);
    leftShadow.setColorAt(0.0, QColor(0, 0, 0, 45));
    leftShadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(leftShadow);
    p.drawRect(GlassRect);
    p.restore();

    // Status lights and the maker's mark under the display.
    auto led = [&p](QPointF centre, QColor colour) {
        p.setBrush(QColor(0x18, 0x19, 0x1C));
        p.drawEllipse(centre, 3.6, 3.6);
        QRadialGradient glow(centre - QPointF(0.8, 0.8), 3.0);
        glow.setColorAt(0.0, colour.lighter(170));
        glow.setColorAt(1.0, colour);
        p.setBrush(glow);
        p.drawEllipse(centre, 2.6, 2.6);
    };
    led(QPointF(34.0, 177.0), QColor(0x2E, 0xB8, 0x4E));
    led(QPointF(176.0, 177.0), QColor(0x7A, 0x2A, 0x1E));
    QFont mark = labelFont(9, QFont::Bold);
    mark.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    p.setFont(mark);
    p.setPen(QColor(0x9A, 0xA0, 0xA8));
    p.drawText(QRectF(50, 168, 110, 18), Qt::AlignCenter, QStringLiteral("APPGEN"));
    // The text needed a pen; left on, it would outline the keypad plate and the shapes after it.
    p.setPen(Qt::NoPen);

    // Keypad plate: a shallow recess that holds all the keys.
    QLinearGradient plateShade(KeypadPlateRect.topLeft(), KeypadPlateRect.bottomLeft());
    plateShade.setColorAt(0.0, QColor(0x2B, 0x2E, 0x33));
    plateShade.setColorAt(1.0, QColor(0x31, 0x34, 0x3A));
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawRoundedRect(KeypadPlateRect.adjusted(-0.5, -0.5, 0.5, 1.5), 15, 15);
    p.setBrush(plateShade);
    p.drawRoundedRect(KeypadPlateRect, 14, 14);

    // The large scan key between the side keys (its hit range is ScanKeyHit).
    p.setBrush(QColor(0, 0, 0, 120));
    // The shadow is the key's own shape moved down 1.5 and painted first, so only its lower edge
    // shows once the key covers it.
    p.drawRoundedRect(ScanKeyRect.translated(0, 1.5), 13, 13);
    QLinearGradient scanKey(ScanKeyRect.topLeft(), ScanKeyRect.bottomLeft());
    scanKey.setColorAt(0.0, QColor(0xFF, 0xB8, 0x4A));
    scanKey.setColorAt(1.0, QColor(0xE0, 0x80, 0x1C));
    p.setBrush(scanKey);
    p.setPen(QPen(QColor(0x8A, 0x4A, 0x0C), 1.0));
    p.drawRoundedRect(ScanKeyRect, 13, 13);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
    // The highlight stops 12 short of either side, close to the corner radius of 13, so it stays
    // on the straight part of the top edge.
    p.drawLine(QPointF(ScanKeyRect.left() + 12, ScanKeyRect.top() + 1.5),
               QPointF(ScanKeyRect.right() - 12, ScanKeyRect.top() + 1.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4A, 0x26, 0x04));
    const qreal barWidths[] = {1.2, 0.6, 2.0, 0.6, 1.2, 2.0, 0.6, 1.2, 0.6, 2.0, 1.2};
    // The bars add up to 13.2 and the ten gaps of 1.6 to 16, so the pattern is 29.2 wide. Starting
    // 14 left of the centre puts it roughly in the middle; a change to the widths needs a new
    // start.
    qreal bx = ScanKeyRect.center().x() - 14.0;
    for (std::size_t i = 0; i < std::size(barWidths); ++i) {
        p.drawRect(QRectF(bx, ScanKeyRect.top() + 14.0, barWidths[i], 15.0));
        bx += barWidths[i] + 1.6;
    }

    // Charging contacts at the foot.
    p.setBrush(QColor(0x1A, 0x1B, 0x1E));
    p.drawRoundedRect(QRectF(70, 448, 70, 9), 4, 4);
    // The contacts begin at 76, 92, 108 and 124 and are 10 wide, so the last ends at 134. That
    // leaves 6 at both ends of the holder, which runs from 70 to 140.
    for (int i = 0; i < 4; ++i) {
        QLinearGradient gold(0, 450, 0, 455);
        gold.setColorAt(0.0, QColor(0xF0, 0xD0, 0x78));
        gold.setColorAt(1.0, QColor(0xA8, 0x82, 0x2C));
        p.setBrush(gold);
        p.drawRoundedRect(QRectF(76.0 + 16.0 * i, 450.0, 10.0, 5.0), 1.5, 1.5);
    }
}

// One outline serves both directions: y grows downwards, so multiplying the vertical offsets by -1
// turns the arrow up. For up the tip lies 5 above the centre and the shaft ends 5.5 below it.
void drawArrow(QPainter& p, QPointF centre, bool up) {
    const qreal dir = up ? -1.0 : 1.0;
    QPainterPath arrow;
    arrow.moveTo(centre + QPointF(0, 5.0 * dir));
    arrow.lineTo(centre + QPointF(7.0, -2.0 * dir));
    arrow.lineTo(centre + QPointF(2.6, -2.0 * dir));
    arrow.lineTo(centre + QPointF(2.6, -5.5 * dir));
    arrow.lineTo(centre + QPointF(-2.6, -5.5 * dir));
    arrow.lineTo(centre + QPointF(-2.6, -2.0 * dir));
    arrow.lineTo(centre + QPointF(-7.0, -2.0 * dir));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(LabelColour));
    p.drawPath(arrow);
}

// The line stops at -4, inside the head that spans -7.5 to -2.5, so the filled head painted
// afterwards hides its round end.
void drawEnterGlyph(QPainter& p, QPointF centre) {
    QPainterPath path;
    path.moveTo(centre + QPointF(6.5, -6.0));
    path.lineTo(centre + QPointF(6.5, 2.0));
    path.lineTo(centre + QPointF(-4.0, 2.0));
    p.setPen(QPen(QColor(LabelColour), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPainterPath head;
    head.moveTo(centre + QPointF(-7.5, 2.0));
    head.lineTo(centre + QPointF(-2.5, -2.2));
    head.lineTo(centre + QPointF(-2.5, 6.2));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(LabelColour));
    p.drawPath(head);
}

void drawPowerGlyph(QPainter& p, QPointF centre) {
    p.setPen(QPen(QColor(AccentRed), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(centre.x() - 6.0, centre.y() - 5.5, 12.0, 12.0);
    // Qt takes angles in sixteenths of a degree, counter-clockwise from three o'clock. The arc
    // runs from 125 to 415, which is 55 again, and so leaves a gap of 70 degrees centred on the
    // top, where the line goes.
    p.drawArc(ring, 125 * 16, 290 * 16); // open at the top
    p.drawLine(centre + QPointF(0, -7.0), centre + QPointF(0, -0.5));
}

// A big character with its smaller companions on the same baseline: "2" with "ABC". The
// dot key's big character is drawn as a disc: the font's bullet is too small to read.
void drawDigitLabel(QPainter& p, const QRectF& cap, const QString& big, const QString& small,
                    bool smallFirst) {
    const QFont bigFont = labelFont(13, QFont::Bold);
    const QFont smallFont = labelFont(8, QFont::DemiBold);
    const QFontMetricsF bigMetrics(bigFont);
    const QFontMetricsF smallMetrics(smallFont);
    // The comparison must match the character that drawKeyFace passes for the dot key; with
    // another character the label would be drawn as text.
    const bool disc = big == QString(QChar(0x2022));
    constexpr qreal DiscRadius = 2.4;
    const qreal bigWidth = disc ? 2 * DiscRadius : bigMetrics.horizontalAdvance(big);
    const qreal smallWidth = smallMetrics.horizontalAdvance(small);
    // Without companions the gap is dropped as well, otherwise the big character would sit off
    // centre.
    const qreal gap = small.isEmpty() ? 0.0 : 3.0;
    const qreal left = cap.center().x() - (bigWidth + gap + smallWidth) / 2.0;
    // Centres the height of a capital letter rather than the font's full line height, which would
    // place the label too high or low. Rounding puts the baseline on a whole unit and keeps the
    // text crisp.
    const qreal baseline = std::round(cap.center().y() + bigMetrics.capHeight() / 2.0);
    const qreal bigX = smallFirst ? left + smallWidth + gap : left;
    const qreal smallX = smallFirst ? left : left + bigWidth + gap;
    if (disc) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(LabelColour));
        // The baseline is the foot of the letters, so the disc is raised by half the height of the
        // small capitals and sits level with their middle.
        p.drawEllipse(QPointF(bigX + DiscRadius, baseline - smallMetrics.capHeight() / 2.0),
                      DiscRadius, DiscRadius);
    } else {
        p.setFont(bigFont);
        p.setPen(QColor(LabelColour));
        p.drawText(QPointF(bigX, baseline), big);
    }
    p.setFont(smallFont);
    p.setPen(QColor(LetterColour));
    p.drawText(QPointF(smallX, baseline), small);
}

// Centres one word by its advance width and capital height, the same vertical rule as
// drawDigitLabel, so both kinds of label line up across a row of equal keys.
void drawWordLabel(QPainter& p, const QRectF& cap, const QString& text, QColor colour,
                   qreal pixelSize) {
    p.setFont(labelFont(pixelSize, QFont::Bold));
    p.setPen(colour);
    const QFontMetricsF metrics(p.font());
    const qreal baseline = std::round(cap.center().y() + metrics.capHeight() / 2.0);
    p.drawText(QPointF(cap.center().x() - metrics.horizontalAdvance(text) / 2.0, baseline), text);
}

// Maps a key to its label. The switch has no default, so a compiler that warns about unhandled
// enumerators points out a new KeyCode that was not given a label.
void drawKeyFace(QPainter& p, KeyCode code, const QRectF& cap) {
    const QPointF centre = cap.center();
    switch (code) {
    case KeyCode::Key1:
        drawDigitLabel(p, cap, "1", "SP", false);
        break;
    case KeyCode::Key2:
        drawDigitLabel(p, cap, "2", "ABC", false);
        break;
    case KeyCode::Key3:
        drawDigitLabel(p, cap, "3", "DEF", false);
        break;
    case KeyCode::Key4:
        drawDigitLabel(p, cap, "4", "GHI", false);
        break;
    case KeyCode::Key5:
        drawDigitLabel(p, cap, "5", "JKL", false);
        break;
    case KeyCode::Key6:
        drawDigitLabel(p, cap, "6", "MNO", false);
        break;
    case KeyCode::Key7:
        drawDigitLabel(p, cap, "7", "PQRS", false);
        break;
    case KeyCode::Key8:
        drawDigitLabel(p, cap, "8", "TUV", false);
        break;
    case KeyCode::Key9:
        drawDigitLabel(p, cap, "9", "WXYZ", false);
        break;
    case KeyCode::Key0:
        drawDigitLabel(p, cap, "0", "/ *", false);
        break;
    case KeyCode::Minus:
        // Uses the minus sign U+2212, which is wider than a hyphen and so easier to read at this
        // size.
        drawDigitLabel(p, cap, QString(QChar(0x2212)), "+$", false);
        break;
    case KeyCode::Dot:
        drawDigitLabel(p, cap, QString(QChar(0x2022)), "%#", true);
        break;
    case KeyCode::FnAlpha: {
        // The cap is split into two bands, one word centred in each. The upper band is moved down
        // 1 and the lower one up 0.5, which brings the words 1.5 closer together than plain halves
        // would.
        const QRectF top(cap.left(), cap.top() + 1.0, cap.width(), cap.height() / 2.0);
        const QRectF bottom(cap.left(), cap.center().y() - 0.5, cap.width(), cap.height() / 2.0);
        drawWordLabel(p, top, QStringLiteral("FN"), QColor(LabelColour), 9);
        drawWordLabel(p, bottom, QStringLiteral("ALPHA"), QColor(AlphaBlue), 7);
        break;
    }
    case KeyCode::Power:
        drawPowerGlyph(p, centre);
        break;
    case KeyCode::Up:
        drawArrow(p, centre, true);
        break;
    case KeyCode::Down:
        drawArrow(p, centre, false);
        break;
    case KeyCode::Esc:
        drawWordLabel(p, cap, QStringLiteral("ESC"), QColor(AccentRed), 11);
        break;
    case KeyCode::Backspace:
        drawWordLabel(p, cap, QStringLiteral("BS"), QColor(LabelColour), 11);
        break;
    case KeyCode::LeftEnter:
    case KeyCode::RightEnter:
        drawEnterGlyph(p, centre);
        break;
    case KeyCode::None:
    case KeyCode::FormsChanged:
        break;
    }
}

// The radius is used for the cap, its shadow and the ends of its highlight, so changing it here
// keeps the three in step.
qreal capRadius(KeyCode code) {
    switch (code) {
    case KeyCode::LeftEnter:
    case KeyCode::RightEnter:
        return 9.0;
    case KeyCode::Esc:
    case KeyCode::Backspace:
        return 8.0;
    default:
        return 6.0;
    }
}

// One key in its own image coordinates over the body behind it: its shadow, the cap and the
// label. Pressed, the cap sits a pixel lower, darker, with less shadow.
void drawKey(QPainter& p, const KeyInfo& key, bool pressed, const QPixmap& bareBody) {
    // At a whole ratio the body's pixels line up with the key's, so they are copied; at any
    // other ratio the body is drawn again behind the key, so that nothing is resampled.
    const qreal dpr = bareBody.devicePixelRatio();
    p.save();
    // Moves the body so that the spot where the key sits lands on the image's origin: for a key at
    // 20, 300 the body is drawn from -20, -300. What falls outside the image is cut off.
    p.translate(-key.imageX, -key.imageY);
    if (qFuzzyCompare(dpr, std::round(dpr)))
        p.drawPixmap(0, 0, bareBody);
    else
        drawBareBody(p);
    // Undoes the shift, since the cap is placed in the key's own coordinates, and drops the pen
    // and brush that drawBareBody may have left.
    p.restore();

    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The same amount is added to the top and bottom margins, so a pressed cap moves down without
    // changing its height: the margins go from 1.5 and 3 to 2.5 and 2.
    const qreal sink = pressed ? 1.0 : 0.0;
    const QRectF cap =
        QRectF(0, 0, key.imageWidth, key.imageHeight).adjusted(2.0, 1.5 + sink, -2.0, -3.0 + sink);
    const qreal radius = capRadius(key.code);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, pressed ? 90 : 140));
    // The shadow drops 2 below a released cap and 1 below a pressed one. As the pressed cap itself
    // is 1 lower, the shadow's foot stays in place, 1 above the image's bottom edge, and the key
    // seems to sink towards it.
    p.drawRoundedRect(cap.translated(0, pressed ? 1.0 : 2.0).adjusted(-0.5, 0, 0.5, 0), radius,
                      radius);

    QLinearGradient face(cap.topLeft(), cap.bottomLeft());
    if (pressed) {
        face.setColorAt(0.0, QColor(0xCB, 0xCC, 0xC8));
        face.setColorAt(1.0, QColor(0xB6, 0xB8, 0xB3));
    } else {
        face.setColorAt(0.0, QColor(0xF6, 0xF6, 0xF3));
        face.setColorAt(0.55, QColor(0xE6, 0xE7, 0xE3));
        face.setColorAt(1.0, QColor(0xCF, 0xD1, 0xCC));
    }
    p.setBrush(face);
    p.setPen(QPen(QColor(0x70, 0x74, 0x7A), 1.0));
    p.drawRoundedRect(cap, radius, radius);
    // A pressed cap gets no light line along its top edge, which adds to the sunken look.
    if (!pressed) {
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
        p.drawLine(QPointF(cap.left() + radius, cap.top() + 1.0),
                   QPointF(cap.right() - radius, cap.top() + 1.0));
    }
    // The label area is 1 shorter at the bottom, which lifts the label by half a unit. It is
    // derived from the cap, so the label moves down with a pressed key.
    drawKeyFace(p, key.code, cap.adjusted(0, 0, 0, -1.0));
}

// The alpha indicator: a light dot-matrix A on a dark tile the size of the cursor block, so
// that letter mode (which ESC on a form turns on too) is seen at a glance.
void drawAlphaLetter(QPainter& p) {
    static constexpr const char* Dots[] = {".XXX.", "X...X", "X...X", "X...X", "XXXXX",
                                           "X...X", "X...X", "X...X", "X...X"};
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 5; ++column)
            if (Dots[row][column] == 'X')
                p.fillRect(QRect(2 + column, 2 + row, 1, 1), QColor(LcdBackgroundColour));
}

} // namespace

// Slot 0 of m_images holds the complete terminal with its keys released, and slots 41 to 45 the
// LCD tiles. The tiles are plain fills and are made here each time, whether or not the cache
// supplied the two large pictures.
SimulatorArtwork::SimulatorArtwork(qreal devicePixelRatio, const ArtworkCache& cache)
    : m_devicePixelRatio(devicePixelRatio) {
    const qreal dpr = devicePixelRatio;

    m_fromCache = cache.load(dpr, m_bareBody, m_images[0]);
    if (!m_fromCache) {
        m_bareBody = makePixmap(TerminalSize, dpr);
        {
            QPainter p(&m_bareBody);
            drawBareBody(p);
        }
        // The copy shares its data until it is painted on, then gets its own. m_bareBody therefore
        // stays without keys, as key() needs it both in the loop below and later.
        QPixmap body = m_bareBody;
        {
            QPainter p(&body);
            for (const KeyInfo& key : Keys)
                p.drawPixmap(key.imageX, key.imageY, this->key(key.code, false));
        }
        m_images[0] = body;
        cache.store(dpr, m_bareBody, m_images[0]);
    }

    // makePixmap supplies the size and pixel ratio; the second fill replaces its transparency with
    // the opaque colour.
    auto filled = [dpr](QSize size, QRgb colour) {
        QPixmap image = makePixmap(size, dpr);
        image.fill(QColor(colour));
        return image;
    };
    // The narrow tiles are one 9 by 13 cell, and the wide ones cover a row of sixteen such cells,
    // 144 units.
    m_images[41] = filled({9, 13}, LcdDarkColour);
    m_images[42] = filled({144, 13}, LcdDarkColour);
    m_images[43] = filled({144, 13}, LcdBackgroundColour);
    m_images[44] = filled({9, 13}, LcdDarkColour);
    {
        QPainter p(&m_images[44]);
        drawAlphaLetter(p);
    }
    m_images[45] = filled({9, 13}, LcdBackgroundColour);
}

// Released keys are kept at their code and pressed ones 20 higher, so code 5 uses slots 5 and 25.
// Codes must stay within 1 to 20, or they would run into the terminal picture, the other set or
// the LCD tiles. An empty slot means not painted yet. The returned reference points into this
// object and must not outlive it.
const QPixmap& SimulatorArtwork::key(KeyCode code, bool pressed) const {
    QPixmap& image = m_images[std::size_t(code) + (pressed ? 20 : 0)];
    if (image.isNull()) {
        const KeyInfo& info = keyInfo(code);
        image = makePixmap(QSize(info.imageWidth, info.imageHeight), m_devicePixelRatio);
        QPainter p(&image);
        drawKey(p, info, pressed, m_bareBody);
    }
    return image;
}

QRegion SimulatorArtwork::bodyShape() {
    // The curve is flattened to a polygon and its points are rounded to whole numbers, because a
    // region has no fractions. The result is in logical units, whatever the pixel ratio of the
    // pictures.
    return QRegion(bodyPath().toFillPolygon().toPolygon());
}

} // namespace appgen
