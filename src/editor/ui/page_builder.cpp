#include "editor/ui/page_builder.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "base/ui/accessible_names.h"
#include "base/ui/announcer.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/ui/character_grid_dialog.h"
#include "editor/ui/result_box.h"

namespace appgen {

namespace {

Qt::Alignment cellAlignment(Align align) {
    switch (align) {
    case Align::Left:
        return Qt::AlignLeft;
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Default:
        break;
    }
    return {};
}

Qt::Alignment textAlignment(Align align) {
    switch (align) {
    case Align::Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case Align::Center:
        return Qt::AlignCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Default:
        break;
    }
    return {};
}

// As wide as the limits' widthCharacters characters `widthOf`.
int widthOf(const QWidget* control, const Limits& limits) {
    return control->fontMetrics().horizontalAdvance(QLatin1Char(limits.widthOf)) *
           limits.widthCharacters;
}

QString shownText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
    return {};
}

// One cell of a group: the controls sharing a row and a column, side by side.
struct Cell {
    int row = 0;
    int column = 0;
    int span = 1;
    Align align = Align::Default;
    std::vector<QWidget*> widgets; // nullptr: room, `room` pixels of it (0: room that grows)
    int gap = 0;
    std::vector<int> room; // one per widget
    int spacing = -1;      // between the widgets; -1: the style's
};

// A cell's single widget, or a row of its widgets.
void addCell(const Cell& cell, int spacing, const std::function<void(QWidget*)>& widget,
             const std::function<void(QLayout*)>& layout) {
    if (cell.widgets.size() == 1 && cell.widgets.front()) {
        widget(cell.widgets.front());
        return;
    }
    auto* row = new QHBoxLayout;
    // The cell's own spacing (its first control's) before its group's.
    const int between = cell.spacing >= 0 ? cell.spacing : spacing;
    if (between >= 0) row->setSpacing(between);
    for (std::size_t i = 0; i < cell.widgets.size(); ++i)
        if (QWidget* w = cell.widgets[i])
            row->addWidget(w);
        else if (cell.room[i] > 0)
            row->addSpacing(cell.room[i]);
        else
            row->addStretch(1);
    layout(row);
}

// Adds a group's frame or layout to a column of groups.
void addGroup(QVBoxLayout* stack, QObject* item, int stretch = 0) {
    if (auto* w = qobject_cast<QWidget*>(item))
        stack->addWidget(w, stretch);
    else
        stack->addLayout(static_cast<QLayout*>(item), stretch);
}

// Adds a group's frame or layout at `column` of a row of groups side by side.
void addGroup(QGridLayout* row, QObject* item, int column, Qt::Alignment align) {
    if (auto* w = qobject_cast<QWidget*>(item))
        row->addWidget(w, 0, column, align);
    else
        row->addLayout(static_cast<QLayout*>(item), 0, column, align);
}

constexpr const char* UserEditedProperty = "appgenUserEdited";

// The page's window and every window it was opened over learn of the user's action.
void markUserEdited(const QWidget* page) {
    for (QWidget* w = page->window(); w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        w->setProperty(UserEditedProperty, true);
}

// The arrow keys on a radio button choose the group's next button that way (round from the
// last to the first), and the focus goes with the choice, so a screen reader says it.
class RadioArrows final : public QObject {
  public:
    RadioArrows(QObject* parent, const RadioGroup& radios) : QObject(parent), m_radios(radios) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        int steps = 0;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            steps = -1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            steps = 1;
            break;
        default:
            return false;
        }
        const std::vector<QAbstractButton*>& buttons = m_radios.buttons;
        const auto at = std::find(buttons.begin(), buttons.end(), watched);
        if (at == buttons.end()) return false;
        const int count = int(buttons.size());
        for (int i = 1; i < count; ++i) {
            const int index = ((int(at - buttons.begin()) + steps * i) % count + count) % count;
            QAbstractButton* next = buttons[std::size_t(index)];
            if (!next->isEnabled() || !next->isVisibleTo(next->window())) continue;
            next->setFocus(steps < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            if (!next->isChecked()) next->click();
            break;
        }
        return true; // a group of one: the arrow stays on it
    }

  private:
    const RadioGroup& m_radios;
};

// Tab stops at a group's chosen button, or at its first enabled one while none is chosen;
// the others are reached with the arrows (or the mouse).
void tabStopAtChoice(const RadioGroup& radios) {
    QAbstractButton* stop = nullptr;
    for (QAbstractButton* b : radios.buttons)
        if (b->isEnabled() && b->isChecked()) {
            stop = b;
            break;
        }
    if (!stop)
        for (QAbstractButton* b : radios.buttons)
            if (b->isEnabled()) {
                stop = b;
                break;
            }
    for (QAbstractButton* b : radios.buttons) {
        const Qt::FocusPolicy policy = b == stop ? Qt::StrongFocus : Qt::ClickFocus;
        if (b->focusPolicy() != policy) b->setFocusPolicy(policy);
    }
}

// An edit's text as its accessible description too, with its tooltip after it: a screen reader
// on this Qt reads the text of an edit without its last character ("4" for "44"), the
// description whole. A secret stays unsaid.
void describeValue(QLineEdit* edit) {
    if (edit->echoMode() != QLineEdit::Normal) return;
    QString words = edit->text();
    if (!edit->toolTip().isEmpty())
        words = words.isEmpty() ? edit->toolTip() : words + QStringLiteral(", ") + edit->toolTip();
    if (edit->accessibleDescription() != words) edit->setAccessibleDescription(words);
}

// The fixed-pitch font of the terminal's texts, at the size of the page's own.
QFont terminalFont(const QWidget* page) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(page->font().pointSizeF());
    return font;
}

} // namespace

