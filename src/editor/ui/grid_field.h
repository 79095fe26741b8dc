// A field whose value is a few byte codes composed in the character grid: typing changes
// nothing, a left click (or Space) opens the grid, and while that grid runs the field is
// painted blue.
#pragma once

#include <functional>

#include <QLineEdit>

namespace appgen {

class GridField : public QLineEdit {
  public:
    explicit GridField(QWidget* parent = nullptr);

    // Runs the grid modally for this field; the owning page composes and stores the value.
    void setOpenGrid(std::function<void()> openGrid) { m_openGrid = std::move(openGrid); }
    [[nodiscard]] bool gridOpen() const { return m_gridOpen; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void runGrid();

    std::function<void()> m_openGrid;
    bool m_gridOpen = false;
};

} // namespace appgen
