// Scans on the current line of a form: the input source, the partial read, the leading
// code, the length and data-type rules, the replaced input and Auto ENTER, in that order.
#include <gtest/gtest.h>

#include "simulator_rig.h"

namespace appgen {
namespace {

using test::checkScripts;
using test::Frame;
using test::Rows;
using test::S16;
using test::setLine;
using LT = LineDataType;
using S = SimulatorState;

// Code: text of at most 8 read from barcodes, without Auto ENTER; N: an integer of at least 2.
void codeForm(ApplicationTemplate& t) {
    setLine(t, 1, 0, {LT::Text, "Code:", 8});
    t.forms[0].autoEnter[0] = 0;
    setLine(t, 1, 1, {LT::Integer, "N:", 5, 2});
}

Rows message(const char* first, const char* second, const char* text) {
    return {first, second, S16, S16, Frame, text, "Press any key...", Frame};
}

TEST(simulator_scan, acts_only_on_a_form_line_that_takes_barcodes) {
    const Rows mainMenu{"IP:127.0.0.1    ", "",        "1.Take data ", "2.Utilities ",
                        test::S12,          test::S12, test::S12,      test::S12};
    checkScripts(codeForm, {
                               {"scan:AB", mainMenu, -1, -1, S::MainMenu},
                               {"1 scan:AB", {"Code:AB", "N:", S16, S16, S16, S16, S16, ""}, 0, 7},
                               {"2 scan:AB",
                                {"1.Reader Test   ", "2.TCPIP Settings", "3.Backlight     ",
                                 "4.Battery Info  ", "5.Set Date/Time ", "6.Download Port ",
                                 "7.Download Speed", "8.Load Program  "},
                                -1,
                                -1,
                                S::UtilityMenu},
                               // A message covers the form: the scan is ignored.
                               {"1 scan:ABCDEFGHI scan:AB",
                                message("Code:", "N:", "Data too long!! "), -1, -1, S::Message},
                           });
    checkScripts(
        [](ApplicationTemplate& t) {
            codeForm(t);
            t.forms[0].inputSource[0] = InputSource::Keypad;
        },
        {{"1 scan:AB", {"Code:", "N:", S16, S16, S16, S16, S16, ""}, 0, 5}});
}

TEST(simulator_scan, takes_the_part_of_a_partial_read) {
    const auto partial = [](int start, int length) {
        return [=](ApplicationTemplate& t) {
            codeForm(t);
            t.forms[0].readPartial[0] = 1;
            t.forms[0].partialStart[0] = static_cast<std::uint8_t>(start);
            t.forms[0].partialLength[0] = static_cast<std::uint8_t>(length);
        };
    };
    checkScripts(partial(3, 4),
                 {
                     {"1 scan:ABCDEFGH", {"Code:CDEF", "N:", S16, S16, S16, S16, S16, ""}, 0, 9},
                     {"1 scan:ABCD", {"Code:CD", "N:", S16, S16, S16, S16, S16, ""}, 0, 7},
                     {"1 5 scan:AB", {"Code:", "N:", S16, S16, S16, S16, S16, ""}, 0, 5},
                 });
    // A whole long code is too long for the line; its part is not.
    checkScripts(
        partial(1, 8),
        {{"1 scan:ABCDEFGHIJKL", {"Code:ABCDEFGH", "N:", S16, S16, S16, S16, S16, ""}, 0, 12}});
}

TEST(simulator_scan, checks_the_leading_code_then_the_length_then_the_type) {
    const auto setup = [](ApplicationTemplate& t) {
        codeForm(t);
        t.forms[0].checkLeadCode[0] = 1;
        t.forms[0].leadCode[0] = {'A', 'B', 0, 0, 0, 0};
        t.forms[0].dataType[0] = LT::Letter;
    };
    checkScripts(
        setup,
        {
            {"1 scan:ABCD", {"Code:ABCD", "N:", S16, S16, S16, S16, S16, ""}, 0, 9},
            {"1 scan:XABC", message("Code:", "N:", "Wrong Lead Code!"), -1, -1, S::Message},
            {"1 scan:A", message("Code:", "N:", "Wrong Lead Code!"), -1, -1, S::Message},
            // Wrong lead code before too long, too long before the type.
            {"1 scan:X23456789", message("Code:", "N:", "Wrong Lead Code!"), -1, -1, S::Message},
            {"1 scan:AB3456789", message("Code:", "N:", "Data too long!! "), -1, -1, S::Message},
            {"1 scan:AB3", message("Code:", "N:", "Wrong data type!"), -1, -1, S::Message},
            // Any key brings the form back as it was.
            {"1 scan:AB3 5", {"Code:", "N:", S16, S16, S16, S16, S16, ""}, 0, 5},
        });
}

TEST(simulator_scan, replaces_the_input_and_continues_on_extension_lines) {
    checkScripts(codeForm,
                 {
                     {"1 4 4 scan:XY", {"Code:XY", "N:", S16, S16, S16, S16, S16, ""}, 0, 7},
                 });
    // Name: a text of 30 on a row of 16, continued on one extension line of 19 (30 + 5 - 16).
    checkScripts(
        [](ApplicationTemplate& t) {
            setLine(t, 1, 0, {LT::Text, "Name:", 30});
            t.forms[0].autoEnter[0] = 0;
            setLine(t, 1, 1, {LT::Extension, "", 19});
            setLine(t, 1, 2, {LT::Text, "Q:"});
        },
        {
            {"1 scan:ABCDEFGHIJKLMNOP",
             {"Name:ABCDEFGHIJK", "LMNOP", "Q:", S16, S16, S16, S16, ""},
             1,
             5},
            {"1 scan:ABCDEFGHIJKLMNOP scan:xyz",
             {"Name:xyz", "", "Q:", S16, S16, S16, S16, ""},
             0,
             8},
        });
}

TEST(simulator_scan, auto_enter_follows_as_the_key_would) {
    const auto setup = [](ApplicationTemplate& t) {
        codeForm(t);
        t.forms[0].autoEnter[0] = 1;
        t.forms[0].autoEnter[1] = 1;
    };
    checkScripts(
        setup,
        {
            {"1 scan:AB", {"Code:AB", "N:", S16, S16, S16, S16, S16, ""}, 1, 2},
            // The minimum length of the line is checked as by Enter.
            {"1 scan:AB scan:7", message("Code:AB", "N:7", "Data too short!!"), -1, -1, S::Message},
            // The last line goes to the Next target: form 1 starts afresh.
            {"1 scan:AB scan:77", {"Code:", "N:", S16, S16, S16, S16, S16, ""}, 0, 5},
        });
}

TEST(simulator_scan, drops_a_pending_letter) {
    checkScripts(
        codeForm,
        {{"1 ALPHA 2 scan:XY tick:10", {"Code:XY", "N:", S16, S16, S16, S16, S16, ""}, 0, 7}});
}

} // namespace
} // namespace appgen
