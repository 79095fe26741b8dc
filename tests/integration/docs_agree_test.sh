#!/usr/bin/env bash
# The usage text of appgen-cli, its manual page and the README name the same commands, each with
# the same options; every command the usage names is one the program knows, every option of
# the manual page's OPTIONS section works, and the three agree on the exit statuses and files.
#   docs_agree_test.sh APPGEN-CLI SOURCE-FOLDER
. "$(dirname "$0")/lib.sh" "$1"
src=$2
version=$3
release_date=$4
man=$src/docs/man/appgen-cli.1.in
readme=$src/README.md
bad() {
    echo "FAIL: $*"
    fail=1
}

# Each of the three as lines "COMMAND --option --option ...", one per command, sorted.
options() { grep -o -- '--[a-z][a-z-]*' | sort -u | tr '\n' ' ' | sed 's/ $//'; }

"$cli" --help >"$t/usage" || bad "appgen-cli --help exits non-zero"
awk '/^commands:/ { on = 1; next }
     on && /^  [a-z]/ { name = $1 }
     on && /^[^ ]/ { on = 0 }
     on && name { print name "\t" $0 }' "$t/usage" >"$t/usage.entries"

sed 's/\\-/-/g; s/\\f[BIRP]//g' "$man" |
    awk '/^\.SH/ { on = ($2 == "COMMANDS"); next }
         on && /^\.TP/ { head = 1; next }
         on && head { head = 0; line = $0; sub(/^\.[A-Z]+ /, "", line); gsub(/"/, "", line)
                      split(line, w, " "); name = w[1] }
         on && name { print name "\t" $0 }' >"$t/man.entries"

grep -E '^\| `[a-z]+[ `]' "$readme" |
    sed -E 's/^\| `([a-z]+)/\1\t&/' >"$t/readme.entries"

for source in usage man readme; do
    cut -f1 "$t/$source.entries" | sort -u | while read -r name; do
        printf '%s %s\n' "$name" "$(grep "^$name	" "$t/$source.entries" | cut -f2- | options)"
    done >"$t/$source.commands"
    [ -s "$t/$source.commands" ] || bad "no commands found in the $source"
done
diff -u --label usage --label "manual page" "$t/usage.commands" "$t/man.commands" ||
    bad "the usage text and appgen-cli(1) differ in commands or options"
diff -u --label usage --label README "$t/usage.commands" "$t/readme.commands" ||
    bad "the usage text and the README differ in commands or options"

# A command the usage names is known to the program: without arguments it asks for them.
while read -r name _; do
    "$cli" "$name" >/dev/null 2>"$t/err" </dev/null
    grep -q "unknown command" "$t/err" && bad "the usage names $name, the program does not know it"
done <"$t/usage.commands"

# The options of the manual page's OPTIONS section work on their own.
for option in $(sed 's/\\-/-/g' "$man" | awk '/^\.SH/ { on = ($2 == "OPTIONS") } on' | options); do
    "$cli" "$option" >/dev/null 2>&1 || bad "appgen-cli $option exits non-zero"
done

# The exit statuses: the manual pages' list, the README's sentence.
statuses=$(awk '/^\.SH/ { on = ($2 == "EXIT") } on && prev ~ /^\.TP/ { print } { prev = $0 }' "$man" |
    sed 's/^\.B //' | tr '\n' ' ')
[ "$statuses" = "0 1 2 " ] || bad "appgen-cli(1) lists the exit statuses '$statuses'"
grep -q '^Exit status: 0 success, 1 failure (the reason on standard error), 2 bad usage.' "$readme" ||
    bad "the README does not give the exit statuses 0, 1 and 2"

# The files both documents name.
for word in DIZ4ezAR.ini COM3 /dev/ttyS .lng Windows-1252 share/appgen/samples; do
    for doc in "$src/docs/man/appgen.1.in" "$readme"; do
        sed 's/\\-/-/g; s/\\f[BIRP]//g' "$doc" | grep -qF -- "$word" ||
            bad "$(basename "$doc") does not mention $word"
    done
done

# The changelog's first entry is this version, with the day the build names it.
first=$(grep -m1 '^## ' "$src/CHANGELOG.md")
[ "$first" = "## $version ($release_date)" ] ||
    bad "CHANGELOG.md begins with '$first', not version $version of $release_date"

exit $fail
