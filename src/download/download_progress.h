// How a transfer shows its progress and learns that the user wants it stopped: the GUI
// shows a window with a bar and a Cancel button, appgen-cli shows nothing.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/language_pack.h"

namespace appgen {

// The progress window's caption and text, which a language pack replaces with its texts 4
// and 5.
inline constexpr int ProgressTextControl = 100;
inline constexpr std::array<PackLabel, 2> ProgressWindowLabels{{
    {0, 4, "Progress"},
    {ProgressTextControl, 5, "Downloading..."},
}};

// What a download is doing, shown under "Downloading..." so that a wait is never silent.
struct DownloadPhase {
    enum class Step { ConfiguringCradle, WaitingForTerminal, SendingBlock };
    Step step;
    int number; // the speed tried (bit/s), the handshake (1 to 3), the block (1 to 120)
    int total;  // 0, 3 or 120

    friend bool operator==(const DownloadPhase&, const DownloadPhase&) = default;
};

// The phase texts, in which %1 stands for `number` and %2 for `total`: "Configuring the
// cradle at 9600 bps...", "Waiting for the terminal (handshake 1 of 3)...", "Sending block 5
// of 120...".
inline constexpr std::array<PackLabel, 3> DownloadPhaseLabels{{
    {int(DownloadPhase::Step::ConfiguringCradle), 2005, "Configuring the cradle at %1 bps..."},
    {int(DownloadPhase::Step::WaitingForTerminal), 2006,
     "Waiting for the terminal (handshake %1 of %2)..."},
    {int(DownloadPhase::Step::SendingBlock), 2007, "Sending block %1 of %2..."},
}};

// The phase as the progress window shows it, in the active language.
[[nodiscard]] inline std::string phaseText(const DownloadPhase& phase,
                                           const LanguageState& language) {
    const std::string_view pattern = labelText(DownloadPhaseLabels, int(phase.step), language);
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            text += std::to_string(pattern[++i] == '1' ? phase.number : phase.total);
            continue;
        }
        text += pattern[i];
    }
    return text;
}

class DownloadProgress {
  public:
    virtual ~DownloadProgress() = default;
    // Shows the progress at 0 for a new attempt, which starts not cancelled.
    virtual void open() = 0;
    // 0 to 100.
    virtual void setValue(int percent) = 0;
    // What the download is doing now; shown while the progress is open.
    virtual void showPhase(const DownloadPhase& phase) { (void)phase; }
    virtual void close() = 0;
    // True once the user asked to stop the attempt shown. The transfer asks between frames
    // and while it waits for a reply, possibly from another thread than the window's.
    [[nodiscard]] virtual bool cancelled() const = 0;
};

// The latest progress of a transfer: its thread writes it, the window's thread reads it when
// it is ready to show something, so that no block costs the window anything.
struct ProgressReading {
    std::optional<DownloadPhase> phase;
    int percent = 0;

    friend bool operator==(const ProgressReading&, const ProgressReading&) = default;
};

class ProgressCounter {
  public:
    // True when the phase starts a step other than the one before.
    bool setPhase(const DownloadPhase& phase) {
        const std::lock_guard lock(m_mutex);
        const bool newStep = !m_latest.phase || m_latest.phase->step != phase.step;
        m_latest.phase = phase;
        return newStep;
    }
    void setPercent(int percent) {
        const std::lock_guard lock(m_mutex);
        m_latest.percent = percent;
    }
    [[nodiscard]] ProgressReading read() const {
        const std::lock_guard lock(m_mutex);
        return m_latest;
    }

  private:
    mutable std::mutex m_mutex;
    ProgressReading m_latest;
};

// When the window shows the counter's latest reading: a new step at once, any other change
// at most `perSecond` times a second, and whatever is left when the progress closes.
class ProgressPace {
  public:
    ProgressPace(const ProgressCounter& counter, const Clock& clock, int perSecond)
        : m_counter(counter), m_clock(clock),
          m_interval(std::chrono::milliseconds(1000) / perSecond) {}

    // Forgets what was shown: a new attempt shows its first reading at once.
    void restart() { m_shown.reset(); }
    // The reading to show now, if it differs from the one shown and is due.
    [[nodiscard]] std::optional<ProgressReading> take() {
        ProgressReading latest = m_counter.read();
        if (m_shown && latest == *m_shown) return std::nullopt;
        const bool newStep = !m_shown || !m_shown->phase || !latest.phase ||
                             m_shown->phase->step != latest.phase->step;
        if (!newStep && m_clock.now() - m_shownAt < m_interval) return std::nullopt;
        return shown(std::move(latest));
    }
    // The reading to show now if it differs from the one shown, due or not.
    [[nodiscard]] std::optional<ProgressReading> flush() {
        ProgressReading latest = m_counter.read();
        if (m_shown && latest == *m_shown) return std::nullopt;
        return shown(std::move(latest));
    }
    [[nodiscard]] std::chrono::milliseconds interval() const { return m_interval; }

  private:
    ProgressReading shown(ProgressReading reading) {
        m_shown = reading;
        m_shownAt = m_clock.now();
        return reading;
    }

    const ProgressCounter& m_counter;
    const Clock& m_clock;
    std::chrono::milliseconds m_interval;
    std::optional<ProgressReading> m_shown;
    Clock::time_point m_shownAt{};
};

class NoProgress final : public DownloadProgress {
  public:
    void open() override {}
    void setValue(int) override {}
    void close() override {}
    [[nodiscard]] bool cancelled() const override { return false; }
};

} // namespace appgen
