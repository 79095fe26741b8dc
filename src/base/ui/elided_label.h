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

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void elide();

    QString m_full;
};

} // namespace appgen
