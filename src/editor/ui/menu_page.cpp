// The Menu page: the user menu's font, caption and eight items, bound to MenuPageModel.
#include <algorithm>
#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/ui/accessible_names.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/menu_page_model.h"
#include "editor/ui/binding.h"
#include "editor/ui/editor_page.h"

namespace appgen {

namespace {

// The widgets are only a picture of m_model: a handler passes the user's change to the model and
// then calls refresh(), which draws the model's view again. A new control needs both halves, a
// handler that tells the model and a line in refresh() that shows the result.
class MenuPage : public EditorPage {
  public:
    MenuPage(EditorContext& context, QWidget* parent);
    void commit() override { m_model.commitMenuPage(m_context.tmpl); }

  private:
    void refresh();

    // Held by reference, so the context has to outlive the page: refresh() reads its language and
    // commit() its template.
    EditorContext& m_context;
    MenuPageModel m_model;
    QComboBox* m_font = new QComboBox;
    QCheckBox* m_captionCheck = new QCheckBox;
    QLineEdit* m_caption = new QLineEdit;
    // Index 0 is the item shown as "#1". The same index goes to the model's item calls and picks
    // the entry of the view's items in refresh().
    std::array<QLineEdit*, MenuItemCount> m_itemTexts{};
    std::array<QComboBox*, MenuItemCount> m_itemTargets{};
};

MenuPage::MenuPage(EditorContext& context, QWidget* parent)
    : EditorPage(parent), m_context(context), m_model(context.tmpl, context.strings) {
    auto* fontLabel = idLabel(MenuFontLabel);
    fontLabel->setBuddy(m_font);
    setControlId(m_font, MenuFontList);
    setControlId(m_captionCheck, MenuCaptionCheck);
    setControlId(m_caption, MenuCaptionEdit);

    auto* top = new QGridLayout;
    top->setColumnStretch(2, 1);
    top->addWidget(fontLabel, 0, 0);
    top->addWidget(m_font, 0, 1);
    top->addWidget(m_captionCheck, 1, 0);
    top->addWidget(m_caption, 1, 1, 1, 2, Qt::AlignLeft);
    // The caption's limit is read once here, while the limit of the item edits comes with each
    // view and is applied again in refresh().
    fitToLimit(m_caption, m_model.menuTextLimit(), context.language);

    auto* items = new QGridLayout;
    items->setHorizontalSpacing(12);
    items->setColumnStretch(3, 1); // the item edits are as wide as their limit
    QLabel* textHeading = idLabel(MenuTextHeading);
    QLabel* targetHeading = idLabel(MenuTargetHeading);
    std::array<QLabel*, MenuItemCount> numbers{};
    items->addWidget(idLabel(MenuNumberHeading), 0, 0);
    items->addWidget(textHeading, 0, 1);
    items->addWidget(targetHeading, 0, 2);
    // One counter drives row, number and ids: for i = 2 the item is "#3", stands in grid row 3
    // below the headings in row 0, and has the ids MenuFirstItemEdit + 2 and MenuFirstItemList +
    // 2. Both id ranges therefore have to be consecutive.
    for (int i = 0; i < MenuItemCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        auto* number = new QLabel(QStringLiteral("#%1").arg(i + 1));
        number->setAlignment(Qt::AlignCenter);
        m_itemTexts[n] = new QLineEdit;
        setControlId(m_itemTexts[n], MenuFirstItemEdit + i);
        numbers[n] = number;
        m_itemTargets[n] = new QComboBox;
        m_itemTargets[n]->setMaxVisibleItems(7);
        setControlId(m_itemTargets[n], MenuFirstItemList + i);
        items->addWidget(number, i + 1, 0);
        items->addWidget(m_itemTexts[n], i + 1, 1);
        items->addWidget(m_itemTargets[n], i + 1, 2);
    }

    auto* reset = marked(new QPushButton, MenuResetButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(items);
    layout->addStretch();
    layout->addLayout(rightAlignedRow(reset));
    // Must come before the accessible names are composed, because they are read from the text of
    // the headings and the caption box.
    applyLabels(this, MenuPageLabels, context.language);
    // An item's controls are named by its number and their column: "#3 Item Name", "#3 Next".
    nameAfter(m_caption, m_captionCheck);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const QString item = numbers[i]->text() + QLatin1Char(' ');
        m_itemTexts[i]->setAccessibleName(item + nameFromLabel(textHeading->text()));
        m_itemTargets[i]->setAccessibleName(item + nameFromLabel(targetHeading->text()));
    }

    // Unlike activated, which the item lists use, currentIndexChanged also reports an index set by
    // code, so it fires whenever the index moves while signals are not blocked.
    connect(m_font, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_model.chooseFont(index);
        refresh();
    });
    // clicked is not emitted by setChecked(), so refresh() can set the box without coming back
    // here.
    connect(m_captionCheck, &QCheckBox::clicked, this, [this] {
        m_model.clickCaption();
        refresh();
    });
    // textEdited reports typing but not setText(), so showing the model's answer does not start
    // another round. The edit gets the text that editCaption() returns, not the raw input.
    connect(m_caption, &QLineEdit::textEdited, this, [this](const QString& text) {
        showText(m_caption, m_model.editCaption(toBytes(text)));
        refresh();
    });
    for (int i = 0; i < MenuItemCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        connect(m_itemTexts[n], &QLineEdit::textEdited, this, [this, i](const QString& text) {
            m_model.editItemText(i, toBytes(text));
            refresh();
        });
        // activated fires on a choice by the user, even when the same row is picked again, and not
        // when refresh() sets the index.
        connect(m_itemTargets[n], &QComboBox::activated, this, [this, i](int index) {
            m_model.chooseItemTarget(i, index);
            refresh();
        });
    }
    connect(reset, &QPushButton::clicked, this, [this] {
        m_model.reset();
        refresh();
    });
    refresh();
}

void MenuPage::refresh() {
    const MenuPageView v = m_model.view();
    // The rows go in before the selection, since an index can only be selected once its row
    // exists.
    showItems(m_font, v.fontItems);
    showSelection(m_font, v.font);
    showChecked(m_captionCheck, v.captionChecked);
    showText(m_caption, v.caption);
    showEnabled(m_caption, v.captionEnabled);
    for (std::size_t i = 0; i < v.items.size(); ++i) {
        const MenuItemView& item = v.items[i];
        // The limit stops typing only: a longer stored text (kept from the small font) is
        // shown whole, as the edit's maximum would otherwise cut it.
        const int limit = std::max(v.itemLimit, int(item.text.size()));
        fitToLimit(m_itemTexts[i], v.itemLimit, m_context.language);
        // With an item limit of 16 and a stored text of size 20, limit is 20 and the whole text
        // fits; with an empty text it is 16. This has to follow fitToLimit(), so that the larger
        // value stands, and precede showText(), as a line edit cuts text beyond its maximum.
        if (m_itemTexts[i]->maxLength() != limit) {
            // setMaxLength() sets the current text again and may shorten it, which can emit
            // textChanged; the block keeps that quiet until the model's text is shown.
            const QSignalBlocker block(m_itemTexts[i]);
            m_itemTexts[i]->setMaxLength(limit);
        }
        showText(m_itemTexts[i], item.text);
        showEnabled(m_itemTexts[i], item.enabled);
        showItems(m_itemTargets[i], v.targetItems);
        showSelection(m_itemTargets[i], item.target);
        showEnabled(m_itemTargets[i], item.enabled);
    }
}

} // namespace

EditorPage* createMenuPage(EditorContext& context, QWidget* parent) {
    return new MenuPage(context, parent);
}

} // namespace appgen
