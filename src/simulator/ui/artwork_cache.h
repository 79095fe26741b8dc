// The terminal's drawn body kept between starts: drawing it with vectors is most of the work
// of the first paint, reading it back is a copy. One file per device pixel ratio in the user's
// cache folder, made for this program alone; a file of another version, another ratio or one
// that is damaged is never used, and the next drawing replaces it.
#pragma once

#include <filesystem>
#include <string>

#include <QPixmap>

namespace appgen {

class ArtworkCache {
  public:
    ArtworkCache() = default; // none: the artwork is drawn every time
    ArtworkCache(std::filesystem::path folder, std::string programVersion);

    // $XDG_CACHE_HOME/appgen, else ~/.cache/appgen; empty when neither is known.
    [[nodiscard]] static std::filesystem::path userFolder();

    // The cache the simulator windows of this process use; none unless the program sets one.
    [[nodiscard]] static const ArtworkCache& shared();
    static void setShared(ArtworkCache cache);

    [[nodiscard]] bool enabled() const { return !m_folder.empty(); }
    [[nodiscard]] std::filesystem::path fileFor(qreal devicePixelRatio) const;

    // The body without its keys and the whole body at this ratio, as a drawing made them;
    // false, with both untouched, when there is no usable file.
    [[nodiscard]] bool load(qreal devicePixelRatio, QPixmap& bareBody, QPixmap& body) const;
    // Keeps them for the next start; a failure only costs that start the drawing.
    void store(qreal devicePixelRatio, const QPixmap& bareBody, const QPixmap& body) const;

  private:
    [[nodiscard]] std::string header(qreal devicePixelRatio) const;

    std::filesystem::path m_folder;
    std::string m_programVersion;
};

} // namespace appgen
