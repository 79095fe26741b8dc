/*
 * Builds small web pages from a default template and compares them, fragment by fragment, with
 * what a browser must receive. The page tests write short made-up runtime files into a temporary
 * directory, pass it to buildWebPage and search the resulting string; the bars in the skeleton
 * mark where one inserted text ends and the next begins. A successful build fills the page, a
 * failed one returns false and gives its reason in the last argument. The encoders are checked
 * first against known values, because the later policy and data checks use them to compute what
 * they expect.
 */
#include "shell/web_page.h"

#include <gtest/gtest.h>

#include "support/default_template.h"
#include "support/temp_dir.h"

namespace appgen {
namespace {

TEST(web_page, base64_and_sha256_of_known_values) {
    struct Case {
        std::string_view in, base64, sha256;
    };
    // Inputs of 0 to 3 bytes go through the base64 endings: "a" pads with two signs, "ab" with
    // one, "abc" with none, and empty input gives an empty text but still has a hash.
    const Case cases[] = {
        {"", "", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
        {"a", "YQ==", "ypeBEsobvcr6wjGzmiPcTaeG7/gUfE5yuYB3ha/uSLs="},
        {"ab", "YWI=", "+44g/C5MPySMYMOb1lLzwTRymLuXe4tNWQO4UFViBgM="},
        {"abc", "YWJj", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
        // Two blocks of the hash: 56 bytes leave no room for the length in the first.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "YWJjZGJjZGVjZGVmZGVmZ2VmZ2hmZ2hpZ2hpamhpamtpamtsamtsbWtsbW5sbW5vbW5vcG5vcHE=",
         "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(base64(c.in), c.base64);
        EXPECT_EQ(sha256Base64(c.in), c.sha256);
    }
    // The length is given because the zero byte would otherwise end the string. The bytes FF 00 80
    // split into the six-bit values 63, 48, 2 and 0, which are "/wCA"; a signed reading of FF or
    // 80 would spoil them.
    EXPECT_EQ(base64(std::string("\xFF\x00\x80", 3)), "/wCA");
}

// The caption wins when it is shown and not blank, with its outer spaces trimmed; otherwise the
// file's name serves, without directory and extension, so "/x/count.ATF" gives "count". The byte
// C9 of a caption becomes the two bytes C3 89.
TEST(web_page, names_the_application_by_its_menu_caption_or_its_file) {
    test::DefaultTemplate t;
    struct Case {
        int hasCaption;
        std::string_view caption, file, name;
    };
    const Case cases[] = {
        {1, "  STOCK TAKE  ", "/x/count.ATF", "STOCK TAKE"},
        {1, "    ", "/x/count.ATF", "count"},   // a blank caption names nothing
        {0, "STOCK", "count.ATF", "count"},     // a caption not shown names nothing either
        {1, "CAF\xC9", "c.ATF", "CAF\xC3\x89"}, // single-byte texts as UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // One template serves all the cases, so both caption fields are set each time; otherwise a
        // case would inherit the one before it.
        t.tmpl.userMenu.hasCaption = std::uint8_t(c.hasCaption);
        t.tmpl.userMenu.caption.assign(c.caption);
        EXPECT_EQ(applicationName(t.tmpl, c.file), c.name);
    }
}

// A runtime of made-up files, so the page's assembly shows in a few bytes.
struct Runtime {
    // Must stay declared before web: members are initialised in the order of declaration, and web
    // is derived from this path.
    test::TempDir dir;
    std::filesystem::path web = dir.path() / "share" / "appgen" / "web";
    Runtime() {
        std::filesystem::create_directories(web);
        // Besides the placeholders the skeleton holds "a@b@c", whose signs enclose no known name
        // and must survive. @REPORT@ stands inside an attribute and the scripts inside elements,
        // so each place needs its own escaping.
        write("page.html", "<title>@TITLE@</title>@POLICY@|@VERSION@|@FILE@|@DATE@|@STYLE@|"
                           "<iframe srcdoc=\"@REPORT@\"></iframe>|@DATA@|@ARTWORK@|"
                           "<script>@CORE@</script><script>@SCRIPT@</script>|a@b@c");
        // The closing tag inside a string literal would end the script element early if it were
        // copied unchanged.
        write("page.js", "s('</script>')");
        write("page.css", "css");
        // In the finished page this shows as "|{}|", which the tests use to find the end of the
        // data block.
        write("artwork.json", "{}");
        write("appgen_core.js", "core()");
        write("appgen_core.wasm", "module");
    }
    // Replaces a file that exists, so a test can change one part of the runtime. The stream is a
    // temporary, closed at the end of the statement, so the bytes are written out before
    // buildWebPage reads them; binary mode keeps newlines and zero bytes as they are.
    void write(const std::string& name, std::string_view bytes) const {
        std::ofstream(web / name, std::ios::binary) << bytes;
    }
};

TEST(web_page, fills_the_skeleton_once_with_every_text_escaped) {
    Runtime runtime;
    test::DefaultTemplate t;
    t.tmpl.userMenu.hasCaption = 1;
    // One caption holds all the hazards: a closing tag, the name of a placeholder, and both kinds
    // of quote.
    t.tmpl.userMenu.caption.assign("</script>@DATA@\"'");
    std::string page, why;
    ASSERT_TRUE(buildWebPage(t.tmpl, t.defaults, t.strings, {"<b>.ATF", "2027-01-03", "1.32"},
                             runtime.web, page, why))
        << why;
    // The skeleton is filled in one pass. Were the result searched again, the caption's @DATA@
    // would be replaced by the data block.
    EXPECT_NE(page.find("<title>Application &lt;/script&gt;@DATA@&quot;&#39;</title>"),
              std::string::npos)
        << "a placeholder inside an inserted text stays as it is";
    EXPECT_NE(page.find("|1.32|&lt;b&gt;.ATF|2027-01-03|css|"), std::string::npos);
    // In a JavaScript string "<\/script>" has the same value as "</script>", but the HTML parser
    // no longer sees an end tag in it.
    EXPECT_NE(page.find("<script>s('<\\/script>')</script>"), std::string::npos)
        << "no script of the page ends its element early";
    EXPECT_NE(page.find("|a@b@c"), std::string::npos) << "an @ of the skeleton is kept";
    // The report stands in an attribute: nothing of it closes the quotes.
    const auto report = page.find("srcdoc=\"");
    const auto end = page.find("\"></iframe>");
    ASSERT_NE(report, std::string::npos);
    // 8 is the length of srcdoc=" with its quote, so the attribute's value alone is left.
    const std::string attribute = page.substr(report + 8, end - report - 8);
    EXPECT_EQ(attribute.find_first_of("<>\"'"), std::string::npos);
    // The report escaped the caption; the attribute escapes the report once more.
    EXPECT_NE(attribute.find("&amp;lt;/script&amp;gt;"), std::string::npos);
    // The data block holds the template and no '<' at all.
    const auto data = page.find("\"template\"");
    ASSERT_NE(data, std::string::npos);
    const std::string json = page.substr(data, page.find("|{}|") - data);
    EXPECT_EQ(json.find('<'), std::string::npos) << json;
    EXPECT_NE(json.find("\\u003c/script>@DATA@"), std::string::npos) << json;
    // The policy lets exactly the page's two scripts run.
    EXPECT_NE(page.find("script-src 'sha256-" + sha256Base64("core()") + "' 'sha256-" +
                        sha256Base64("s('<\\/script>')") + "'"),
              std::string::npos);
    EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
}

// The page names the application and its file as a person reads them: a control character
// of the caption or of the file's name is shown, and the page stays UTF-8.
TEST(web_page, shows_the_controls_of_the_caption_and_the_file_name) {
    Runtime runtime;
    test::DefaultTemplate t;
    struct Case {
        int hasCaption;
        std::string_view caption, file, title, shownFile;
    };
    // Captions are single-byte texts, so 9B is a control there and is shown as \x9B. File names
    // are UTF-8, so the bytes C3 A9 stay together as one letter. With no caption the title comes
    // from the file name, whose controls are shown in the same way.
    const Case cases[] = {
        {1, "OSC\x1b]0;t\x07", "a.ATF", "OSC\\x1B]0;t\\x07", "a.ATF"},
        {1, "CSI\x9Bm", "a.ATF", "CSI\\x9Bm", "a.ATF"},
        {0, "", "e\x1b[2J\n\x7F.ATF", "e\\x1B[2J\\x0A\\x7F", "e\\x1B[2J\\x0A\\x7F.ATF"},
        {0, "", "caf\xC3\xA9.ATF", "caf\xC3\xA9", "caf\xC3\xA9.ATF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title));
        t.tmpl.userMenu.hasCaption = std::uint8_t(c.hasCaption);
        t.tmpl.userMenu.caption.assign(c.caption);
        std::string page, why;
        ASSERT_TRUE(buildWebPage(t.tmpl, t.defaults, t.strings,
                                 {std::string(c.file), "2027-01-03", "1.32"}, runtime.web, page,
                                 why))
            << why;
        EXPECT_NE(page.find("<title>Application " + std::string(c.title) + "</title>"),
                  std::string::npos);
        EXPECT_NE(page.find("|1.32|" + std::string(c.shownFile) + "|"), std::string::npos);
        const std::string head = page.substr(0, page.find("|{}|"));
        // Only what precedes the template's data is checked. The cast matters where char is
        // signed: a UTF-8 byte such as C3 would be negative there and fail the comparison with
        // 0x20.
        for (const char byte : head.substr(0, head.find("\"template\"")))
            EXPECT_TRUE(byte == '\n' || (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F))
                << int(byte);
    }
}

TEST(web_page, takes_the_hashes_the_build_stored_beside_the_scripts) {
    Runtime runtime;
    test::DefaultTemplate t;
    // These are 45 characters; substr(1) leaves 44, the length of 32 hash bytes in base64. The
    // value is not the real hash of "core()", so the policy shows whether the stored or a computed
    // hash was used.
    const std::string stored = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA+/=";
    const std::string pageScript = sha256Base64("s('<\\/script>')");
    EXPECT_EQ(webScriptHash("s('</script>')"), pageScript) << "hashed as the page holds it";
    struct Case {
        std::string coreHash;   // what appgen_core.js.sha256 holds
        std::string policyHash; // what the policy names for the core
    };
    // A stored hash is taken with or without its newline. A text of another form or length is
    // ignored, and the core is hashed instead, so a damaged file does not fail the build.
    const Case cases[] = {
        {stored.substr(1), stored.substr(1)},
        {stored.substr(1) + "\n", stored.substr(1)},
        {"not a hash\n", sha256Base64("core()")},
        {stored, sha256Base64("core()")}, // 45 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coreHash);
        runtime.write("appgen_core.js.sha256", c.coreHash);
        std::string page, why;
        ASSERT_TRUE(buildWebPage(t.tmpl, t.defaults, t.strings, {}, runtime.web, page, why));
        EXPECT_NE(page.find("script-src 'sha256-" + c.policyHash + "' 'sha256-" + pageScript + "'"),
                  std::string::npos);
    }
}

TEST(web_page, says_which_runtime_files_are_missing) {
    Runtime runtime;
    test::DefaultTemplate t;
    std::string page, why;
    std::filesystem::remove(runtime.web / "appgen_core.js");
    std::filesystem::remove(runtime.web / "page.css");
    EXPECT_FALSE(buildWebPage(t.tmpl, t.defaults, t.strings, {}, runtime.web, page, why));
    // The missing files are named in a fixed order, not in the order of their removal. The hint
    // about Emscripten comes only when a file of the core is among them; page.css alone gets the
    // short message.
    EXPECT_EQ(why, "the web page's runtime is missing (page.css, appgen_core.js in " +
                       runtime.web.string() +
                       "): the terminal's core for the browser is built by a build with "
                       "Emscripten (em++, the Debian package emscripten)");
    runtime.write("appgen_core.js", "core()");
    EXPECT_FALSE(buildWebPage(t.tmpl, t.defaults, t.strings, {}, runtime.web, page, why));
    EXPECT_EQ(why, "the web page's runtime is missing (page.css in " + runtime.web.string() + ")");
    // An empty file counts as present, so the check goes on to the skeleton. That one lacks
    // several placeholders, but the message names a single one.
    runtime.write("page.css", "");
    runtime.write("page.html", "@TITLE@");
    EXPECT_FALSE(buildWebPage(t.tmpl, t.defaults, t.strings, {}, runtime.web, page, why));
    EXPECT_EQ(why, "page.html lacks @ARTWORK@");
}

// The core's module stands in the data block in base64, whatever its bytes, and a runtime
// without it names the core and Emscripten.
TEST(web_page, holds_the_core_module_in_its_data_block) {
    Runtime runtime;
    test::DefaultTemplate t;
    // The length is explicit because the module starts with a zero byte: 4 bytes, then 9 of the
    // closing tag, then FF, 14 in all.
    const std::string module("\0asm</script>\xFF", 14);
    runtime.write("appgen_core.wasm", module);
    std::string page, why;
    ASSERT_TRUE(buildWebPage(t.tmpl, t.defaults, t.strings, {}, runtime.web, page, why)) << why;
    EXPECT_NE(page.find("\"core\": \"" + base64(module) + "\""), std::string::npos);
    std::filesystem::remove(runtime.web / "appgen_core.wasm");
    EXPECT_FALSE(buildWebPage(t.tmpl, t.defaults, t.strings, {}, runtime.web, page, why));
    EXPECT_EQ(why, "the web page's runtime is missing (appgen_core.wasm in " +
                       runtime.web.string() +
                       "): the terminal's core for the browser is built by a build with "
                       "Emscripten (em++, the Debian package emscripten)");
}

TEST(web_page, runtime_lies_under_share_beside_the_program) {
    EXPECT_EQ(webRuntimeDirectory("/opt/appgen/bin"),
              std::filesystem::path("/opt/appgen/share/appgen/web"));
    // No program directory gives no runtime directory, rather than a path relative to the working
    // directory.
    EXPECT_EQ(webRuntimeDirectory({}), std::filesystem::path());
}

} // namespace
} // namespace appgen
