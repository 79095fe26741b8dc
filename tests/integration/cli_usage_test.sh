#!/usr/bin/env bash
# The command-line conventions of both programs: --help and --version on standard output with
# exit 0 (appgen's without a display), the usage of one command by `help COMMAND` and by
# `COMMAND --help`, and usage errors of one line that name the problem and point to --help.
# Arguments: appgen-cli, appgen, the project's version.
. "$(dirname "$0")/lib.sh" "$1"
app=$2
version=$3

# No display of any kind: the options must be answered before anything graphical starts.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }
nodisplay "$app" --help >"$t/out" 2>"$t/err"
check "appgen --help exits 0 without a display" "[ $? -eq 0 ] && [ ! -s '$t/err' ]"
check "and prints its usage" "head -n 1 '$t/out' | grep -qx 'usage: appgen \[FILE\]'"
nodisplay "$app" --version >"$t/out" 2>"$t/err"
check "appgen --version exits 0 without a display" "[ $? -eq 0 ] && [ ! -s '$t/err' ]"
check "and prints the project's version" "[ \"\$(cat '$t/out')\" = 'appgen $version' ]"
mkdir -m 700 "$t/run"
XDG_RUNTIME_DIR=$t/run QT_QPA_PLATFORM=offscreen "$app" --bogus >"$t/out" 2>"$t/err"
check "an unknown option of appgen is one line of bad usage" \
    "[ $? -eq 2 ] && [ \"\$(cat '$t/err')\" = \"appgen: unknown option '--bogus'; see 'appgen --help'\" ]"

"$cli" --version >"$t/out" 2>"$t/err"
check "appgen-cli --version" "[ $? -eq 0 ] && [ \"\$(cat '$t/out')\" = 'appgen-cli $version' ]"
"$cli" --help >"$t/overview" 2>"$t/err"
check "appgen-cli --help exits 0 on standard output" "[ $? -eq 0 ] && [ ! -s '$t/err' ]"
commands=$(sed -n '/^commands:/,/^$/p' "$t/overview" | awk 'NR > 1 && /^  [a-z]/ { print $1 }')
check "the overview lists the commands" "[ \$(echo '$commands' | wc -w) -ge 10 ]"
for c in $commands; do
    "$cli" help "$c" >"$t/help" 2>"$t/err"
    check "help $c exits 0" "[ $? -eq 0 ] && [ ! -s '$t/err' ]"
    check "help $c starts with its synopsis" "head -n 1 '$t/help' | grep -q '^usage: appgen-cli $c'"
    check "help $c lists the exit statuses" "grep -qx 'exit status:' '$t/help'"
    "$cli" "$c" --help >"$t/flag" 2>"$t/err"
    check "$c --help is help $c" "[ $? -eq 0 ] && cmp -s '$t/help' '$t/flag'"
done

# usage_error WHAT EXPECTED COMMAND...: exit 2 and exactly the one expected line.
usage_error() {
    local what=$1 expected=$2
    shift 2
    "$cli" "$@" >"$t/out" 2>"$t/err"
    local rc=$?
    if [ $rc -ne 2 ] || [ -s "$t/out" ] || [ "$(cat "$t/err")" != "$expected" ]; then
        echo "FAIL: $what: exit $rc, said: $(cat "$t/err")"
        fail=1
    fi
}
usage_error "no command" "appgen-cli: no command given; see 'appgen-cli --help'"
usage_error "an unknown command" "appgen-cli: unknown command 'frobnicate'; see 'appgen-cli --help'" frobnicate
usage_error "an unknown option" "appgen-cli: unknown option '--bogus'; see 'appgen-cli --help'" --bogus
usage_error "help of no command" "appgen-cli help: no command 'frobnicate'; see 'appgen-cli help --help'" help frobnicate
usage_error "a missing argument" "appgen-cli new: expects OUT, got 0 arguments; see 'appgen-cli new --help'" new
usage_error "too many arguments" "appgen-cli resave: expects IN and OUT, got 3 arguments; see 'appgen-cli resave --help'" resave a b c
usage_error "an unknown flag" "appgen-cli dump: unknown option '--fast'; see 'appgen-cli dump --help'" dump --fast a.ATF
usage_error "a flag without its value" "appgen-cli terminal: --link needs a value; see 'appgen-cli terminal --help'" terminal --save x --link
usage_error "a missing flag" "appgen-cli terminal: missing --save; see 'appgen-cli terminal --help'" terminal --link x
usage_error "arguments to ports" "appgen-cli ports: takes no arguments; see 'appgen-cli ports --help'" ports extra
exit $fail
