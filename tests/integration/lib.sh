# What the appgen-cli integration scripts share. A script starts with
#   . "$(dirname "$0")/lib.sh" "$1"
# and ends with `exit $fail`. It gets the program as $cli, a scratch folder $t that is removed
# on exit (a script that starts processes defines cleanup_more to end them), the checks
# below and the named offsets of a template file.
#
# Golden texts: `golden` (and `expect`, which uses it) compares output with the text on its
# standard input, as a rule a here-document in the script, and shows the diff when they
# differ. Run a script with UPDATE_GOLDEN=1 to rewrite those here-documents with what the
# program printed instead (lines that still match keep their $VARIABLES); review the change
# with git diff. Expected text that a function computes cannot be rewritten: it still fails.
# The screens that several scripts expect (`main_menu`) are here-documents in this file, and
# rewritten here.
set -u
# The last command of a pipeline runs in this shell, so that `... | expect` can set $fail.
shopt -s lastpipe
cli=$(realpath "$1")
fail=0
t=$(mktemp -d)
cleanup() {
    if declare -F cleanup_more >/dev/null; then cleanup_more; fi
    if ! apply_golden_updates; then
        rm -rf "$t"
        exit 1
    fi
    rm -rf "$t"
}
trap cleanup EXIT

# check NAME CONDITION: the condition (a shell command, evaluated) must succeed.
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

# run_cli NAME ARGS...: runs appgen-cli ARGS into $t/out and fails NAME unless it exits 0.
run_cli() {
    local name=$1
    shift
    "$cli" "$@" >"$t/out" 2>"$t/err"
    local rc=$?
    [ $rc -eq 0 ] && return 0
    echo "FAIL: $name: exit $rc: $(cat "$t/err")"
    fail=1
    return 1
}

# expect NAME ARGS...: appgen-cli ARGS must exit 0 and print exactly its standard input.
expect() {
    local name=$1
    shift
    if run_cli "$name" "$@"; then golden "$name" "$t/out"; fi
}

# main_menu NAME CURSOR ARGS...: appgen-cli ARGS must exit 0 and print exactly the main menu of
# a template without a user menu, its cursor at CURSOR ("ROW COLUMN"). Assigned before the
# call, menu_highlight and menu_clock give another highlight and clock.
main_menu() {
    local name=$1 cursor=$2
    shift 2
    if run_cli "$name" "$@"; then main_menu_screen "$name" "$t/out" "$cursor"; fi
}

# main_menu_after NAME CURSOR ARGS...: as main_menu, for a program that first prints the text
# on standard input (a message box, a command).
main_menu_after() {
    local name=$1 cursor=$2
    shift 2
    run_cli "$name" "$@" || return 0
    # The screen begins at its first "state:" line.
    rm -f "$t/before" "$t/screen"
    awk -v before="$t/before" -v screen="$t/screen" '/^state: / { s = 1 }
        { print > (s ? screen : before) }' "$t/out"
    touch "$t/before" "$t/screen"
    golden "$name" "$t/before"
    main_menu_screen "$name" "$t/screen" "$cursor"
}

# main_menu_screen NAME FILE CURSOR: the golden of main_menu.
main_menu_screen() {
    golden "$1" "$2" <<END
state: MainMenuState
screen: 0
highlight: ${menu_highlight:-3}
cursor: $3
alpha: 0
pitch: 17
row 0: |IP:127.0.0.1    |
row 1: ||
row 2: |1.Take data |
row 3: |2.Utilities |
row 4: |            |
row 5: |            |
row 6: |            |
row 7: |            |
clock: |${menu_clock:-JAN03,2027 14:05 }|
END
}