PageBuilder::PageBuilder(QWidget* page, ControlModel& model, const LanguageState& language,
                         Dialogs& dialogs)
    : m_page(page), m_model(model), m_language(language), m_dialogs(dialogs), m_bind(page, [this] {
          markUserEdited(m_page);
          refresh();
      }) {}

bool userEditedIn(const QWidget* window) {
    return window->property(UserEditedProperty).toBool();
}

void PageBuilder::build(const PageDescription& description) {
    m_description = &description;
    int columns = 1;
    for (const Group& g : description.groups)
        columns = std::max(columns, g.pageColumn + 1);
    std::vector<QVBoxLayout*> stacks;
    for (int c = 0; c < columns; ++c) {
        stacks.push_back(columns == 1 ? new QVBoxLayout(m_page) : new QVBoxLayout);
        if (description.spacing >= 0) stacks.back()->setSpacing(description.spacing);
    }
    // Groups are built in order, so the focus moves through them as they are described.
    std::vector<std::pair<const Group*, QObject*>> built;
    for (const Group& g : description.groups) {
        if (g.id != NoControl || g.frame || !g.title.empty()) {
            built.emplace_back(&g, makeGroup(g));
        } else if (g.plainWidget) {
            auto* plain = new QWidget;
            QLayout* layout = layOut(g);
            layout->setContentsMargins(0, 0, 0, 0);
            plain->setLayout(layout);
            built.emplace_back(&g, plain);
        } else {
            built.emplace_back(&g, layOut(g));
        }
    }
    for (const bool bottom : {false, true}) {
        for (int c = 0; c < columns; ++c) {
            QVBoxLayout* stack = stacks[std::size_t(c)];
            // A group that grows takes the room that is otherwise left above the bottom.
            const bool grows = std::any_of(built.begin(), built.end(), [c](const auto& b) {
                return b.first->pageColumn == c && b.first->grows;
            });
            if (bottom && !grows) stack->addStretch(1);
            std::vector<std::pair<const Group*, QObject*>> stacked;
            for (const auto& entry : built)
                if (entry.first->pageColumn == c && entry.first->atBottom == bottom)
                    stacked.push_back(entry);
            // The groups side by side are the columns of a one-row grid, whose spacing their
            // own layouts do not take on, as they would a box layout's.
            QGridLayout* row = nullptr;
            int rowColumns = 0;
            for (std::size_t i = 0; i < stacked.size(); ++i) {
                const auto& [g, item] = stacked[i];
                if (g->beside && row) {
                    if (g->spaceBefore > 0) row->setHorizontalSpacing(g->spaceBefore);
                    if (g->atRowEnd)
                        row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding), 0,
                                     rowColumns++);
                    addGroup(row, item, rowColumns++, g->atRowEnd ? Qt::AlignTop : Qt::Alignment());
                    continue;
                }
                if (g->spaceBefore > 0) stack->addSpacing(g->spaceBefore);
                row = nullptr;
                if (i + 1 < stacked.size() && stacked[i + 1].first->beside) {
                    row = new QGridLayout;
                    stack->addLayout(row);
                    addGroup(row, item, 0, {});
                    rowColumns = 1;
                } else {
                    addGroup(stack, item, g->grows ? 1 : 0);
                }
            }
        }
    }
    if (columns > 1) {
        auto* row = new QHBoxLayout(m_page);
        if (description.spacing >= 0) row->setSpacing(description.spacing);
        for (int c = 0; c < columns; ++c)
            row->addLayout(stacks[std::size_t(c)], c == columns - 1 ? 1 : 0);
    }
    for (auto& [number, radios] : m_radios)
        for (QAbstractButton* button : radios.buttons)
            button->installEventFilter(new RadioArrows(button, radios));
    connectLabels();
    applyLabels(m_page, description.labels, m_language);
    nameControls();
    refresh();
}

