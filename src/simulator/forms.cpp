// The designed application on the terminal: the user menu, starting and drawing forms, the
// keys of a form, moving between its lines, framed messages and the Esc and Next targets.
#include <algorithm>

#include "simulator/line_rules.h"
#include "simulator/simulator.h"

namespace appgen {

namespace {

// Runs the designed application as a set of screens joined by goToTarget, which menu items, the
// Esc key and the last line's Enter all use to leave a screen. m_currentScreen tells form() which
// record is meant, so it is set before a form is read. startForm resets m_lines to the form's
// initial values; drawForm only paints them, so moving between lines keeps what was entered.
// prepareTakeData works out the number of menu items and of lines on which the menu and the moves
// rely.
[[nodiscard]] std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// itemCount, itemTarget and currentItem come from files too: never index past the eight.
[[nodiscard]] int itemCount(const UserMenu& menu) {
    return std::min<int>(menu.itemCount, MenuItemCount);
}

} // namespace

// Changes the template in m_tmpl itself: blank and extension lines lose prompt and lookup link,
// while prompt lines keep their text and lose only the link.
void Simulator::prepareTakeData() {
    m_tmpl.userMenu.itemCount = static_cast<std::uint8_t>(visibleItemCount(m_tmpl.userMenu));

    for (FormRecord& f : m_tmpl.forms) {
        int last = 0;
        for (int k = 0; k < LinesPerForm; ++k) {
            const LineDataType type = f.dataType[k];
            if (type == LineDataType::Nil || type == LineDataType::Extension) {
                f.prompt[k].clear();
                f.lookupLink[k] = LookupLinkNil;
            } else if (type == LineDataType::Prompt) {
                f.lookupLink[k] = LookupLinkNil;
            }
            if (isInputLine(type)) last = k + 1;
        }
        f.lastInputLine = static_cast<std::uint8_t>(last);
    }
}

// Starts at the first item, whereas showUserMenu keeps the current one; this is why the arrow keys
// redraw through showUserMenu.
void Simulator::openUserMenu(int screen) {
    m_tmpl.userMenu.currentItem = 0;
    showUserMenu(screen);
}

void Simulator::showUserMenu(int screen) {
    discardLetter();
    const UserMenu& menu = m_tmpl.userMenu;
    m_currentScreen = screen;
    m_state = SimulatorState::UserMenu;
    m_screen.rowPitchLarge = false;
    for (int r = 0; r < LcdRows; ++r)
        setRow(r, "");
    // With a caption and eight items the last item has no row; it is still selectable.
    const int first = menu.hasCaption ? 1 : 0;
    if (menu.hasCaption) setRow(0, std::string(menu.caption.view()));
    for (int i = 0; i < itemCount(menu) && first + i < LcdRows; ++i)
        setRow(first + i, std::string(menu.itemText[i].view()));
    // With a caption, the third item (currentItem 2) gives 1 + 2 + 1 = 4. Counting from 1 leaves 0
    // free to mean no row, which is what startForm sets.
    m_screen.highlightRow = first + menu.currentItem + 1; // rows count from 1 here
    invalidateScreen();
}

void Simulator::userMenuKey(KeyCode code) {
    UserMenu& menu = m_tmpl.userMenu;
    const int count = itemCount(menu);
    const int c = static_cast<int>(code);
    if (c >= static_cast<int>(KeyCode::Key1) && c <= static_cast<int>(KeyCode::Key9)) {
        // Relies on the digit keys having their digit as code: Key1 gives item 0. Key9 gives item
        // 8, which is past the eight possible items and does nothing.
        const int item = c - 1;
        if (item < count) {
            menu.currentItem = static_cast<std::uint8_t>(item);
            activateItem(item);
        }
        return;
    }
    switch (code) {
    case KeyCode::Up:
        if (menu.currentItem > 0) {
            --menu.currentItem;
            showUserMenu(m_currentScreen);
        }
        break;
    case KeyCode::Down:
        // The selection stops at the last item instead of going round. In an empty menu the limit
        // is -1, so nothing moves.
        if (menu.currentItem < count - 1) {
            ++menu.currentItem;
            showUserMenu(m_currentScreen);
        }
        break;
    case KeyCode::Esc:
        goToTarget(TargetMainMenu);
        break;
    case KeyCode::LeftEnter:
    case KeyCode::RightEnter:
        // A menu reached through a target may have no items at all.
        if (menu.currentItem < count) activateItem(menu.currentItem);
        break;
    default:
        break;
    }
}

// The clamp keeps the index within itemTarget for any caller.
void Simulator::activateItem(int item) {
    goToTarget(m_tmpl.userMenu.itemTarget[std::clamp(item, 0, MenuItemCount - 1)]);
}

void Simulator::goToTarget(int target) {
    if (target == TargetMainMenu) {
        m_screen.highlightRow = MainMenuFirstItemHighlight;
        showMainMenu(true);
    } else if (target <= FormCount) {
        startForm(target);
    } else {
        openUserMenu(TargetUserMenu);
    }
}

// Screens count from 1, so screen 3 is forms[2]. Numbers that are no form, such as the user
// menu's, are held to the nearest form instead of reading outside the array.
FormRecord& Simulator::form() {
    return m_tmpl.forms[std::clamp(m_currentScreen, 1, FormCount) - 1];
}
const FormRecord& Simulator::form() const {
    return m_tmpl.forms[std::clamp(m_currentScreen, 1, FormCount) - 1];
}

int Simulator::columns() const {
    return columnsFor(form().fontSize);
}

int Simulator::currentLine() const {
    // The stored line may come from a file; it is limited here so that it can index the rows and
    // entries.
    return std::min<int>(form().currentLine, LcdRows - 1);
}

void Simulator::setCurrentLine(int line) {
    form().currentLine = static_cast<std::uint8_t>(line);
}

int Simulator::lastInputLine() const {
    return std::min<int>(form().lastInputLine, LcdRows);
}

// Returns `line` itself when no input line follows, which callers have to test for.
int Simulator::nextInputLine(int line) const {
    for (int i = line + 1; i < lastInputLine(); ++i)
        if (isInputLine(form().dataType[i])) return i;
    return line;
}

int Simulator::fieldLine(int line) const {
    while (line > 0 && form().dataType[line] == LineDataType::Extension)
        --line;
    return line;
}

// Stepping up from an extension line skips the field it continues.
int Simulator::previousInputLine(int line) const {
    // Starting above the field's first line keeps Up from landing on another part of the same
    // field. As in nextInputLine, `line` comes back when there is nothing to find.
    for (int j = fieldLine(line) - 1; j >= 0; --j)
        if (isInputLine(form().dataType[j])) return j;
    return line;
}

// Centres the input of a signed auto(+/-) line and leaves a column for the sign before it.
int Simulator::centredFieldStart(int line) const {
    const int c = columns();
    const int prompt = std::min<int>(static_cast<int>(form().prompt[line].length()), c);
    // With 20 columns and a prompt of 6 this is 6 + 14 / 2 + 1 = 14. A prompt longer than the row
    // is counted as the full row, so the remainder cannot be negative.
    return prompt + (c - prompt) / 2 + 1;
}

// Every start discards what was entered before, even when the form is its own target.
void Simulator::startForm(int n) {
    discardLetter();
    m_currentScreen = n;
    const FormRecord& f = form();
    for (int k = 0; k < LinesPerForm; ++k) {
        setRow(k, "");
        LineEntry& e = m_lines[at(k)];
        e = LineEntry{};
        e.fieldStart = inputStartColumn(f, k);
        e.position = e.fieldStart;
        if (f.hasInitialValue[k]) e.input = std::string(f.initialValue[k].view());
    }
    setCurrentLine(isInputLine(f.dataType[0]) ? 0 : nextInputLine(0));
    m_screen.highlightRow = 0;
    drawForm(n);
}

std::string Simulator::composeRow(int line, int offset) const {
    const FormRecord& f = form();
    const LineEntry& e = m_lines[at(line)];
    std::string text(f.prompt[line].view());
    if (hasSign(f, line)) {
        // The prompt is padded so that the sign stands just before the field: for fieldStart 14 it
        // grows to 13 characters, the sign takes index 13 and the input starts at 14. A longer
        // prompt is not cut; the sign then follows it.
        const std::size_t before = at(std::max(e.fieldStart - 1, 0));
        if (text.size() < before) text.resize(before, ' ');
        text += f.lookupLink[line] < LookupLinkPlusFirst ? '-' : '+';
    }
    // The size test is needed because substr throws when its start lies past the end. A negative
    // offset leaves the input out.
    if (offset >= 0 && at(offset) < e.input.size()) text += e.input.substr(at(offset));
    return text;
}

void Simulator::drawForm(int n) {
    m_currentScreen = n;
    const FormRecord& f = form();
    m_screen.rowPitchLarge = false;
    m_state = SimulatorState::FormEntry;
    const auto fullOffset = [this](int k) { return std::max(m_lines[at(k)].scroll - 1, 0); };
    for (int r = 0; r < LcdRows; ++r)
        setRow(r, "");
    const int last = lastInputLine();
    for (int k = 0; k < last; ++k)
        setRow(k, composeRow(k, fullOffset(k)));
    // Lines below the last input line show what they hold, down to row 6 only.
    for (int k = last; k < LcdRows - 1; ++k) {
        if (f.dataType[k] == LineDataType::Nil) {
            setRow(k, std::string(16, ' '));
            continue;
        }
        const LineEntry& e = m_lines[at(k)];
        std::string text(f.prompt[k].view());
        if (at(fullOffset(k)) < e.input.size()) text += e.input.substr(at(fullOffset(k)));
        setRow(k, std::move(text));
    }
    // The line being typed on shows as typing left it: shifted left by its scroll with the
    // cursor after the input, or, once full, on its last character (a message covered it).
    const int b = currentLine();
    const LineEntry& e = m_lines[at(b)];
    const int lastColumn = e.fieldStart + inputLimit(f, b) - 1;
    int cursor = e.position;
    if (e.scroll > 0 && e.position > lastColumn) {
        cursor = std::min(lastColumn, columns() - 1);
    } else if (e.position > e.fieldStart) {
        cursor = e.position - e.scroll;
        setRow(b, composeRow(b, e.scroll));
    }
    m_screen.cursorRow = b;
    m_screen.cursorColumn = cursor;
    invalidateScreen();
}

// Character keys are looked up first and handled by the table alone. Key2 enters '2', or passes
// 'A' to tapLetter in the alpha mode; only keys not in the table reach the switch.
void Simulator::formKey(KeyCode code) {
    struct CharacterKey {
        KeyCode code;
        char plain; // the key's character without the alpha mode
        char base;  // the first letter of its group in the alpha mode
    };
    static constexpr CharacterKey CharacterKeys[] = {
        {KeyCode::Key1, '1', ' '}, {KeyCode::Key2, '2', 'A'},  {KeyCode::Key3, '3', 'D'},
        {KeyCode::Key4, '4', 'G'}, {KeyCode::Key5, '5', 'J'},  {KeyCode::Key6, '6', 'M'},
        {KeyCode::Key7, '7', 'P'}, {KeyCode::Key8, '8', 'T'},  {KeyCode::Key9, '9', 'W'},
        {KeyCode::Key0, '0', '/'}, {KeyCode::Minus, '-', '+'}, {KeyCode::Dot, '.', '%'},
    };
    for (const auto& key : CharacterKeys) {
        if (key.code != code) continue;
        if (m_screen.alphaMode)
            tapLetter(key.base);
        else
            enterCharacter(key.plain);
        return;
    }
    switch (code) {
    case KeyCode::Up:
        moveUp();
        break;
    case KeyCode::Esc:
        goToTarget(form().escTarget);
        break;
    case KeyCode::Backspace:
        deleteCharacter();
        break;
    case KeyCode::LeftEnter:
    case KeyCode::RightEnter:
        finishLine();
        break;
    default:
        break;
    }
}

void Simulator::moveUp() {
    const int b = currentLine();
    const int previous = previousInputLine(b);
    // Nothing to do on the top line or when no input line lies above.
    if (b == 0 || previous == b) return;
    setCurrentLine(previous);
    // The cursor returns to the start of the field, but the text already entered there is kept.
    m_lines[at(previous)].position = m_lines[at(previous)].fieldStart;
    drawForm(m_currentScreen);
}

void Simulator::finishLine() {
    const int b = currentLine();
    // Checked before anything else, so a line that is too short can neither be left downwards nor
    // end the form: with minLength 3, "12" brings message 2. A minLength of 0 lets an empty line
    // pass.
    if (m_lines[at(b)].input.size() < form().minLength[b]) {
        showMessage(2);
        return;
    }
    if (b >= lastInputLine() - 1) {
        goToTarget(form().nextTarget);
        return;
    }
    const int next = nextInputLine(b);
    if (next == b) return;
    setCurrentLine(next);
    m_lines[at(next)].position = m_lines[at(next)].fieldStart;
    drawForm(m_currentScreen);
}

// Rows 0 to 3 keep the form; the entries stay as they are until a key brings it back.
void Simulator::showMessage(int kind) {
    // Messages are numbered from 1 while the table counts from 0, so message 2 is entry 1. Message
    // 6 is the second text line of every frame.
    const auto entry = [this](int e) {
        return std::string(
            textView(messageEntry(m_tmpl.messages, MessageTableId::ErrorMessages, at(e - 1))));
    };
    const std::string frame(20, '*');
    setRow(4, frame);
    setRow(5, entry(kind));
    setRow(6, entry(6));
    setRow(7, frame);
    // Only the state and the rows change here; drawForm repaints all the rows and sets the state
    // back to FormEntry.
    m_state = SimulatorState::Message;
    invalidateScreen();
}

} // namespace appgen
