// How a transfer shows its progress and learns that the user wants it stopped: the GUI
// shows a window with a bar and a Cancel button, appgen-cli shows nothing.
#pragma once

#include <array>

#include "base/language_pack.h"

namespace appgen {

// The progress window's caption and text, which a language pack replaces with its texts 4
// and 5.
inline constexpr int ProgressTextControl = 100;
inline constexpr std::array<PackLabel, 2> ProgressWindowLabels{{
    {0, 4, "Progress"},
    {ProgressTextControl, 5, "Downloading..."},
}};

class DownloadProgress {
  public:
    virtual ~DownloadProgress() = default;
    // Shows the progress at 0 for a new attempt, which starts not cancelled.
    virtual void open() = 0;
    // 0 to 100.
    virtual void setValue(int percent) = 0;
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