# golden NAME FILE: FILE must hold exactly the text on standard input; when it does not, the
# diff is shown, or with UPDATE_GOLDEN=1 the here-document that gave the text is rewritten
# (when the script ends) from FILE.
golden() {
    local name=$1 actual=$2
    local n=$((${golden_count:-0} + 1))
    golden_count=$n
    cat >"$t/golden.$n.expected"
    cmp -s "$t/golden.$n.expected" "$actual" && return 0
    if [ "${UPDATE_GOLDEN:-}" = 1 ]; then
        # The nearest call that opens a here-document (a script's own, or one of the helpers
        # above); when none does, the call in the script's own lines, which then fails.
        local top=$((${#BASH_LINENO[@]} - 2)) i
        for ((i = 0; i < top; i++)); do
            heredoc_at "${BASH_SOURCE[i + 1]}" "${BASH_LINENO[i]}" >/dev/null && break
        done
        cp "$actual" "$t/golden.$n.actual"
        printf '%s\t%s\t%s\t%s\n' "${BASH_LINENO[i]}" "$n" "${BASH_SOURCE[i + 1]}" \
            "$name" >>"$t/golden.updates"
        return 0
    fi
    echo "FAIL: $name"
    diff -u --label expected --label actual "$t/golden.$n.expected" "$actual"
    fail=1
}

# golden_file NAME EXPECTED-FILE ACTUAL-FILE: as golden, for an expected text kept in a file,
# which UPDATE_GOLDEN=1 overwrites.
golden_file() {
    cmp -s "$2" "$3" && return 0
    if [ "${UPDATE_GOLDEN:-}" = 1 ]; then
        cp "$3" "$2"
        echo "UPDATED: $2"
        return 0
    fi
    echo "FAIL: $1"
    diff -u --label "$2" --label actual "$2" "$3"
    fail=1
}

# Rewrites, last first, each here-document whose golden differed: the first one that begins on
# the line of the call or on the lines it continues to. In an unquoted here-document, a line
# that still reads the same keeps its source; a new one gets $, ` and \ escaped. A
# here-document that several calls gave (one in a loop, or one of this file's) is rewritten
# only when they all give it the same new text, and one of this file's only in its lines
# without $VARIABLES.
apply_golden_updates() {
    [ -s "$t/golden.updates" ] || return 0
    local line n script name key calls k ok=0
    cut -f1,3 "$t/golden.updates" | sort -t$'\t' -k2,2 -k1,1nr -u |
        while IFS=$'\t' read -r line script; do
            key=$script:$line
            calls=$(awk -F'\t' -v l="$line" -v s="$script" '$1 == l && $3 == s' "$t/golden.updates")
            k=0
            while IFS=$'\t' read -r _ n _ name; do
                k=$((k + 1))
                if ! heredoc_at "$script" "$line" >/dev/null; then
                    echo "FAIL: $name: no here-document of its own at $(basename "$script"):$line;" \
                        "update it by hand"
                elif ! rewrite_heredoc "$script" "$line" "$t/golden.$n.expected" \
                    "$t/golden.$n.actual" >"$t/rewrite.$k"; then
                    echo "FAIL: $name: the here-document at $(basename "$script"):$line cannot" \
                        "take this text; update it by hand"
                elif [ $k -gt 1 ] && ! cmp -s "$t/rewrite.1" "$t/rewrite.$k"; then
                    echo "FAIL: $name: the calls of the here-document at" \
                        "$(basename "$script"):$line differ; update it by hand"
                else
                    continue
                fi
                diff -u --label expected --label actual "$t/golden.$n.expected" \
                    "$t/golden.$n.actual"
                ok=1
                key=
            done <<<"$calls"
            [ -n "$key" ] || continue
            # Replaced whole, as other scripts that run at the same time may read this file.
            cp -p "$script" "$script.update.$$" && cat "$t/rewrite.1" >"$script.update.$$" &&
                mv -f "$script.update.$$" "$script" || return 1
            cut -f4 <<<"$calls" | while read -r name; do
                echo "UPDATED: $name ($(basename "$script"):$line)"
            done
        done
    return $ok
}

# heredoc_at SCRIPT LINE: the index (from 0) of the line that opens the here-document of the
# command at LINE, which may continue over several lines; fails when it opens none.
heredoc_at() {
    local -a src
    mapfile -t src 2>/dev/null <"$1" || return 1
    local i=$(($2 - 1))
    [ $i -ge 0 ] || return 1
    while [ $i -lt ${#src[@]} ] && [[ ${src[i]} != *'<<'* ]] && [[ ${src[i]} == *'\' ]]; do
        i=$((i + 1))
    done
    [ $i -lt ${#src[@]} ] || return 1
    [[ ${src[i]} =~ $heredoc_re ]] || return 1
    echo $i
}
heredoc_re="(^|[^<])<<-?[[:space:]]*(['\"]?)([A-Za-z_][A-Za-z0-9_]*)"

# rewrite_heredoc SCRIPT LINE EXPECTED ACTUAL: prints SCRIPT with the here-document rewritten.
rewrite_heredoc() {
    local script=$1 line=$2 expected_file=$3 actual_file=$4
    local -a src expected actual out
    mapfile -t src <"$script"
    mapfile -t expected <"$expected_file"
    mapfile -t actual <"$actual_file"
    # A here-document holds whole lines only.
    [ -s "$actual_file" ] && [ "$(tail -c 1 "$actual_file" | od -An -c | tr -d ' ')" != '\n' ] &&
        return 1
    local i
    i=$(heredoc_at "$script" "$line") || return 1
    [[ ${src[i]} =~ $heredoc_re ]] || return 1
    local word=${BASH_REMATCH[3]} quoted=${BASH_REMATCH[2]}
    # One of this file's here-documents serves several scripts: a line of it that holds a
    # $VARIABLE stands for what each call gives it and is not rewritten from one call.
    local shared=
    [ "$script" -ef "$0" ] || shared=1
    local start=$((i + 1)) end=$((i + 1))
    while [ $end -lt ${#src[@]} ] && [ "${src[end]}" != "$word" ]; do end=$((end + 1)); done
    [ $end -lt ${#src[@]} ] || return 1
    local body=$((end - start)) k
    if [ -n "$shared" ] && [ -z "$quoted" ]; then
        [ $body -eq ${#expected[@]} ] && [ $body -eq ${#actual[@]} ] || return 1
        for k in "${!actual[@]}"; do
            [ "${expected[k]}" = "${actual[k]}" ] || [[ ${src[start + k]} != *'$'* ]] || return 1
        done
    fi
    out=("${src[@]:0:start}")
    for k in "${!actual[@]}"; do
        if [ -n "$quoted" ]; then
            out+=("${actual[k]}")
        elif [ $body -eq ${#expected[@]} ] && [ $k -lt $body ] &&
            [ "${expected[k]}" = "${actual[k]}" ]; then
            out+=("${src[start + k]}")
        else
            local escaped=${actual[k]//\\/\\\\}
            escaped=${escaped//\$/\\\$}
            escaped=${escaped//\`/\\\`}
            out+=("$escaped")
        fi
    done
    out+=("${src[@]:end}")
    printf '%s\n' "${out[@]}"
}

# poke FILE OFFSET PRINTF-FORMAT: overwrites bytes of a file in place.
poke() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

# The template file: sizes and offsets.
TEMPLATE_SIZE=10338
VERSION100_SIZE=4573 # a file of version 100 or lower ends here
LEGACY_SIZE=3696     # the older model's file: its signature and the first six blocks
SIGNATURE_LAST=9     # the tenth signature byte, zero in a file that was saved
START_FROM=12
USER_MENU=37
MENU_HAS_CAPTION=$((USER_MENU + 1))
MENU_CAPTION=$((USER_MENU + 2))
MENU_ITEMS=$((USER_MENU + 23)) # eight texts of 21 bytes
MENU_TARGETS=$((USER_MENU + 191))
MENU_CURRENT_ITEM=$((USER_MENU + 220)) # the simulator's, as current_line_at
FIELD_DELIMITER=$((USER_MENU + 199))
MAIN_MENU=3696 # two texts of 16 bytes

# The offset of a field of line L (0 to 7) of form F (1 to 5, 1 when left out).
form_at() { echo $((258 + 567 * (${1:-1} - 1))); }
link_at() { echo $(($(form_at "${2:-1}") + 4 + $1)); }
type_at() { echo $(($(form_at "${2:-1}") + 12 + $1)); }
prompt_at() { echo $(($(form_at "${2:-1}") + 20 + 21 * $1)); }
min_at() { echo $(($(form_at "${2:-1}") + 196 + $1)); }
max_at() { echo $(($(form_at "${2:-1}") + 204 + $1)); }
source_at() { echo $(($(form_at "${2:-1}") + 188 + $1)); }
partial_at() { echo $(($(form_at "${2:-1}") + 476 + $1)); }
partial_start_at() { echo $(($(form_at "${2:-1}") + 484 + $1)); }
partial_length_at() { echo $(($(form_at "${2:-1}") + 492 + $1)); }
lead_flag_at() { echo $(($(form_at "${2:-1}") + 500 + $1)); }
lead_at() { echo $(($(form_at "${2:-1}") + 508 + 6 * $1)); }
auto_enter_at() { echo $(($(form_at "${2:-1}") + 556 + $1)); }
current_line_at() { echo $(($(form_at "${1:-1}") + 566)); }

# The terminal settings' part B and some of its fields.
TERMINAL_B=4794
TERMINAL_IP=$((TERMINAL_B + 4))
SECURITY_FLAGS=$((TERMINAL_B + 55))
EAP_PASSWORD=$((TERMINAL_B + 148))
WPA_PASSPHRASE=$((TERMINAL_B + 181))
