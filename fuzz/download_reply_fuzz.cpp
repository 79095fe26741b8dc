// Whatever a terminal sends back, the reply reader keeps to its ten bytes without the
// carriage return, and a whole transfer ends, on a fake clock, with one of its results.
// The input is what arrives: a byte 0xFF followed by n lets n x 100 ms pass with nothing,
// 0xFE presses Cancel, every other byte arrives as it is.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <span>
#include <string>

#include "cli/simulate_script.h"
#include "download/download_protocol.h"
#include "fuzz_support.h"

namespace {

using namespace std::chrono_literals;

class FuzzProgress : public appgen::DownloadProgress {
  public:
    void open() override { cancel = false; }
    void setValue(int percent) override {
        if (percent < 0 || percent > 100) std::abort();
    }
    void close() override {}
    [[nodiscard]] bool cancelled() const override { return cancel; }
    bool cancel = false;
};

// A device whose far end sends the fuzz input, whatever is written to it.
class FuzzLink : public appgen::SerialLink {
  public:
    FuzzLink(std::span<const std::uint8_t> input, appgen::Clock& clock, FuzzProgress& progress)
        : m_input(input), m_clock(clock), m_progress(progress) {}
    bool open(const std::string&) override { return true; }
    void close() override {}
    void setQueueSizes(std::size_t, std::size_t) override {}
    std::optional<appgen::LineSettings> lineSettings() override { return appgen::LineSettings{}; }
    bool applyLineSettings(const appgen::LineSettings&) override { return true; }
    bool write(std::span<const std::uint8_t>, appgen::Clock::time_point) override { return true; }
    std::size_t read(std::span<std::uint8_t> into, appgen::Clock::time_point deadline) override {
        std::size_t n = 0;
        while (n < into.size()) {
            if (m_at == m_input.size() || m_clock.now() < m_quietUntil) {
                m_clock.sleepUntil(std::min(deadline, m_quietUntil));
                if (m_at == m_input.size() || m_clock.now() < m_quietUntil) {
                    m_clock.sleepUntil(deadline);
                    break;
                }
            }
            const std::uint8_t byte = m_input[m_at++];
            if (byte == 0xFF && m_at < m_input.size()) {
                m_quietUntil = m_clock.now() + 100ms * m_input[m_at++];
            } else if (byte == 0xFE) {
                m_progress.cancel = true;
            } else {
                into[n++] = byte;
            }
        }
        return n;
    }
    void purge() override {}
    [[nodiscard]] bool lost() const override { return false; }
    [[nodiscard]] bool exhausted() const { return m_at == m_input.size(); }

  private:
    std::span<const std::uint8_t> m_input;
    std::size_t m_at = 0;
    appgen::Clock& m_clock;
    FuzzProgress& m_progress;
    appgen::Clock::time_point m_quietUntil{};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static appgen::test::DefaultTemplate state;
    if (size == 0) return 0;
    const bool wholeTransfer = data[0] & 1;
    appgen::cli::FixedClock clock{std::tm{}};
    FuzzProgress progress;
    FuzzLink link(std::span(data + 1, size - 1), clock, progress);
    fuzz::FixedDialogs dialogs(appgen::Answer::No);
    appgen::DownloadContext ctx{link, clock, dialogs, state.strings, progress};
    if (!wholeTransfer) {
        // Reply after reply until the input is used up: each within its deadline and size.
        while (!link.exhausted()) {
            const auto start = clock.now();
            const std::string reply = appgen::readReply(ctx);
            if (reply.size() > appgen::MaxReplyBytes) std::abort();
            if (!reply.empty() && reply.back() == char(appgen::CarriageReturn)) std::abort();
            if (clock.now() - start > appgen::ReplyTime) std::abort();
        }
        return 0;
    }
    auto tmpl = std::make_unique<appgen::ApplicationTemplate>(state.tmpl);
    const auto result = appgen::runTransfer(ctx, *tmpl);
    if (result != appgen::TransferResult::Transferred &&
        result != appgen::TransferResult::TerminalNotReady &&
        result != appgen::TransferResult::BlockRefused &&
        result != appgen::TransferResult::Cancelled)
        std::abort();
    return 0;
}
