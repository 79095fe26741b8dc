/*
 * Stores the terminal's bare and whole body pictures as raw pixels, one file per device pixel
 * ratio. A file is a text header, the bare body, the whole body and an 8-byte hash of all that
 * precedes it. store() writes this layout and load() accepts a file only when its length, header
 * and hash all match, so the two must change together. Both take the picture size from
 * artworkPixelSize(), and with an empty folder both do nothing.
 */
#include "simulator/ui/artwork_cache.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <system_error>
#include <utility>

#include <QImage>
#include <QtGlobal>

#include "base/file_io.h"
#include "simulator/ui/artwork.h"

namespace appgen {

namespace {

// Which sources drew the pictures (set by the build from their contents), so that a build
// that draws differently never shows the pictures of another with the same version.
#ifndef APPGEN_ARTWORK_SOURCES
#define APPGEN_ARTWORK_SOURCES "unknown"
#endif

constexpr QImage::Format PixelFormat = QImage::Format_ARGB32_Premultiplied;
constexpr std::size_t HashSize = sizeof(std::uint64_t);

// std::to_chars gives the shortest text that reads back as the same number, whatever the locale:
// 1.25 becomes "1.25" and 2.0 becomes "2". It writes no terminating zero, so the string is built
// from the range up to `end`.
std::string ratioText(qreal devicePixelRatio) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, double(devicePixelRatio)).ptr;
    return {text, end};
}

// Enough to tell a damaged file: every bit of the bytes moves the result.
std::uint64_t hashOf(std::span<const char> bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    std::size_t i = 0;
    // Whole 8-byte words go first and the rest byte by byte: 20 bytes make two words and four
    // single steps. The words are copied out with memcpy because the data need not be aligned, and
    // they have the machine's byte order.
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = std::rotl((hash ^ word) * 0x100000001b3u, 29);
    }
    for (; i < bytes.size(); ++i)
        hash = (hash ^ std::uint8_t(bytes[i])) * 0x100000001b3u;
    return hash;
}

std::size_t imageBytes(QSize size) {
    return std::size_t(size.width()) * std::size_t(size.height()) * 4;
}

void appendImage(std::string& bytes, const QPixmap& pixmap) {
    // The conversion guarantees four bytes per pixel, which imageBytes() and imageAt() count on.
    const QImage image = pixmap.toImage().convertToFormat(PixelFormat);
    const std::size_t row = std::size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), row);
}

QPixmap imageAt(const char* pixels, QSize size, qreal devicePixelRatio) {
    QImage image(size, PixelFormat);
    const std::size_t row = std::size_t(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), pixels + std::size_t(y) * row, row);
    // `size` is in device pixels; the ratio makes a 420 x 928 image at ratio 2 draw as 210 x 464.
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image));
}

ArtworkCache& sharedCache() {
    static ArtworkCache cache;
    return cache;
}

} // namespace

ArtworkCache::ArtworkCache(std::filesystem::path folder, std::string programVersion)
    : m_folder(std::move(folder)), m_programVersion(std::move(programVersion)) {}

std::filesystem::path ArtworkCache::userFolder() {
    // As the XDG base directories have it: a relative $XDG_CACHE_HOME counts as unset.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
        if (const std::filesystem::path base(xdg); base.is_absolute()) return base / "appgen";
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "appgen";
    return {};
}

const ArtworkCache& ArtworkCache::shared() {
    return sharedCache();
}

void ArtworkCache::setShared(ArtworkCache cache) {
    sharedCache() = std::move(cache);
}

std::filesystem::path ArtworkCache::fileFor(qreal devicePixelRatio) const {
    return m_folder / ("terminal-" + ratioText(devicePixelRatio) + "x.pixels");
}

std::string ArtworkCache::header(qreal devicePixelRatio) const {
    const QSize size = artworkPixelSize(TerminalSize, devicePixelRatio);
    // Whatever must match for the pixels to be reused belongs in this text, since load() compares
    // it whole. The byte order is part of it because pixels and hash are written as they lie in
    // memory.
    return "appgen artwork cache 1\nversion " + m_programVersion + " qt " + qVersion() +
           " sources " APPGEN_ARTWORK_SOURCES " ratio " + ratioText(devicePixelRatio) + " size " +
           std::to_string(size.width()) + "x" + std::to_string(size.height()) +
           (std::endian::native == std::endian::little ? " le" : " be") + "\n";
}

bool ArtworkCache::load(qreal devicePixelRatio, QPixmap& bareBody, QPixmap& body) const {
    if (!enabled()) return false;
    const std::string expectedHeader = header(devicePixelRatio);
    const QSize size = artworkPixelSize(TerminalSize, devicePixelRatio);
    const std::size_t expected = expectedHeader.size() + 2 * imageBytes(size) + HashSize;
    std::string bytes, error;
    // The exact length is checked before anything is read at an offset, so the hash and both
    // images lie within `bytes`. At ratio 1 each image takes 210 * 464 * 4 = 389760 bytes.
    if (!readOwnFile(fileFor(devicePixelRatio), expected + 1, bytes, error) ||
        bytes.size() != expected || !bytes.starts_with(expectedHeader))
        return false;
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + expected - HashSize, HashSize);
    if (hashOf(std::span(bytes.data(), expected - HashSize)) != stored) return false;
    const char* pixels = bytes.data() + expectedHeader.size();
    bareBody = imageAt(pixels, size, devicePixelRatio);
    body = imageAt(pixels + imageBytes(size), size, devicePixelRatio);
    return true;
}

void ArtworkCache::store(qreal devicePixelRatio, const QPixmap& bareBody,
                         const QPixmap& body) const {
    const QSize size = artworkPixelSize(TerminalSize, devicePixelRatio);
    // A null or differently sized pixmap is not written, because load() finds the second image and
    // the hash by the computed size.
    if (!enabled() || bareBody.size() != size || body.size() != size) return;
    std::string bytes = header(devicePixelRatio);
    bytes.reserve(bytes.size() + 2 * imageBytes(size) + HashSize);
    appendImage(bytes, bareBody);
    appendImage(bytes, body);
    const std::uint64_t hash = hashOf(bytes);
    bytes.append(reinterpret_cast<const char*>(&hash), HashSize);
    // With an error code a folder that can't be created does not throw.
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    std::string error;
    (void)writeOwnFile(fileFor(devicePixelRatio), bytes, error);
}

} // namespace appgen
