// A label for a long text that must not widen its window, such as a device path: it shows as
// much as fits, with the middle left out ("/dev/serial/by-id/usb-Pro…if00-port0"), and keeps
// the whole text as its tooltip and its accessible description.
#pragma once

#include <QLabel>

namespace appgen {

class ElidedLabel : public QLabel {
  public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    [[nodiscard]] const QString& fullText() const { return m_full; }
    // The label asks for room for its text, up to 44 characters. With a steady width it asks
    // for the 44 characters whatever its text and takes any more room its row has, so that
    // the window's width never depends on the text.
    void setSteadyWidth(bool steady);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void elide();

    QString m_full;
    bool m_steady = false;
};

} // namespace appgen
