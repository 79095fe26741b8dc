#!/usr/bin/env bash
# Checks a Debian package of appgen: lintian finds no error, the desktop entry and the AppStream
# metainfo validate, the package names the version of the build and the shared libraries it
# needs, it holds every file a user is promised, and its programs run from an unpacked copy.
#   check_deb.sh PACKAGE.deb VERSION
set -u
deb=$1
version=$2
fail=0
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
bad() {
    echo "FAIL: $*"
    fail=1
}

echo "-- lintian"
lintian --fail-on error "$deb" || bad "lintian reports errors"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || bad "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6serialport6; do
    [[ $depends == *"$lib "* || $depends == *"$lib," || $depends == *"$lib" ]] ||
        bad "Depends does not name $lib: $depends"
done

dpkg -x "$deb" "$root" || { bad "dpkg -x failed"; exit 1; }
usr=$root/usr

echo "-- files"
required=(
    bin/appgen
    bin/appgen-cli
    share/applications/appgen.desktop
    share/icons/hicolor/scalable/apps/appgen.svg
    share/mime/packages/appgen-template.xml
    share/metainfo/org.appgen.appgen.metainfo.xml
    share/man/man1/appgen.1.gz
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
    share/doc/appgen/copyright
    share/doc/appgen/changelog.gz
    share/doc/appgen/CHANGELOG.md
    share/doc/appgen/guide.md
    share/doc/appgen/images/main-window-menu.png
    share/doc/appgen/images/terminal-count.png
)
# Every picture the installed guide shows is installed beside it.
for picture in $(grep -o '](images/[^)]*\.png)' "$usr/share/doc/appgen/guide.md" 2>/dev/null |
    sed 's/^](//; s/)$//'); do
    [ -e "$usr/share/doc/appgen/$picture" ] || bad "the guide's picture $picture is not installed"
done
for f in "${required[@]}"; do
    [ -e "$usr/$f" ] || bad "the package lacks /usr/$f"
done

echo "-- desktop entry and metainfo"
desktop-file-validate "$usr/share/applications/appgen.desktop" || bad "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.appgen.appgen.metainfo.xml" ||
    bad "appstreamcli validate"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/org.appgen.appgen.metainfo.xml" ||
    bad "the metainfo does not name release $version"
for page in appgen appgen-cli; do
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l \
        "$usr/share/man/man1/$page.1.gz" 2>"$root/man.err" >/dev/null
    [ ! -s "$root/man.err" ] || bad "man $page: $(cat "$root/man.err")"
done

echo "-- the unpacked programs"
cli=$usr/bin/appgen-cli
for program in appgen-cli appgen; do
    said=$("$usr/bin/$program" --version 2>&1)
    [ "$said" = "$program $version" ] || bad "the unpacked $program --version says '$said'"
done
[ -d "$usr/share/appgen/languages" ] || bad "the language-pack folder is not a folder"
menu=$("$cli" simulate "$usr/share/appgen/samples/inventory_count.ATF" 1 2>&1)
[[ $menu == *"row 1: |1.Count         |"* ]] || bad "the unpacked appgen-cli on a sample: $menu"

# The unpacked appgen-cli makes the try-it page from the runtime the package holds.
if ! (cd "$root" && "$cli" page "$usr/share/appgen/samples/inventory_count.ATF" -o page.html \
    >/dev/null 2>"$root/page.err") || ! grep -q 'createAppgenCore' "$root/page.html"; then
    bad "the unpacked appgen-cli page: $(cat "$root/page.err")"
fi

[ $fail -eq 0 ] && echo "package check passed: $deb"
exit $fail
