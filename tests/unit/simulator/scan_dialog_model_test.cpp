// The "Scan" input keeps the last ten scans, the latest first, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/scan_dialog_model.h"

namespace appgen {
namespace {

// Twelve scans leave S12 to S3. S5 is already among them, so it moves to the front without adding
// an entry; if it were kept twice, S3 would drop out. An empty scan is not remembered.
TEST(scan_dialog_model, keeps_the_last_ten_scans_latest_first_each_once) {
    ScanDialogModel model;
    for (int i = 1; i <= 12; ++i)
        model.remember("S" + std::to_string(i));
    model.remember("S5");
    model.remember("");
    EXPECT_EQ(model.recent(), (std::vector<std::string>{"S5", "S12", "S11", "S10", "S9", "S8", "S7",
                                                        "S6", "S4", "S3"}));
}

TEST(scan_dialog_model, names_the_line_a_scan_goes_to_in_the_active_language) {
    LanguageState english;
    LanguageState german;
    german.languageActive = true;
    // The table holds this one text only. %3 has no quotes around it, yet the result reads "ID:"
    // in quotes, so they come with the inserted prompt.
    german.table.entries[2050].assign("Geht an Formular %1, Zeile %2: %3");
    struct Case {
        std::optional<ScanTarget> target;
        const LanguageState* language;
        std::string text;
    };
    const Case cases[] = {
        {ScanTarget{2, 1, "ID:", false}, &english, "Goes to form 2, line 2: \"ID:\""},
        {ScanTarget{5, 7, "", false}, &english, "Goes to form 5, line 8: \"\""},
        {ScanTarget{1, 2, "N:", true}, &english,
         "Form 1, line 3 (\"N:\") takes the keypad only: the scan is ignored."},
        {std::nullopt, &english, "No form is being filled in: the scan is ignored."},
        {ScanTarget{2, 1, "ID:", false}, &german, "Geht an Formular 2, Zeile 2: \"ID:\""},
        // A pack without appgen's own texts keeps them in English.
        {std::nullopt, &german, "No form is being filled in: the scan is ignored."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(scanTargetText(c.target, *c.language), c.text);
    }
}

} // namespace
} // namespace appgen
