// The serial port behind the SerialLink seam on QSerialPort: the link of Windows' COM ports.
// It needs no running event loop: every wait blocks in QSerialPort's own waits for the time
// left to the deadline. On POSIX the programs use the termios link instead (one link and one
// set of reasons for both programs); this one still runs the same contract tests there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "download/serial_link.h"
#include "download/virtual_terminals.h"

#ifndef _WIN32
#include "download/posix/system_ports.h"
#include "download/posix/terminal_records.h"
#include "download/posix/termios_link.h"
#endif

class QSerialPort;

namespace appgen {

class QtSerialLink final : public SerialLink {
  public:
    QtSerialLink();
    ~QtSerialLink() override;
    QtSerialLink(const QtSerialLink&) = delete;
    QtSerialLink& operator=(const QtSerialLink&) = delete;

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

  private:
    void noteError();
    // Blocks until input comes or the time is up; false when nothing came.
    [[nodiscard]] bool waitForInput(int milliseconds);

    std::unique_ptr<QSerialPort> m_port;
    bool m_lost = false;
    std::optional<OpenFailure> m_openFailure;
};

// The serial ports QSerialPortInfo reports now.
[[nodiscard]] std::vector<SerialPortDescription> qtSerialPorts();

// The serial port of this platform for the programs, the ports the system has, and what a
// download asks about virtual terminals (none run on Windows).
#ifdef _WIN32
using SerialPortLink = QtSerialLink;
using SerialPortTerminals = NoVirtualTerminals;
[[nodiscard]] inline std::vector<SerialPortDescription> availableSerialPorts() {
    return qtSerialPorts();
}
#else
using SerialPortLink = TermiosLink;
using SerialPortTerminals = RecordedTerminals;
[[nodiscard]] inline std::vector<SerialPortDescription> availableSerialPorts() {
    return systemSerialPorts();
}
#endif

// Runs each job on a thread of its own that can host either link, and waits for all.
// QSerialPort needs a Qt thread; a plain std::thread would make it warn on every open.
void runSerialJobs(const std::vector<std::function<void()>>& jobs);

} // namespace appgen
