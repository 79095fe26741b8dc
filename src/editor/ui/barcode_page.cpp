// The Barcode page: reader settings, the symbology switches and the buttons that open their
// parameter dialogs.
#include <array>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ui/accessible_names.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/barcode_page_model.h"
#include "editor/ui/binding.h"
#include "editor/ui/editor_page.h"
#include "editor/ui/parameter_dialog.h"

namespace appgen {

namespace {

// Where each check box stands, with the "more..." button beside it (0 for none): three
// columns of nine, the last slot holding "GS1 Formatting".
struct CheckSlot {
    int check;
    int more;
};
// The outer index is the column on screen and the inner one the row, so moving an entry here moves
// its controls without changing what they do.
constexpr std::array<std::array<CheckSlot, 9>, 3> CheckColumns{{
    {{{Code39Check, Code39MoreButton},
      {ItalianPharmacodeCheck, ItalianPharmacodeMoreButton},
      {FrenchPharmacodeCheck, FrenchPharmacodeMoreButton},
      {Industrial25Check, Industrial25MoreButton},
      {Interleaved25Check, Interleaved25MoreButton},
      {Matrix25Check, Matrix25MoreButton},
      {CodabarCheck, CodabarMoreButton},
      {MsiCheck, MsiMoreButton},
      {PlesseyCheck, PlesseyMoreButton}}},
    {{{UpceCheck, UpceMoreButton},
      {UpceAddon2Check, 0},
      {UpceAddon5Check, 0},
      {Ean8Check, Ean8MoreButton},
      {Ean8Addon2Check, 0},
      {Ean8Addon5Check, 0},
      {Ean13Check, Ean13MoreButton},
      {Ean13Addon2Check, 0},
      {Ean13Addon5Check, 0}}},
    {{{TelepenCheck, TelepenMoreButton},
      {Databar14Check, Databar14MoreButton},
      {DatabarLimitedCheck, DatabarLimitedMoreButton},
      {DatabarExpandedCheck, DatabarExpandedMoreButton},
      {Code93Check, 0},
      {Code128Check, 0},
      {Gs1128Check, Gs1128MoreButton},
      {NegativeBarcodeCheck, 0},
      {0, Gs1FormattingButton}}},
}};

// The page keeps its reader settings and switches in the model, not in the widgets. A handler
// passes the user's action to the model and then calls refresh, which shows the model's view
// again; commit writes the model's state to the template.
class BarcodePage : public EditorPage {
  public:
    BarcodePage(EditorContext& context, QWidget* parent);
    void commit() override { m_model.applyBarcodePage(m_context.tmpl); }

  private:
    QGroupBox* buildReaderSettings();
    QGroupBox* buildSymbologies();
    QPushButton* dialogButton(int id);
    void refresh();

