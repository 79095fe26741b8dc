// The user guide's first application, made in the editor as the guide says step by step (New,
// then the Lookup, Form, Menu and Startup pages, then OK and Save), is the sample the guide
// says holds exactly this application: every field the same once both are saved.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "editor/form_page_model.h"
#include "editor/lookup_page_model.h"
#include "editor/menu_page_model.h"
#include "editor/startup_page_model.h"
#include "editor/ui/editor_sheet_dialog.h"
#include "editor_fixture.h"
#include "template/defaults.h"
#include "template/template_diff.h"
#include "template/template_file.h"
#include "widget_test_support.h"

using namespace appgen;
using test::choose;
using test::control;
using test::retype;

namespace {

// The page of `tab`, shown as a click on its tab shows it.
QWidget* showPage(EditorSheetDialog& sheet, EditorTab tab) {
    sheet.tabs()->setCurrentIndex(int(tab));
    return sheet.tabs()->currentWidget();
}

// A form line as the guide gives it: data type, prompt, lengths and lookup (list positions).
struct GuideLine {
    LineDataType type;
    const char* prompt;
    const char* min;
    const char* max;
    int lookup;
};

void enterLine(QWidget* form, int line, const GuideLine& l) {
    choose(control<QComboBox>(form, FormFirstDataTypeList + line), int(l.type));
    if (l.prompt) retype(control<QLineEdit>(form, FormFirstPromptEdit + line), l.prompt);
    if (l.min) retype(control<QLineEdit>(form, FormFirstMinLengthEdit + line), l.min);
    if (l.max) retype(control<QLineEdit>(form, FormFirstMaxLengthEdit + line), l.max);
    if (l.lookup) choose(control<QComboBox>(form, FormFirstLookupList + line), l.lookup);
}

} // namespace

class GuideStepsUiTest : public QObject {
    Q_OBJECT

  private slots:
    void the_guides_steps_make_the_inventory_count_sample() {
        auto f = test::fresh();
        EditorSheetDialog sheet(f->context, nullptr);
        sheet.show();

        // Step 1: the lookup file.
        QWidget* lookup = showPage(sheet, EditorTab::Lookup);
        choose(control<QComboBox>(lookup, LookupFieldCountList), 3);
        QTest::mouseClick(control<QRadioButton>(lookup, LookupDelimiterRadio), Qt::LeftButton);
        retype(control<QLineEdit>(lookup, LookupDelimiterEdit), "44");
        const struct {
            int type;
            const char* name;
            const char* length;
        } fields[] = {{0, "Item", "13"}, {0, "Description", "16"}, {1, "Quantity", "6"}};
        for (int i = 0; i < 3; ++i) {
            choose(control<QComboBox>(lookup, LookupFirstTypeList + i), fields[i].type);
            retype(control<QLineEdit>(lookup, LookupFirstNameEdit + i), fields[i].name);
            retype(control<QLineEdit>(lookup, LookupFirstLengthEdit + i), fields[i].length);
        }
        QTest::mouseClick(control<QRadioButton>(lookup, LookupFirstKeyRadio), Qt::LeftButton);

        // Step 2: form 1, the location. Targets and files by their list positions: Esc
        // "user menu" is 6, Next "form2" is 2, Record "pass down" is 1.
        QWidget* form = showPage(sheet, EditorTab::Form);
        enterLine(form, 0, {LineDataType::Prompt, "Count at", nullptr, nullptr, 0});
        enterLine(form, 1, {LineDataType::Text, "LOC:", "1", "6", 0});
        choose(control<QComboBox>(form, FormEscList), 6);
        choose(control<QComboBox>(form, FormLookupFileList), 0);
        choose(control<QComboBox>(form, FormNextList), 2);
        choose(control<QComboBox>(form, FormRecordList), 1);

        // Step 3: form 2, the count. Lookup "field 1" is 1, "field 2" 2, "+field 3" 19.
        choose(control<QComboBox>(form, FormNameList), 1);
        enterLine(form, 0, {LineDataType::PassDown, "Location", nullptr, nullptr, 0});
        enterLine(form, 1, {LineDataType::Text, "ID:", "8", "13", 1});
        enterLine(form, 2, {LineDataType::Lookup, nullptr, nullptr, nullptr, 2});
        enterLine(form, 3, {LineDataType::Integer, "QTY:", "1", "6", 19});
        choose(control<QComboBox>(form, FormEscList), 1);
        choose(control<QComboBox>(form, FormNextList), 2);
        choose(control<QComboBox>(form, FormRecordList), 0);
        choose(control<QComboBox>(form, FormNoMatchList), 1);

        // Step 4: the user menu. Next "form1" is 1, "Main menu" 0.
        QWidget* menu = showPage(sheet, EditorTab::Menu);
        QTest::mouseClick(control<QCheckBox>(menu, MenuCaptionCheck), Qt::LeftButton);
        retype(control<QLineEdit>(menu, MenuCaptionEdit), "INVENTORY");
        retype(control<QLineEdit>(menu, MenuFirstItemEdit), "1.Count");
        choose(control<QComboBox>(menu, MenuFirstItemList), 1);
        retype(control<QLineEdit>(menu, MenuFirstItemEdit + 1), "2.Main menu");
        choose(control<QComboBox>(menu, MenuFirstItemList + 1), 0);

        // Step 5: start from the user menu; then OK, and Save normalises as it writes.
        QWidget* startup = showPage(sheet, EditorTab::Startup);
        choose(control<QComboBox>(startup, StartupStartFromList), 1);
        QVERIFY(f->dialogs.messages.empty());
        QTest::mouseClick(control<QPushButton>(&sheet, OkButton), Qt::LeftButton);
        QVERIFY(f->dialogs.messages.empty());
        normaliseTemplate(f->tmpl);

        std::ifstream file(APPGEN_SAMPLES "/inventory_count.ATF", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        QVERIFY(!bytes.empty());
        test::DefaultTemplate sample;
        QVERIFY(
            readTemplateBytes(sample.tmpl, bytes, f->dialogs, sample.strings, ReadMode::AsStored));
        std::string differences;
        for (const std::string& line : templateDifferences(sample.tmpl, f->tmpl))
            differences += line + "\n";
        QCOMPARE(QString::fromStdString(differences), QString());
    }
};

QTEST_MAIN(GuideStepsUiTest)
#include "guide_steps_ui_test.moc"
