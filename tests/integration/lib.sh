# What the appgen-cli integration scripts share. A script starts with
#   . "$(dirname "$0")/lib.sh" "$1"
# and ends with `exit $fail`. It gets the program as $cli, a scratch folder $t that is removed
# on exit (a script that starts processes defines cleanup_more to end them), the checks
# below and the named offsets of a template file.
set -u
cli=$(realpath "$1")
fail=0
t=$(mktemp -d)
cleanup() {
    if declare -F cleanup_more >/dev/null; then cleanup_more; fi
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
    elif ! diff -u - "$t/out" >"$t/diff"; then
        echo "FAIL: $name"
        cat "$t/diff"
        fail=1
    fi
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
