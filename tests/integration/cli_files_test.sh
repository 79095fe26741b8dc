#!/usr/bin/env bash
# appgen-cli new, resave, image, dump and build on real files: the file format, the
# refusals and their messages, the exit statuses, and a save onto a full disk that must keep
# the old file.
. "$(dirname "$0")/lib.sh" "$1"

"$cli" new "$t/new.ATF"
check "new exits 0" "[ $? -eq 0 ]"
check "new writes 10338 bytes" "[ \$(stat -c %s '$t/new.ATF') -eq $TEMPLATE_SIZE ]"
check "new starts with the signature and a zero" \
    "[ \"\$(head -c 10 '$t/new.ATF' | od -An -c | tr -s ' ')\" = ' K 4 x x R F 1 3 2 \\0' ]"
"$cli" new "$t/plain"
check "new writes to the name given" "[ -f '$t/plain' ] && [ ! -e '$t/plain.ATF' ]"

"$cli" resave "$t/new.ATF" "$t/again.ATF"
check "resave of a new file is byte-identical" "cmp -s '$t/new.ATF' '$t/again.ATF'"

# A version-100 file is upgraded: the result is a current file of full length.
head -c $VERSION100_SIZE "$t/new.ATF" >"$t/old.ATF"
printf 'K4xxRF100' | dd of="$t/old.ATF" conv=notrunc status=none
"$cli" resave "$t/old.ATF" "$t/upgraded.ATF"
check "an older version is read" "[ $? -eq 0 ]"
check "and written in the current format" "[ \$(stat -c %s '$t/upgraded.ATF') -eq $TEMPLATE_SIZE ]"
check "with the fixed download-port texts" "grep -q '\[Enter\]: select ' '$t/upgraded.ATF'"

head -c $LEGACY_SIZE "$t/new.ATF" >"$t/legacy.ATF"
printf 'K300RF100' | dd of="$t/legacy.ATF" conv=notrunc status=none
"$cli" resave "$t/legacy.ATF" "$t/out.ATF" 2>"$t/err"
check "the older model is refused without --legacy" "[ $? -eq 1 ] && [ ! -e '$t/out.ATF' ]"
check "with its question on standard error" \
    "grep -qx 'Error: This file is created by ZER300. Do you want to open it as VOZ4o1 format?' '$t/err'"
"$cli" resave --legacy "$t/legacy.ATF" "$t/out.ATF" 2>/dev/null
check "--legacy converts it" "[ $? -eq 0 ] && [ \$(stat -c %s '$t/out.ATF') -eq $TEMPLATE_SIZE ]"

"$cli" image "$t/new.ATF" "$t/new.img"
check "image writes the 12000 bytes of a download" "[ \$(stat -c %s '$t/new.img') -eq 12000 ]"
check "image starts with the version 132 and start code 1" \
    "[ \"\$(head -c 2 '$t/new.img' | od -An -tu1 | tr -s ' ')\" = ' 132 1' ]"
check "image pads the main menu texts" "grep -q '1.Take data    ' '$t/new.img'"
"$cli" image "$t/legacy.ATF" "$t/legacy.img" 2>/dev/null
check "image refuses the older model without --legacy" "[ $? -eq 1 ] && [ ! -e '$t/legacy.img' ]"

# A command that writes no template refuses to write over its input, by any of its names.
cp "$t/new.ATF" "$t/same.ATF"
ln -s same.ATF "$t/same-link.ATF"
ln "$t/same.ATF" "$t/same-hard.ATF"
for out in same.ATF same-link.ATF same-hard.ATF; do
    for command in image report; do
        if [ $command = image ]; then
            "$cli" image "$t/same.ATF" "$t/$out" 2>"$t/err"
        else
            "$cli" report "$t/same.ATF" --html "$t/$out" 2>"$t/err"
        fi
        rc=$?
        check "$command onto its input as $out is refused" \
            "[ $rc -eq 1 ] && cmp -s '$t/new.ATF' '$t/same.ATF' && [ -L '$t/same-link.ATF' ]"
        check "$command names both files" \
            "grep -qxF 'appgen-cli: $t/$out is the input file $t/same.ATF; nothing was written' '$t/err'"
    done
