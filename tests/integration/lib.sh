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

# expect NAME ARGS...: appgen-cli ARGS must exit 0 and print exactly its standard input.
expect() {
    local name=$1
    shift
    "$cli" "$@" >"$t/out" 2>"$t/err"
    local rc=$?
    if [ $rc -ne 0 ]; then
        echo "FAIL: $name: exit $rc: $(cat "$t/err")"
        fail=1
    else
        golden "$name" "$t/out"
    fi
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
        # The call in the script's own lines, however deep the helpers that made it.
        local top=$((${#BASH_LINENO[@]} - 2))
        cp "$actual" "$t/golden.$n.actual"
        printf '%s\t%s\t%s\t%s\n' "${BASH_LINENO[top]}" "$n" "${BASH_SOURCE[top + 1]}" \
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
# that still reads the same keeps its source; a new one gets $, ` and \ escaped.
apply_golden_updates() {
    [ -s "$t/golden.updates" ] || return 0
    local line n script name last= ok=0
    sort -t$'\t' -k3,3 -k1,1nr "$t/golden.updates" | while IFS=$'\t' read -r line n script name; do
        # A call made more than once (in a loop) has no one here-document to rewrite.
        if [ "$last" != "$script:$line" ] &&
            rewrite_heredoc "$script" "$line" "$t/golden.$n.expected" "$t/golden.$n.actual"; then
            echo "UPDATED: $name ($(basename "$script"):$line)"
        else
            echo "FAIL: $name: no here-document of its own at $(basename "$script"):$line;" \
                "update it by hand"
            diff -u --label expected --label actual "$t/golden.$n.expected" "$t/golden.$n.actual"
            ok=1
        fi
        last=$script:$line
    done
    return $ok
}

# rewrite_heredoc SCRIPT LINE EXPECTED ACTUAL
rewrite_heredoc() {
    local script=$1 line=$2 expected_file=$3 actual_file=$4
    local -a src expected actual out
    mapfile -t src <"$script"
    mapfile -t expected <"$expected_file"
    mapfile -t actual <"$actual_file"
    # A here-document holds whole lines only.
    [ -s "$actual_file" ] && [ "$(tail -c 1 "$actual_file" | od -An -c | tr -d ' ')" != '\n' ] &&
        return 1
    local i=$((line - 1))
    while [ $i -lt ${#src[@]} ] && [[ ${src[i]} != *'<<'* ]] && [[ ${src[i]} == *'\' ]]; do
        i=$((i + 1))
    done
    [ $i -lt ${#src[@]} ] || return 1
    local re="(^|[^<])<<-?[[:space:]]*(['\"]?)([A-Za-z_][A-Za-z0-9_]*)"
    [[ ${src[i]} =~ $re ]] || return 1
    local word=${BASH_REMATCH[3]} quoted=${BASH_REMATCH[2]}
    local start=$((i + 1)) end=$((i + 1))
    while [ $end -lt ${#src[@]} ] && [ "${src[end]}" != "$word" ]; do end=$((end + 1)); done
    [ $end -lt ${#src[@]} ] || return 1
    local body=$((end - start)) k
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
    printf '%s\n' "${out[@]}" >"$script"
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
