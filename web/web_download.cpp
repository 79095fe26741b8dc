// The page's Download: the core's downloadApplication over a port the browser lends through
// Web Serial. The link, the clock, the messages and the progress are thin calls into the
// page's script (web/serial_link.js, web/download_panel.js), which the page hands to the core
// as `Module.webSerial`; the calls that wait return promises, which Asyncify lets this code
// wait on as if they blocked. Every rule of the download stays here, in the core.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/dialogs.h"
#include "base/json.h"
#include "base/language_pack.h"
#include "base/string_loader.h"
#include "download/download_progress.h"
#include "download/download_protocol.h"
#include "download/serial_link.h"
#include "template/defaults.h"
#include "template/template_file.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#define APPGEN_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define APPGEN_EXPORT extern "C"
#define EM_JS(ret, name, params, ...) extern "C" ret name params;
#define EM_ASYNC_JS(ret, name, params, ...) extern "C" ret name params;
#endif

// The page's side. The waiting ones (EM_ASYNC_JS) are the only calls Asyncify unwinds at;
// web/CMakeLists.txt names them.
EM_ASYNC_JS(int, appgen_serial_open,
            (int bitsPerSecond, int dataBits, int parity, int stopBits, int hardwareFlow), {
                return await Module.webSerial.open(bitsPerSecond, dataBits, parity, stopBits,
                                                   hardwareFlow);
            });
EM_ASYNC_JS(int, appgen_serial_signals, (int dtr, int rts),
            { return await Module.webSerial.setSignals(dtr, rts); });
EM_ASYNC_JS(int, appgen_serial_write, (const std::uint8_t* bytes, int size, double deadline),
            { return await Module.webSerial.write(HEAPU8.slice(bytes, bytes + size), deadline); });
EM_ASYNC_JS(int, appgen_serial_read, (std::uint8_t * into, int size, double deadline), {
    const got = await Module.webSerial.read(size, deadline);
    HEAPU8.set(got, into);
    return got.length;
});
EM_ASYNC_JS(void, appgen_serial_purge, (), { await Module.webSerial.purge(); });
EM_ASYNC_JS(void, appgen_serial_close, (), { await Module.webSerial.close(); });
EM_ASYNC_JS(void, appgen_sleep_until, (double due), { await Module.webSerial.sleepUntil(due); });
EM_ASYNC_JS(int, appgen_ask, (const char* caption, const char* text, int icon, int buttons), {
    return await Module.webSerial.message(UTF8ToString(caption), UTF8ToString(text), icon, buttons);
});
EM_JS(int, appgen_serial_lost, (), { return Module.webSerial.lost() ? 1 : 0; });
EM_JS(int, appgen_serial_failure, (char* reason, int size), {
    const failure = Module.webSerial.openFailure();
    stringToUTF8(failure.reason, reason, size);
    return failure.kind;
});
EM_JS(double, appgen_now, (), { return Module.webSerial.now(); });
EM_JS(void, appgen_progress, (int what, const char* text, int value),
      { Module.webSerial.progress(what, UTF8ToString(text), value); });
EM_JS(int, appgen_cancelled, (), { return Module.webSerial.cancelled() ? 1 : 0; });
EM_JS(void, appgen_download_done, (int result), { Module.webSerial.finished(result); });

namespace appgen {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

double milliseconds(Clock::time_point t) {
    return std::chrono::duration_cast<Milliseconds>(t.time_since_epoch()).count();
}

// The browser's steady clock (performance.now); a sleep is an awaited timer.
class BrowserClock final : public Clock {
  public:
    [[nodiscard]] time_point now() const override {
        return time_point(
            std::chrono::duration_cast<time_point::duration>(Milliseconds(appgen_now())));
    }
    void sleepUntil(time_point deadline) override { appgen_sleep_until(milliseconds(deadline)); }
    [[nodiscard]] std::tm localTime() const override { return {}; }
};

// The port the user chose in the browser. Web Serial sets the speed and the frame at open,
// so a change of them closes the port and opens it again; the modem lines go by setSignals.
class WebSerialLink final : public SerialLink {
  public:
    bool open(const std::string&) override {
        m_failure.reset();
        m_settings = {};
        m_settings.bitsPerSecond = FirstOpenSpeed;
        setEightNoneOne(m_settings);
        if (!openAt(m_settings)) return false;
        m_open = true;
        return true;
    }
    void close() override {
        if (!m_open) return;
        m_open = false;
        appgen_serial_close();
    }
    // The browser keeps its own queues.
    void setQueueSizes(std::size_t, std::size_t) override {}
    [[nodiscard]] std::optional<LineSettings> lineSettings() override {
        if (!m_open) return std::nullopt;
        return m_settings;
    }
    bool applyLineSettings(const LineSettings& settings) override {
        if (!m_open || lost()) return false;
        LineSettings wanted = settings;
        wanted.xonXoffOutputFlow = false; // Web Serial has no software flow control
        const bool reopen = wanted.bitsPerSecond != m_settings.bitsPerSecond ||
                            wanted.dataBits != m_settings.dataBits ||
                            wanted.parity != m_settings.parity ||
                            wanted.stopBits != m_settings.stopBits ||
                            wanted.ctsOutputFlow != m_settings.ctsOutputFlow;
        if (reopen && wanted.bitsPerSecond > 0) {
            appgen_serial_close();
            if (!openAt(wanted)) {
                m_open = false;
                return false;
            }
        }
        m_settings = wanted;
        return appgen_serial_signals(wanted.dtr, wanted.rts) != 0;
    }
    bool write(std::span<const std::uint8_t> bytes, Clock::time_point deadline) override {
        if (!m_open) return false;
        return appgen_serial_write(bytes.data(), int(bytes.size()), milliseconds(deadline)) != 0;
    }
    std::size_t read(std::span<std::uint8_t> into, Clock::time_point deadline) override {
        if (!m_open || into.empty()) return 0;
        return std::size_t(
            appgen_serial_read(into.data(), int(into.size()), milliseconds(deadline)));
    }
    void purge() override {
        if (m_open) appgen_serial_purge();
    }
    [[nodiscard]] bool lost() const override { return appgen_serial_lost() != 0; }
    [[nodiscard]] std::optional<OpenFailure> openFailure() const override { return m_failure; }

