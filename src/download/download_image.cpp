#include "download/download_image.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "base/bytes.h"
#include "template/defaults.h"

namespace appgen {

namespace {

template <class T>
void put(DownloadImage& image, const ImageRange& range, const T& record) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(image.bytes.data() + range.offset, &record, sizeof record);
}

// A padded entry always fills its whole capacity: at most capacity - 1 characters, blanks up
// to capacity - 1, then the zero. A field without a zero (possible only in a hand-made file)
// gives its first capacity - 1 characters, so no later part of the image shifts.
void putPaddedEntry(std::uint8_t* out, std::span<const char> field) {
    const std::size_t width = field.size() - 1;
    const std::size_t length = std::min(textLength(field), width);
    std::transform(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(length), out,
                   [](char c) { return static_cast<std::uint8_t>(c); });
    std::fill(out + length, out + width, static_cast<std::uint8_t>(' '));
    out[width] = 0;
}

// The message tables that go out as padded entries; tcpipMenu is split over two parts.
struct PaddedTable {
    MessageTableId id;
    std::size_t firstEntry;
    ImageRange range;
};

constexpr PaddedTable PaddedTables[] = {
    {MessageTableId::MainMenu, 0, ImageMainMenu},
    {MessageTableId::UtilityMenu, 0, ImageUtilityMenu},
    {MessageTableId::TcpipMenu, 0, ImageTcpipMenuFirst},
    {MessageTableId::BacklightMenu, 0, ImageBacklightMenu},
    {MessageTableId::BatteryInfo, 0, ImageBatteryInfo},
    {MessageTableId::DownloadSpeedMenu, 0, ImageDownloadSpeedMenu},
    {MessageTableId::ConnectingMessages, 0, ImageConnectingMessages},
    {MessageTableId::ErrorMessages, 0, ImageErrorMessages},
    {MessageTableId::MiscMessages, 0, ImageMiscMessages},
    {MessageTableId::DownloadPortMenu, 0, ImageDownloadPortMenu},
    {MessageTableId::TcpipMenu, 4, ImageTcpipMenuLast},
};

constexpr bool paddedTablesFit() {
    for (const auto& t : PaddedTables) {
        const auto& info = tableInfo(t.id);
        if (t.range.size % info.capacity != 0) return false;
        if (t.firstEntry + t.range.size / info.capacity > info.entries) return false;
    }
    return true;
}
static_assert(paddedTablesFit(), "every padded part holds whole entries of its table");

// A code field of a form line, and where the per-line arrays lie in the image.
using CodeField = std::remove_all_extents_t<decltype(FormRecord::prefixCodes)>;
static_assert(
    std::is_same_v<CodeField, std::remove_all_extents_t<decltype(FormRecord::suffixCodes)>>);

std::size_t formOffset(std::size_t form) {
    return ImageForms.offset + form * sizeof(FormRecord);
}

// Replaces a decimal code string by the bytes it names, then a zero byte; a string that stays
// text leaves the field as it is. Only the field is read: one without a zero holds Capacity
// characters.
void convertCodeString(std::span<std::uint8_t, CodeField::Capacity> field) {
    const auto codes =
        decodeCodeString(textView({reinterpret_cast<const char*>(field.data()), field.size()}));
    if (!codes) return;
    // Each number takes at least one character and a blank between, so the bytes and their
    // zero always fit in the field.
    std::copy(codes->bytes.begin(), codes->bytes.end(), field.begin());
    field[codes->bytes.size()] = 0;
}

} // namespace

std::optional<CodeBytes> decodeCodeString(std::string_view text) {
    CodeBytes codes;
    unsigned number = 0; // held at 256 once above 255, so no digit count overflows it
    bool inNumber = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (c == ' ') {
            if (!inNumber) continue;
            if (number > 255) return std::nullopt;
            if (number != 0)
                codes.bytes.push_back(static_cast<std::uint8_t>(number));
            else
                codes.zeroDropped = true;
            number = 0;
            inNumber = false;
        } else if (c >= '0' && c <= '9') {
            number = std::min(number * 10 + static_cast<unsigned>(c - '0'), 256u);
            inNumber = true;
        } else {
            return std::nullopt;
        }
    }
    return codes;
}

void buildDownloadImage(DownloadImage& image, const ApplicationTemplate& tmpl) {
    image.bytes.fill(0);
    image.bytes[ImageVersion.offset] =
        static_cast<std::uint8_t>(formatVersion(tmpl.signature.view()));
    image.bytes[ImageStartCode.offset] = tmpl.startFrom != 0 ? 6 : 1;
    put(image, ImageBarcode, tmpl.barcode);
    put(image, ImageUserMenu, tmpl.userMenu);
    put(image, ImageForms, tmpl.forms);
    put(image, ImageLookups, tmpl.lookups);
    for (const auto& table : PaddedTables) {
        const std::size_t capacity = tableInfo(table.id).capacity;
        for (std::size_t e = 0; e < table.range.size / capacity; ++e)
            putPaddedEntry(image.bytes.data() + table.range.offset + e * capacity,
                           messageEntry(tmpl.messages, table.id, table.firstEntry + e));
    }
    put(image, ImageTerminalA, tmpl.terminal.a);
    put(image, ImageTerminalB, tmpl.terminal.b);
    put(image, ImagePassDown, tmpl.passDown);
    put(image, ImageWirelessTexts, tmpl.messages.wireless);
}

void convertCodeStrings(DownloadImage& image) {
    const auto bytes = std::span(image.bytes);
    const auto convertLine = [&](std::size_t form, std::size_t line, std::size_t flagArray,
                                 std::size_t codeArray) {
        if (bytes[formOffset(form) + flagArray + line] == 0) return;
        const std::size_t at = formOffset(form) + codeArray + line * CodeField::Capacity;
        convertCodeString(bytes.subspan(at).first<CodeField::Capacity>());
    };
    for (std::size_t form = 0; form < std::size_t{FormCount}; ++form) {
        for (std::size_t line = 0; line < std::size_t{LinesPerForm}; ++line) {
            convertLine(form, line, offsetof(FormRecord, hasPrefix),
                        offsetof(FormRecord, prefixCodes));
            convertLine(form, line, offsetof(FormRecord, hasSuffix),
                        offsetof(FormRecord, suffixCodes));
        }
    }
}

DownloadImage makeDownloadImage(ApplicationTemplate& tmpl) {
    normaliseTemplate(tmpl);
    DownloadImage image;
    buildDownloadImage(image, tmpl);
    convertCodeStrings(image);
    return image;
}

} // namespace appgen
