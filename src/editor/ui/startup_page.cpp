// The Startup page: the start-up options and the texts of the terminal's menus and
// messages, one table at a time in eight rows, bound to StartupPageModel.
#include <array>
#include <functional>

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/startup_page_model.h"
#include "editor/ui/binding.h"
#include "editor/ui/editor_page.h"

namespace appgen {

namespace {

// The time-out edit with its up-down control: the arrow keys step like the arrow buttons.
// A spin box is not used because it would judge the typed text itself.
class StepEdit : public QLineEdit {
  public:
    // Called with +1 or -1 for each step. It is empty until the StartupPage constructor sets it,
    // which is why keyPressEvent tests it before the call.
    std::function<void(int)> step;

  protected:
    // Up and Down end here once a step function is set: the early return keeps them from the base
    // class. Every other key takes the normal line edit path, so typing and cursor movement are
    // unchanged.
    void keyPressEvent(QKeyEvent* event) override {
        if (step && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            step(event->key() == Qt::Key_Up ? 1 : -1);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// Auto-repeat makes a held button send clicked again and again, so the value keeps stepping.
// Without a focus policy the button leaves the keyboard focus in the edit beside it.
QToolButton* arrowButton(Qt::ArrowType arrow) {
    auto* button = new QToolButton;
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Every user action follows one path: the handler passes it to m_model, then refresh() redraws all
// controls from the model's view. The widgets therefore hold no state of their own that commit()
// would have to collect. The page keeps a reference to the context, which must outlive it.
class StartupPage : public EditorPage {
  public:
    StartupPage(EditorContext& context, QWidget* parent);
    void commit() override { m_model.commitStartupPage(m_context.tmpl); }

  private:
    QHBoxLayout* buildTimeout();
    QHBoxLayout* buildOptions();
    QGroupBox* buildTexts();
    void refresh();

    EditorContext& m_context;
    StartupPageModel m_model;
    // The controls are created without a parent, before the constructor body runs. They become
    // children of the page when the layouts that hold them are installed on it, and are then
    // deleted with it.
    QComboBox* m_startFrom = new QComboBox;
    QComboBox* m_delimiter = new QComboBox;
    StepEdit* m_timeout = new StepEdit;
    QComboBox* m_group = new QComboBox;
    // Both arrays hold null pointers until buildTexts() fills them, so refresh() must not run
    // earlier.
    std::array<QLabel*, StartupRows> m_labels{};
    std::array<QLineEdit*, StartupRows> m_texts{};
};

StartupPage::StartupPage(EditorContext& context, QWidget* parent)
    : EditorPage(parent), m_context(context),
      m_model(context.tmpl, context.defaults, context.strings) {
    setControlId(m_startFrom, StartupStartFromList);
    setControlId(m_delimiter, StartupDelimiterList);
    setControlId(m_timeout, StartupTimeoutEdit);
    setControlId(m_group, StartupGroupList);
    m_group->setMaxVisibleItems(12);

    auto* reset = marked(new QPushButton, StartupResetButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildOptions());
    layout->addSpacing(8);
    layout->addWidget(buildTexts());
    layout->addStretch();
    layout->addLayout(rightAlignedRow(reset));
    applyLabels(this, StartupPageLabels, context.language);

    // The activated signal comes from a user's choice only, not from a selection set by code. The
    // refresh inside the handler therefore cannot trigger the handler again.
    connect(m_startFrom, &QComboBox::activated, this, [this](int index) {
        m_model.chooseStartFrom(index);
        refresh();
    });
    connect(m_delimiter, &QComboBox::activated, this, [this](int index) {
        m_model.chooseDelimiter(index);
        refresh();
    });
    // The model answers with the text to show, which can differ from what was typed, so the edit
    // is rewritten at once. The textEdited signal is not sent for text set by code, so this does
    // not loop.
    connect(m_timeout, &QLineEdit::textEdited, this, [this](const QString& text) {
        showText(m_timeout, m_model.editTimeout(toBytes(text)));
        refresh();
    });
    // Arrow keys and arrow buttons both end up in this function, so the model applies the same
    // stepping rule to both.
    m_timeout->step = [this](int steps) {
        showText(m_timeout, m_model.stepTimeout(steps));
        refresh();
    };
    connect(m_group, &QComboBox::activated, this, [this](int index) {
        m_model.chooseGroup(index);
        refresh();
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        m_model.reset();
        refresh();
    });
    // The first fill comes last because it touches every control, including the row arrays made by
    // buildTexts().
    refresh();
}

// The time-out edit and a pair of half-height arrow buttons beside it, as one up-down control.
QHBoxLayout* StartupPage::buildTimeout() {
    acceptTypedDigitsOnly(m_timeout);
    // Room for four digits plus 12 pixels for frame and margins: with digits 7 pixels wide the
    // edit is at most 40 pixels wide.
    m_timeout->setMaximumWidth(m_timeout->fontMetrics().horizontalAdvance(u'0') * 4 + 12);
    auto* up = arrowButton(Qt::UpArrow);
    auto* down = arrowButton(Qt::DownArrow);
    auto* upDown = new QWidget;
    setControlId(upDown, StartupUpDownControl);
    auto* arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    // The lower button takes the remainder, so that an odd height is not lost: a 23 pixel edit
    // gives 11 above and 12 below, together 23 again.
    const int half = m_timeout->sizeHint().height() / 2;
    up->setFixedSize(half + 4, half);
    down->setFixedSize(half + 4, m_timeout->sizeHint().height() - half);
    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->setSpacing(0);
    timeoutRow->addWidget(m_timeout);
    timeoutRow->addWidget(upDown);
    timeoutRow->addSpacing(8);
    timeoutRow->addWidget(idLabel(StartupTimeoutRangeLabel));
    timeoutRow->addStretch();
    // The lambdas look up step when the click arrives. It is still empty while this method runs,
    // as the constructor assigns it only after the layouts are built, so copying it here would
    // keep an empty function.
    connect(up, &QToolButton::clicked, this, [this] { m_timeout->step(1); });
    connect(down, &QToolButton::clicked, this, [this] { m_timeout->step(-1); });
    return timeoutRow;
}

// Where the program starts, the delimiter, the time-out and the import button.
QHBoxLayout* StartupPage::buildOptions() {
    auto* options = new QFormLayout;
    options->addRow(idLabel(StartupStartFromLabel, m_startFrom), m_startFrom);
    options->addRow(idLabel(StartupDelimiterLabel, m_delimiter), m_delimiter);
    options->addRow(idLabel(StartupTimeoutLabel, m_timeout), buildTimeout());

    auto* import = new QPushButton;
    setControlId(import, StartupImportButton);
    auto* optionsRow = new QHBoxLayout;
    optionsRow->addLayout(options);
    optionsRow->addStretch();
    optionsRow->addWidget(import, 0, Qt::AlignTop);
    // The page is refreshed whatever the outcome of the import, since the handler does not look at
    // a result.
    connect(import, &QPushButton::clicked, this, [this] {
        m_model.importMessages(m_context.dialogs, m_context.strings);
        refresh();
    });
    return optionsRow;
}

// The group list and the rows of terminal texts it shows.
QGroupBox* StartupPage::buildTexts() {
    auto* texts = new QGroupBox;
    auto* textGrid = new QGridLayout(texts);
    textGrid->setHorizontalSpacing(12);
    textGrid->setVerticalSpacing(4);
    textGrid->setColumnStretch(3, 1); // the texts are as wide as their limit
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(idLabel(StartupGroupLabel, m_group));
    groupRow->addWidget(m_group);
    groupRow->addStretch();
    // The group row spans three columns, so that a wide list does not stretch the label column
    // alone.
    textGrid->addLayout(groupRow, 0, 0, 1, 3);
    textGrid->setRowMinimumHeight(1, 4);
    // Terminal texts in a fixed-pitch font, so that a row shows its width on the LCD.
    QFont lcdFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lcdFont.setPointSizeF(font().pointSizeF());
    // Seventeen characters of the fixed-pitch font. The measure has to be taken after the point
    // size is set, or it would belong to another size.
    const int rowWidth = QFontMetrics(lcdFont).horizontalAdvance(QString(17, u'W'));
    // Control ids run on from the first row's: row i has the first id plus i, for labels and edits
    // alike. The ids of each series must therefore stay consecutive. Grid rows 0 and 1 hold the
    // group list and a gap, hence i + 2.
    for (int i = 0; i < StartupRows; ++i) {
        const auto n = static_cast<std::size_t>(i);
        m_labels[n] = idLabel(StartupFirstRowLabel + i);
        m_labels[n]->setFont(lcdFont);
        m_labels[n]->setMinimumWidth(rowWidth);
        m_texts[n] = new QLineEdit;
        setControlId(m_texts[n], StartupFirstRowEdit + i);
        m_texts[n]->setFont(lcdFont);
        m_texts[n]->setMinimumWidth(rowWidth + 24);
        m_labels[n]->setBuddy(m_texts[n]);
        textGrid->addWidget(m_labels[n], i + 2, 0);
        textGrid->addWidget(m_texts[n], i + 2, 1);
    }
    for (int i = 0; i < StartupRows; ++i) {
        // Only the row number is captured. Which table the row belongs to is left to the model, so
        // these connections stay valid when another group is chosen.
        connect(m_texts[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& text) {
                    m_model.editText(i, toBytes(text));
                    refresh();
                });
    }
    return texts;
}

// Runs after each change, since one choice can alter other controls: a new group replaces all row
// labels and texts. In each list the items are set before the selection, because the selection
// refers to the new items.
void StartupPage::refresh() {
    const StartupPageView v = m_model.view();
    showItems(m_startFrom, v.startFromItems);
    showSelection(m_startFrom, v.startFrom);
    showItems(m_delimiter, v.delimiterItems);
    showSelection(m_delimiter, v.delimiter);
    showText(m_timeout, v.timeoutText);
    showItems(m_group, v.groupItems);
    showSelection(m_group, v.currentGroup);
    // The view's rows index the two widget arrays directly, so a view may hold at most StartupRows
    // rows.
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
        const StartupRowView& row = v.rows[i];
        showText(m_labels[i], row.label);
        showEnabled(m_labels[i], row.enabled);
        fitToLimit(m_texts[i], v.textLimit, m_context.language);
        showText(m_texts[i], row.text);
        showEnabled(m_texts[i], row.enabled);
        // A row the table does not use has a blank label; it still needs a name to be read by.
        const bool blank = fromBytes(row.label).trimmed().isEmpty();
        // Row numbers are spoken from 1. The empty string for a used row matters too: it removes
        // the name left from a group in which the same row was unused.
        m_texts[i]->setAccessibleName(blank ? tr("Row %1, not used").arg(i + 1) : QString());
    }
}

} // namespace

// The page belongs to the parent widget through Qt's ownership; with a null parent the caller has
// to delete it.
EditorPage* createStartupPage(EditorContext& context, QWidget* parent) {
    return new StartupPage(context, parent);
}

} // namespace appgen
