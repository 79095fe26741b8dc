#!/usr/bin/env bash
# The usage of appgen-cli, its manual page as the build made it and the README name the same
# commands, each with the same options; the programs' own options are in their manual pages
# and work; the pages and the README agree on the exit statuses and files; the changelog
# begins with this version.
#   docs_agree_test.sh APPGEN-CLI APPGEN SOURCE-FOLDER BUILT-APPGEN-CLI.1 VERSION RELEASE-DATE
. "$(dirname "$0")/lib.sh" "$1"
gui=$2
src=$3
man=$4
version=$5
release_date=$6
readme=$src/README.md
appgen_man=$src/docs/man/appgen.1.in
bad() {
    echo "FAIL: $*"
    fail=1
}

options() { grep -o -- '--[a-z][a-z-]*' | grep -vx -- --help | sort -u | tr '\n' ' ' | sed 's/ $//'; }
roff() { sed 's/\\-/-/g; s/\\f[BIRP]//g' "$1"; }

# Each source as lines "COMMAND --option --option ...", sorted by command.
"$cli" --help >"$t/overview" || bad "appgen-cli --help exits non-zero"
awk '/^commands:/ { on = 1; next } on && /^[^ ]/ { on = 0 } on && /^  [a-z]/ { print $1 }' \
    "$t/overview" | sort >"$t/names"
[ -s "$t/names" ] || bad "appgen-cli --help lists no commands"
while read -r name; do
    "$cli" help "$name" >"$t/help" || bad "appgen-cli help $name exits non-zero"
    printf '%s %s\n' "$name" "$(awk '/^options:/ { on = 1; next } on && /^[^ ]/ { on = 0 }
        on && /^  --/ { print $1 }' "$t/help" | options)"
done <"$t/names" >"$t/usage.commands"

roff "$man" | awk '/^\.SH/ { on = ($2 == "COMMANDS"); next }
    !on { next }
    /^\.RS/ { depth++; next }
    /^\.RE/ { depth--; next }
    depth == 0 && /^\.TP/ { head = 1; next }
    head { head = 0; split($0, w, " "); name = w[1] }
    name { print name "\t" $0 }' >"$t/man.entries"
grep -E '^\| `[a-z]+[ `]' "$readme" | sed -E 's/^\| `([a-z]+)/\1\t&/' >"$t/readme.entries"
for source in man readme; do
    cut -f1 "$t/$source.entries" | sort -u | while read -r name; do
        printf '%s %s\n' "$name" "$(grep "^$name	" "$t/$source.entries" | cut -f2- | options)"
    done >"$t/$source.commands"
done
diff -u --label usage --label "appgen-cli(1)" "$t/usage.commands" "$t/man.commands" ||
    bad "the usage and appgen-cli(1) differ in commands or options"
diff -u --label usage --label README "$t/usage.commands" "$t/readme.commands" ||
    bad "the usage and the README's table differ in commands or options"

# The programs' own options: each in its manual page's OPTIONS section, each working.
section() { roff "$1" | awk -v s="$2" '/^\.SH/ { on = ($2 == s); next } on'; }
awk '/^options:/ { on = 1; next } on && /^  --/ { print $1 }' "$t/overview" >"$t/cli.options"
"$gui" --help >"$t/gui.help" 2>&1 || bad "appgen --help exits non-zero"
awk '/^options:/ { on = 1; next } on && /^  --/ { print $1 }' "$t/gui.help" >"$t/gui.options"
for pair in "$cli:$man:cli" "$gui:$appgen_man:gui"; do
    IFS=: read -r program page list <<<"$pair"
    [ -s "$t/$list.options" ] || bad "$(basename "$program") --help lists no options"
    while read -r option; do
        section "$page" OPTIONS | grep -qF -- "$option" ||
            bad "$(basename "$page") does not describe $(basename "$program") $option"
        "$program" "$option" >/dev/null 2>&1 || bad "$(basename "$program") $option exits non-zero"
    done <"$t/$list.options"
done

statuses=$(section "$man" EXIT | awk 'prev ~ /^\.TP/ { print } { prev = $0 }' | sed 's/^\.B //' |
    tr '\n' ' ')
[ "$statuses" = "0 1 2 " ] || bad "appgen-cli(1) lists the exit statuses '$statuses'"
grep -q '^Exit status: 0 success, 1 failure (the reason on standard error), 2 bad usage' "$readme" ||
    bad "the README does not give the exit statuses 0, 1 and 2"

# The files both manual pages and the README name.
for word in DIZ4ezAR.ini appgen.portable COM3 /dev/ttyS .lng Windows-1252 \
    share/appgen/languages share/appgen/samples; do
    for doc in "$appgen_man" "$man" "$readme"; do
        roff "$doc" | grep -qF -- "$word" || bad "$(basename "$doc") does not mention $word"
    done
done

# The changelog's first entry is this version, with the day the build names it.
first=$(grep -m1 '^## ' "$src/CHANGELOG.md")
[ "$first" = "## $version ($release_date)" ] ||
    bad "CHANGELOG.md begins with '$first', not version $version of $release_date"

exit $fail