done
# One rule for every command that reads a file and writes one: an output that is its input,
# by its path, a symbolic link or a hard link to it, is refused, and the input stays as it was.
"$cli" dump "$t/new.ATF" >"$t/in.json"
mkdir "$t/over"
for row in "image IN OUT" "report IN --html OUT" "page IN -o OUT" "build IN.json OUT"; do
    for kind in path symbolic hard; do
        rm -f "$t/over/"*
        in=$t/over/in.ATF
        [[ $row == *IN.json* ]] && in=$t/over/in.json
        cp "$t/$([[ $row == *IN.json* ]] && echo in.json || echo new.ATF)" "$in"
        cp "$in" "$t/over.before"
        out=$t/over/out
        case $kind in
        path) out=$in ;;
        symbolic) ln -s "$(basename "$in")" "$out" ;;
        hard) ln "$in" "$out" ;;
        esac
        words=()
        for word in $row; do
            case $word in IN | IN.json) word=$in ;; OUT) word=$out ;; esac
            words+=("$word")
        done
        "$cli" "${words[@]}" >"$t/out" 2>"$t/err"
        rc=$?
        check "${row%% *} onto its input by its $kind name is refused, the input unchanged" \
            "[ $rc -eq 1 ] && cmp -s '$t/over.before' '$in' && [ ! -s '$t/out' ] && [ '$kind' != symbolic -o -L '$out' ]"
        check "${row%% *} names both files ($kind)" \
            "[ \"\$(cat '$t/err')\" = 'appgen-cli: $out is the input file $in; nothing was written' ]"
    done
done
# page without -o writes FILE's name with .html in the current folder: not over FILE either.
mkdir "$t/here" "$t/there"
for kind in path symbolic hard; do
    rm -f "$t/here/"* "$t/there/"*
    in=../there/page.html
    case $kind in
    path) in=page.html ;;
    symbolic) ln -s ../there/page.html "$t/here/page.html" ;;
    hard) cp "$t/new.ATF" "$t/there/page.html" && ln "$t/there/page.html" "$t/here/page.html" ;;
    esac
    [ -e "$t/here/$in" ] || cp "$t/new.ATF" "$t/here/$in"
    (cd "$t/here" && "$cli" page "$in" >"$t/out" 2>"$t/err")
    rc=$?
    check "page FILE.html is refused when its page is FILE ($kind)" \
        "[ $rc -eq 1 ] && cmp -s '$t/new.ATF' '$t/here/$in' && [ \"\$(cat '$t/err')\" = 'appgen-cli: page.html is the input file $in; nothing was written' ]"
done
"$cli" resave "$t/same.ATF" "$t/same.ATF"
check "resave may rewrite its input" "[ $? -eq 0 ] && cmp -s '$t/new.ATF' '$t/same.ATF'"

# Standard output: - writes there; /dev/stdout into a pipe is no regular file to replace.
"$cli" image "$t/new.ATF" - | cmp -s - "$t/new.img"
status="${PIPESTATUS[*]}"
check "image - writes the image to standard output" "[ '$status' = '0 0' ]"
"$cli" report "$t/new.ATF" --html - | grep -q '^<!DOCTYPE html>'
status="${PIPESTATUS[*]}"
check "report --html - writes the page to standard output" "[ '$status' = '0 0' ]"
("$cli" image "$t/new.ATF" /dev/stdout 2>"$t/err"; echo $? >"$t/rc") | cat >/dev/null
check "image into /dev/stdout of a pipe says why it fails" \
    "[ \$(cat '$t/rc') -eq 1 ] && grep -qxF 'appgen-cli: cannot write /dev/stdout: not a regular file' '$t/err'"

