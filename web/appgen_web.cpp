// The C API the web page calls: one simulated terminal on a template's file bytes, fed with
// the keys, ticks and scans the page forwards, and its screen as JSON for the page to draw with
// what a screen reader says of it. Every rule stays in the core; the page only draws and
// speaks what this returns.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogs.h"
#include "base/json.h"
#include "base/language_pack.h"
#include "base/string_loader.h"
#include "simulator/keyboard_map.h"
#include "simulator/lcd_text.h"
#include "simulator/scan_dialog_model.h"
#include "simulator/simulator.h"
#include "template/defaults.h"
#include "template/template_file.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define APPGEN_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define APPGEN_EXPORT extern "C"
#endif

namespace appgen {
namespace {

// The page's clock: the local time the page last gave, and a steady time that only the
// ticks move.
class PageClock : public Clock {
  public:
    [[nodiscard]] time_point now() const override { return m_now; }
    void sleepUntil(time_point deadline) override {
        if (deadline > m_now) m_now = deadline;
    }
    [[nodiscard]] std::tm localTime() const override { return m_local; }
    void setLocal(const std::tm& local) { m_local = local; }
    void advance(std::chrono::milliseconds by) { m_now += by; }

  private:
    time_point m_now{};
    std::tm m_local{};
};

// The terminal's message boxes are kept for the page, which shows them beside the LCD.
class PageDialogs : public Dialogs {
  public:
    using Dialogs::message;
    Answer message(std::string_view caption, std::string_view text, MessageIcon,
                   MessageButtons buttons) override {
        boxes.push_back(std::string(caption) + ": " + std::string(text));
        return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }
    std::optional<std::filesystem::path> askOpenFile(const FileQuestion&) override { return {}; }
    std::optional<std::filesystem::path> askSaveFile(const FileQuestion&) override { return {}; }

    std::vector<std::string> boxes;
};

struct Terminal {
    LanguageState language;
    StringLoader strings{language};
    DefaultMessageTables defaults{};
    ApplicationTemplate tmpl{};
    PageClock clock;
    PageDialogs dialogs;
    std::unique_ptr<Simulator> sim;
    ScanDialogModel scans;
    std::vector<std::string> commands;
    std::string screenJson;
    std::string scanTarget;
    LcdText told; // the display as the screen reader last heard of it
    std::string spoken;
};

Terminal& terminal() {
    static Terminal t;
    return t;
}

void takeRequests(Terminal& t) {
    // Named as simulate names them; the page has no template to renew, so it only tells.
    for (const TerminalRequest request : t.sim->takeRequests())
        t.commands.push_back(request == TerminalRequest::NewTemplate ? "New" : "?");
}

JsonValue boolean(bool on) {
    JsonValue v;
    v.kind = JsonValue::Kind::Boolean;
    v.boolean = on;
    return v;
}

JsonValue strings(const std::vector<std::string>& texts, bool latin1) {
    JsonValue list = JsonValue::array();
    for (const std::string& s : texts)
        list.items.push_back(JsonValue::string(latin1 ? latin1ToUtf8(s) : s));
    return list;
}

// Everything the page draws and the screen reader hears, and what the terminal said since the
// last call (its message boxes and the commands it asked for).
std::string screenJson(Terminal& t) {
    const Simulator& sim = *t.sim;
    const LcdScreen& s = sim.screen();
    JsonValue root = JsonValue::object();
    root.add("state", JsonValue::string(std::string(stateName(sim.state()))));
    root.add("screen", JsonValue::number(sim.currentScreen()));
    root.add("highlight", JsonValue::number(s.highlightRow));
    JsonValue cursor = JsonValue::array();
    cursor.items.push_back(JsonValue::number(s.cursorRow));
    cursor.items.push_back(JsonValue::number(s.cursorColumn));
    root.add("cursor", std::move(cursor));
    root.add("alpha", boolean(s.alphaMode));
    root.add("pitch", JsonValue::number(s.rowPitch()));
    root.add("rows", strings({s.rows.begin(), s.rows.end()}, true));
    root.add("clock", sim.state() == SimulatorState::MainMenu
                          ? JsonValue::string(latin1ToUtf8(sim.clockText()))
                          : JsonValue());
    const auto letter = sim.pendingLetter();
    root.add("pending",
             letter ? JsonValue::string(latin1ToUtf8(std::string(1, *letter))) : JsonValue());
    const LcdText text = lcdText(sim);
    root.add("text", JsonValue::string(latin1ToUtf8(text.text)));
    root.add("spokenText", JsonValue::string(latin1ToUtf8(lcdTextSpoken(text))));
    root.add("recentScans", strings(t.scans.recent(), true));
    root.add("boxes", strings(t.dialogs.boxes, false));
    root.add("commands", strings(t.commands, false));
    t.dialogs.boxes.clear();
    t.commands.clear();
    return printJson(root);
}

} // namespace
} // namespace appgen

