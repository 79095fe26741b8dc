// The Lookup page: the three lookup-file definitions, one shown at a time in a grid of eight
// field rows, bound to LookupPageModel.
#include <algorithm>
#include <array>
#include <initializer_list>

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/ui/accessible_names.h"
#include "base/ui/pack_labels.h"
#include "base/ui/qt_dialogs.h"
#include "editor/lookup_page_model.h"
#include "editor/ui/binding.h"
#include "editor/ui/editor_page.h"

namespace appgen {

namespace {

// Constructing a row already creates three widgets, so a spare or temporary FieldRow would leave
// widgets without a parent. The key button stays null until buildFields makes it, because its id
// depends on the row.
struct FieldRow {
    QComboBox* type = new QComboBox;
    QLineEdit* name = new QLineEdit;
    QLineEdit* length = new QLineEdit;
    QRadioButton* key = nullptr;
};

// The page sets every radio button itself from the model, so none switches the others off:
// each set is a group that is not exclusive. The buttons stay auto-exclusive, which makes them
// radio buttons for assistive technology (check boxes otherwise) and moves the arrow keys
// within their group.
QRadioButton* pageRadio(int id) {
    auto* radio = new QRadioButton;
    setControlId(radio, id);
    return radio;
}

// The owner deletes the group, while the buttons keep their own parent. The pointers must not be
// null, so the key buttons are grouped after buildFields.
void groupRadios(QObject* owner, std::initializer_list<QRadioButton*> radios) {
    auto* group = new QButtonGroup(owner);
    group->setExclusive(false);
    for (QRadioButton* r : radios)
        group->addButton(r);
}

// Edits go to m_model and come back through refresh, which redraws the whole page from one view.
// The template is written in commit, so leaving the sheet without a commit leaves the page's edits
// unapplied.
class LookupPage : public EditorPage {
  public:
    LookupPage(EditorContext& context, QWidget* parent);
    void commit() override { m_model.applyLookupPage(m_context.tmpl); }

  private:
    QGridLayout* buildChoice();
    QGridLayout* buildFields();
    void connectControls();
    void refresh();
    void nameFieldControls();