# dump then build gives the file back byte for byte, even bytes Open would correct.
cp "$t/new.ATF" "$t/odd.ATF"
poke "$t/odd.ATF" $FIELD_DELIMITER '\x09\x00' # delimiter 9, time-out 0
poke "$t/odd.ATF" $((MAIN_MENU + 13)) 'xyz'  # behind a text's zero
"$cli" dump "$t/odd.ATF" >"$t/odd.json"
check "dump exits 0" "[ $? -eq 0 ]"
check "dump names fields and shows texts" "grep -q '\"maxLength\": 50' '$t/odd.json' && grep -q '\"2.Utilities \"' '$t/odd.json'"
check "dump shows the bytes as they are" "grep -q '\"commTimeout\": 0' '$t/odd.json'"
"$cli" build "$t/odd.json" "$t/rebuilt.ATF"
check "build reproduces the file byte for byte" "cmp -s '$t/odd.ATF' '$t/rebuilt.ATF'"
sed 's/"commTimeout": 0/"commTimeout": 256/' "$t/odd.json" >"$t/bad.json"
"$cli" build "$t/bad.json" "$t/bad.ATF" 2>"$t/err"
check "build refuses a bad value with its path" "[ $? -eq 1 ] && grep -q 'userMenu.commTimeout: 256 is not a byte' '$t/err' && [ ! -e '$t/bad.ATF' ]"
"$cli" build "$t/missing.json" "$t/bad.ATF" 2>/dev/null
check "build of a missing file fails" "[ $? -eq 1 ]"

# A file whose tenth signature byte is not zero, and a later version of the format: dump
# carries the whole signature, so build gives the file back.
for sig in 'K4xxRF132Z' 'K4xxRF140\xff' 'K4xxRF130\x00'; do
    cp "$t/odd.ATF" "$t/sig.ATF"
    poke "$t/sig.ATF" 0 "$sig"
    "$cli" dump "$t/sig.ATF" >"$t/sig.json" && "$cli" build "$t/sig.json" "$t/sig2.ATF"
    check "dump then build keeps the signature $sig" "cmp -s '$t/sig.ATF' '$t/sig2.ATF'"
done
poke "$t/sig.ATF" $SIGNATURE_LAST 'Z'
"$cli" dump "$t/sig.ATF" >"$t/sig.json"
check "a tenth byte that is not zero is dumped with the others" \
    "grep -A2 '\"signature\": {' '$t/sig.json' | grep -q '75, 52, 120, 120, 82, 70, 49, 51, 48, 90'"
"$cli" resave "$t/sig.ATF" "$t/sig3.ATF" && "$cli" dump "$t/sig3.ATF" >"$t/sig3.json"
check "resave still writes the current signature" "grep -q '\"signature\": \"K4xxRF132\"' '$t/sig3.json'"

# build refuses a signature that Open would refuse or read as another format.
for sig in '' 'XXXXXXXXX' 'K300RF100' 'K4xxRF100'; do
    sed "s/\"signature\": \"K4xxRF132\"/\"signature\": \"$sig\"/" "$t/odd.json" >"$t/badsig.json"
    "$cli" build "$t/badsig.json" "$t/badsig.ATF" 2>"$t/err"
    check "build refuses the signature '$sig'" \
        "[ $? -eq 1 ] && grep -q '^appgen-cli: .*badsig.json: signature: \"$sig\" is not read' '$t/err' && [ ! -e '$t/badsig.ATF' ]"
done

# A current-format file that ends early is read, with a one-line warning from dump and
# resave that gives its size.
head -c 5000 "$t/new.ATF" >"$t/short.ATF"
"$cli" dump "$t/short.ATF" >/dev/null 2>"$t/err"
check "dump of a short file exits 0" "[ $? -eq 0 ]"
check "with one warning line giving the size" \
    "[ \$(wc -l <'$t/err') -eq 1 ] && grep -q 'warning: .*short.ATF is 5000 bytes' '$t/err'"
"$cli" resave "$t/short.ATF" "$t/short2.ATF" 2>"$t/err"
check "resave of a short file exits 0 and warns" \
    "[ $? -eq 0 ] && [ \$(wc -l <'$t/err') -eq 1 ] && grep -q 'short.ATF is 5000 bytes' '$t/err'"
"$cli" resave "$t/old.ATF" "$t/old2.ATF" 2>"$t/err"
check "an older version's shorter file is no warning" "[ $? -eq 0 ] && [ ! -s '$t/err' ]"
"$cli" dump "$t/new.ATF" >/dev/null 2>"$t/err"
check "a full file is no warning" "[ ! -s '$t/err' ]"

