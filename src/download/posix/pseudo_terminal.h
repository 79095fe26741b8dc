// A pseudo-terminal pair that stands in for a COM port: this side holds the master, a serial
// link opens the slave as its device. The virtual terminal, the link tests and the benchmark
// play the far end of a download on it. POSIX only.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace appgen {

class PseudoTerminal {
  public:
    // A new pair with the slave in raw mode; nothing, and the reason in `error`, on failure.
    [[nodiscard]] static std::unique_ptr<PseudoTerminal> create(std::string& error);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The device a serial link opens, such as /dev/pts/3.
    [[nodiscard]] const std::string& slavePath() const { return m_slavePath; }

    enum class Status { Data, TimedOut, HungUp, Failed };
    struct ReadResult {
        Status status;
        std::size_t count;
    };
    // Waits until bytes come or the deadline passes and reads what is there, at most
    // into.size(). HungUp once the other side, having opened the slave, closed it.
    [[nodiscard]] ReadResult read(std::span<std::uint8_t> into,
                                  std::chrono::steady_clock::time_point deadline);
    // Writes every byte; false when the other side is gone.
    [[nodiscard]] bool write(std::span<const std::uint8_t> bytes);
    // The speed the other side set on the line, in bit/s; 0 when not known.
    [[nodiscard]] int lineSpeed() const;

  private:
    PseudoTerminal(int master, int slave, std::string slavePath);

    int m_master;
    // Held until the other side's first bytes, so that the slave counts as open (and no
    // hang-up shows) before the other side has opened it.
    int m_slaveHold;
    std::string m_slavePath;
};

} // namespace appgen
