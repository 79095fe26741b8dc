#!/usr/bin/env bash
# Names and texts from outside reach a person shown, never raw: a file's name or a template's
# prompt holding a terminal's escape sequence, a C1 control, DEL or a line break comes out with
# those characters as \xNN through every output (the messages on standard error, page's
# standard output, the report in Markdown and HTML, the check's findings); UTF-8 stays UTF-8.
. "$(dirname "$0")/lib.sh" "$1"

# clean FILE: no control character but the line break, and well-formed UTF-8.
clean() {
    ! LC_ALL=C grep -qaP '[\x00-\x09\x0B-\x1F\x7F]|\xC2[\x80-\x9F]' "$1" &&
        iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1
}

# The page needs its runtime beside the program: the build's, with a stand-in for the core
# when the build made none. A build without the page's files (the sanitizers') skips page.
mkdir -p "$t/bin" "$t/share/appgen"
cp "$cli" "$t/bin/appgen-cli"
web=$(dirname "$cli")/../share/appgen/web
if [ -d "$web" ]; then
    cp -r "$web" "$t/share/appgen/web"
    [ -e "$t/share/appgen/web/appgen_core.js" ] || printf 'core()' >"$t/share/appgen/web/appgen_core.js"
    [ -e "$t/share/appgen/web/appgen_core.wasm" ] || printf 'module' >"$t/share/appgen/web/appgen_core.wasm"
else
    echo "page: skipped, this build has no web page's files"
fi
cli=$t/bin/appgen-cli
"$cli" new "$t/new.ATF" || { echo "FAIL: cannot create a template"; exit 1; }

# Each case: what it is, the file name's bytes, the prompt's bytes (one byte a character), and
# how both are shown (printf formats).
cases=(
    "ESC|x\\033[2J|x\\033[2J|x\\\\x1B[2J"
    "OSC|\\033]0;title\\007|\\033]0;title\\007|\\\\x1B]0;title\\\\x07"
    "C1 CSI|c\\302\\233m|c\\233m|c\\\\x9Bm"
    "DEL|d\\177|d\\177|d\\\\x7F"
    "line break|a\\nb|a\\nb|a\\\\x0Ab"
    "UTF-8|caf\\303\\251|caf\\351|caf\\303\\251"
)
for row in "${cases[@]}"; do
    IFS='|' read -r what name_format prompt_format shown_format <<<"$row"
    name=$(printf "$name_format")
    shown=$(printf "$shown_format")
    file=$t/$name.ATF
    cp "$t/new.ATF" "$file"
    poke "$file" "$(type_at 0)" '\001'
    poke "$file" "$(prompt_at 0)" "$prompt_format\\000"

    # Error messages: an unreadable file, a save that fails, a usage error, a short file.
    "$cli" dump "$t/$name.missing" >/dev/null 2>"$t/err"
    check "$what: a read error shows the name" \
        "grep -qxF 'appgen-cli: cannot open $t/$shown.missing: No such file or directory' '$t/err' && clean '$t/err'"
    "$cli" resave "$file" "$t/none/$name.ATF" 2>"$t/err"
    check "$what: a message box shows the name" \
        "grep -qF 'Error: Cannot save $t/none/$shown.ATF: ' '$t/err' && [ \$(wc -l <'$t/err') -eq 1 ] && clean '$t/err'"
    "$cli" "$name" 2>"$t/err"
    check "$what: a usage error shows the word" \
        "grep -qxF \"appgen-cli: unknown command '$shown'; see 'appgen-cli --help'\" '$t/err'"
    head -c 9000 "$file" >"$t/$name.short"
    "$cli" check "$t/$name.short" >/dev/null 2>"$t/err"
    check "$what: the short file's warning shows the name" \
        "grep -qF 'appgen-cli: warning: $t/$shown.short is 9000 bytes' '$t/err' && clean '$t/err'"

    # page's standard output names the page written.
    if [ -d "$t/share/appgen/web" ]; then
        "$cli" page "$file" -o "$t/$name.html" >"$t/out" 2>"$t/err"
        check "$what: page prints the page's name" \
            "[ \"\$(cat '$t/out')\" = '$t/$shown.html' ] && clean '$t/out' && [ -s '$t/$name.html' ]"
    fi

    # The report: the name heads it, the prompt is in the form's table.
    md_title=$(printf '%s' "$shown" | sed 's/[][\\`*_<>|#]/\\&/g')
    "$cli" report "$file" >"$t/out"
    check "$what: the Markdown report shows name and prompt" \
        "grep -qxF '# Application $md_title.ATF' '$t/out' && grep -qF '| 1 | text | \`$shown\` |' '$t/out' && clean '$t/out'"
    "$cli" report "$file" --html - >"$t/out"
    check "$what: the HTML report shows name and prompt" \
        "grep -qF '<title>Application $shown.ATF</title>' '$t/out' && grep -qF '<code>$shown</code>' '$t/out' && clean '$t/out'"
    # The check quotes a prompt too long for the form's 16 columns, with every byte outside
    # printable ASCII as \xNN.
    pad=$(printf '%*s' $((17 - $(printf "$prompt_format" | wc -c))) '' | tr ' ' x)
    poke "$file" "$(prompt_at 0)" "$prompt_format$pad\\000"
    "$cli" check "$file" >"$t/out"
    check "$what: the check's findings are clean" "grep -q 'prompt \"' '$t/out' && clean '$t/out'"
done
exit $fail
