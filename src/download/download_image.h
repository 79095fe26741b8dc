// The download image: the whole template as the terminal's runtime takes it, a fixed 12000
// bytes sent in 120 blocks of 100.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "template/application_template.h"

namespace appgen {

inline constexpr std::size_t DownloadImageSize = 12000;
inline constexpr std::size_t DownloadBlockSize = 100;
inline constexpr std::size_t DownloadBlockCount = 120;
static_assert(DownloadBlockSize * DownloadBlockCount == DownloadImageSize);

struct DownloadImage {
    std::array<std::uint8_t, DownloadImageSize> bytes{};

    // Block k (0 to 119) of the image, the data of frame k.
    [[nodiscard]] std::span<const std::uint8_t, DownloadBlockSize> block(std::size_t k) const {
        return std::span(bytes).subspan(k * DownloadBlockSize).first<DownloadBlockSize>();
    }
};

// A part of the image: where it starts and how many bytes it takes.
struct ImageRange {
    std::size_t offset;
    std::size_t size;
    [[nodiscard]] constexpr std::size_t end() const { return offset + size; }
};

// The parts of the image in order. The message tables of the first group go out as padded
// entries of their capacity, so each takes the size it has in the template.
inline constexpr ImageRange ImageVersion{0, 1};
inline constexpr ImageRange ImageStartCode{1, 1};
inline constexpr ImageRange ImageBarcode{2, sizeof(ApplicationTemplate::barcode)};
inline constexpr ImageRange ImageUserMenu{26, sizeof(ApplicationTemplate::userMenu)};
inline constexpr ImageRange ImageForms{247, sizeof(ApplicationTemplate::forms)};
inline constexpr ImageRange ImageLookups{3082, sizeof(ApplicationTemplate::lookups)};
inline constexpr ImageRange ImageMainMenu{3685, sizeof(MessageTables::mainMenu)};
inline constexpr ImageRange ImageUtilityMenu{3717, sizeof(MessageTables::utilityMenu)};
inline constexpr ImageRange ImageTcpipMenuFirst{3885, sizeof(MessageTables::tcpipMenuFirst)};
inline constexpr ImageRange ImageBacklightMenu{3949, sizeof(MessageTables::backlightMenu)};
inline constexpr ImageRange ImageBatteryInfo{4033, sizeof(MessageTables::batteryInfo)};
inline constexpr ImageRange ImageDownloadSpeedMenu{4097, sizeof(MessageTables::downloadSpeedMenu)};
inline constexpr ImageRange ImageConnectingMessages{4202,
                                                    sizeof(MessageTables::connectingMessages)};
inline constexpr ImageRange ImageErrorMessages{4266, sizeof(MessageTables::errorMessages)};
inline constexpr ImageRange ImageMiscMessages{4434, sizeof(MessageTables::miscMessages)};
inline constexpr ImageRange ImageDownloadPortMenu{4562, sizeof(MessageTables::downloadPortMenu)};
inline constexpr ImageRange ImageTerminalA{4730, sizeof(TerminalSettings::a)};
inline constexpr ImageRange ImageTerminalB{4783, sizeof(TerminalSettings::b)};
inline constexpr ImageRange ImageTcpipMenuLast{5103, sizeof(MessageTables::tcpipMenuLast)};
inline constexpr ImageRange ImagePassDown{5167, sizeof(ApplicationTemplate::passDown)};
inline constexpr ImageRange ImageWirelessTexts{5327, sizeof(MessageTables::wireless)};
// Everything from here to the end of the image is zero.
inline constexpr std::size_t ImageUsedSize = 10327;

inline constexpr std::array ImageLayout{
    ImageVersion,
    ImageStartCode,
    ImageBarcode,
    ImageUserMenu,
    ImageForms,
    ImageLookups,
    ImageMainMenu,
    ImageUtilityMenu,
    ImageTcpipMenuFirst,
    ImageBacklightMenu,
    ImageBatteryInfo,
    ImageDownloadSpeedMenu,
    ImageConnectingMessages,
    ImageErrorMessages,
    ImageMiscMessages,
    ImageDownloadPortMenu,
    ImageTerminalA,
    ImageTerminalB,
    ImageTcpipMenuLast,
    ImagePassDown,
    ImageWirelessTexts,
};

// The index of the first part that does not start where the previous one ends, or the
// number of parts when they all chain; a failing assertion shows that index.
[[nodiscard]] constexpr std::size_t firstUnchainedImagePart() {
    if (ImageLayout.front().offset != 0) return 0;
    for (std::size_t i = 1; i < ImageLayout.size(); ++i)
        if (ImageLayout[i].offset != ImageLayout[i - 1].end()) return i;
    return ImageLayout.size();
}
static_assert(firstUnchainedImagePart() == ImageLayout.size());
static_assert(ImageLayout.back().end() == ImageUsedSize);
static_assert(ImageUsedSize <= DownloadImageSize);

// Fills the whole image from the template as it is: version byte, start code, the records
// copied as stored, the first group of message tables as padded entries, the rest zero.
void buildDownloadImage(DownloadImage& image, const ApplicationTemplate& tmpl);

// The bytes a code string of decimal numbers separated by blanks ("13 10") names, each number
// one byte and a 0 dropped; nothing when the string stays text (another character, or a
// number above 255).
struct CodeBytes {
    std::vector<std::uint8_t> bytes;
    bool zeroDropped = false;
};
[[nodiscard]] std::optional<CodeBytes> decodeCodeString(std::string_view text);

// Replaces the decimal prefix and suffix code strings of the image's form lines (those whose
// flag is set) by the bytes they name; a string that is not purely decimal stays as text.
void convertCodeStrings(DownloadImage& image);

// What one download attempt sends: normalises the template, then builds and converts the
// image. The template keeps its code strings as the user wrote them.
[[nodiscard]] DownloadImage makeDownloadImage(ApplicationTemplate& tmpl);

} // namespace appgen
