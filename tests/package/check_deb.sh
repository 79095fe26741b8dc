#!/usr/bin/env bash
# Checks the two Debian packages of appgen: appgen-cli (no Qt) and appgen (the desktop program,
# depending on appgen-cli of the same version). Lintian finds no error in either, the desktop
# entry and the AppStream metainfo validate, each names the version of the build and the
# shared libraries it needs, each holds every file a user is promised and no file of the
# other, and the programs run from an unpacked copy. Then appgen-cli is installed alone into
# a scratch root with dpkg, and the installed program runs a simulate and a download to its
# own virtual terminal on a pseudo-terminal.
#   check_deb.sh VERSION PACKAGE.deb...
set -u
version=$1
shift
fail=0
root=$(mktemp -d)
terminal_pid=
trap '[ -n "$terminal_pid" ] && kill "$terminal_pid" 2>/dev/null; rm -rf "$root"' EXIT
bad() {
    echo "FAIL: $*"
    fail=1
}

cli_deb=
gui_deb=
for deb in "$@"; do
    case $(dpkg-deb -f "$deb" Package) in
    appgen-cli) cli_deb=$deb ;;
    appgen) gui_deb=$deb ;;
    *) bad "an unexpected package: $deb" ;;
    esac
done
[ -n "$cli_deb" ] && [ -n "$gui_deb" ] || { bad "need the packages appgen-cli and appgen: $*"; exit 1; }

depends_on() { # depends_on FIELD NAME: true when FIELD lists the package NAME
    [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]
}

echo "-- lintian"
for deb in "$cli_deb" "$gui_deb"; do
    lintian --fail-on error "$deb" || bad "lintian reports errors in $deb"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || bad "$deb: version is not $version"
done

echo "-- dependencies"
cli_depends=$(dpkg-deb -f "$cli_deb" Depends)
gui_depends=$(dpkg-deb -f "$gui_deb" Depends)
for lib in libc6 libstdc++6; do
    depends_on "$cli_depends" $lib || bad "appgen-cli does not depend on $lib: $cli_depends"
done
[[ $cli_depends != *qt* ]] || bad "appgen-cli depends on Qt: $cli_depends"
for lib in libc6 libstdc++6 libqt6core6 libqt6widgets6; do
    depends_on "$gui_depends" $lib || bad "appgen does not depend on $lib: $gui_depends"
done
[[ ", $gui_depends," == *", appgen-cli (= $version),"* ]] ||
    bad "appgen does not depend on appgen-cli (= $version): $gui_depends"

dpkg -x "$cli_deb" "$root/cli" || { bad "dpkg -x $cli_deb failed"; exit 1; }
dpkg -x "$gui_deb" "$root/gui" || { bad "dpkg -x $gui_deb failed"; exit 1; }

echo "-- files"
cli_files=(
    bin/appgen-cli
    share/man/man1/appgen-cli.1.gz
    share/appgen/languages
    share/appgen/samples/inventory_count.ATF
    share/appgen/samples/goods_receiving.ATF
    share/appgen/samples/asset_check.ATF
    share/appgen/web/page.html
    share/appgen/web/page.js
    share/appgen/web/page.css
    share/appgen/web/artwork.json
    share/appgen/web/appgen_core.js
    share/appgen/web/appgen_core.wasm
    share/doc/appgen-cli/copyright
    share/doc/appgen-cli/changelog.gz
    share/doc/appgen-cli/CHANGELOG.md
    share/doc/appgen-cli/guide.md
)
gui_files=(
    bin/appgen
    share/applications/appgen.desktop
    share/icons/hicolor/scalable/apps/appgen.svg
    share/mime/packages/appgen-template.xml
    share/metainfo/org.appgen.appgen.metainfo.xml
    share/man/man1/appgen.1.gz
    share/doc/appgen/copyright
    share/doc/appgen/changelog.gz
    share/doc/appgen/guide.md
    share/doc/appgen/images/main-window-menu.png
    share/doc/appgen/images/terminal-count.png
)
for f in "${cli_files[@]}"; do
    [ -e "$root/cli/usr/$f" ] || bad "appgen-cli lacks /usr/$f"
done
for f in "${gui_files[@]}"; do
    [ -e "$root/gui/usr/$f" ] || bad "appgen lacks /usr/$f"
done
# Every picture an installed guide shows is installed beside it.
for doc in "$root/gui/usr/share/doc/appgen" "$root/cli/usr/share/doc/appgen-cli"; do
    for picture in $(grep -o '](images/[^)]*\.png)' "$doc/guide.md" 2>/dev/null |
        sed 's/^](//; s/)$//'); do
        [ -e "$doc/$picture" ] || bad "the guide's picture $picture is not installed in $doc"
    done
