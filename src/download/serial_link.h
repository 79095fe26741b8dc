// The seam between the download protocol and a serial device: the real port in the program,
// a scripted fake in tests. Every wait has a deadline on the steady clock and blocks on the
// device until then; nothing polls in a loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "base/clock.h"
#include "download/serial_ports.h"

namespace appgen {

// Bytes as two-digit hexadecimal numbers between blanks ("06 41 43 4B"), for messages.
[[nodiscard]] inline std::string describeBytes(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", unsigned(b));
        if (!text.empty()) text += ' ';
        text += hex;
    }
    return text;
}

// The zero values are what a port that was never set up reports: no parity, one stop bit.
enum class Parity : std::uint8_t { None, Odd, Even, Mark, Space };
enum class StopBits : std::uint8_t { One, OneAndHalf, Two };

struct LineSettings {
    int bitsPerSecond = 0;
    int dataBits = 0;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    bool dtr = false;
    bool rts = false;
    bool ctsOutputFlow = false;     // hold output while CTS is off
    bool xonXoffOutputFlow = false; // hold output between XOFF and XON

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

class SerialLink {
  public:
    virtual ~SerialLink() = default;

    // Opens an existing device for reading and writing, for this process only.
    [[nodiscard]] virtual bool open(const std::string& device) = 0;
    virtual void close() = 0;
    // Asks the driver for queues of these sizes; a driver may keep its own.
    virtual void setQueueSizes(std::size_t inputBytes, std::size_t outputBytes) = 0;
    // The settings the open device is using now; nothing when they cannot be read.
    [[nodiscard]] virtual std::optional<LineSettings> lineSettings() = 0;
    // False when the device refuses a setting. Modem lines the device lacks (a
    // pseudo-terminal has none) are not a refusal.
    [[nodiscard]] virtual bool applyLineSettings(const LineSettings& settings) = 0;
    // True when every byte was handed to the device by `deadline`; otherwise false, and
    // nothing of these bytes is left queued to go out later.
    [[nodiscard]] virtual bool write(std::span<const std::uint8_t> bytes,
                                     Clock::time_point deadline) = 0;
    // Blocks until `into` is full or `deadline` passes; returns how many bytes came. Bytes
    // already there are returned even when the deadline has passed. Returns early only when
    // the device is lost.
    [[nodiscard]] virtual std::size_t read(std::span<std::uint8_t> into,
                                           Clock::time_point deadline) = 0;
    // Drops every received byte not read yet.
    virtual void purge() = 0;
    // True once the device is gone (hung up, unplugged): reads and writes then fail at once.
    [[nodiscard]] virtual bool lost() const = 0;
    // Why the last open failed, when the link knows.
    [[nodiscard]] virtual std::optional<OpenFailure> openFailure() const { return std::nullopt; }
    // Where the link tells what the user must know though the device opened: that it is used
    // without its lock. Called from the thread that opens it.
    virtual void onWarning(std::function<void(const std::string&)> warn) { (void)warn; }
};

} // namespace appgen
