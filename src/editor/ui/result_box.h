// A read-only text in a white sunken box, grey on one line, as the character grid shows what
// it composed. A text longer than the box keeps its end in view, where the user is composing;
// the whole text is the box's tooltip and its description for assistive technology.
#pragma once

#include <QWidget>

namespace appgen {

class ResultBox : public QWidget {
  public:
    explicit ResultBox(QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] const QString& text() const { return m_text; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
};

} // namespace appgen