done
# appgen-cli(1) names the guide its own package installs.
zcat "$root/cli/usr/share/man/man1/appgen-cli.1.gz" | grep -q '/usr/share/doc/appgen\\-cli/guide.md' ||
    bad "appgen-cli(1) does not point to the guide appgen-cli installs"
# No file in both packages: dpkg would refuse to install the second.
both=$(comm -12 <(cd "$root/cli" && find . -type f -o -type l | sort) \
    <(cd "$root/gui" && find . -type f -o -type l | sort))
[ -z "$both" ] || bad "files in both packages: $both"

echo "-- desktop entry and metainfo"
desktop-file-validate "$root/gui/usr/share/applications/appgen.desktop" || bad "desktop-file-validate"
metainfo=$root/gui/usr/share/metainfo/org.appgen.appgen.metainfo.xml
appstreamcli validate --no-net "$metainfo" || bad "appstreamcli validate"
grep -q "<release version=\"$version\"" "$metainfo" || bad "the metainfo does not name release $version"
for page in cli/usr/share/man/man1/appgen-cli gui/usr/share/man/man1/appgen; do
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l \
        "$root/$page.1.gz" 2>"$root/man.err" >/dev/null
    [ ! -s "$root/man.err" ] || bad "man $page: $(cat "$root/man.err")"
done

echo "-- the unpacked programs"
for program in cli/usr/bin/appgen-cli gui/usr/bin/appgen; do
    said=$("$root/$program" --version 2>&1)
    [ "$said" = "$(basename "$program") $version" ] ||
        bad "the unpacked $program --version says '$said'"
done

echo "-- appgen-cli installed alone"
target=$root/target
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
touch "$target/var/lib/dpkg/status" "$target/var/lib/dpkg/available"
# Its dependencies are the C and C++ libraries of this machine, not of the scratch root.
as_user=()
[ "$(id -u)" -eq 0 ] || as_user=(--force-not-root)
dpkg --root="$target" "${as_user[@]}" --force-depends --log=/dev/null -i "$cli_deb" \
    >"$root/dpkg.out" 2>&1 || bad "dpkg -i appgen-cli into a scratch root: $(cat "$root/dpkg.out")"
[ ! -e "$target/usr/bin/appgen" ] || bad "installing appgen-cli brought appgen"
for dep in $(echo "$cli_depends" | tr ',' '\n' | sed 's/(.*//; s/ //g'); do
    dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' ||
        bad "appgen-cli's dependency $dep is not on this machine"
done
cli=$target/usr/bin/appgen-cli
if ! [ -x "$cli" ]; then
    bad "the installed appgen-cli is missing"
else
    libs=$(ldd "$cli")
    [[ $libs != *libQt* ]] || bad "the installed appgen-cli loads Qt: $libs"
    samples=$target/usr/share/appgen/samples
    menu=$(HOME=$root "$cli" simulate "$samples/inventory_count.ATF" 1 2>&1)
    [[ $menu == *"row 1: |1.Count         |"* ]] || bad "the installed appgen-cli on a sample: $menu"
    # The try-it page from the runtime the package holds.
    if ! (cd "$root" && HOME=$root "$cli" page "$samples/inventory_count.ATF" -o page.html \
        >/dev/null 2>"$root/page.err") || ! grep -q 'createAppgenCore' "$root/page.html"; then
        bad "the installed appgen-cli page: $(cat "$root/page.err")"
    fi
    export XDG_CONFIG_HOME=$root/config
    "$cli" terminal --link "$root/k451" --save "$root/received.bin" --fast 2>"$root/terminal.err" &
    terminal_pid=$!
    for _ in $(seq 100); do
        [ -L "$root/k451" ] && break
        sleep 0.05
    done
    "$cli" download "$samples/inventory_count.ATF" --device "$root/k451" 2>"$root/download.err" ||
        bad "the installed appgen-cli's download: $(cat "$root/download.err")"
    wait "$terminal_pid" || bad "the installed appgen-cli's terminal: $(cat "$root/terminal.err")"
    terminal_pid=
    "$cli" image "$samples/inventory_count.ATF" "$root/sent.bin" &&
        cmp -s "$root/sent.bin" "$root/received.bin" ||
        bad "the virtual terminal did not receive the sample's image"
fi

[ $fail -eq 0 ] && echo "package check passed: $cli_deb $gui_deb"
exit $fail
