#!/usr/bin/env bash
# The layer script refuses each planted breach of the rule, naming the file, the include and
# the rule, and passes the tree as it is.
# Usage: layers_test.sh SRC
set -u
here=$(cd "$(dirname "$0")" && pwd)
script="$here/../../tools/check_layers.py"
src=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fail=0

python3 "$script" "$src" >"$t/out" 2>&1 || { echo "FAIL: the tree as it is: $(cat "$t/out")"; fail=1; }

# FILE | LINE TO ADD | the message expected
while IFS='|' read -r file line expected; do
    rm -rf "$t/src" && cp -r "$src" "$t/src"
    printf '%s\n' "$line" >>"$t/src/$file"
    if python3 "$script" "$t/src" >"$t/out" 2>&1; then
        echo "FAIL: $file with $line was not refused"
        fail=1
    elif ! grep -qF -- "$expected" "$t/out"; then
        echo "FAIL: $file with $line: expected \"$expected\", got:"
        cat "$t/out"
        fail=1
    fi
done <<'CASES'
editor/pass_down.cpp|#include "../simulator/line_rules.h"|src/editor/pass_down.cpp:
editor/pass_down.cpp|#include "../simulator/line_rules.h"|#include "../simulator/line_rules.h": an include names its file from src/, never with ./ or ../
shell/session.cpp|#include "download/ui/download_window.h"|#include "download/ui/download_window.h": only a file in a ui/ folder includes a ui/ header (shell/ is none)
editor/pass_down.cpp|#include "simulator/line_rules.h"|#include "simulator/line_rules.h": editor/ may include only editor/, template/, base/
template/defaults.cpp|#include "editor/form_page_model.h"|template/ may include only template/, base/
editor/ui/binding.cpp|#include "shell/ui/main_window.h"|editor/ui/ may include only editor/, template/, base/, editor/ui/, template/ui/, base/ui/
download/download_protocol.cpp|#include "download/posix/terminal_records.h"|download/ may include only download/, template/, base/
download/posix/pseudo_terminal.cpp|#include "shell/session.h"|download/posix/ may include only download/posix/, download/, template/, base/
simulator/keypad.cpp|#include <QString>|#include <QString>: Qt only in a ui/ folder
base/json.cpp|#include "json.h"|an include names the folder of its file
CASES
exit $fail
