// The pictures of the terminal, drawn in code: the body, every key released and pressed and
// the small LCD glyphs, each at its logical size and rendered for one device pixel ratio.
#pragma once

#include <array>
#include <cmath>

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QRegion>

#include "simulator/keypad.h"
#include "simulator/ui/artwork_cache.h"

namespace appgen {

inline constexpr QSize TerminalSize{210, 464};
inline constexpr QRgb LcdBackgroundColour = 0xFFB8C89C;
inline constexpr QRgb LcdDarkColour = 0xFF1E2A16;

[[nodiscard]] constexpr QRect keyImageRect(const KeyInfo& key) {
    return {key.imageX, key.imageY, key.imageWidth, key.imageHeight};
}

// The pixels of an image of `logical` size at a device pixel ratio.
[[nodiscard]] inline QSize artworkPixelSize(QSize logical, qreal devicePixelRatio) {
    return {int(std::ceil(logical.width() * devicePixelRatio)),
            int(std::ceil(logical.height() * devicePixelRatio))};
}

class SimulatorArtwork {
  public:
    // The body, 20 keys released, 20 pressed and five LCD glyphs.
    static constexpr std::size_t ImageCount = 46;

    // The body comes from `cache` when it holds it, else it is drawn and kept there.
    explicit SimulatorArtwork(qreal devicePixelRatio,
                              const ArtworkCache& cache = ArtworkCache::shared());

    [[nodiscard]] qreal devicePixelRatio() const { return m_devicePixelRatio; }
    // Whether the body was read from the cache rather than drawn.
    [[nodiscard]] bool fromCache() const { return m_fromCache; }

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
    bool m_fromCache = false;
    QPixmap m_bareBody; // the body without its keys, behind every key's image
    mutable std::array<QPixmap, ImageCount> m_images;
};

} // namespace appgen
