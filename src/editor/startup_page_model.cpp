#include "editor/startup_page_model.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "base/file_io.h"
#include "base/string_loader.h"
#include "base/string_table.h"
#include "editor/edit_number.h"

namespace appgen {

namespace {

constexpr std::uint8_t DefaultTimeout = 10;
constexpr std::uint8_t StartFromUserMenu = 6;
constexpr std::size_t TimeoutReadLimit = 2;
constexpr std::size_t RowReadLimit = 24;

// Where the import finds the texts in a template file: the first ten tables one after
// another (tcpipMenu with its entries 1 to 4), entries 5 to 8 of tcpipMenu behind the
// terminal settings, and the fourteen wireless tables at the start of the 5000-byte block.
constexpr std::size_t FirstTablesOffset = 3696;
constexpr std::size_t TcpipLastOffset = 5114;
constexpr std::size_t WirelessOffset = 5338;
constexpr std::size_t ImportEnd = WirelessOffset + offsetof(WirelessTexts, reserved);
constexpr std::size_t SplitEntries = 4; // tcpipMenu entries in each of its two blocks

std::string slotText(std::span<const char> entry) {
    return std::string(textView(entry).substr(0, SlotTextLimit));
}

// The filler of the rows a group does not show: as wide as a 12- or a 16-character row.
std::string blankRow(std::size_t characters) {
    return std::string(characters == 12 ? 12 : 16, ' ');
}

const MessageGroupLayout& layoutOf(int group) {
    return MessageGroupLayouts[static_cast<std::size_t>(group)];
}

struct ImportSpan {
    MessageTableId table;
    std::size_t firstEntry;
    std::size_t entries;
    std::size_t offset;
};

// The spans in file order, each with the file offset of its first entry.
std::vector<ImportSpan> importSpans() {
    std::vector<ImportSpan> spans;
    std::size_t offset = FirstTablesOffset;
    const auto add = [&](MessageTableId id, std::size_t first, std::size_t count) {
        spans.push_back({id, first, count, offset});
        offset += count * tableInfo(id).capacity;
    };
    for (std::size_t t = 0; t <= std::size_t(MessageTableId::DownloadPortMenu); ++t) {
        const auto id = static_cast<MessageTableId>(t);
        add(id, 0, id == MessageTableId::TcpipMenu ? SplitEntries : tableInfo(id).entries);
    }
    offset = TcpipLastOffset;
    add(MessageTableId::TcpipMenu, SplitEntries, SplitEntries);
    offset = WirelessOffset;
    for (std::size_t t = std::size_t(MessageTableId::TcpipSettings1Menu); t < MessageTableCount;
         ++t) {
        const auto id = static_cast<MessageTableId>(t);
        add(id, 0, tableInfo(id).entries);
    }
    return spans;
}

} // namespace

std::string groupSizeText(const MessageGroupLayout& layout) {
    return "(" + std::to_string(layout.rowsShown) + "x" + std::to_string(layout.characters) + ")";
}

StartupPageModel::StartupPageModel(const ApplicationTemplate& tmpl,
                                   const DefaultMessageTables& defaults, StringLoader& strings)
    : m_defaults(defaults) {
    for (const StringId id : StartFromLabels)
        m_startFromItems.emplace_back(strings.loadString(id, 3));
    for (const StringId id : FieldDelimiterLabels)
        m_delimiterItems.emplace_back(strings.loadString(id, 3));
    for (std::size_t g = 0; g < MessageTableCount; ++g)
        m_groupItems.push_back(std::string(strings.loadString(MessageTableInfos[g].label, 3)) +
                               groupSizeText(MessageGroupLayouts[g]));

    m_startFromChoice = tmpl.startFrom != 0 ? 1 : 0;
    m_delimiterChoice = static_cast<std::uint8_t>(tmpl.userMenu.fieldDelimiter);
    // A time-out outside 1 to 99 would also be the fallback for a rejected entry; read it
    // as the default, as the template file does.
    const std::uint8_t timeout = tmpl.userMenu.commTimeout;
    m_timeoutValue = timeout >= TimeoutMin && timeout <= TimeoutMax ? timeout : DefaultTimeout;
    for (std::size_t g = 0; g < MessageTableCount; ++g) {
        const auto id = static_cast<MessageTableId>(g);
        for (std::size_t e = 0; e < tableInfo(id).entries; ++e)
            m_texts[g][e] = slotText(messageEntry(tmpl.messages, id, e));
    }
    m_textsChanged = false;
    m_currentGroup = 0;
    showPage();
}

void StartupPageModel::showPage() {
    editTimeout(std::to_string(m_timeoutValue));
    showGroup();
}

// Filling the edits runs their handler, as typing would: the shown rows are cut to the
// group's width, the other rows hold blanks, and the texts count as changed.
void StartupPageModel::showGroup() {
    const auto g = static_cast<std::size_t>(m_currentGroup);
    const auto id = static_cast<MessageTableId>(g);
    const std::size_t shown = layoutOf(m_currentGroup).rowsShown;
    const std::size_t characters = layoutOf(m_currentGroup).characters;
    for (std::size_t i = 0; i < StartupRows; ++i) {
        if (i < shown) {
            m_labels[i] = std::string(textView(messageEntry(m_defaults.texts, id, i)));
            editText(static_cast<int>(i), std::string(m_texts[g][i]));
        } else {
            m_labels[i] = blankRow(characters);
            editText(static_cast<int>(i), blankRow(characters));
        }
    }
    // The second entry of these two tables is an empty line on the terminal.
    if (id == MessageTableId::BatteryInfo || id == MessageTableId::ConnectingMessages)
        m_labels[1] = blankRow(characters);
}

StartupPageView StartupPageModel::view() const {
    const auto g = static_cast<std::size_t>(m_currentGroup);
    StartupPageView v;
    v.startFromItems = m_startFromItems;
    v.delimiterItems = m_delimiterItems;
    v.groupItems = m_groupItems;
    v.startFrom = m_startFromChoice != 0 ? 1 : 0;
    v.delimiter = m_delimiterChoice;
    v.timeoutText = m_timeoutText;
    v.currentGroup = m_currentGroup;
    v.textLimit = layoutOf(m_currentGroup).characters;
    for (std::size_t i = 0; i < StartupRows; ++i) {
        v.rows[i].label = m_labels[i];
        v.rows[i].text = m_texts[g][i];
        v.rows[i].enabled = i < layoutOf(m_currentGroup).rowsShown;
    }
    return v;
}

void StartupPageModel::chooseStartFrom(int index) {
    if (index == 0) m_startFromChoice = 0;
    if (index == 1) m_startFromChoice = StartFromUserMenu;
}

void StartupPageModel::chooseDelimiter(int index) {
    if (index < 0 || index >= int(FieldDelimiter::Count)) return;
    m_delimiterChoice = static_cast<std::uint8_t>(index);
}

std::string StartupPageModel::editTimeout(std::string_view text) {
    std::string shown(text);
    const auto number = editNumber(text);
    if (!number || *number == 0) {
        m_timeoutValue = TimeoutMin;
        shown = std::to_string(TimeoutMin);
    } else if (*number > TimeoutMax) {
        shown = std::to_string(m_timeoutValue); // the previous value stays
    } else {
        m_timeoutValue = static_cast<std::uint8_t>(*number);
        if (text.size() == TimeoutReadLimit && text[0] == '0') shown = text.substr(1);
    }
    m_timeoutText = shown;
    return shown;
}

std::string StartupPageModel::stepTimeout(int steps) {
    return editTimeout(std::to_string(std::clamp(m_timeoutValue + steps, TimeoutMin, TimeoutMax)));
}

void StartupPageModel::chooseGroup(int index) {
    if (index < 0 || index >= int(MessageTableCount)) return;
    m_currentGroup = index;
    showGroup();
}

void StartupPageModel::editText(int row, std::string_view text) {
    if (row < 0 || row >= StartupRows) return;
    const std::size_t characters = layoutOf(m_currentGroup).characters;
    m_texts[static_cast<std::size_t>(m_currentGroup)][static_cast<std::size_t>(row)] =
        std::string(text.substr(0, RowReadLimit).substr(0, characters));
    m_textsChanged = true;
}

void StartupPageModel::reset() {
    m_startFromChoice = 0;
    m_delimiterChoice = 0;
    m_timeoutValue = DefaultTimeout;
    m_textsChanged = false;
    m_currentGroup = 0;
    for (std::size_t g = 0; g < MessageTableCount; ++g) {
        const auto id = static_cast<MessageTableId>(g);
        m_texts[g] = {};
        for (std::size_t e = 0; e < tableInfo(id).entries; ++e)
            m_texts[g][e] = slotText(messageEntry(m_defaults.texts, id, e));
    }
    showPage();
}

FileQuestion StartupPageModel::importFileQuestion() {
    FileQuestion question;
    question.filters = {{std::string(builtinString(int(StringId::TemplateFilesFilter))),
                         std::string(builtinString(int(StringId::TemplateFilesPattern)))}};
    return question;
}

ImportResult StartupPageModel::importMessages(Dialogs& dialogs, StringLoader& strings) {
    const auto path = dialogs.askOpenFile(importFileQuestion());
    if (!path) return ImportResult::NotOpened;
    return importMessagesFrom(*path, dialogs, strings);
}

ImportResult StartupPageModel::importMessagesFrom(const std::filesystem::path& path,
                                                  Dialogs& dialogs, StringLoader& strings) {
    std::string bytes;
    std::string reason;
    if (!readRegularFile(path, ImportEnd, bytes, reason)) return ImportResult::NotOpened;

    if (std::string_view(bytes).substr(0, CurrentSignature.size()) != CurrentSignature) {
        dialogs.message(strings, StringId::Error, StringId::FormatMismatch,
                        MessageIcon::Exclamation, MessageButtons::Ok);
        return ImportResult::FormatMismatch;
    }

    // A file that ends early gives what it holds; an entry cut off by its end takes the
    // characters that are there, and the entries behind it keep their texts.
    for (const ImportSpan& span : importSpans()) {
        const std::size_t capacity = tableInfo(span.table).capacity;
        for (std::size_t e = 0; e < span.entries; ++e) {
            const std::size_t start = span.offset + e * capacity;
            if (start >= bytes.size()) break;
            const std::size_t n = std::min(capacity, bytes.size() - start);
            m_texts[std::size_t(span.table)][span.firstEntry + e] =
                slotText(std::span<const char>(bytes.data() + start, n));
        }
    }
    m_currentGroup = 0;
    showGroup();
    return ImportResult::Imported;
}

void StartupPageModel::commitStartupPage(ApplicationTemplate& tmpl) const {
    tmpl.startFrom = m_startFromChoice;
    tmpl.userMenu.fieldDelimiter = static_cast<FieldDelimiter>(m_delimiterChoice);
    tmpl.userMenu.commTimeout = m_timeoutValue;
    if (!m_textsChanged) return;
    // Each entry is copied as a text with its zero, cut to its field, as the reset does.
    for (std::size_t g = 0; g < MessageTableCount; ++g) {
        const auto id = static_cast<MessageTableId>(g);
        for (std::size_t e = 0; e < tableInfo(id).entries; ++e)
            copyText(messageEntry(tmpl.messages, id, e), m_texts[g][e]);
    }
}

} // namespace appgen
