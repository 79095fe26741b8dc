// The serial port behind the SerialLink seam on POSIX, through termios: no Qt, so that
// appgen-cli runs without it. The device is held for this process alone, as serial programs
// do: a lock file in the shared lock folder, then the terminal's exclusive mode (TIOCEXCL).
// What keeps the device from being locked keeps it closed; where no lock file can be made at
// all, the device is used with a warning.
// Every wait blocks in poll for the time left to its deadline.
#pragma once

#include <termios.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "download/posix/device_access.h"
#include "download/serial_link.h"

namespace appgen {

class TermiosLink final : public SerialLink {
  public:
    explicit TermiosLink(std::filesystem::path lockDirectory = DefaultLockDirectory);
    ~TermiosLink() override;
    TermiosLink(const TermiosLink&) = delete;
    TermiosLink& operator=(const TermiosLink&) = delete;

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
    [[nodiscard]] bool lost() const override { return m_lost; }
    [[nodiscard]] std::optional<OpenFailure> openFailure() const override { return m_openFailure; }
    void onWarning(std::function<void(const std::string&)> warn) override {
        m_warn = std::move(warn);
    }
    // For a process that ends now on a signal, from another thread while a transfer may run:
    // the line gets back the settings it had and the lock file goes. Opening, closing and line
    // settings then wait for the end; reads and writes go on until it comes.
    void restoreForExit();

  private:
    // Reads what has come, without waiting, into `into` from `got` on.
    void take(std::span<std::uint8_t> into, std::size_t& got);
    // Notes a failed call: the device is gone when the system says so.
    void noteError(int error);

    std::filesystem::path m_lockDirectory;
    std::mutex m_stateMutex; // over the descriptor's opening, its settings and its closing
    int m_fd = -1;
    termios m_saved{}; // the settings found on opening, restored on closing
    DeviceLock m_lock;
    bool m_lost = false;
    std::optional<OpenFailure> m_openFailure;
    std::function<void(const std::string&)> m_warn;
    std::string m_warned; // the device last said to be used without its lock, said once
};

} // namespace appgen