printf 'not a template' >"$t/junk"
"$cli" resave "$t/junk" "$t/out2.ATF" 2>"$t/err"
check "other files are refused" "[ $? -eq 1 ] && grep -qx 'Error: Format mismatch !!!' '$t/err'"
"$cli" resave "$t/missing.ATF" "$t/out2.ATF" 2>"$t/err"
check "a missing file is a clear error" "[ $? -eq 1 ] && grep -q 'missing.ATF: No such file or directory' '$t/err'"
"$cli" resave "$t" "$t/out2.ATF" 2>"$t/err"
check "a folder is a clear error" "[ $? -eq 1 ] && grep -q 'Is a directory' '$t/err'"
"$cli" resave "$t/new.ATF" 2>/dev/null
check "a missing argument is bad usage" "[ $? -eq 2 ]"
"$cli" resave --force "$t/new.ATF" "$t/x" 2>/dev/null
check "an unknown flag is bad usage" "[ $? -eq 2 ]"

# A save leaves what the target path is: a link stays a link and the file it names gets the
# bytes; what is not a regular file, or is read-only, is refused and nothing is written.
printf 'old' >"$t/real.ATF"
ln -s real.ATF "$t/link.ATF"
"$cli" new "$t/link.ATF"
check "a save through a symbolic link exits 0" "[ $? -eq 0 ]"
check "the link stays a link to its file" "[ \"\$(readlink '$t/link.ATF')\" = real.ATF ]"
check "and the file it names is replaced" "cmp -s '$t/new.ATF' '$t/real.ATF'"
mkfifo "$t/fifo"
timeout 10 "$cli" image "$t/new.ATF" "$t/fifo" 2>"$t/err"
check "a FIFO is not replaced" \
    "[ $? -eq 1 ] && [ -p '$t/fifo' ] && grep -q 'fifo: not a regular file' '$t/err'"
printf 'keep' >"$t/ro.ATF"
chmod 444 "$t/ro.ATF"
"$cli" new "$t/ro.ATF" 2>"$t/err"
check "a read-only file is refused as read-only" \
    "[ $? -eq 1 ] && [ \"\$(cat '$t/ro.ATF')\" = keep ] && grep -q 'read-only' '$t/err'"
long=$(printf 'L%.0s' $(seq 246)).ATF
"$cli" new "$t/$long"
check "a name of 250 characters is saved" "[ $? -eq 0 ] && [ -s '$t/$long' ]"
check "no temporary file is left beside the targets" "[ -z \"\$(ls -A '$t' | grep '^\.')\" ]"

# Reading never waits on what is not a regular file, and a read error gives its reason.
timeout 10 "$cli" dump "$t/fifo" >/dev/null 2>"$t/err"
check "a FIFO is not read" "[ $? -eq 1 ] && grep -q 'fifo: not a regular file' '$t/err'"
"$cli" dump /proc/self/mem >/dev/null 2>"$t/err"
check "a read error gives the system's reason" \
    "[ $? -eq 1 ] && grep -q 'mem: Input/output error' '$t/err' && ! grep -q Format '$t/err'"

# A full disk: the save fails, says so, and the file already there stays as it was.
full_disk() {
    mount -t tmpfs -o size=16k tmpfs "$t/disk" || return 2
    "$cli" new "$t/disk/keep.ATF" || return 3
    printf 'x' >>"$t/disk/keep.ATF"
    cp "$t/disk/keep.ATF" "$t/keep.copy"
    "$cli" resave "$t/new.ATF" "$t/disk/keep.ATF" 2>"$t/err"
    [ $? -eq 1 ] || return 4
    grep -q '^Error: Cannot save .*keep.ATF' "$t/err" || return 5
    cmp -s "$t/disk/keep.ATF" "$t/keep.copy" || return 6
    [ "$(ls "$t/disk")" = keep.ATF ] || return 7
}
mkdir "$t/disk"
export -f full_disk; export cli t
if [ "$(id -u)" -eq 0 ]; then unshare -m bash -c full_disk; else unshare -rm bash -c full_disk; fi
rc=$?
case $rc in
0) ;;
1 | 2) echo "skipped: cannot make a mount namespace or mount a small filesystem here" ;; # full_disk never returns 1
*) echo "FAIL: saving onto a full disk (step $rc)"; fail=1 ;;
esac
exit $fail
