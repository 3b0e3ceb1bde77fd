#!/bin/sh
# What Windows reads from the window program itself: the icon "MAINICON" in
# every size made from data/icons, the version resource the file's
# properties and the installed-programs list show, and the manifest that
# gives the common controls the desktop's visual style and declares the
# program aware of the system's density (laid out once, not stretched).
# Usage: resources_test.sh WRESTOOL ICOTOOL PROGRAM VERSION
set -eu
wrestool=$1
icotool=$2
program=$3
version=$4
. "$(dirname "$0")/checks.sh"

if "$wrestool" -x --type=14 --name=MAINICON "$program" >"$work/main.ico" 2>/dev/null &&
    [ -s "$work/main.ico" ]; then
    sizes=$("$icotool" -l "$work/main.ico" |
        sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=32 .*/\1x\2/p' | tr '\n' ' ')
    [ "$sizes" = "16x16 32x32 48x48 64x64 128x128 256x256 " ] ||
        fail "MAINICON holds [$sizes], not every size at 32 bits"
else
    fail "no icon resource MAINICON"
fi

# The version block's texts, each key on the line before its value.
"$wrestool" -x --raw --type=16 "$program" >"$work/version" 2>/dev/null || true
pairs=$(iconv -f UTF-16LE -t UTF-8 <"$work/version" 2>/dev/null | tr -c '[:print:]' '\n' |
    grep -v '^$' | awk 'NR > 1 { print previous "=" $0 } { previous = $0 }')
for pair in ProductName=Quendra "FileVersion=$version" "ProductVersion=$version" \
    OriginalFilename=quendra.exe; do
    printf '%s\n' "$pairs" | grep -qxF "$pair" || fail "the version resource lacks $pair"
done

"$wrestool" -x --raw --type=24 --name=1 "$program" >"$work/manifest" 2>/dev/null || true
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "$work/manifest" ||
    fail "the manifest does not ask for the common controls 6 (visual styles)"
grep -q '<dpiAware>true</dpiAware>' "$work/manifest" ||
    fail "the manifest does not declare the program aware of the system's density"

finish
