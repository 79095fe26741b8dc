// The 24 bit-packed bytes of the barcode reader and symbology settings. Byte 0 comes first;
// bit 7 is the most significant. Every named field has an accessor pair; the bits that no
// field names are reserved and kept as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace appgen {

// One-bit fields: X(name, Name, byte, bit).
#define APPGEN_BARCODE_FLAGS(X)                                                                    \
    X(code39, Code39, 0, 7)                                                                        \
    X(italianPharmacode, ItalianPharmacode, 0, 6)                                                  \
    X(frenchPharmacode, FrenchPharmacode, 0, 5)                                                    \
    X(industrial25, Industrial25, 0, 4)                                                            \
    X(interleaved25, Interleaved25, 0, 3)                                                          \
    X(matrix25, Matrix25, 0, 2)                                                                    \
    X(codabar, Codabar, 0, 1)                                                                      \
    X(code93, Code93, 0, 0)                                                                        \
    X(code128Family, Code128Family, 1, 7)                                                          \
    X(upce, Upce, 1, 6)                                                                            \
    X(upceAddon2, UpceAddon2, 1, 5)                                                                \
    X(upceAddon5, UpceAddon5, 1, 4)                                                                \
    X(ean8, Ean8, 1, 3)                                                                            \
    X(ean8Addon2, Ean8Addon2, 1, 2)                                                                \
    X(ean8Addon5, Ean8Addon5, 1, 1)                                                                \
    X(ean13Upca, Ean13Upca, 1, 0)                                                                  \
    X(ean13Addon2, Ean13Addon2, 2, 7)                                                              \
    X(ean13Addon5, Ean13Addon5, 2, 6)                                                              \
    X(msi, Msi, 2, 5)                                                                              \
    X(plessey, Plessey, 2, 4)                                                                      \
    X(telepen, Telepen, 2, 2)                                                                      \
    X(telepenOriginal, TelepenOriginal, 2, 1)                                                      \
    X(gs1DatabarLimited, Gs1DatabarLimited, 2, 0)                                                  \
    X(gs1DatabarExpanded, Gs1DatabarExpanded, 3, 7)                                                \
    X(gs1Databar14, Gs1Databar14, 3, 6)                                                            \
    X(databar14CodeId, Databar14CodeId, 3, 5)                                                      \
    X(databar14ApplicationId, Databar14ApplicationId, 3, 4)                                        \
    X(databar14CheckDigit, Databar14CheckDigit, 3, 3)                                              \
    X(databarLimitedCodeId, DatabarLimitedCodeId, 3, 2)                                            \
    X(databarLimitedApplicationId, DatabarLimitedApplicationId, 3, 1)                              \
    X(databarLimitedCheckDigit, DatabarLimitedCheckDigit, 3, 0)                                    \
    X(databarExpandedCodeId, DatabarExpandedCodeId, 4, 7)                                          \
    X(code39SecurityLevel, Code39SecurityLevel, 4, 2)                                              \
    X(code39StartStop, Code39StartStop, 5, 7)                                                      \
    X(code39VerifyChecksum, Code39VerifyChecksum, 5, 6)                                            \
    X(code39TransmitChecksum, Code39TransmitChecksum, 5, 5)                                        \
    X(code39FullAscii, Code39FullAscii, 5, 4)                                                      \
    X(italianPharmacodeTransmitChecksum, ItalianPharmacodeTransmitChecksum, 5, 3)                  \
    X(frenchPharmacodeTransmitChecksum, FrenchPharmacodeTransmitChecksum, 5, 2)                    \
    X(interleaved25VerifyChecksum, Interleaved25VerifyChecksum, 5, 1)                              \
    X(interleaved25TransmitChecksum, Interleaved25TransmitChecksum, 5, 0)                          \
    X(industrial25VerifyChecksum, Industrial25VerifyChecksum, 6, 7)                                \
    X(industrial25TransmitChecksum, Industrial25TransmitChecksum, 6, 6)                            \
    X(matrix25VerifyChecksum, Matrix25VerifyChecksum, 6, 5)                                        \
    X(matrix25TransmitChecksum, Matrix25TransmitChecksum, 6, 4)                                    \
    X(codabarTransmitStartStop, CodabarTransmitStartStop, 7, 3)                                    \
    X(gs1128Formatting, Gs1128Formatting, 7, 2)                                                    \
    X(gs1DatabarFormatting, Gs1DatabarFormatting, 7, 1)                                            \
    X(plesseyTransmitChecksum, PlesseyTransmitChecksum, 9, 3)                                      \
    X(plesseyToUkPlessey, PlesseyToUkPlessey, 9, 2)                                                \
    X(upceToUpca, UpceToUpca, 9, 1)                                                                \
    X(upcaToEan13, UpcaToEan13, 9, 0)                                                              \
    X(isbnConversion, IsbnConversion, 10, 7)                                                       \
    X(issnConversion, IssnConversion, 10, 6)                                                       \
    X(upceTransmitChecksum, UpceTransmitChecksum, 10, 5)                                           \
    X(upcaTransmitChecksum, UpcaTransmitChecksum, 10, 4)                                           \
    X(ean8TransmitChecksum, Ean8TransmitChecksum, 10, 3)                                           \
    X(ean13TransmitChecksum, Ean13TransmitChecksum, 10, 2)                                         \
    X(upceTransmitSystemNumber, UpceTransmitSystemNumber, 10, 1)                                   \
    X(upcaTransmitSystemNumber, UpcaTransmitSystemNumber, 10, 0)                                   \
    X(ean8ToEan13, Ean8ToEan13, 11, 7)                                                             \
    X(ean8Gtin13, Ean8Gtin13, 11, 6)                                                               \
    X(ean13Gtin14, Ean13Gtin14, 11, 5)                                                             \
    X(negativeBarcode, NegativeBarcode, 11, 4)                                                     \
    X(code128, Code128, 22, 7)                                                                     \
    X(gs1128, Gs1128, 22, 6)                                                                       \
    X(gs1128CodeIdSuppressed, Gs1128CodeIdSuppressed, 22, 5)