QWidget* PageBuilder::makeGroup(const Group& group) {
    // A frame with an id takes its title from the label table; one without keeps its own.
    auto* box = new QGroupBox(fromBytes(group.title));
    if (group.id != NoControl) {
        setControlId(box, group.id);
        m_byId[group.id] = box;
    }
    box->setLayout(layOut(group));
    return box;
}

QLayout* PageBuilder::layOut(const Group& group) {
    // Made row by row, so that the focus moves along each row before the next (or in the
    // described order, for a group whose focus goes down its columns).
    std::vector<PlacedControl> placed = placedControls(group);
    if (!group.describedOrder)
        std::stable_sort(
            placed.begin(), placed.end(),
            [](const PlacedControl& a, const PlacedControl& b) { return a.row < b.row; });
    std::vector<Cell> cells;
    for (const PlacedControl& p : placed) {
        const Control& c = *p.control;
        auto cell = std::find_if(cells.begin(), cells.end(), [&](const Cell& k) {
            return k.row == p.row && k.column == c.column;
        });
        if (cell == cells.end()) {
            cells.push_back({p.row, c.column, c.span, c.cellAlign, {}, 0, {}, c.cellSpacing});
            cell = cells.end() - 1;
        }
        if (c.kind == ControlKind::Gap) {
            cell->gap = c.space;
        } else {
            cell->widgets.push_back(makeControl(p));
            cell->room.push_back(c.kind == ControlKind::Space ? c.space : 0);
        }
    }

    if (group.layout == GroupLayout::Form) {
        auto* form = new QFormLayout;
        if (group.fieldsAtSizeHint) form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        for (const Cell& cell : cells) {
            if (cell.column != 0) continue;
            const auto field = std::find_if(cells.begin(), cells.end(), [&](const Cell& k) {
                return k.row == cell.row && k.column == 1;
            });
            if (cell.span > 1 || field == cells.end()) {
                addCell(
                    cell, group.cellSpacing, [form](QWidget* w) { form->addRow(w); },
                    [form](QLayout* l) { form->addRow(l); });
                continue;
            }
            QWidget* label = cell.widgets.front();
            addCell(
                *field, group.cellSpacing, [form, label](QWidget* w) { form->addRow(label, w); },
                [form, label](QLayout* l) { form->addRow(label, l); });
        }
        return form;
    }

    auto* grid = new QGridLayout;
    if (group.horizontalSpacing >= 0) grid->setHorizontalSpacing(group.horizontalSpacing);
    if (group.verticalSpacing >= 0) grid->setVerticalSpacing(group.verticalSpacing);
    if (group.indentColumn >= 0) grid->setColumnMinimumWidth(group.indentColumn, group.indentWidth);
    for (const int column : group.gapColumns)
        if (column >= 0) grid->setColumnMinimumWidth(column, group.gapWidth);
    for (const int column : group.stretchColumns)
        if (column >= 0) grid->setColumnStretch(column, 1);
    for (const Cell& cell : cells) {
        if (cell.gap > 0) {
            grid->setRowMinimumHeight(cell.row, cell.gap);
            continue;
        }
        addCell(
            cell, group.cellSpacing,
            [&](QWidget* w) {
                grid->addWidget(w, cell.row, cell.column, 1, cell.span, cellAlignment(cell.align));
            },
            [&](QLayout* l) { grid->addLayout(l, cell.row, cell.column, 1, cell.span); });
    }
    return grid;
}

