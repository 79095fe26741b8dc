/*
 * Creates a raw pseudo-terminal pair and plays the master end of it as if it were the far side of
 * a serial line. The factory opens both ends and keeps its own descriptor on the slave until the
 * first successful read, which closes it; from then on the other side's close shows as a hang-up.
 * Reads wait against a deadline, while writes block until all bytes are taken or one fails. The
 * descriptors and the hold are shared without locking.
 */
#include "download/posix/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace appgen {

namespace {

[[nodiscard]] std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

std::unique_ptr<PseudoTerminal> PseudoTerminal::create(std::string& error) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        error = systemError("cannot open a pseudo-terminal");
        return nullptr;
    }
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name)) {
        error = systemError("cannot set up the pseudo-terminal");
        ::close(master);
        return nullptr;
    }
    // O_NOCTTY keeps the slave from becoming this process's controlling terminal.
    const int slave = ::open(name, O_RDWR | O_NOCTTY);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0) {
        error = systemError("cannot open the pseudo-terminal's slave");
        if (slave >= 0) ::close(slave);
        ::close(master);
        return nullptr;
    }
    // Raw from the start: no echo, no line editing, no CR to NL, whatever the other side
    // sets later.
    cfmakeraw(&raw);
    if (tcsetattr(slave, TCSANOW, &raw) != 0) {
        error = systemError("cannot set the pseudo-terminal to raw mode");
        ::close(slave);
        ::close(master);
        return nullptr;
    }
    return std::unique_ptr<PseudoTerminal>(new PseudoTerminal(master, slave, name));
}

PseudoTerminal::PseudoTerminal(int master, int slave, std::string slavePath)
    : m_master(master), m_slaveHold(slave), m_slavePath(std::move(slavePath)) {}

PseudoTerminal::~PseudoTerminal() {
    if (m_slaveHold >= 0) ::close(m_slaveHold);
    ::close(m_master);
}

// The buffer must not be empty: a read of zero bytes returns 0, which is reported as HungUp.
PseudoTerminal::ReadResult PseudoTerminal::read(std::span<std::uint8_t> into,
                                                std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = deadline - std::chrono::steady_clock::now();
        // Rounding up matters: 0.3 ms left becomes a 1 ms wait, where rounding down would spin on
        // zero timeouts. A deadline already past is clamped to 0, so waiting bytes are still
        // picked up.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        pollfd p{m_master, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::clamp<std::int64_t>(ms, 0, INT_MAX)));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return {Status::Failed, 0};
        }
        if (ready == 0) {
            if (ms > 0) continue; // woke early
            return {Status::TimedOut, 0};
        }
        // Tested before POLLHUP, so bytes sent just before the other side closed are still
        // delivered.
        if (p.revents & POLLIN) {
            const ssize_t n = ::read(m_master, into.data(), into.size());
            if (n > 0) {
                if (m_slaveHold >= 0) {
                    ::close(m_slaveHold);
                    // Marks the hold as released, so neither a later read nor the destructor
                    // closes a descriptor number that may have been reused.
                    m_slaveHold = -1;
                }
                return {Status::Data, std::size_t(n)};
            }
            if (n < 0 && errno == EINTR) continue;
            return {Status::HungUp, 0}; // EIO: the slave was closed
        }
        return {(p.revents & POLLHUP) ? Status::HungUp : Status::Failed, 0};
    }
}

bool PseudoTerminal::write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_master, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part: if 100 of 123 bytes go, the loop continues with the other
        // 23.
        bytes = bytes.subspan(std::size_t(n));
    }
    return true;
}

int PseudoTerminal::lineSpeed() const {
    // On the master, the line's settings are the slave's: the ones the other side made.
    termios t{};
    if (tcgetattr(m_master, &t) != 0) return 0;
    struct Known {
        speed_t code;
        int bitsPerSecond;
    };
    static constexpr Known known[] = {
        {B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200},
        {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
    };
    const speed_t code = cfgetospeed(&t);
    // Speed codes need not equal the rate, hence the lookup; a speed outside the table gives 0.
    for (const auto& k : known)
        if (k.code == code) return k.bitsPerSecond;
    return 0;
}

} // namespace appgen