// Fields of several bits: X(name, Name, byte, lowest bit, width).
#define APPGEN_BARCODE_NUMBERS(X)                                                                  \
    X(interleaved25StartStop, Interleaved25StartStop, 6, 2, 2)                                     \
    X(industrial25StartStop, Industrial25StartStop, 6, 0, 2)                                       \
    X(matrix25StartStop, Matrix25StartStop, 7, 6, 2)                                               \
    X(codabarStartStopFormat, CodabarStartStopFormat, 7, 4, 2)                                     \
    X(msiChecksumVerify, MsiChecksumVerify, 9, 6, 2)                                               \
    X(msiChecksumTransmit, MsiChecksumTransmit, 9, 4, 2)                                           \
    X(readRedundancy, ReadRedundancy, 11, 2, 2)                                                    \
    X(scanMode, ScanMode, 20, 4, 4)                                                                \
    X(readTimeout, ReadTimeout, 21, 0, 8)

// A length qualification: two bytes, the first holding the mode bit (1 maximum/minimum,
// 0 fixed lengths) and the maximum or first fixed length, the second the minimum or second
// fixed length. X(name, Name, first byte).
#define APPGEN_BARCODE_LENGTHS(X)                                                                  \
    X(industrial25Length, Industrial25Length, 12)                                                  \
    X(interleaved25Length, Interleaved25Length, 14)                                                \
    X(matrix25Length, Matrix25Length, 16)                                                          \
    X(msiLength, MsiLength, 18)

// The bits of a field `width` bits wide at bit `shift` of its byte.
[[nodiscard]] constexpr unsigned fieldMask(unsigned shift, unsigned width) {
    // Unsigned arithmetic builds `width` ones and moves them into place: shift 4 and width 2 give
    // (4 - 1) << 4 = 0x30. A width of 8 still works because the operands are wider than a byte.
    // Nothing here checks that shift + width stays within 8; barcodeFieldsAreDisjoint() does that
    // for the table rows.
    return ((1u << width) - 1u) << shift;
}

// Describes one field as data, so that code can loop over BarcodeFields and read or write each
// entry through the field() and setField() overloads that take a descriptor. The generated
// accessors reach the same bits with the numbers written in directly.
struct BarcodeField {
    // Does not own its text. In BarcodeFields it views a string literal made from the macro
    // argument, which lives as long as the program; a descriptor built elsewhere must keep its
    // text alive itself.
    std::string_view name;
    std::uint8_t byte;
    // Position of the field's lowest bit, counted from the least significant bit. A flag's row
    // puts its bit number here and 1 in the width.
    std::uint8_t shift;
    std::uint8_t width;

    // The field's bits in place within its byte. The cast loses nothing as long as shift + width
    // is at most 8, which holds for every row of BarcodeFields.
    [[nodiscard]] constexpr std::uint8_t mask() const {
        return static_cast<std::uint8_t>(fieldMask(shift, width));
    }
    // Shift 0 makes the mask equal to the largest value that fits: 3 for two bits, 15 for four,
    // 255 for a whole byte. Compare with it before calling setField(), which drops excess bits
    // without reporting them.
    [[nodiscard]] constexpr unsigned maxValue() const { return fieldMask(0, width); }
};