using namespace appgen;

// Reads the template file's bytes as Open does and starts the terminal on its main menu;
// 0 when the bytes are refused.
APPGEN_EXPORT int appgen_start(const char* bytes, int size) {
    Terminal& t = terminal();
    t.sim.reset();
    loadDefaultMessages(t.defaults, t.strings);
    resetNewTemplate(t.tmpl, t.defaults);
    if (size < 0 || !readTemplateBytes(t.tmpl, {bytes, std::size_t(size)}, t.dialogs, t.strings))
        return 0;
    t.sim = std::make_unique<Simulator>(t.tmpl, t.clock, t.dialogs, t.strings);
    t.sim->restart();
    t.told = {};
    return 1;
}

// The local time the terminal's clock shows from now on; the weekday and the day of the year
// follow from the date.
APPGEN_EXPORT void appgen_set_time(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                              std::chrono::day{unsigned(day)}};
    if (!date.ok()) return;
    const sys_days days{date};
    const int weekday = static_cast<int>(std::chrono::weekday{days}.c_encoding());
    const int dayOfYear = static_cast<int>((days - sys_days{date.year() / January / 1}).count());
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_wday = weekday;
    local.tm_yday = dayOfYear;
    terminal().clock.setLocal(local);
}

// A press on pictured key 1 to 20.
APPGEN_EXPORT void appgen_press(int code) {
    Terminal& t = terminal();
    if (!t.sim || code < 1 || code > 20) return;
    t.sim->pressKey(static_cast<KeyCode>(code));
    takeRequests(t);
}

// The 100 ms timer.
APPGEN_EXPORT void appgen_tick() {
    Terminal& t = terminal();
    if (!t.sim) return;
    t.clock.advance(std::chrono::milliseconds(100));
    t.sim->simulatorTick();
    takeRequests(t);
}

// Barcode data (UTF-8 from the page, kept to single bytes as the terminal's texts are).
APPGEN_EXPORT void appgen_scan(const char* utf8) {
    Terminal& t = terminal();
    if (!t.sim || !utf8) return;
    std::string bytes;
    const std::string_view text(utf8);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        bytes.push_back(c < 0x100 ? char(c) : '?');
    }
    t.scans.remember(bytes);
    t.sim->scan(bytes);
    takeRequests(t);
}

// Where a scan would go now, in the desktop Scan input's words: "Goes to form N, line M: ..."
// or why it is ignored. Valid until the next call.
APPGEN_EXPORT const char* appgen_scan_target() {
    Terminal& t = terminal();
    if (!t.sim) return "";
    t.scanTarget = latin1ToUtf8(scanTargetText(t.sim->scanTarget(), t.language));
    return t.scanTarget.c_str();
}

// What the key of a keyboard event (its DOM `key` value) does on the terminal: the pictured
// key's code, 100 for the scan key, 0 for none. Keys held with Ctrl, Alt or Meta belong to
// the browser.
APPGEN_EXPORT int appgen_keyboard_key(const char* domKey, int withCommandModifier) {
    if (!domKey || withCommandModifier) return 0;
    struct DomName {
        std::string_view dom;
        PcKey key;
    };
    static constexpr DomName Names[] = {
        {"Enter", PcKey::Enter}, {"Escape", PcKey::Escape}, {"Backspace", PcKey::Backspace},
        {"ArrowUp", PcKey::Up},  {"Up", PcKey::Up},         {"ArrowDown", PcKey::Down},
        {"Down", PcKey::Down},   {"F2", PcKey::F2},         {"F3", PcKey::F3},
        {"F4", PcKey::F4},       {"Esc", PcKey::Escape},
    };
    const std::string_view key(domKey);
    for (const DomName& n : Names) {
        if (n.dom != key) continue;
        if (n.key == PcKey::F3) return 100;
        return int(keyForPcKey(n.key));
    }
    std::size_t i = 0;
    const char32_t c = nextCodePoint(key, i);
    return i == key.size() ? int(keyForCharacter(c)) : 0;
}

