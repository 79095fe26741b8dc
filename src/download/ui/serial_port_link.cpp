#include "download/ui/serial_port_link.h"

#include <QSerialPort>
#include <QThread>

#include <QSerialPortInfo>

#ifndef _WIN32
#include <poll.h>
#include <unistd.h>

#include "download/posix/device_access.h"
#endif

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>

namespace appgen {

namespace {

// The time left to the deadline in whole milliseconds, rounded up so that a wait never ends
// before the deadline; 0 once it has passed (QSerialPort takes -1 as "for ever").
[[nodiscard]] int millisecondsLeft(Clock::time_point deadline) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= Clock::time_point::duration::zero()) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return int(std::min<std::int64_t>(ms, std::numeric_limits<int>::max()));
}

[[nodiscard]] std::optional<QSerialPort::DataBits> toQt(int dataBits) {
    switch (dataBits) {
    case 5:
        return QSerialPort::Data5;
    case 6:
        return QSerialPort::Data6;
    case 7:
        return QSerialPort::Data7;
    case 8:
        return QSerialPort::Data8;
    default:
        return std::nullopt;
    }
}

[[nodiscard]] QSerialPort::Parity toQt(Parity parity) {
    switch (parity) {
    case Parity::None:
        return QSerialPort::NoParity;
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Mark:
        return QSerialPort::MarkParity;
    case Parity::Space:
        return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

[[nodiscard]] QSerialPort::StopBits toQt(StopBits stopBits) {
    switch (stopBits) {
    case StopBits::One:
        return QSerialPort::OneStop;
    case StopBits::OneAndHalf:
        return QSerialPort::OneAndHalfStop;
    case StopBits::Two:
        return QSerialPort::TwoStop;
    }
    return QSerialPort::OneStop;
}

[[nodiscard]] Parity fromQt(QSerialPort::Parity parity) {
    switch (parity) {
    case QSerialPort::OddParity:
        return Parity::Odd;
    case QSerialPort::EvenParity:
        return Parity::Even;
    case QSerialPort::MarkParity:
        return Parity::Mark;
    case QSerialPort::SpaceParity:
        return Parity::Space;
    default:
        return Parity::None;
    }
}

[[nodiscard]] StopBits fromQt(QSerialPort::StopBits stopBits) {
    switch (stopBits) {
    case QSerialPort::OneAndHalfStop:
        return StopBits::OneAndHalf;
    case QSerialPort::TwoStop:
        return StopBits::Two;
    default:
        return StopBits::One;
    }
}

} // namespace

QtSerialLink::QtSerialLink() : m_port(std::make_unique<QSerialPort>()) {}

QtSerialLink::~QtSerialLink() = default;

void QtSerialLink::noteError() {
    if (m_port->error() == QSerialPort::ResourceError) m_lost = true;
    m_port->clearError();
}

bool QtSerialLink::open(const std::string& device) {
    close();
    std::string name = device;
    std::error_code ec;
#ifndef _WIN32
    // QSerialPort reads a name without a leading slash as one under /dev, and names its lock
    // file after the name it is given: the device itself, so that two names of one device
    // (a COMn link and the device) share one lock.
    if (const auto real = std::filesystem::canonical(name, ec); !ec) {
        name = real.string();
    } else if (!name.empty() && name.front() != '/') {
        const auto absolute = std::filesystem::absolute(name, ec);
        if (!ec) name = absolute.string();
    }
#endif
    m_port->setPortName(QString::fromLocal8Bit(name.data(), qsizetype(name.size())));
    m_lost = false;
    m_openFailure.reset();
    if (m_port->open(QIODevice::ReadWrite)) return true;
    const int systemError = errno;
    OpenFailure failure;
    failure.reason = m_port->errorString().toStdString();
    if (m_port->error() == QSerialPort::DeviceNotFoundError || !std::filesystem::exists(name, ec)) {
        failure.kind = OpenFailure::Kind::NotFound;
    } else if (m_port->error() == QSerialPort::PermissionError || systemError == EACCES) {
#ifdef _WIN32
        failure.kind = OpenFailure::Kind::PermissionDenied;
#else
        // QSerialPort reports its lock file held, the device opened exclusively and a refused
        // permission alike; the device's own permissions tell them apart.
        const int cause = ::access(name.c_str(), R_OK | W_OK) == 0 ? EBUSY : errno;
        failure = diagnoseOpenFailure(cause, name, DefaultLockDirectory);
#endif
    }
    m_openFailure = failure;
    return false;
}

void QtSerialLink::close() {
    if (m_port->isOpen()) m_port->close();
    m_port->clearError();
    m_lost = false;
}

void QtSerialLink::setQueueSizes(std::size_t inputBytes, std::size_t) {
    // The output queue is the system's; QSerialPort keeps whatever is written until it went.
    m_port->setReadBufferSize(qint64(inputBytes));
}

std::optional<LineSettings> QtSerialLink::lineSettings() {
    if (!m_port->isOpen()) return std::nullopt;
    LineSettings s;
    s.bitsPerSecond = int(m_port->baudRate());
    s.dataBits = int(m_port->dataBits());
    s.parity = fromQt(m_port->parity());
    s.stopBits = fromQt(m_port->stopBits());
    s.ctsOutputFlow = m_port->flowControl() == QSerialPort::HardwareControl;
    s.xonXoffOutputFlow = m_port->flowControl() == QSerialPort::SoftwareControl;
    s.dtr = m_port->isDataTerminalReady(); // false, with an error, on a device without them
    s.rts = m_port->isRequestToSend();
    noteError();
    return s;
}

bool QtSerialLink::applyLineSettings(const LineSettings& s) {
    if (!m_port->isOpen() || m_lost) return false;
    const auto dataBits = toQt(s.dataBits);
    const auto flow = s.ctsOutputFlow       ? QSerialPort::HardwareControl
                      : s.xonXoffOutputFlow ? QSerialPort::SoftwareControl
                                            : QSerialPort::NoFlowControl;
    bool ok = s.bitsPerSecond > 0 && dataBits && m_port->setBaudRate(qint32(s.bitsPerSecond)) &&
              m_port->setDataBits(*dataBits) && m_port->setParity(toQt(s.parity)) &&
              m_port->setStopBits(toQt(s.stopBits)) && m_port->setFlowControl(flow);
    noteError();
    if (!ok) return false;
    // A pseudo-terminal or an adapter without modem lines cannot set them: that is no
    // refusal of the settings, there is simply nothing to set.
    const auto modemLine = [&](bool done) {
        const bool missing = m_port->error() == QSerialPort::UnsupportedOperationError;
        noteError();
        return done || missing;
    };
    ok = modemLine(m_port->setDataTerminalReady(s.dtr));
    ok = modemLine(m_port->setRequestToSend(s.rts)) && ok;
    return ok && !m_lost;
}

bool QtSerialLink::write(std::span<const std::uint8_t> bytes, Clock::time_point deadline) {
    if (!m_port->isOpen() || m_lost) return false;
    const auto size = qint64(bytes.size());
    if (m_port->write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        noteError();
        m_port->clear(QSerialPort::Output);
        return false;
    }
    while (m_port->bytesToWrite() > 0) {
        const int left = millisecondsLeft(deadline);
        if (m_port->waitForBytesWritten(left)) continue;
        const bool timedOut = m_port->error() == QSerialPort::TimeoutError;
        noteError();
        if (!timedOut || left == 0) break;
    }
    if (m_port->bytesToWrite() == 0) return true;
    // What did not go by the deadline must not trail into the next send.
    m_port->clear(QSerialPort::Output);
    return false;
}

std::size_t QtSerialLink::read(std::span<std::uint8_t> into, Clock::time_point deadline) {
    if (!m_port->isOpen()) return 0;
    std::size_t got = 0;
    const auto take = [&] {
        const qint64 n =
            m_port->read(reinterpret_cast<char*>(into.data() + got), qint64(into.size() - got));
        if (n > 0) got += std::size_t(n);
    };
    for (;;) {
        take();
        if (got == into.size() || m_lost) return got;
        const int left = millisecondsLeft(deadline);
        if (!waitForInput(left) && left == 0) {
            take();
            return got;
        }
    }
}

bool QtSerialLink::waitForInput(int milliseconds) {
#ifdef _WIN32
    const bool arrived = m_port->waitForReadyRead(milliseconds);
    noteError();
    return arrived;
#else
    // QSerialPort's own wait spins to its time-out on a device that hung up, since a read of
    // nothing is no error to it; poll tells the hang-up apart.
    pollfd p{int(m_port->handle()), POLLIN, 0};
    const int ready = ::poll(&p, 1, milliseconds);
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return false;
    if (p.revents & POLLIN) {
        (void)m_port->waitForReadyRead(0); // moves what came into QSerialPort's buffer
        noteError();
    }
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) m_lost = true;
    return true;
#endif
}

void QtSerialLink::purge() {
    if (m_port->isOpen()) m_port->clear(QSerialPort::Input);
    noteError();
}

bool QtSerialLink::lost() const {
    return m_lost;
}

std::vector<SerialPortDescription> qtSerialPorts() {
    std::vector<SerialPortDescription> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back({info.systemLocation().toStdString(), info.description().toStdString(),
                         info.manufacturer().toStdString(), info.serialNumber().toStdString()});
    return ports;
}

void runSerialJobs(const std::vector<std::function<void()>>& jobs) {
    std::vector<std::unique_ptr<QThread>> threads;
    threads.reserve(jobs.size());
    for (const auto& job : jobs) {
        threads.emplace_back(QThread::create(job));
        threads.back()->start();
    }
    for (const auto& thread : threads)
        thread->wait();
}

} // namespace appgen