    EditorContext& m_context;
    LookupPageModel m_model;
    // These widgets are created before the constructor body runs and have no parent until the
    // page's layout takes them in.
    QComboBox* m_lookup = new QComboBox;
    QComboBox* m_fieldCount = new QComboBox;
    QRadioButton* m_fixed = pageRadio(LookupFixedLengthRadio);
    QRadioButton* m_delimited = pageRadio(LookupDelimiterRadio);
    QLineEdit* m_delimiter = new QLineEdit;
    QComboBox* m_dateStamp = new QComboBox;
    QComboBox* m_timeStamp = new QComboBox;
    QLabel* m_lengthHeading = idLabel(LengthHeadingControl);
    // Filled in buildFields and read by nameFieldControls. The length heading is kept apart
    // because its text comes from the view and can change while the page is open.
    std::array<QLabel*, 4> m_headings{}; // "Field", data type, name and key field
    std::array<FieldRow, FieldsPerLookup> m_rows;
};

// buildFields must run before the radio buttons are grouped, and applyLabels before
// nameFieldControls, which reads the heading texts. The layouts are in the page by the time
// applyLabels, which is given just the page, looks for controls to label.
LookupPage::LookupPage(EditorContext& context, QWidget* parent)
    : EditorPage(parent), m_context(context),
      m_model(context.tmpl, context.strings, context.language) {
    auto* reset = marked(new QPushButton, LookupResetButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildChoice());
    layout->addSpacing(8);
    layout->addLayout(buildFields());
    layout->addSpacing(8);
    layout->addStretch();
    layout->addLayout(rightAlignedRow(reset));
    applyLabels(this, LookupPageLabels, context.language);
    nameFieldControls();
    groupRadios(this, {m_fixed, m_delimited});
    // The rows are written out one by one, so a change of FieldsPerLookup has to be followed here.
    groupRadios(this, {m_rows[0].key, m_rows[1].key, m_rows[2].key, m_rows[3].key, m_rows[4].key,
                       m_rows[5].key, m_rows[6].key, m_rows[7].key});

    connectControls();
    connect(reset, &QPushButton::clicked, this, [this] {
        m_model.reset(m_context.dialogs, m_context.strings);
        refresh();
    });
    refresh();
    // The stamp lists, one above the other, line up at the width of the wider one.
    const int stampWidth =
        std::max(m_dateStamp->sizeHint().width(), m_timeStamp->sizeHint().width());
    m_dateStamp->setMinimumWidth(stampWidth);
    m_timeStamp->setMinimumWidth(stampWidth);
}

// The lookup file and its field count, the stamp lists and the field property.
QGridLayout* LookupPage::buildChoice() {
    setControlId(m_lookup, LookupList);
    setControlId(m_fieldCount, LookupFieldCountList);
    setControlId(m_delimiter, LookupDelimiterEdit);
    setControlId(m_dateStamp, LookupDateStampList);
    setControlId(m_timeStamp, LookupTimeStampList);
    // With eight fields the open list shows up to nine items before it has to scroll.
    m_fieldCount->setMaxVisibleItems(FieldsPerLookup + 1);
    m_dateStamp->setMaxVisibleItems(DateStampCount);
    m_timeStamp->setMaxVisibleItems(TimeStampCount);

    auto* choose = new QFormLayout;
    // Keeps the lists at their size hint instead of stretching them over the form; the constructor
    // later evens out the two stamp lists through their minimum width.
    choose->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    choose->addRow(idLabel(LookupNameLabel, m_lookup), m_lookup);
    choose->addRow(idLabel(LookupFieldCountLabel, m_fieldCount), m_fieldCount);
    auto* stamps = new QFormLayout;
    stamps->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    stamps->addRow(idLabel(LookupDateStampLabel, m_dateStamp), m_dateStamp);
    stamps->addRow(idLabel(LookupTimeStampLabel, m_timeStamp), m_timeStamp);

    // Six digits plus 12 pixels of allowance: with a digit 7 pixels wide the edit grows to 54 at
    // most. buildFields uses the same sum for the lengths.
    m_delimiter->setMaximumWidth(m_delimiter->fontMetrics().horizontalAdvance(u'0') * 6 + 12);
    auto* property = new QGroupBox;
    setControlId(property, LookupPropertyGroup);
    auto* propertyLayout = new QHBoxLayout(property);
    propertyLayout->addWidget(m_fixed);
    propertyLayout->addSpacing(16);
    propertyLayout->addWidget(m_delimited);
    propertyLayout->addWidget(m_delimiter);
    propertyLayout->addWidget(idLabel(LookupAsciiLabel, m_delimiter));
    propertyLayout->addStretch();

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(24);
    top->addLayout(choose, 0, 0);
    top->addLayout(stamps, 0, 1);
    // The group spans both columns, below the choice of file at the left and the stamps at the
    // right.
    top->addWidget(property, 1, 0, 1, 2);
    return top;
}

// The field grid: one row per field, a column per property.
QGridLayout* LookupPage::buildFields() {
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setColumnStretch(5, 1); // the names are as wide as their limit
    // The order is that of the indexes used below and in nameFieldControls. It is not the column
    // order throughout: the length heading takes column 3, so m_headings[3], the key heading,
    // stands in column 4.
    m_headings = {idLabel(LookupFieldHeading), idLabel(LookupTypeHeading),
                  idLabel(LookupNameHeading), idLabel(LookupKeyHeading)};
    fields->addWidget(m_headings[0], 0, 0);
    fields->addWidget(m_headings[1], 0, 1);
    fields->addWidget(m_headings[2], 0, 2);
    fields->addWidget(m_lengthHeading, 0, 3);
    fields->addWidget(m_headings[3], 0, 4, Qt::AlignHCenter);
    const int lengthWidth = m_delimiter->fontMetrics().horizontalAdvance(u'0') * 6 + 12;
    for (int i = 0; i < FieldsPerLookup; ++i) {
        FieldRow& row = m_rows[static_cast<std::size_t>(i)];
        // The number is plain text without a control id, from "#1" for i = 0 to "#8" for the last
        // row. The controls beside it take consecutive ids, so the name edit of row #3 is
        // LookupFirstNameEdit + 2.
        auto* number = new QLabel(QStringLiteral("#%1").arg(i + 1));
        setControlId(row.type, LookupFirstTypeList + i);
        setControlId(row.name, LookupFirstNameEdit + i);
        fitToLimit(row.name, int(LookupNameLimit), m_context.language);
        setControlId(row.length, LookupFirstLengthEdit + i);
        acceptTypedDigitsOnly(row.length);
        row.length->setMaximumWidth(lengthWidth);
        row.key = pageRadio(LookupFirstKeyRadio + i);
        fields->addWidget(number, i + 1, 0);
        fields->addWidget(row.type, i + 1, 1);
        fields->addWidget(row.name, i + 1, 2);
        fields->addWidget(row.length, i + 1, 3);
        fields->addWidget(row.key, i + 1, 4, Qt::AlignHCenter);
    }
    return fields;
}

// Each slot changes the model and then refreshes the page. The signals used come from user actions
// and not from setCurrentIndex, setText or setChecked, so the refresh does not set off further
// slots.
void LookupPage::connectControls() {
    connect(m_lookup, &QComboBox::activated, this, [this](int index) {
        m_model.chooseLookup(index);
        refresh();
    });
    connect(m_fieldCount, &QComboBox::activated, this, [this](int index) {
        m_model.chooseFieldCount(index);
        refresh();
    });
    // In a group that is not exclusive, a click on the button already on switches it off, and a
    // click on the other leaves both on. The refresh puts both right from the model.
    connect(m_fixed, &QRadioButton::clicked, this, [this] {
        m_model.chooseFixedLength();
        refresh();
    });
    connect(m_delimited, &QRadioButton::clicked, this, [this] {
        m_model.chooseDelimited();
        refresh();
    });
    connect(m_delimiter, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Shows the text the model returns, which may not be what was typed, before the rest of
        // the page is brought up to date.
        showText(m_delimiter, m_model.editDelimiter(toBytes(text)));
        refresh();
    });
    connect(m_dateStamp, &QComboBox::activated, this, [this](int index) {
        m_model.chooseDateStamp(index);
        refresh();
    });
    connect(m_timeStamp, &QComboBox::activated, this, [this](int index) {
        m_model.chooseTimeStamp(index);
        refresh();
    });
    for (int i = 0; i < FieldsPerLookup; ++i) {
        // The slots below keep this reference, which is sound because m_rows is a member array
        // whose elements stay in place as long as the page exists. The index i is copied, as it
        // changes with the loop.
        FieldRow& row = m_rows[static_cast<std::size_t>(i)];
        connect(row.type, &QComboBox::activated, this, [this, i](int index) {
            m_model.chooseFieldType(i, index);
            refresh();
        });
        connect(row.name, &QLineEdit::textEdited, this, [this, i, &row](const QString& text) {
            showText(row.name, m_model.editFieldName(i, toBytes(text)));
            refresh();
        });
        connect(row.length, &QLineEdit::textEdited, this, [this, i, &row](const QString& text) {
            showText(row.length, m_model.editFieldLength(i, toBytes(text)));
            refresh();
        });
        // Choosing a key here does not clear the previous one by itself; refresh does, by setting
        // the key button of each row.
        connect(row.key, &QRadioButton::clicked, this, [this, i] {
            m_model.chooseKeyField(i);
            refresh();
        });
    }
}

// The field controls share their column's heading: each is named by its field and column,
// "Field 2 Name", after the headings as the language and the length mode show them.
void LookupPage::nameFieldControls() {
    // Takes the headings as they stand on the labels, so it has to run again whenever one of them
    // changes. The row number is i + 1, to agree with the "#2" shown for i = 1.
    const QString field = m_headings[0]->text();
    for (int i = 0; i < FieldsPerLookup; ++i) {
        FieldRow& row = m_rows[static_cast<std::size_t>(i)];
        row.type->setAccessibleName(rowControlName(field, i + 1, m_headings[1]->text()));
        row.name->setAccessibleName(rowControlName(field, i + 1, m_headings[2]->text()));
        row.length->setAccessibleName(rowControlName(field, i + 1, m_lengthHeading->text()));
        row.key->setAccessibleName(rowControlName(field, i + 1, m_headings[3]->text()));
    }
}

// Copies one snapshot of the model into the page. In each list the items come before the
// selection, because the selection is an index into them.
void LookupPage::refresh() {
    const LookupPageView v = m_model.view();
    showItems(m_lookup, v.lookupItems);
    showSelection(m_lookup, v.currentLookup);
    showItems(m_fieldCount, v.fieldCountItems);
    showSelection(m_fieldCount, v.fieldCount);
    // Both buttons follow the same flag, so one is on and the other off after each refresh.
    showChecked(m_fixed, !v.delimited);
    showChecked(m_delimited, v.delimited);
    // The old heading is kept for comparison, because a refresh follows each typed character and
    // the names need rewriting just when the heading differs. The new text must be on the label
    // first, since nameFieldControls reads it from there.
    const QString lengthHeading = m_lengthHeading->text();
    showText(m_lengthHeading, v.lengthHeading);
    if (m_lengthHeading->text() != lengthHeading) nameFieldControls();
    showText(m_delimiter, v.delimiterText);
    showEnabled(m_delimiter, v.delimiterEnabled);
    showItems(m_dateStamp, v.dateStampItems);
    showSelection(m_dateStamp, v.dateStamp);
    showItems(m_timeStamp, v.timeStampItems);
    showSelection(m_timeStamp, v.timeStamp);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const LookupRowView& shown = v.rows[i];
        FieldRow& row = m_rows[i];
        showItems(row.type, v.fieldTypeItems);
        showSelection(row.type, shown.type);
        showEnabled(row.type, shown.typeEnabled);
        showText(row.name, shown.name);
        showEnabled(row.name, shown.nameEnabled);
        showText(row.length, shown.lengthText);
        showEnabled(row.length, shown.lengthEnabled);
        // A keyField of 2 switches on the third row's button and switches the others off; a value
        // that matches no row leaves them all off.
        showChecked(row.key, v.keyField == static_cast<int>(i));
        showEnabled(row.key, shown.keyEnabled);
    }
}

} // namespace

// The page belongs to the parent passed in, which deletes it; the context must outlive it, because
// the page keeps a reference.
EditorPage* createLookupPage(EditorContext& context, QWidget* parent) {
    return new LookupPage(context, parent);
}

} // namespace appgen
