#include "download/posix/termios_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <system_error>

namespace appgen {

namespace fs = std::filesystem;

namespace {

// The time left to the deadline in whole milliseconds, rounded up so that a wait never ends
// before the deadline; 0 once it has passed.
[[nodiscard]] int millisecondsLeft(Clock::time_point deadline) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= Clock::time_point::duration::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return int(std::min<std::int64_t>(ms, INT_MAX));
}

struct Speed {
    speed_t code;
    int bitsPerSecond;
};
constexpr Speed Speeds[] = {
    {B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},     {B19200, 19200},
    {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
};

[[nodiscard]] std::optional<speed_t> speedCode(int bitsPerSecond) {
    for (const auto& s : Speeds)
        if (s.bitsPerSecond == bitsPerSecond) return s.code;
    return std::nullopt;
}

[[nodiscard]] int bitsPerSecond(speed_t code) {
    for (const auto& s : Speeds)
        if (s.code == code) return s.bitsPerSecond;
    return 0;
}

[[nodiscard]] std::optional<tcflag_t> sizeFlag(int dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    case 8:
        return CS8;
    default:
        return std::nullopt;
    }
}

// A modem-line request the device cannot take because it has no such lines (a
// pseudo-terminal, some adapters).
[[nodiscard]] bool noModemLines(int error) {
    return error == ENOTTY || error == EINVAL || error == ENOTSUP;
}

} // namespace

TermiosLink::TermiosLink(fs::path lockDirectory) : m_lockDirectory(std::move(lockDirectory)) {}

TermiosLink::~TermiosLink() {
    close();
}

void TermiosLink::noteError(int error) {
    if (error == EIO || error == ENXIO || error == ENODEV || error == EBADF) m_lost = true;
}

bool TermiosLink::open(const std::string& device) {
    close();
    const std::lock_guard guard(m_stateMutex);
    m_openFailure.reset();
    // Two names of one device (a COMn link and the device) share one lock.
    std::error_code ec;
    const fs::path real = fs::canonical(device, ec);
    if (ec) {
        m_openFailure = diagnoseOpenFailure(ENOENT, device, m_lockDirectory);
        return false;
    }
    // A lock file of a running program comes first: opening its device would already disturb
    // it (the modem lines change on opening).
    long holder = 0;
    switch (m_lock.lock(real, m_lockDirectory, holder)) {
    case DeviceLock::Result::Locked:
        break;
    case DeviceLock::Result::Busy: {
        OpenFailure failure;
        failure.kind = OpenFailure::Kind::Busy;
        failure.reason = std::strerror(EBUSY);
        failure.holder = holder != 0 ? describeProcess(holder) : m_lock.problem();
        m_openFailure = failure;
        return false;
    }
    case DeviceLock::Result::Blocked: {
        OpenFailure failure;
        failure.kind = OpenFailure::Kind::Unlockable;
        failure.reason = m_lock.problem();
        m_openFailure = failure;
        return false;
    }
    case DeviceLock::Result::NotPossible:
        // Said once for a device, not on every retry of a download.
        if (m_warn && m_warned != real.string())
            m_warn(device + " is used without a lock: " + m_lock.problem() +
                   ", so another program may open it at the same time.");
        m_warned = real.string();
        break;
    }
    // Without waiting for a carrier; every wait is a poll with a deadline.
    m_fd = ::open(real.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        m_lock.unlock();
        m_openFailure = diagnoseOpenFailure(error, device, m_lockDirectory);
        return false;
    }
    termios raw{};
    if (::tcgetattr(m_fd, &raw) != 0) {
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        m_lock.unlock();
        m_openFailure = diagnoseOpenFailure(error, device, m_lockDirectory);
        return false;
    }
    // No other process may open it now (the superuser still can; the lock file tells it).
    (void)::ioctl(m_fd, TIOCEXCL);
    m_saved = raw;
    // Bytes as they are: no echo, no line editing, no translation, no hang-up on closing;
    // reads return what is there.
    ::cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    (void)::tcsetattr(m_fd, TCSANOW, &raw);
    m_lost = false;
    return true;
}

void TermiosLink::close() {
    const std::lock_guard guard(m_stateMutex);
    if (m_fd >= 0) {
        (void)::tcsetattr(m_fd, TCSANOW, &m_saved);
        (void)::ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
        m_fd = -1;
    }
    m_lock.unlock();
    m_lost = false;
}

void TermiosLink::restoreForExit() {
    // Held until the process ends: nothing sets the line up again meanwhile.
    m_stateMutex.lock();
    if (m_fd >= 0) {
        (void)::tcsetattr(m_fd, TCSANOW, &m_saved);
        (void)::ioctl(m_fd, TIOCNXCL);
    }
    m_lock.unlock();
}

