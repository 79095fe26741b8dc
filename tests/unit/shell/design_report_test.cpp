// The report of a designed application: every form's prompts, the settings, the changed
// messages, and never a secret; the HTML page escapes every text of the template.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/design_check.h"
#include "shell/design_report.h"
#include "support/default_template.h"

namespace appgen {
namespace {

using LT = LineDataType;

// Every test builds its own Design and changes that copy, so no change leaks into another test.
// The texts set here differ from one another, which lets a plain search of the report tell which
// field a hit came from.
struct Design : test::DefaultTemplate {
    Design() {
        const char* prompts[][2] = {{"Item:", "Qty:"},
                                    {"Bin:", "Count:"},
                                    {"From:", "To:"},
                                    {"Order:", "Lines:"},
                                    {"User:", "Pin:"}};
        // The prompts table has five rows, so FormCount must not exceed five or this loop reads
        // past it. Each form gets a text line first and an integer line second; later lines keep
        // their default state.
        for (int f = 0; f < FormCount; ++f) {
            tmpl.forms[f].dataType[0] = LT::Text;
            tmpl.forms[f].prompt[0].assign(prompts[f][0]);
            tmpl.forms[f].dataType[1] = LT::Integer;
            tmpl.forms[f].prompt[1].assign(prompts[f][1]);
        }
        // The flag and the codes are set together. The codes are stored as the text "13 10", and
        // the tests expect the report to show them in that same form.
        tmpl.forms[0].hasPrefix[0] = 1;
        tmpl.forms[0].prefixCodes[0].assign("13 10");
        tmpl.lookups[0].fieldCount = 1;
        tmpl.lookups[0].fieldName[0].assign("CODE");
        tmpl.userMenu.itemText[0].assign("Receive");
        tmpl.userMenu.itemTarget[0] = 2;
        TerminalSettingsB& b = tmpl.terminal.b;
        b.ssid.assign("DEPOT");
        b.eapIdentity.assign("scanner1");
        b.eapPassword.assign("EapSecret9");
        // The passphrase is a byte array, not a string, so its 11 characters are copied without
        // the terminating zero that sizeof counts as a twelfth.
        const char passphrase[] = "WpaSecret42";
        std::memcpy(b.wpaPassphrase.data(), passphrase, sizeof passphrase - 1);
        // The whole second key is filled, so a leak shows as a run of Q whatever key length is in
        // force. Index 1 is "key 2" in the report.
        for (auto& c : b.wepKeys[1])
            c = 'Q';
        // Overwriting the first letter turns "Wrong Lead Code!" into "Xrong Lead Code!", which
        // makes this message differ from its default. Index 3 is row 4 of the report's table.
        messageEntry(tmpl.messages, MessageTableId::ErrorMessages, 3)[0] = 'X';
    }
};

TEST(design_report, holds_every_prompt_and_no_secret) {
    Design d;
    for (const bool html : {false, true}) {
        SCOPED_TRACE(html);
        const std::string report =
            html ? designReportHtml(d.tmpl, d.defaults, d.strings, "depot.ATF")
                 : designReportMarkdown(d.tmpl, d.defaults, d.strings, "depot.ATF");
        // None of these texts holds a character that HTML or Markdown has to escape, so the same
        // plain search serves both formats.
        for (const char* prompt :
             {"Item:", "Qty:", "Bin:", "Count:", "From:", "To:", "Order:", "Lines:", "User:",
              "Pin:", "Receive", "CODE", "DEPOT", "scanner1", "13 10", "Xrong Lead Code!"})
            EXPECT_NE(report.find(prompt), std::string::npos) << prompt;
        // Five letters Q are enough to catch a leak at either key length, since the shorter one
        // uses five bytes.
        for (const char* secret : {"EapSecret9", "WpaSecret42", "QQQQQ"})
            EXPECT_EQ(report.find(secret), std::string::npos) << secret;
        // A secret is reported only as being there or not. Because "set" must follow the colon
        // directly, a line saying "not set" cannot satisfy these searches.
        EXPECT_NE(report.find("EAP password: set"), std::string::npos);
        EXPECT_NE(report.find("WEP key 1: not set"), std::string::npos);
        EXPECT_NE(report.find("WEP key 2: set"), std::string::npos);
        EXPECT_NE(report.find("WPA passphrase: set"), std::string::npos);
    }
}

// The check and the report read the secrets by one rule: the active key is one of four, a
// WEP key counts by the bytes its length uses, a text ends at its first zero.
TEST(design_report, agrees_with_the_check_on_the_wireless_secrets) {
    // The change is a plain function pointer, so the lambdas below must capture nothing. The
    // finding is compared in full, while each reported text only has to occur somewhere in the
    // Markdown.
    struct Case {
        std::string_view name;
        void (*change)(TerminalSettingsB&);
        std::string_view finding; // the check's settings finding, or empty
        std::vector<std::string_view> reported;
    };
    const Case cases[] = {
        {"an active key beyond the four",
         [](TerminalSettingsB& b) {
             b.setWepEnabled(true);
             // The key is an index from 0 to 3, so 255 names none. Key 4 is filled below so that
             // clamping the index to the last key would find a set key and miss the error.
             b.wepActiveKey = 255;
             b.wepKeys[3].fill('k');
         },
         "error: settings: WEP is on and its active key is code 255, which names none of the "
         "keys 1 to 4",
         {"WEP active key: code 255, none of the keys 1 to 4"}},
        {"a 64-bit key with bytes only beyond its five",
         [](TerminalSettingsB& b) {
             b.setWepEnabled(true);
             b.wepKeyLength = 0;
             b.wepActiveKey = 1;
             // The fixture filled this key with Q, so it has to be zeroed before one byte is
             // placed. With length code 0 only indexes 0 to 4 count, and the byte at index 9
             // leaves the key empty.
             b.wepKeys[1].fill(0);
             b.wepKeys[1][9] = 'Q';
         },
         "error: settings: WEP is on and its active key, key 2, is empty",
         {"WEP active key: key 2", "WEP key 2: not set (bytes are stored behind its end)"}},
        {"a 64-bit key with a byte only in the sixth, just behind its five",
         [](TerminalSettingsB& b) {
             b.setWepEnabled(true);
             b.wepKeyLength = 0;
             b.wepActiveKey = 1;
             b.wepKeys[1].fill(0);
             // Index 5 is the first byte a 64-bit key does not use, so a count that runs one byte
             // too far would take this key for set.
             b.wepKeys[1][5] = 'Q';
         },
         "error: settings: WEP is on and its active key, key 2, is empty",
         {"WEP active key: key 2", "WEP key 2: not set (bytes are stored behind its end)"}},
        {"a 128-bit key",
         [](TerminalSettingsB& b) {
             b.setWepEnabled(true);
             // Length code 1 makes the key thirteen bytes long, so the same byte at index 9 that
             // was ignored above now counts and the finding disappears.
             b.wepKeyLength = 1;
             b.wepActiveKey = 1;
             b.wepKeys[1].fill(0);
             b.wepKeys[1][9] = 'Q';
         },
         "",
         {"WEP active key: key 2", "WEP key 2: set"}},
        {"a 128-bit key with a byte only in its thirteenth",
         [](TerminalSettingsB& b) {
             b.setWepEnabled(true);
             b.wepKeyLength = 1;
             b.wepActiveKey = 1;
             b.wepKeys[1].fill(0);
             // Index 12 is the last byte of a 128-bit key; a count that stops one short would call
             // this key empty.
             b.wepKeys[1][12] = 'Q';
         },
         "",
         {"WEP active key: key 2", "WEP key 2: set"}},
        {"a passphrase with a zero first byte",
         [](TerminalSettingsB& b) {
             b.setEapEnabled(false);
             b.setWpaEnabled(true);
             // The text now ends at once with length 0, although "paSecret42" is still stored
             // behind the zero. The report has to tell this state from a passphrase that is zero
             // throughout, as in the next case.
             b.wpaPassphrase[0] = 0;
         },
         "error: settings: the WPA passphrase has 0 characters; WPA takes 8 to 63",
         {"WPA passphrase: not set (bytes are stored behind its end)"}},
        {"no passphrase at all",
         [](TerminalSettingsB& b) { b.wpaPassphrase.fill(0); },
         "",
         {"WPA passphrase: not set"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Design d;
        // The flags are cleared before the change runs, so only the security a case turns on is
        // checked. The last case turns on none, which is why its empty passphrase gives no
        // finding.
        d.tmpl.terminal.b.securityFlags = 0;
        c.change(d.tmpl.terminal.b);
        // The settings findings are joined into one string, so an extra one breaks the comparison
        // just as a missing one does. Findings of other pages are left out.
        std::string settings;
        for (const Finding& f : checkDesign(d.tmpl))
            if (formatFinding(f).find(": settings: ") != std::string::npos)
                settings += formatFinding(f);
        EXPECT_EQ(settings, c.finding);
        const std::string md = designReportMarkdown(d.tmpl, d.defaults, d.strings, "w.ATF");
        for (const std::string_view line : c.reported)
            EXPECT_NE(md.find(line), std::string::npos) << line;
        // Keys are shown counted from 1, so a report that did not test the range would print the
        // active key 255 as "key 256".
        EXPECT_EQ(md.find("key 256"), std::string::npos);
    }
}

TEST(design_report, shows_a_form_as_a_table_of_its_lines) {
    Design d;
    d.tmpl.forms[0].hasInitialValue[1] = 1;
    d.tmpl.forms[0].initialValue[1].assign("1");
    d.tmpl.forms[0].minLength[1] = 1;
    d.tmpl.forms[0].maxLength[1] = 4;
    d.tmpl.forms[0].lookupLink[1] = 17;
    const std::string md = designReportMarkdown(d.tmpl, d.defaults, d.strings, "depot.ATF");
    // The section is matched as one block, which also fixes the order of its items, the blank
    // lines and the columns. Values not set by this test or by Design, such as the small font or
    // the limits 0 and 50, rest on the default template, so changing that changes this text.
    EXPECT_NE(md.find("## Form 1\n\n"
                      "- Font size: small\n"
                      "- Esc: Main menu\n"
                      "- Next: form1\n"
                      "- Lookup file: 1st lookup file\n"
                      "- Record: update lookup\n"
                      "- No match action: insert to lookup file\n\n"
                      "| Line | Type | Prompt | Source | Min | Max | Lookup | Properties |\n"
                      "|---|---|---|---|---|---|---|---|\n"
                      "| 1 | text | `Item:` | both | 0 | 50 | nil | prefix `13 10`; Auto ENTER |\n"
                      "| 2 | integer | `Qty:` | both | 1 | 4 | +field 1 | initial value `1`; "
                      "Auto ENTER |\n\n"),
              std::string::npos)
        << md;
    // The row holds the message's number counted from 1, the changed text and then the default
    // text it replaced.
    EXPECT_NE(md.find("| errorMessages | 4 | `Xrong Lead Code!` | `Wrong Lead Code!` |"),
              std::string::npos);
}

TEST(design_report, names_a_code_outside_its_list_by_its_number) {
    Design d;
    // Code 0 is outside the list of interfaces and is shown as a number, while speed code 2 is in
    // its list and is shown by name. Matching both lines together proves that the fallback works
    // field by field.
    d.tmpl.terminal.a.downloadInterface = TerminalDownloadInterface{0};
    d.tmpl.terminal.a.downloadSpeed = TerminalDownloadSpeed{2};
    d.tmpl.forms[0].dataType[2] = LineDataType{40};
    const std::string md = designReportMarkdown(d.tmpl, d.defaults, d.strings, "x.ATF");
    EXPECT_NE(md.find("- Download interface: code 0\n- Download speed: 57600 bps\n"),
              std::string::npos);
    EXPECT_NE(md.find("| 3 | code 40 | *(empty)* |"), std::string::npos) << md;
}

TEST(design_report, escapes_the_template_texts) {
    Design d;
    // This prompt mixes characters special to HTML with the pipe and backtick that are special to
    // a Markdown table cell. Each format has to escape its own set and leave the rest as it is.
    d.tmpl.forms[0].prompt[0].assign("<b>&|`");
    // Byte E9 is é in Latin-1 and must come out as the UTF-8 pair C3 A9, while the control byte 01
    // becomes the four visible characters \x01.
    d.tmpl.forms[0].prompt[1].assign("\xE9\x01");
    const std::string html = designReportHtml(d.tmpl, d.defaults, d.strings, "<x>.ATF");
    // The search covers the whole page, so the page's own markup may not use this tag either. The
    // same holds for the script tag below.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("<code>&lt;b&gt;&amp;|`</code>"), std::string::npos);
    EXPECT_NE(html.find("<code>\xC3\xA9\\x01</code>"), std::string::npos);
    EXPECT_NE(html.find("<title>Application &lt;x&gt;.ATF</title>"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    const std::string md = designReportMarkdown(d.tmpl, d.defaults, d.strings, "x.ATF");
    // A backtick inside the text would close a code span fenced by one backtick, so the span needs
    // two and a space at each end. The pipe gets a backslash because it would otherwise end the
    // table cell.
    EXPECT_NE(md.find("| 1 | text | `` <b>&\\|` `` |"), std::string::npos) << md;
}

// A template's text is shown, never passed on: no control of it reaches a terminal that
// shows the Markdown, nor the page.
TEST(design_report, shows_the_controls_of_template_texts_as_hex) {
    struct Case {
        // One expected text serves both formats, because a backslash inside a Markdown code span
        // stands for itself and is not doubled.
        std::string_view prompt, shown;
    };
    const Case cases[] = {
        {"\x1b[2J", "\\x1B[2J"},    {"\x1b]0;t\x07", "\\x1B]0;t\\x07"},
        {"a\x9Bm", "a\\x9Bm"}, // C1 CSI
        {"del\x7F", "del\\x7F"},    {"a\nb", "a\\x0Ab"},
        {"caf\xE9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown));
        Design d;
        d.tmpl.forms[0].prompt[0].assign(c.prompt);
        const std::string md = designReportMarkdown(d.tmpl, d.defaults, d.strings, "x.ATF");
        EXPECT_NE(md.find("| 1 | text | `" + std::string(c.shown) + "` |"), std::string::npos)
            << md;
        const std::string html = designReportHtml(d.tmpl, d.defaults, d.strings, "x.ATF");
        EXPECT_NE(html.find("<code>" + std::string(c.shown) + "</code>"), std::string::npos);
        // All of both outputs is scanned, not just the prompt, so a control that slipped in
        // anywhere else fails too. Newline is the only one allowed; tab and carriage return are
        // not.
        for (const std::string* out : {&md, &html})
            for (std::size_t i = 0; i < out->size(); ++i) {
                const auto u = static_cast<unsigned char>((*out)[i]);
                EXPECT_TRUE(u == '\n' || (u >= 0x20 && u != 0x7F)) << i;
                // UTF-8 writes the controls 80 to 9F as C2 followed by that byte, so byte 9B
                // passed on as a character would be C2 9B and fail here. If C2 were the last byte,
                // the index would reach the string's closing zero, which fails the test without
                // reading out of bounds.
                if (u == 0xC2) {
                    EXPECT_GE(static_cast<unsigned char>((*out)[i + 1]), 0xA0) << i;
                }
            }
    }
}

// The title is the file's name: its bytes are UTF-8 in the page, and a control character in
// it is shown, never passed on to add a line or a list item.
TEST(design_report, shows_the_file_name_as_utf8_with_controls_escaped) {
    struct Case {
        std::string_view name, heading;
    };
    // A lone E9 is not valid UTF-8 and is read as Latin-1, while a valid pair must stay as it is
    // and not be encoded twice. C2 85 is valid too, but it encodes a control and so is shown as
    // \x85.
    const Case cases[] = {
        {"caf\xE9.ATF", "Application caf\xC3\xA9.ATF"},     // Latin-1
        {"caf\xC3\xA9.ATF", "Application caf\xC3\xA9.ATF"}, // already UTF-8
        {"a\n- fake item\r.ATF", "Application a\\x0A- fake item\\x0D.ATF"},
        {"t\tab\x7F\xC2\x85.ATF", "Application t\\x09ab\\x7F\\x85.ATF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        Design d;
        const std::string md = designReportMarkdown(d.tmpl, d.defaults, d.strings, c.name);
        std::string mdHeading; // Markdown shows a backslash by doubling it
        for (const char ch : c.heading)
            mdHeading += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
        // The heading is cut at the first newline, so a raw newline from the name would shorten it
        // and fail the comparison.
        EXPECT_EQ(md.substr(0, md.find('\n')), "# " + mdHeading);
        EXPECT_EQ(md.find("\n- fake"), std::string::npos);
        const std::string html = designReportHtml(d.tmpl, d.defaults, d.strings, c.name);
        EXPECT_NE(html.find("<title>" + std::string(c.heading) + "</title>"), std::string::npos);
        EXPECT_NE(html.find(std::string(c.heading) + "</h1>"), std::string::npos) << html;
        // The cast matters where char is signed: the bytes of é would be negative and fail the
        // comparison with 0x20.
        for (const char byte : html)
            EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20) << int(byte);
    }
}

} // namespace
} // namespace appgen
