// How a transfer shows its progress and learns that the user wants it stopped: the GUI
// shows a window with a bar and a Cancel button, appgen-cli shows nothing.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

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

class NoProgress final : public DownloadProgress {
  public:
    void open() override {}
    void setValue(int) override {}
    void close() override {}
    [[nodiscard]] bool cancelled() const override { return false; }
};

} // namespace appgen
