#include "base/ui/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace appgen {

namespace {

QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(QColor(0x20, 0x24, 0x2a), 1.2));
    p.setBrush(QColor(0x3a, 0x3f, 0x47));
    p.drawRoundedRect(QRectF(7, 1.5, 18, 29), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xb8, 0xc8, 0x9c));
    p.drawRect(QRectF(9.5, 4.5, 13, 9));
    p.setBrush(QColor(0x1e, 0x2a, 0x16));
    for (int row = 0; row < 3; ++row)
        p.drawRect(QRectF(11, 6 + 2.4 * row, 8 - 2 * row, 1.2));
    p.setBrush(QColor(0xe4, 0xe6, 0xe9));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRoundedRect(QRectF(9.5 + 4.6 * col, 16.5 + 3.3 * row, 3.4, 2.3), 0.8, 0.8);
    return pixmap;
}

QIcon drawIcons() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace

QIcon appIcon() {
    // Drawn once: every window shows this one icon, so the pixmaps the platform derives from it
    // are made and cached once. It lives as long as the process; its pixmaps are not freed
    // after the application object is gone.
    static const QIcon* const icon = new QIcon(drawIcons());
    return *icon;
}

} // namespace appgen
