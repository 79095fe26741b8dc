#include "editor/ui/character_grid_dialog.h"

#include <algorithm>
#include <functional>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "base/dialogs.h"
#include "base/language_pack.h"
#include "base/ui/accessible_names.h"
#include "base/ui/announcer.h"
#include "base/ui/qt_dialogs.h"

namespace appgen {

namespace {

QColor color(GridRgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QRect toQRect(GridRect r) {
    return QRect(r.x, r.y, r.width, r.height);
}

// The chart: 17 x 17 cells of which the first column and row are the heads. The arrow keys
// move a focus cell over the codes and Space clicks it; Enter stays the dialog's OK.
class CodeChart : public QWidget {
  public:
    // The focus cell starts on the model's selected cell and moves on its own from then on: the
    // arrow keys change it without touching the selection, and a mouse press leaves it where it
    // is.
    CodeChart(CharacterGridModel& grid, std::function<void(int, int)> clicked, QWidget* parent)
        : QWidget(parent), m_grid(grid), m_clicked(std::move(clicked)),
          m_focusCell(grid.selected()) {
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Code chart"));
        describeFocusCell();
        const QFontMetrics metrics(font());
        int widest = 0;
        for (int c = 0; c <= 16; ++c)
            for (int r = 0; r <= 16; ++r)
                widest =
                    std::max(widest, metrics.horizontalAdvance(fromBytes(chartCellText({c, r}))));
        // Room for the widest label and a margin; cells are whole pixels, so the chart is too.
        const int cellWidth = std::max(widest + 12, metrics.height() * 2);
        const int cellHeight = metrics.height() + 6;
        // With a widest label of 20 pixels and a font height of 15, a cell is max(32, 30) = 32 by
        // 21 pixels and the chart 544 by 357.
        setFixedSize(17 * cellWidth, 17 * cellHeight);
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    // Paints from back to front: fills, lines, labels, the selection, then the focus frame.
    // Changing the order would hide what was painted earlier.
    void paintEvent(QPaintEvent*) override {
        const ChartGeometry geometry = chartGeometry(width(), height());
        QPainter p(this);
        // The head colour goes over the whole widget first; the cell area then covers all but the
        // heads.
        p.fillRect(QWidget::rect(), color(ChartHeadFill));
        p.fillRect(toQRect(chartCellArea(geometry)), color(ChartCellFill));

        for (const ChartLine& line : chartLines(geometry)) {
            switch (line.pen) {
            case ChartPen::White:
                p.setPen(Qt::white);
                break;
            case ChartPen::Grey:
                p.setPen(color(ChartInnerLine));
                break;
            case ChartPen::Black:
                p.setPen(Qt::black);
                break;
            }
            p.drawLine(line.x1, line.y1, line.x2, line.y2);
        }

        p.setPen(color(ChartText));
        for (int c = 0; c <= 16; ++c)
            for (int r = 0; r <= 16; ++r)
                drawLabel(p, geometry, {c, r});

        const ChartCell selected = m_grid.selected();
        // This fill covers the label drawn in the loop above, so the label is drawn once more in
        // the selection's text colour. The selection counts from 0 without the heads, hence the +
        // 1 for the chart's own columns and rows.
        p.fillRect(toQRect(chartSelectionRect(geometry, selected)), color(ChartSelectionFill));
        p.setPen(color(ChartSelectionText));
        drawLabel(p, geometry, {selected.column + 1, selected.row + 1});

        if (hasFocus()) {
            QPen pen(Qt::black, 1, Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            const QRect cell =
                toQRect(chartCellRect(geometry, {m_focusCell.column + 1, m_focusCell.row + 1}));
            // With a one-pixel pen drawRect() reaches one pixel beyond the rectangle at the right
            // and bottom, so those sides come in by 2. In a cell covering pixels 10 to 41 the
            // frame runs from 11 to 40, one pixel inside on both sides.
            p.drawRect(cell.adjusted(1, 1, -2, -2));
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Keys with Shift, Ctrl or Alt go to the base class, which leaves them to the parent. The
        // keypad modifier is let through, as the keypad's arrows carry it, and on macOS the
        // ordinary arrow keys do too.
        if (event->modifiers() & ~Qt::KeypadModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        ChartCell cell = m_focusCell;
        switch (event->key()) {
        case Qt::Key_Left:
            // Moves stop at the edges and do not wrap: Left in column 0 leaves the cell as it was,
            // and the comparison after the switch then ends the event without an announcement.
            cell.column = std::max(cell.column - 1, 0);
            break;
        case Qt::Key_Right:
            cell.column = std::min(cell.column + 1, 15);
            break;
        case Qt::Key_Up:
            cell.row = std::max(cell.row - 1, 0);
            break;
        case Qt::Key_Down:
            cell.row = std::min(cell.row + 1, 15);
            break;
        case Qt::Key_Space: {
            // The same path as a click, at the middle of the cell.
            const QRect r = toQRect(
                chartCellRect(chartGeometry(width(), height()), {cell.column + 1, cell.row + 1}));
            m_clicked(r.center().x(), r.center().y());
            // Must follow m_clicked(), which lets the model handle the click first; the text read
            // here is the one after it.
            announce(this, nameFromLabel(fromBytes(GridResultLabel)) + QStringLiteral(": ") +
                               fromBytes(m_grid.resultText()));
            return;
        }
        default:
            // Enter ends up here; the base class ignores it, so it travels on to the dialog and
            // its default button.
            QWidget::keyPressEvent(event);
            return;
        }
        if (cell == m_focusCell) return;
        m_focusCell = cell;
        // Must come before the announcement, which reads out the description set here.
        describeFocusCell();
        // A screen reader reads the description on focus only; each move is told.
        announce(this, accessibleDescription());
        update();
    }

    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        // The dotted frame depends on hasFocus(), so gaining or losing the focus needs a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        update();
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // The position is relative to the chart, as the geometry made from its width and height
        // expects.
        const QPoint at = event->position().toPoint();
        m_clicked(at.x(), at.y());
    }

  private:
    // The focus cell for assistive technology: its label and its code, "A, code 41".
    void describeFocusCell() {
        // The column is the high hexadecimal digit and the row the low one: column 4, row 1 gives
        // 16 * 4 + 1 = 65, told as "41". The padding makes column 0, row 10 read "0A".
        const int byte = 16 * m_focusCell.column + m_focusCell.row;
        setAccessibleDescription(
            fromBytes(chartCellText({m_focusCell.column + 1, m_focusCell.row + 1})) +
            QStringLiteral(", code %1")
                .arg(QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper()));
    }

    // Centred at the top of the cell, without a background.
    static void drawLabel(QPainter& p, ChartGeometry geometry, ChartCell cell) {
        // `cell` counts the heads, so it runs from 0 to 16, unlike the focus cell and the
        // selection. The top moves down 3 pixels and the left side in by 1.
        const QRect r = toQRect(chartCellRect(geometry, cell)).adjusted(1, 3, 0, 0);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, fromBytes(chartCellText(cell)));
    }

    CharacterGridModel& m_grid;
    // Takes a position in the chart's pixels, not a cell; finding the cell is left to the
    // receiver.
    std::function<void(int, int)> m_clicked;
    ChartCell m_focusCell; // both coordinates 0 to 15, as the model's selection
};

// The grid's own texts are the same in every language, so no pack is looked at.
const LanguageState& noPack() {
    static const LanguageState none;
    return none;
}

} // namespace

CharacterGridDialog::CharacterGridDialog(CharacterGridModel& grid, Dialogs& dialogs,
                                         QWidget* parent)
    : QDialog(parent), m_grid(grid), m_dialogs(dialogs),
      // The chart is the one control wired by hand: a click is a point of its painted
      // division, which only the chart can turn into a cell.
      m_chart(new CodeChart(
          grid,
          [this](int x, int y) {
              m_grid.clickAt(chartGeometry(m_chart->width(), m_chart->height()), x, y, m_dialogs);
              m_builder.refresh();
          },
          this)),
      m_builder(this, m_controls, noPack(), dialogs) {
    setWindowTitle(fromBytes(GridCaption));
    m_builder.place(GridChartControl, m_chart);
    m_builder.setAction(OkButton, [this] {
        // A WEP key of the wrong length keeps the grid open.
        if (m_grid.accept(m_dialogs)) accept();
    });
    m_builder.setAction(CancelButton, [this] { reject(); });
    // Clear empties the resulting text, which the box beside it shows only to the eye.
    m_builder.setAction(GridClearButton, [this] {
        m_controls.click(GridClearButton);
        announce(this, nameFromLabel(fromBytes(GridResultLabel)) + QStringLiteral(": empty"));
    });
    m_builder.build(CharacterGridDescription);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    static_cast<QPushButton*>(m_builder.widget(OkButton))->setDefault(true);
}

bool runCharacterGrid(CharacterGridModel& grid, Dialogs& dialogs, QWidget* owner) {
    CharacterGridDialog dialog(grid, dialogs, owner);
    // exec() returns once the window is closed; Escape and the window's close button count as
    // Cancel and give false.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace appgen