QWidget* PageBuilder::makeControl(const PlacedControl& placed) {
    const Control& c = *placed.control;
    const int id = placed.id;
    const auto click = [this](int control) {
        if (const auto action = m_actions.find(control); action != m_actions.end())
            action->second();
        else
            m_model.click(control);
    };
    const auto edited = [this, id](std::string_view text) { return m_model.edit(id, text); };
    QWidget* w = nullptr;
    switch (c.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel;
        if (c.textFrom == TextFrom::Fixed || c.textFrom == TextFrom::Own)
            label->setText(fromBytes(fillRowNumber(c.text, placed.number)));
        if (c.textFrom != TextFrom::Fixed && id != NoControl) setControlId(label, id);
        if (c.textAlign != Align::Default) label->setAlignment(textAlignment(c.textAlign));
        if (c.underCheckText) {
            const QStyle* style = m_page->style();
            label->setContentsMargins(style->pixelMetric(QStyle::PM_IndicatorWidth) +
                                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing),
                                      0, 0, 0);
        }
        if (c.limits.fitsAlso != NoControl) {
            // Room for the wider of its two texts keeps the controls beside it still.
            const auto width = [&](int control) {
                return label->fontMetrics().horizontalAdvance(
                    fromBytes(labelText(m_description->labels, control, m_language)));
            };
            label->setMinimumWidth(std::max(width(id), width(c.limits.fitsAlso)) + 4);
        }
        w = label;
        break;
    }
    case ControlKind::Text:
    case ControlKind::Number:
    case ControlKind::StepEdit: {
        QLineEdit* edit = c.kind == ControlKind::StepEdit
                              ? m_bind.stepEdit(id, edited,
                                                [this](int control, int steps) {
                                                    m_model.step(control, steps);
                                                    m_stepped = widget(control);
                                                })
                              : m_bind.edit(id, edited);
        const Limits& l = c.limits;
        if (c.kind != ControlKind::Text) acceptTypedDigitsOnly(edit);
        if (l.characters > 0 && l.fitted) fitToLimit(edit, l.characters, m_language);
        if (l.characters > 0 && !l.fitted) edit->setMaxLength(l.characters);
        if (l.digitsWide > 0) {
            const QFontMetrics metrics = edit->fontMetrics();
            const int digits =
                l.digitsEach ? metrics.horizontalAdvance(QLatin1Char('0')) * l.digitsWide
                             : metrics.horizontalAdvance(QString(l.digitsWide, QLatin1Char('0')));
            edit->setFixedWidth(digits + l.digitsMargin);
        }
        if (l.widthCharacters > 0) edit->setFixedWidth(widthOf(edit, l));
        if (l.mostDigitsWide > 0)
            edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(u'0') * l.mostDigitsWide +
                                  12);
        if (c.secret) edit->setEchoMode(QLineEdit::Password);
        if (c.textAlign != Align::Default) edit->setAlignment(textAlignment(c.textAlign));
        w = edit;
        break;
    }
    case ControlKind::List: {
        QComboBox* list = m_bind.list(id, [this, id](int index) { m_model.choose(id, index); });
        const Limits& l = c.limits;
        if (l.visibleItems > 0) list->setMaxVisibleItems(l.visibleItems);
        if (l.widthCharacters > 0) list->setMinimumWidth(widthOf(list, l));
        // Items that change (with another choice elsewhere) keep the width, and the column
        // with it, from jumping.
        if (l.minimumContents > 0) {
            list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            list->setMinimumContentsLength(l.minimumContents);
        }
        w = list;
        break;
    }
    case ControlKind::Check:
        w = m_bind.checkBox(id, click);
        break;
    case ControlKind::Radio: {
        RadioGroup& radios = m_radios[c.radioGroup];
        w = m_bind.radio(radios, id, click);
        // The buttons stay auto-exclusive radio buttons for assistive technology; the arrow
        // keys choose within the group (RadioArrows), whether the group or the model keeps
        // one button checked.
        if (c.checkedByModel) radios.group->setExclusive(false);
        break;
    }
    case ControlKind::GridField: {
        GridField* field = m_bind.gridField(id, [this](int control) {
            std::optional<CharacterGridModel> grid = m_model.openGrid(control);
            if (grid && runCharacterGrid(*grid, m_dialogs, m_page))
                m_model.acceptGrid(control, *grid);
        });
        if (c.limits.codesWide > 0)
            field->setMinimumWidth(field->fontMetrics().horizontalAdvance(
                                       QStringLiteral("00 ").repeated(c.limits.codesWide)) +
                                   12);
        if (!c.limits.wideAs.empty())
            field->setMinimumWidth(
                field->fontMetrics().horizontalAdvance(fromBytes(c.limits.wideAs)) +
                c.limits.wideAsMargin);
        w = field;
        break;
    }
    case ControlKind::Address:
        w = m_bind.address(id, [this](int control, const std::array<std::uint8_t, 4>& octets) {
            (void)m_model.edit(control, addressText(octets));
        });
        break;
    case ControlKind::Button: {
        QPushButton* button = m_bind.button(id, click);
        if (!c.autoDefault) button->setAutoDefault(false);
        w = button;
        break;
    }
    case ControlKind::Separator: {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        w = line;
        break;
    }
    case ControlKind::UpDown: {
        // It steps the edit before it.
        QWidget* edit = m_built.empty() ? nullptr : m_built.back().widget;
        w = m_bind.upDown(id, edit ? edit->sizeHint().height() : 0,
                          [this, edit](int control, int steps) {
                              m_model.step(control, steps);
                              m_stepped = edit;
                          });
        break;
    }
    case ControlKind::Custom:
        w = marked(m_custom.at(id), id);
        break;
    case ControlKind::Result:
        w = marked(new ResultBox, id);
        break;
    case ControlKind::Stretch:
    case ControlKind::Gap:
    case ControlKind::Space:
        return nullptr;
    }
    if (c.terminalFont) w->setFont(terminalFont(m_page));
    if (c.limits.leastLettersWide > 0) {
        const QFontMetrics metrics(c.terminalFont ? terminalFont(m_page) : w->font());
        w->setMinimumWidth(
            metrics.horizontalAdvance(QString(c.limits.leastLettersWide, QLatin1Char('W'))));
    }
    const bool own = c.textFrom == TextFrom::Fixed || c.textFrom == TextFrom::Own;
    if (own && c.kind != ControlKind::Label) {
        // A text of appgen's own: no pack relabels the control, so it carries no id unless
        // the window's users find it by its id.
        if (c.textFrom == TextFrom::Fixed) w->setProperty("appgenControlId", QVariant());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(fromBytes(fillRowNumber(c.text, placed.number)));
    }
    if (c.tooltip != NoControl)
        w->setToolTip(fromBytes(labelText(m_description->labels, c.tooltip, m_language)));
    m_built.push_back({placed, w});
    if (id != NoControl) m_byId[id] = w;
    return w;
}

