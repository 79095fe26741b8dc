// The pictures of the terminal, drawn in code: the body, every key released and pressed and
// the small LCD glyphs, each at its logical size and rendered for one device pixel ratio.
#pragma once

#include <array>

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QRegion>

#include "simulator/keypad.h"

namespace appgen {

inline constexpr QSize TerminalSize{210, 464};
inline constexpr QRgb LcdBackgroundColour = 0xFFB8C89C;
inline constexpr QRgb LcdDarkColour = 0xFF1E2A16;

[[nodiscard]] constexpr QRect keyImageRect(const KeyInfo& key) {
    return {key.imageX, key.imageY, key.imageWidth, key.imageHeight};
}

class SimulatorArtwork {
  public:
    // The body, 20 keys released, 20 pressed and five LCD glyphs.
    static constexpr std::size_t ImageCount = 46;

    explicit SimulatorArtwork(qreal devicePixelRatio);

    [[nodiscard]] qreal devicePixelRatio() const { return m_devicePixelRatio; }

    // The whole picture with every key released; outside the rounded body it is transparent.
    [[nodiscard]] const QPixmap& body() const { return m_images[0]; }
    // A pressed key is drawn the first time it is asked for: most never are, and the first
    // paint needs none.
    [[nodiscard]] const QPixmap& key(KeyCode code, bool pressed) const;
    [[nodiscard]] const QPixmap& cursorBlock() const { return m_images[41]; }  // 9 x 13
    [[nodiscard]] const QPixmap& highlightBar() const { return m_images[42]; } // 144 x 13
    [[nodiscard]] const QPixmap& clockBar() const { return m_images[43]; }     // 144 x 13
    [[nodiscard]] const QPixmap& alphaOn() const { return m_images[44]; }      // 9 x 13
    [[nodiscard]] const QPixmap& alphaOff() const { return m_images[45]; }     // 9 x 13

    // The outline of the body, for a main window that wants its rounded corners cut out.
    [[nodiscard]] static QRegion bodyShape();

  private:
    qreal m_devicePixelRatio;
    QPixmap m_bareBody; // the body without its keys, behind every key's image
    mutable std::array<QPixmap, ImageCount> m_images;
};

} // namespace appgen
