// The real serial port behind the SerialLink seam, on QSerialPort. It needs no running event
// loop: every wait blocks in QSerialPort's own waits for the time left to the deadline.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "download/serial_link.h"

class QSerialPort;

namespace appgen {

class SerialPortLink final : public SerialLink {
  public:
    SerialPortLink();
    ~SerialPortLink() override;
    SerialPortLink(const SerialPortLink&) = delete;
    SerialPortLink& operator=(const SerialPortLink&) = delete;

    [[nodiscard]] bool open(const std::string& device) override;
    void close() override;
    void setQueueSizes(std::size_t inputBytes, std::size_t outputBytes) override;
    [[nodiscard]] std::optional<LineSettings> lineSettings() override;
    [[nodiscard]] bool applyLineSettings(const LineSettings& settings) override;
    [[nodiscard]] bool write(std::span<const std::uint8_t> bytes,
                             Clock::time_point deadline) override;
    [[nodiscard]] std::size_t read(std::span<std::uint8_t> into,
                                   Clock::time_point deadline) override;
    void purge() override;
    [[nodiscard]] bool lost() const override;
    [[nodiscard]] std::optional<OpenFailure> openFailure() const override { return m_openFailure; }

    // Why the last open failed, as the system said it.
    [[nodiscard]] std::string errorText() const;

  private:
    void noteError();
    // Blocks until input comes or the time is up; false when nothing came.
    [[nodiscard]] bool waitForInput(int milliseconds);

    std::unique_ptr<QSerialPort> m_port;
    bool m_lost = false;
    std::optional<OpenFailure> m_openFailure;
};

// The serial ports the system reports now.
[[nodiscard]] std::vector<SerialPortDescription> availableSerialPorts();

// Runs each job on a thread of its own that can host a SerialPortLink, and waits for all.
// QSerialPort needs a Qt thread; a plain std::thread would make it warn on every open.
void runSerialJobs(const std::vector<std::function<void()>>& jobs);

} // namespace appgen
