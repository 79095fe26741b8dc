#!/usr/bin/env bash
# scripts/install-deps installs the set it is asked for: `run` what building and running need,
# without the test toolchain; `test` (the default) that and the test toolchain; anything else is
# bad usage. scripts/run-app asks for `run` only. Run on stand-ins for dpkg-query (nothing is
# installed), apt-get and sudo, which record what they were asked.
#   scripts_test.sh SOURCE-FOLDER
set -u
src=$1
fail=0
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
bad() {
    echo "FAIL: $*"
    fail=1
}

mkdir "$t/bin"
printf '#!/bin/sh\nexit 1\n' >"$t/bin/dpkg-query"
printf '#!/bin/sh\necho "$@" >>"%s/apt-get.log"\n' "$t" >"$t/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$t/bin/sudo"
printf '#!/bin/sh\necho "$@" >>"%s/npm.log"\n' "$t" >"$t/bin/npm"
chmod +x "$t/bin"/*

# installed SET: the packages install-deps SET hands to apt-get install, one a line.
installed() {
    rm -f "$t/apt-get.log" "$t/npm.log"
    PATH="$t/bin:$PATH" bash "$src/scripts/install-deps" "$@" >/dev/null || return 1
    grep '^install ' "$t/apt-get.log" | tr ' ' '\n' | grep -v '^-' | grep -vx install | sort
}

installed run >"$t/run" || bad "install-deps run fails"
installed test >"$t/test" || bad "install-deps test fails"
installed >"$t/default" || bad "install-deps without a set fails"
for p in build-essential cmake ninja-build qt6-base-dev qt6-serialport-dev; do
    grep -qx "$p" "$t/run" || bad "install-deps run leaves out $p"
done
installed run >/dev/null && [ -e "$t/npm.log" ] && bad "install-deps run installs npm packages"
for p in libgtest-dev clang lintian at-spi2-core python3-pyatspi xvfb openbox chromium; do
    grep -qx "$p" "$t/run" && bad "install-deps run installs $p, which only the tests need"
    grep -qx "$p" "$t/test" || bad "install-deps test leaves out $p"
done
[ -n "$(comm -23 "$t/run" "$t/test")" ] && bad "install-deps test leaves out some of run"
cmp -s "$t/test" "$t/default" || bad "install-deps without a set is not the test set"
PATH="$t/bin:$PATH" bash "$src/scripts/install-deps" everything >/dev/null 2>&1
[ $? -eq 2 ] || bad "install-deps with an unknown set is not bad usage"
grep -qx 'scripts/install-deps run' "$src/scripts/run-app" || bad "run-app does not ask for the run set"
grep -qx 'scripts/install-deps test' "$src/scripts/run-tests" || bad "run-tests does not ask for the test set"

exit $fail