// Each label names its control as its shortcut's target; an address is named after its label
// with its octets instead, as a label's shortcut cannot reach an octet.
void PageBuilder::connectLabels() {
    for (const Built& b : m_built) {
        if (b.placed.label == NoControl || b.placed.control->kind == ControlKind::Address) continue;
        if (auto* label = qobject_cast<QLabel*>(widget(b.placed.label))) label->setBuddy(b.widget);
    }
}

QString PageBuilder::namePartText(const NamePart& part, const PlacedControl& placed) const {
    const int control = namePartControl(part, placed);
    if (control == NoControl) return fromBytes(fillRowNumber(part.text, placed.number));
    const QWidget* w = widget(control);
    return w ? nameFromLabel(shownText(w)) : QString();
}

// After the labels have their texts: the names follow the language shown.
void PageBuilder::nameControls() {
    for (const Built& b : m_built) {
        const Control& c = *b.placed.control;
        if (c.kind == ControlKind::Address && b.placed.label != NoControl) {
            static_cast<AddressEdit*>(b.widget)->nameAfterLabel(widget(b.placed.label));
            continue;
        }
        if (c.nameRule == NameRule::Parts) {
            QStringList parts;
            for (const NamePart& part : c.name)
                if (part.control != NoControl || !part.text.empty())
                    parts << namePartText(part, b.placed);
            b.widget->setAccessibleName(parts.join(QLatin1Char(' ')));
        } else if (c.nameRule == NameRule::RowColumn) {
            b.widget->setAccessibleName(rowControlName(namePartText(c.name[0], b.placed),
                                                       b.placed.number,
                                                       namePartText(c.name[1], b.placed)));
        }
    }
}