    // Held by reference and used by the handlers and commit, so the context must outlive the page.
    EditorContext& m_context;
    BarcodePageModel m_model;
    QComboBox* m_scanMode = nullptr;
    QComboBox* m_redundancy = nullptr;
    QLineEdit* m_timeout = nullptr;
    // An entry stays null if no slot in CheckColumns has its control id.
    std::vector<QCheckBox*> m_checks; // in BarcodePageChecks order
    // Each "more..." button with the symbology's check box beside it, which names it.
    std::vector<std::pair<QCheckBox*, QPushButton*>> m_moreButtons;
};

BarcodePage::BarcodePage(EditorContext& context, QWidget* parent)
    : EditorPage(parent), m_context(context),
      m_model(context.tmpl, context.strings, context.language) {
    auto* reset = new QPushButton;
    setControlId(reset, BarcodeResetButton);
    connect(reset, &QPushButton::clicked, this, [this] {
        m_model.reset(m_context.tmpl);
        refresh();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildReaderSettings());
    layout->addWidget(buildSymbologies(), 1);
    layout->addLayout(rightAlignedRow(reset));

    // The controls are created without a parent and become children of the page through the
    // layouts, so the labels are applied to the page only after the layouts are filled.
    applyLabels(this, BarcodePageLabels, context.language);
    // The boxes and buttons are built without texts, so these names can be put together only after
    // the labels are applied. The box's name comes first, which tells apart buttons that share a
    // caption.
    for (const auto& [box, more] : m_moreButtons)
        more->setAccessibleName(nameFromLabel(box->text()) + QLatin1Char(' ') +
                                nameFromLabel(more->text()));
    refresh();
}

// Both lists and the time-out start empty here; the constructor's final refresh fills them.
QGroupBox* BarcodePage::buildReaderSettings() {
    m_scanMode = new QComboBox;
    setControlId(m_scanMode, ScanModeList);
    m_redundancy = new QComboBox;
    setControlId(m_redundancy, ReadRedundancyList);
    m_timeout = new QLineEdit;
    setControlId(m_timeout, ReadTimeoutEdit);
    acceptTypedDigitsOnly(m_timeout);
    m_timeout->setFixedWidth(m_timeout->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                             16);

    // QComboBox emits activated for the user's choices only, so the selection that refresh sets
    // does not come back here as a new choice.
    connect(m_scanMode, &QComboBox::activated, this, [this](int index) {
        m_model.chooseScanMode(index);
        refresh();
    });
    connect(m_redundancy, &QComboBox::activated, this, [this](int index) {
        m_model.chooseRedundancy(index);
        refresh();
    });
    connect(m_timeout, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The model may correct what was typed, so the edit is given the text the model returns
        // instead of keeping its own.
        showText(m_timeout, m_model.editTimeout(toBytes(text)));
        refresh();
    });

    QLabel* scanLabel = idLabel(BarcodeScanModeLabel);
    // The buddy lets a mnemonic in the label's text move the focus to the control.
    scanLabel->setBuddy(m_scanMode);
    QLabel* redundancyLabel = idLabel(BarcodeRedundancyLabel);
    redundancyLabel->setBuddy(m_redundancy);
    QLabel* timeoutLabel = idLabel(BarcodeTimeoutLabel);
    timeoutLabel->setBuddy(m_timeout);
    auto* timeout = new QHBoxLayout;
    timeout->setSpacing(6);
    timeout->addWidget(m_timeout);
    timeout->addWidget(idLabel(BarcodeSecondsLabel));
    timeout->addStretch(1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(scanLabel, 0, 0);
    grid->addWidget(m_scanMode, 0, 1);
    grid->setColumnMinimumWidth(2, 24);
    grid->addWidget(timeoutLabel, 0, 3);
    grid->addLayout(timeout, 0, 4);
    grid->addWidget(redundancyLabel, 1, 0);
    grid->addWidget(m_redundancy, 1, 1);
    // The empty last column takes the spare width, which keeps the settings together at the left.
    grid->setColumnStretch(5, 1);

    auto* group = new QGroupBox;
    setControlId(group, BarcodeReaderGroup);
    group->setLayout(grid);
    return group;
}

// The dialog is looked up once, when the button is built, and kept by value in the handler. An id
// without a dialog still gives a button, but clicking it does nothing.
QPushButton* BarcodePage::dialogButton(int id) {
    auto* button = new QPushButton;
    setControlId(button, id);
    const auto dialog = dialogForButton(id);
    connect(button, &QPushButton::clicked, this, [this, dialog] {
        if (!dialog) return;
        openParameterDialog(*dialog, m_context, this);
        // The dialog wrote the template; the page's own controls are unchanged.
        refresh();
    });
    return button;
}

QGroupBox* BarcodePage::buildSymbologies() {
    // Sized before the loop because boxes are created in screen order but stored by their place in
    // BarcodePageChecks.
    m_checks.assign(BarcodePageChecks.size(), nullptr);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    for (std::size_t c = 0; c < CheckColumns.size(); ++c) {
        // Each column of slots takes three grid columns: box, button and gap. The boxes thus stand
        // in grid columns 0, 3 and 6, and the buttons in 1, 4 and 7.
        const int column = int(c) * 3;
        for (std::size_t r = 0; r < CheckColumns[c].size(); ++r) {
            const CheckSlot slot = CheckColumns[c][r];
            const int row = int(r);
            // A button without a box spans the box and button columns. It is left out of
            // m_moreButtons, as there is no box to name it after.
            if (slot.check == 0) {
                grid->addWidget(dialogButton(slot.more), row, column, 1, 2, Qt::AlignLeft);
                continue;
            }
            auto* box = new QCheckBox;
            setControlId(box, slot.check);
            const int control = slot.check;
            // clicked, unlike toggled, is not emitted when code sets the box, so refresh cannot
            // trigger another toggle. The box's own new state is not read: the model toggles its
            // value and refresh shows the result.
            connect(box, &QCheckBox::clicked, this, [this, control] {
                m_model.toggleCheck(control);
                refresh();
            });
            // A box whose id is not in BarcodePageChecks would still appear and call the model,
            // but refresh would never update its mark.
            for (std::size_t i = 0; i < BarcodePageChecks.size(); ++i)
                if (BarcodePageChecks[i].control == slot.check) m_checks[i] = box;
            grid->addWidget(box, row, column);
            if (slot.more == 0) continue;
            QPushButton* more = dialogButton(slot.more);
            m_moreButtons.emplace_back(box, more);
            grid->addWidget(more, row, column + 1);
        }
        // Only the gaps between slot columns, grid columns 2 and 5, get a width; nothing follows
        // the third.
        if (c + 1 < CheckColumns.size()) grid->setColumnMinimumWidth(column + 2, 18);
    }
    auto* group = new QGroupBox;
    setControlId(group, BarcodeSymbologyGroup);
    group->setLayout(grid);
    return group;
}

// Runs after each user action as well as at the start, and shows every setting again, so a value
// the model changed or refused replaces what the widget displayed.
void BarcodePage::refresh() {
    const BarcodePageModel::View view = m_model.view();
    showItems(m_scanMode, view.scanModes);
    showSelection(m_scanMode, view.scanMode);
    showItems(m_redundancy, view.redundancies);
    showSelection(m_redundancy, view.redundancy);
    showText(m_timeout, view.timeout);
    // Boxes and view entries are paired by index, so view.checks must follow the order of
    // BarcodePageChecks.
    for (std::size_t i = 0; i < m_checks.size() && i < view.checks.size(); ++i)
        if (m_checks[i]) showChecked(m_checks[i], view.checks[i].checked);
}

} // namespace

// The page class is local to this source, so other code creates it here and sees only an
// EditorPage. As with other Qt widgets, a non-null parent owns and deletes the page.
EditorPage* createBarcodePage(EditorContext& context, QWidget* parent) {
    return new BarcodePage(context, parent);
}

} // namespace appgen
