// The frameless main window: the size of the terminal picture, dragged by the picture, with
// the popup menu on a right click.
#pragma once

#include <QPoint>
#include <QWidget>

#include "shell/session.h"

namespace appgen {

class MainWindow : public QWidget {
public:
    explicit MainWindow(Session& session);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    Session& m_session;
};

} // namespace appgen