// Unpacked form of a two-byte length setting. In maximum/minimum mode `first` is the maximum and
// `second` the minimum; otherwise both are fixed lengths. The struct enforces neither the order of
// the two nor their range.
struct LengthQualification {
    bool maxMinMode;
    // Shares its stored byte with the mode bit, so only seven bits are kept: 128 would be stored
    // as 0 and 200 as 72.
    std::uint8_t first; // 1 to 127
    // Has a byte to itself, so all values from 0 to 255 survive a round trip.
    std::uint8_t second;
    friend bool operator==(const LengthQualification&, const LengthQualification&) = default;
};

// Holds the raw bytes and nothing else; the accessors compute on them at each call, so there is no
// second copy to keep in step. Explicit shifts and masks fix the position of each bit, which C++
// bit-fields would leave to the compiler.
struct BarcodeSettings {
    // Has no initializer: a plain local declaration leaves the bytes indeterminate, and
    // `BarcodeSettings{}` makes them all zero, which differs from DefaultBarcodeBytes. Those
    // defaults have to be copied in explicitly.
    std::uint8_t bytes[24];

    // `byte` must be below 24, as the index is not checked. The result is moved down to bit 0:
    // with byte 20 at 0x66, shift 4 and width 4 give 0x60 >> 4 = 6.
    [[nodiscard]] constexpr unsigned field(std::size_t byte, unsigned shift, unsigned width) const {
        return (bytes[byte] & fieldMask(shift, width)) >> shift;
    }
    // Read-modify-write of a single byte, which leaves the neighbouring fields and the reserved
    // bits as they were. Writing 4 at shift 4, width 4 into 0x66 gives 0x46.
    constexpr void setField(std::size_t byte, unsigned shift, unsigned width, unsigned value) {
        const unsigned mask = fieldMask(shift, width);
        // The second `& mask` keeps an oversized value from spilling into the next field. The
        // value is cut, not clamped: 5 written to a two-bit field is stored as 1.
        bytes[byte] = static_cast<std::uint8_t>((bytes[byte] & ~mask) | ((value << shift) & mask));
    }
    // Table-driven counterpart of the named getters, for callers that walk BarcodeFields. A flag
    // comes back as 0 or 1.
    [[nodiscard]] constexpr unsigned field(const BarcodeField& f) const {
        return field(f.byte, f.shift, f.width);
    }
    // Cuts an oversized value just as the overload above does; for a flag only the lowest bit
    // counts, so 2 clears it, whereas the named setters take a bool.
    constexpr void setField(const BarcodeField& f, unsigned value) {
        setField(f.byte, f.shift, f.width, value);
    }

// The lists carry each name in two spellings because the preprocessor cannot change case: `name`
// becomes the getter and `Name` is pasted after `set`.
#define APPGEN_FLAG_ACCESSORS(name, Name, byte, bit)                                               \
    [[nodiscard]] constexpr bool name() const {                                                    \
        return field(byte, bit, 1) != 0;                                                           \
    }                                                                                              \
    constexpr void set##Name(bool on) {                                                            \
        setField(byte, bit, 1, on ? 1u : 0u);                                                      \
    }
// Returns the raw code, which may exceed the matching enum: scanMode has four bits and can yield 9
// to 15, while ScanModeLabels has nine entries. Check the range before using the code as an index.
// The setter takes an unsigned and cuts it, so a readTimeout of 256 is stored as 0.
#define APPGEN_NUMBER_ACCESSORS(name, Name, byte, shift, width)                                    \
    [[nodiscard]] constexpr std::uint8_t name() const {                                            \
        return static_cast<std::uint8_t>(field(byte, shift, width));                               \
    }                                                                                              \
    constexpr void set##Name(unsigned v) {                                                         \
        setField(byte, shift, width, v);                                                           \
    }