  private:
    // The speed the port opens at before the download sets its own: the cradle's first probe.
    static constexpr int FirstOpenSpeed = 9600;

    static void setEightNoneOne(LineSettings& line) {
        line.dataBits = 8;
        line.parity = Parity::None;
        line.stopBits = StopBits::One;
    }

    bool openAt(const LineSettings& line) {
        if (appgen_serial_open(line.bitsPerSecond, line.dataBits, int(line.parity),
                               int(line.stopBits), line.ctsOutputFlow) != 0)
            return true;
        char reason[512] = "";
        OpenFailure failure;
        failure.kind = OpenFailure::Kind(appgen_serial_failure(reason, int(sizeof reason)));
        failure.reason = reason;
        m_failure = failure;
        return false;
    }

    bool m_open = false;
    LineSettings m_settings{};
    std::optional<OpenFailure> m_failure;
};

// The template's bytes are the page's own, which the page's terminal read already: nothing
// is asked while they are read again.
class SilentDialogs final : public Dialogs {
  public:
    using Dialogs::message;
    Answer message(std::string_view, std::string_view, MessageIcon, MessageButtons) override {
        return Answer::Ok;
    }
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion&) override { return {}; }
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion&) override { return {}; }
};

// The page's message boxes: a dialog whose answer the download waits for.
class PageDialogs final : public Dialogs {
  public:
    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon icon,
                   MessageButtons buttons) override {
        const std::string c(caption), t(text);
        return Answer(appgen_ask(c.c_str(), t.c_str(), int(icon), int(buttons)));
    }
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion&) override { return {}; }
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion&) override { return {}; }
};

// The page's progress: its bar, its phase line (also said in a live region), and Cancel.
class PageProgress final : public DownloadProgress {
  public:
    explicit PageProgress(const LanguageState& language) : m_language(language) {}
    void open() override {
        const std::string caption(labelText(ProgressWindowLabels, 0, m_language));
        const std::string text(labelText(ProgressWindowLabels, ProgressTextControl, m_language));
        appgen_progress(0, (caption + '\n' + text).c_str(), 0);
    }
    void setValue(int percent) override { appgen_progress(1, "", percent); }
    void showPhase(const DownloadPhase& phase) override {
        appgen_progress(2, phaseText(phase, m_language).c_str(), 0);
    }
    void close() override { appgen_progress(3, "", 0); }
    [[nodiscard]] bool cancelled() const override { return appgen_cancelled() != 0; }

  private:
    const LanguageState& m_language;
};

struct Download {
    LanguageState language;
    StringLoader strings{language};
    DefaultMessageTables defaults{};
    LinkState state; // as the port was last set up, kept from one download to the next
    std::string texts;
};

Download& download() {
    static Download d;
    return d;
}

} // namespace
} // namespace appgen

using namespace appgen;

// The choices of the Preferences' download settings, in their order, with their texts: how
// the terminal is reached (through the cradle first) and the speeds (by speed index).
APPGEN_EXPORT const char* appgen_download_texts() {
    Download& d = download();
    JsonValue via = JsonValue::array();
    for (const StringId id : {StringId::CradleIr, StringId::IrDA})
        via.items.push_back(JsonValue::string(std::string(d.strings.loadString(id, 3))));
    JsonValue speeds = JsonValue::array();
    for (int id = int(StringId::Speed115200); id <= int(StringId::Speed9600); ++id)
        speeds.items.push_back(
            JsonValue::string(std::string(d.strings.loadString(StringId(id), 3))));
    JsonValue root = JsonValue::object();
    root.add("via", std::move(via));
    root.add("speeds", std::move(speeds));
    d.texts = printJson(root);
    return d.texts.c_str();
}

// Downloads the template in `bytes` to the port the page holds, as the desktop's Download
// does; the page learns the result (a DownloadResult) through its `finished`.
APPGEN_EXPORT void appgen_download(const char* bytes, int size, const char* portName,
                                   int throughCradle, int speedIndex) {
    Download& d = download();
    SilentDialogs silent;
    loadDefaultMessages(d.defaults, d.strings);
    ApplicationTemplate tmpl{};
    resetNewTemplate(tmpl, d.defaults);
    if (size < 0 || !readTemplateBytes(tmpl, {bytes, std::size_t(size)}, silent, d.strings)) {
        appgen_download_done(-1);
        return;
    }
    BrowserClock clock;
    WebSerialLink link;
    PageDialogs dialogs;
    PageProgress progress(d.language);
    DownloadContext ctx{link, clock, dialogs, d.strings, progress};
    DownloadRequest request{portName, throughCradle != 0, speedIndex};
    const DownloadResult result = downloadApplication(ctx, d.state, tmpl, request);
    appgen_download_done(int(result));
}