// The picture's geometry as JSON, so the page places its keys and draws the LCD where the
// desktop does: every key with its names, hit range and image, the scan key, the LCD cells
// with the offsets of the text, the bars and the cursor, and the LCD's font.
APPGEN_EXPORT const char* appgen_layout() {
    static std::string json;
    const auto numbers = [](std::initializer_list<int> values) {
        JsonValue list = JsonValue::array();
        for (const int v : values)
            list.items.push_back(JsonValue::number(v));
        return list;
    };
    JsonValue keys = JsonValue::array();
    for (const KeyInfo& k : Keys) {
        JsonValue key = JsonValue::object();
        key.add("code", JsonValue::number(int(k.code)));
        key.add("name", JsonValue::string(std::string(pictureKeyName(k.code))));
        key.add("keyboard", JsonValue::string(std::string(pcKeyName(k.code))));
        key.add("hit", numbers({k.hitLeft, k.hitTop, k.hitRight, k.hitBottom}));
        key.add("image", numbers({k.imageX, k.imageY, k.imageWidth, k.imageHeight}));
        keys.items.push_back(std::move(key));
    }
    JsonValue root = JsonValue::object();
    root.add("keys", std::move(keys));
    root.add("scanKey",
             numbers({ScanKeyHit.left, ScanKeyHit.top, ScanKeyHit.right, ScanKeyHit.bottom}));
    JsonValue lcdLayout = JsonValue::object();
    lcdLayout.add("screen", numbers({lcd::Screen.left, lcd::Screen.top, lcd::Screen.right,
                                     lcd::Screen.bottom}));
    lcdLayout.add("textLeft", JsonValue::number(lcd::TextLeft));
    lcdLayout.add("textTop", JsonValue::number(lcd::TextTop));
    lcdLayout.add("cellWidth", JsonValue::number(lcd::CellWidth));
    lcdLayout.add("textBaseline", JsonValue::number(lcd::TextBaseline));
    lcdLayout.add("highlightDrop", JsonValue::number(lcd::HighlightBarDrop));
    lcdLayout.add("cursorDrop", JsonValue::number(lcd::CursorBlockDrop));
    lcdLayout.add("cursorPitch", JsonValue::number(lcd::CursorRowPitch));
    JsonValue font = JsonValue::object();
    font.add("family", JsonValue::string(std::string(lcd::FontFamily)));
    font.add("pixelSize", JsonValue::number(lcd::FontPixelSize));
    font.add("weight", JsonValue::number(lcd::FontWeight));
    lcdLayout.add("font", std::move(font));
    lcdLayout.add("rowLength", JsonValue::number(int(LcdRowLength)));
    lcdLayout.add("alpha", numbers({lcd::AlphaIndicator.left, lcd::AlphaIndicator.top}));
    lcdLayout.add("clockBarTop", JsonValue::number(lcd::ClockBarTop));
    lcdLayout.add("clockTextTop", JsonValue::number(lcd::ClockTextTop));
    root.add("lcd", std::move(lcdLayout));
    JsonValue help = JsonValue::array();
    for (const KeyboardHelpRow& row : KeyboardHelpRows) {
        JsonValue pair = JsonValue::array();
        pair.items.push_back(JsonValue::string(std::string(row.keyboard)));
        pair.items.push_back(JsonValue::string(std::string(row.pictured)));
        help.items.push_back(std::move(pair));
    }
    root.add("keyboardHelp", std::move(help));
    // The Scan input's texts, without the marks of their access keys.
    JsonValue scanTexts = JsonValue::object();
    for (const PackLabel& label : ScanDialogLabels) {
        std::string text(label.builtin);
        std::erase(text, '&');
        scanTexts.add(std::to_string(label.control), JsonValue::string(text));
    }
    root.add("scanTexts", std::move(scanTexts));
    json = printJson(root);
    return json.c_str();
}

// The screen now, valid until the next call.
APPGEN_EXPORT const char* appgen_screen() {
    Terminal& t = terminal();
    if (!t.sim) return "null";
    t.screenJson = screenJson(t);
    return t.screenJson.c_str();
}

// What a screen reader says of the display since the last call, by the desktop's rule (the
// first call tells the screen as it is); empty when there is nothing to say. Valid until the
// next call.
APPGEN_EXPORT const char* appgen_spoken() {
    Terminal& t = terminal();
    if (!t.sim) return "";
    LcdText now = lcdText(*t.sim);
    t.spoken = latin1ToUtf8(lcdChangeSpoken(t.told, now));
    t.told = std::move(now);
    return t.spoken.c_str();
}