void TermiosLink::setQueueSizes(std::size_t, std::size_t) {
    // The system's queues have sizes of their own; nothing here can change them.
}

std::optional<LineSettings> TermiosLink::lineSettings() {
    termios t{};
    if (m_fd < 0 || ::tcgetattr(m_fd, &t) != 0) return std::nullopt;
    LineSettings s;
    s.bitsPerSecond = bitsPerSecond(::cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5:
        s.dataBits = 5;
        break;
    case CS6:
        s.dataBits = 6;
        break;
    case CS7:
        s.dataBits = 7;
        break;
    default:
        s.dataBits = 8;
        break;
    }
    if (t.c_cflag & PARENB) {
        const bool odd = t.c_cflag & PARODD;
        if (t.c_cflag & CMSPAR)
            s.parity = odd ? Parity::Mark : Parity::Space;
        else
            s.parity = odd ? Parity::Odd : Parity::Even;
    }
    s.stopBits = (t.c_cflag & CSTOPB) ? StopBits::Two : StopBits::One;
    s.ctsOutputFlow = t.c_cflag & CRTSCTS;
    s.xonXoffOutputFlow = t.c_iflag & IXON;
    int lines = 0;
    if (::ioctl(m_fd, TIOCMGET, &lines) == 0) {
        s.dtr = lines & TIOCM_DTR;
        s.rts = lines & TIOCM_RTS;
    }
    return s;
}

bool TermiosLink::applyLineSettings(const LineSettings& s) {
    const std::lock_guard guard(m_stateMutex);
    if (m_fd < 0 || m_lost) return false;
    const auto speed = speedCode(s.bitsPerSecond);
    const auto size = sizeFlag(s.dataBits);
    // POSIX has no stop bit and a half.
    if (!speed || !size || s.stopBits == StopBits::OneAndHalf) return false;
    termios t{};
    if (::tcgetattr(m_fd, &t) != 0) {
        noteError(errno);
        return false;
    }
    ::cfsetispeed(&t, *speed);
    ::cfsetospeed(&t, *speed);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= *size;
    switch (s.parity) {
    case Parity::None:
        break;
    case Parity::Odd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case Parity::Even:
        t.c_cflag |= PARENB;
        break;
    case Parity::Mark:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case Parity::Space:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (s.stopBits == StopBits::Two) t.c_cflag |= CSTOPB;
    if (s.ctsOutputFlow) t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (s.xonXoffOutputFlow) t.c_iflag |= IXON;
    if (::tcsetattr(m_fd, TCSANOW, &t) != 0) {
        noteError(errno);
        return false;
    }
    // A pseudo-terminal or an adapter without modem lines cannot set them: that is no refusal
    // of the settings, there is simply nothing to set.
    const auto modemLine = [&](int line, bool on) {
        if (::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0) return true;
        const int error = errno;
        noteError(error);
        return noModemLines(error);
    };
    bool ok = modemLine(TIOCM_DTR, s.dtr);
    ok = modemLine(TIOCM_RTS, s.rts) && ok;
    return ok && !m_lost;
}

bool TermiosLink::write(std::span<const std::uint8_t> bytes, Clock::time_point deadline) {
    if (m_fd < 0 || m_lost) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            noteError(errno);
            break;
        }
        // The system's queue is full: wait until it takes more, or the time is up.
        const int left = millisecondsLeft(deadline);
        pollfd p{m_fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (ready == 0 && left == 0)) break;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            m_lost = true;
            break;
        }
    }
    if (bytes.empty()) return true;
    // What did not go by the deadline must not trail into the next send.
    (void)::tcflush(m_fd, TCOFLUSH);
    return false;
}

void TermiosLink::take(std::span<std::uint8_t> into, std::size_t& got) {
    while (got < into.size()) {
        const ssize_t n = ::read(m_fd, into.data() + got, into.size() - got);
        if (n > 0) {
            got += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) noteError(errno);
        return; // nothing more now (a raw read of nothing returns 0)
    }
}

std::size_t TermiosLink::read(std::span<std::uint8_t> into, Clock::time_point deadline) {
    if (m_fd < 0) return 0;
    std::size_t got = 0;
    for (;;) {
        take(into, got);
        if (got == into.size() || m_lost) return got;
        const int left = millisecondsLeft(deadline);
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return got;
        }
        if (ready == 0) {
            if (left == 0) return got;
            continue; // woke before the deadline
        }
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            take(into, got); // what came before the hang-up
            m_lost = true;
            return got;
        }
    }
}

void TermiosLink::purge() {
    if (m_fd >= 0) (void)::tcflush(m_fd, TCIFLUSH);
}

} // namespace appgen
