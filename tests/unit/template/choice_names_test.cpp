// The names of choice codes and the places of dump paths, as comparisons and dumps show them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "template/choice_names.h"

namespace appgen {
namespace {

TEST(choice_names, names_a_code_by_the_field_that_ends_the_path) {
    struct Case {
        std::string_view path;
        unsigned code;
        std::string_view shown;
    };
    const Case cases[] = {
        {"forms[1].lines[3].dataType", 11, "11 integer"},
        {"forms[1].lines[3].dataType", 4, "4 letter"},
        {"forms[1].lines[3].dataType", 12, "12"}, // a code the editor does not offer
        {"forms[0].escTarget", 6, "6 user menu"},
        {"forms[0].escTarget", 0, "0 Main menu"},
        {"forms[0].nextTarget", 5, "5 form 5"},
        {"forms[0].nextTarget", 7, "7"},
        {"userMenu.itemTarget[2]", 6, "6 none"},
        {"forms[0].lines[0].lookupLink", 0, "0 nil"},
        {"forms[0].lines[0].lookupLink", 8, "8 field 8"},
        {"forms[0].lines[0].lookupLink", 9, "9 -field 1"},
        {"forms[0].lines[0].lookupLink", 19, "19 +field 3"},
        {"forms[0].lines[0].lookupLink", 25, "25"},
        {"startFrom", 0, "0 form 1"},
        {"startFrom", 6, "6 user menu"}, // any other value starts from the user menu
        {"forms[2].lookupFile", 3, "3 none"},
        {"lookups[0].fields[1].fieldType", 1, "1 integer"},
        {"terminal.a.downloadSpeed", 1, "1 115200 bps"},
        {"terminal.a.downloadSpeed", 0, "0"}, // stored as position + 1
        {"passDown[4].passDownTarget", 0, "0 none"},
        {"passDown[4].passDownSend", 1, "1 pass down"},
        {"forms[0].lines[0].maxLength", 6, "6"}, // a number, no choice
        {"userMenu.reserved[3]", 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.code));
        EXPECT_EQ(codeWithName(c.path, c.code), c.shown);
    }
}

// Every code that a field's list counts has a name, the next one none (unless any value counts).
TEST(choice_names, every_listed_code_has_a_name) {
    std::set<std::string_view> keys;
    for (const ChoiceField& f : choiceFields()) {
        SCOPED_TRACE(std::string(f.key));
        EXPECT_TRUE(keys.insert(f.key).second);
        for (unsigned code = f.first; code < f.first + f.count; ++code)
            EXPECT_TRUE(choiceName(f.key, code)) << code;
        if (f.key != "startFrom") {
            EXPECT_FALSE(choiceName(f.key, f.first + f.count));
        }
    }
}

TEST(choice_names, places_count_forms_and_lines_from_one) {
    struct Case {
        std::string_view path;
        std::string_view place;
    };
    const Case cases[] = {
        {"forms[1].lines[3].dataType", "form 2 line 4"},
        {"forms[1].lines[3].prefixCodes[2]", "form 2 line 4"},
        {"forms[4].escTarget", "form 5"},
        {"lookups[0].fields[7].fieldType", "lookup file 1 field 8"},
        {"passDown[2].passDownTarget", "form 3"},
        {"userMenu.itemText[0].bytes[3]", "item 1"},
        {"messages.tcpipMenu[5]", ""},
        {"startFrom", ""},
        {"forms[x].escTarget", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(pathPlace(c.path), c.place);
    }
}

} // namespace
} // namespace appgen