// Works on two whole bytes, so the setter has no reserved bits to preserve. The bytes 0xFE, 0x01
// read as maximum/minimum mode, first 126, second 1. Masking `first` with 0x7F stops a large
// length from switching the mode bit on.
#define APPGEN_LENGTH_ACCESSORS(name, Name, byte)                                                  \
    [[nodiscard]] constexpr LengthQualification name() const {                                     \
        return {(bytes[byte] & 0x80) != 0, static_cast<std::uint8_t>(bytes[byte] & 0x7F),          \
                bytes[byte + 1]};                                                                  \
    }                                                                                              \
    constexpr void set##Name(LengthQualification q) {                                              \
        bytes[byte] = static_cast<std::uint8_t>((q.maxMinMode ? 0x80 : 0) | (q.first & 0x7F));     \
        bytes[byte + 1] = q.second;                                                                \
    }
    // Each row adds two member functions and no data, so the lists can grow without changing the
    // size of the struct. A name used twice fails to compile as a redefinition.
    APPGEN_BARCODE_FLAGS(APPGEN_FLAG_ACCESSORS)
    APPGEN_BARCODE_NUMBERS(APPGEN_NUMBER_ACCESSORS)
    APPGEN_BARCODE_LENGTHS(APPGEN_LENGTH_ACCESSORS)
#undef APPGEN_FLAG_ACCESSORS
#undef APPGEN_NUMBER_ACCESSORS
#undef APPGEN_LENGTH_ACCESSORS
};

// Guarantees that there is no padding and that the struct may sit at any offset inside a larger
// byte layout. Adding a data member would break this.
static_assert(sizeof(BarcodeSettings) == 24 && alignof(BarcodeSettings) == 1);

// Every named field, for the JSON dump and for the tables of the parameter dialogs. The
// length qualifications appear as their mode bit and their two lengths.
inline constexpr auto BarcodeFields = std::to_array<BarcodeField>({
#define APPGEN_FLAG_ROW(name, Name, byte, bit) {#name, byte, bit, 1},
#define APPGEN_NUMBER_ROW(name, Name, byte, shift, width) {#name, byte, shift, width},
#define APPGEN_LENGTH_ROWS(name, Name, byte)                                                       \
    {#name "MaxMinMode", byte, 7, 1}, {#name "First", byte, 0, 7}, {#name "Second", byte + 1, 0, 8},
    APPGEN_BARCODE_FLAGS(APPGEN_FLAG_ROW) APPGEN_BARCODE_NUMBERS(APPGEN_NUMBER_ROW)
        APPGEN_BARCODE_LENGTHS(APPGEN_LENGTH_ROWS)
#undef APPGEN_FLAG_ROW
#undef APPGEN_NUMBER_ROW
#undef APPGEN_LENGTH_ROWS
});

// Each bit belongs to at most one named field, so the fields and the reserved bits together
// are the bytes, whatever values they hold.
constexpr bool barcodeFieldsAreDisjoint() {
    // Collects, for each byte, the bits claimed by the rows visited so far.
    std::array<unsigned, 24> seen{};
    for (const auto& f : BarcodeFields) {
        // Must come before the lookup in `seen`, which `f.byte` indexes. It also catches a length
        // whose first byte is 23, since the row for its second byte would then be 24.
        if (f.byte >= 24 || f.width == 0 || f.shift + f.width > 8) return false;
        // In byte 9, masks 0xC0 and 0x30 pass side by side; moving the second field to shift 5
        // would make it 0x60, which shares bit 6 with the first and fails.
        if (seen[f.byte] & f.mask()) return false;
        seen[f.byte] |= f.mask();
    }
    // Gaps are accepted: a bit that no row claims counts as reserved.
    return true;
}
// Runs at compile time, so a mistyped position in the lists stops the build. With overlapping
// fields, setting one would change another, and restoring the fields one by one would depend on
// their order.
static_assert(barcodeFieldsAreDisjoint());

// By byte, the bits that a named field covers; the others are reserved.
inline constexpr std::array<std::uint8_t, 24> NamedBarcodeBits = [] {
    // Starts at zero, so a byte without any named field, such as 8 or 23, stays 0 and counts as
    // entirely reserved.
    std::array<std::uint8_t, 24> mask{};
    // Byte 4 has fields only at bits 7 and 2, which gives 0x80 | 0x04 = 0x84.
    for (const auto& f : BarcodeFields)
        mask[f.byte] = static_cast<std::uint8_t>(mask[f.byte] | f.mask());
    // The complement selects the reserved bits, which need not be zero: byte 20 has the mask 0xF0,
    // and its default 0x66 carries a 6 in the reserved half. Code that rebuilds the bytes from
    // named fields alone would lose it.
    return mask;
}();

// The defaults of a new template.
inline constexpr std::array<std::uint8_t, 24> DefaultBarcodeBytes{
    0x9B, 0xC9, 0x00, 0x3F, 0x80, 0x2D, 0x54, 0x80, 0x00, 0x19, 0x3D, 0x00,
    0xFF, 0x01, 0xFE, 0x01, 0xFF, 0x01, 0xFF, 0x01, 0x66, 0x03, 0xA3, 0x00};

} // namespace appgen
