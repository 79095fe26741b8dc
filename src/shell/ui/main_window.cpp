#include "shell/ui/main_window.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace appgen {

namespace {
constexpr QSize WindowSize{210, 464};
constexpr QRect LcdRect{28, 42, 154, 99};
} // namespace

MainWindow::MainWindow(Session& session) : m_session(session) {
    setWindowTitle(QStringLiteral("Application Generator"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(WindowSize);
    move(300, 50);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().window());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x3f, 0x47));
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 24, 24);
    p.setBrush(QColor(0xb8, 0xc8, 0x9c));
    p.drawRect(LcdRect);
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("E&xit\tAlt+F4"), this, &QWidget::close);
    menu.exec(event->globalPos());
}

} // namespace appgen
