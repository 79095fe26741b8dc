#!/usr/bin/env bash
# The pictures kept in docs/images are the ones the build makes, by picture_compare's loose
# measure; and that measure finds a stale picture: another window's picture, or a terminal
# showing other text, under a kept picture's name. (Two pages of the editor differ too little
# for it: as little as one page in another font.)
#   guide_pictures_test.sh PICTURE-COMPARE KEPT-FOLDER BUILT-FOLDER
set -u
compare=$1
kept=$2
built=$3
fail=0
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT

"$compare" "$kept" "$built" | grep -v ': current: ' && {
    echo "FAIL: docs/images holds stale pictures (cmake --build build --target update_guide_images)"
    fail=1
}
[ "${PIPESTATUS[0]}" -eq 0 ] || fail=1
rm -rf "$t/kept" && mkdir "$t/kept" && cp "$built"/*.png "$t/kept/"
"$compare" "$t/kept" "$built" >/dev/null || { echo "FAIL: the built pictures differ from themselves"; fail=1; }

# stale KEPT-NAME BUILT-NAME: the built pictures kept, but BUILT-NAME as KEPT-NAME: stale.
stale() {
    rm -rf "$t/kept" && mkdir "$t/kept"
    cp "$built"/*.png "$t/kept/"
    cp "$built/$2" "$t/kept/$1"
    if "$compare" "$t/kept" "$built" >"$t/out"; then
        echo "FAIL: $2 passes for $1: $(cat "$t/out")"
        fail=1
    fi
}
stale terminal-location.png terminal-count.png     # other text on the LCD
stale terminal-user-menu.png terminal-main-menu.png
stale main-window-menu.png terminal-main-menu.png  # the menu closed: another size
stale scan-input.png preferences-language.png

exit $fail