QWidget* PageBuilder::widget(int id) const {
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

std::string PageBuilder::controlName(int id) const {
    const QWidget* w = widget(id);
    if (!w) return {};
    QString name = w->accessibleName();
    if (name.isEmpty()) {
        const auto placed = std::find_if(m_built.begin(), m_built.end(),
                                         [id](const Built& b) { return b.placed.id == id; });
        const QWidget* label = placed == m_built.end() ? nullptr : widget(placed->placed.label);
        name = nameFromLabel(shownText(label ? label : w));
    }
    return toBytes(name);
}

void PageBuilder::refresh() {
    std::map<int, int> checkedRadio; // by group: the button checked, -1 none
    bool relabelled = false;         // a label the model sets changed its text
    for (const Built& b : m_built) {
        const Control& c = *b.placed.control;
        if (c.kind == ControlKind::Label && c.textFrom != TextFrom::Model) continue;
        const ControlState s = m_model.state(b.placed.id);
        if (c.kind == ControlKind::Label) {
            const QString before = shownText(b.widget);
            show(b, s);
            relabelled = relabelled || shownText(b.widget) != before;
            continue;
        }
        if (c.kind == ControlKind::Radio && !c.checkedByModel) {
            const RadioGroup& radios = m_radios[c.radioGroup];
            const auto at = std::find(radios.buttons.begin(), radios.buttons.end(), b.widget);
            const auto entry = checkedRadio.try_emplace(c.radioGroup, -1).first;
            if (s.checked && entry->second < 0) entry->second = int(at - radios.buttons.begin());
        }
        show(b, s);
    }
    for (const auto& [group, index] : checkedRadio) {
        const RadioGroup& radios = m_radios[group];
        showRadio(radios.group, radios.buttons, index);
    }
    for (const auto& [number, radios] : m_radios)
        tabStopAtChoice(radios);
    // The names made of a heading follow it.
    if (relabelled) nameControls();
    if (m_refreshed) m_refreshed();
    // A stepped number changes under the caret, where a screen reader reads nothing of it.
    if (auto* edit = qobject_cast<QLineEdit*>(m_stepped))
        announce(edit, edit->text().isEmpty() ? edit->placeholderText() : edit->text());
    m_stepped = nullptr;
}

void PageBuilder::show(const Built& b, const ControlState& s) {
    const Control& c = *b.placed.control;
    switch (c.kind) {
    case ControlKind::Label:
        showText(static_cast<QLabel*>(b.widget), s.text);
        break;
    case ControlKind::Text:
    case ControlKind::Number:
    case ControlKind::StepEdit: {
        auto* edit = static_cast<QLineEdit*>(b.widget);
        const Limits& l = c.limits;
        if (l.fromModel && s.limit > 0) {
            if (l.fitted) fitToLimit(edit, s.limit, m_language);
            // A longer stored text (kept from another limit) is shown whole, as the edit's
            // maximum would otherwise cut it.
            const int most = l.keepsLonger ? std::max(s.limit, int(s.text.size())) : s.limit;
            if (edit->maxLength() != most) {
                const QSignalBlocker block(edit);
                edit->setMaxLength(most);
            }
        }
        showText(edit, s.text);
        describeValue(edit);
        break;
    }
    case ControlKind::List: {
        auto* list = static_cast<QComboBox*>(b.widget);
        showItems(list, s.items);
        showSelection(list, s.selection);
        break;
    }
    case ControlKind::Check:
        showChecked(static_cast<QCheckBox*>(b.widget), s.checked);
        break;
    case ControlKind::GridField:
        showText(static_cast<QLineEdit*>(b.widget), s.text);
        break;
    case ControlKind::Address:
        if (const auto octets = addressOctets(s.text))
            static_cast<AddressEdit*>(b.widget)->showOctets(*octets);
        break;
    case ControlKind::Custom:
        b.widget->update();
        break;
    case ControlKind::Result:
        static_cast<ResultBox*>(b.widget)->setText(fromBytes(s.text));
        break;
    case ControlKind::Radio:
        if (c.checkedByModel) showChecked(static_cast<QRadioButton*>(b.widget), s.checked);
        break;
    case ControlKind::Button:
    case ControlKind::UpDown:
    case ControlKind::Stretch:
    case ControlKind::Gap:
    case ControlKind::Separator:
    case ControlKind::Space:
        break;
    }
    showEnabled(b.widget, s.enabled);
    if (c.nameRule == NameRule::Model && b.widget->accessibleName() != fromBytes(s.name))
        b.widget->setAccessibleName(fromBytes(s.name));
}

} // namespace appgen
