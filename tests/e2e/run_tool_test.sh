#!/bin/sh
# tools/run on a machine without a display: it must start the program on a
# virtual X server, save a picture of the whole window, end the program with
# Alt+Q and see exit code 0 (tools/run fails otherwise).
# Usage: run_tool_test.sh path/to/tools/run path/to/quendra
set -eu
tool=$1
executable=$2
# In a sanitizer build: libdbus's own leak at exit is not Quendra's.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp"
export LSAN_OPTIONS

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

if ! env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=de_DE.UTF-8 TZ=Europe/Berlin \
    "$tool" "$executable" >output 2>&1; then
    cat output
    echo "FAIL: tools/run failed" >&2
    exit 1
fi
picture="$work/build/quendra.png"
if [ "$(tail -n 1 output)" != "$picture" ]; then
    cat output
    echo "FAIL: tools/run did not print the picture's path" >&2
    exit 1
fi
# The window's client area, 532 x 260 at the design font's text height and
# scaled by the real one: the same shape at any scale.
size=$(identify -format '%w %h' "$picture")
colours=$(identify -format '%k' "$picture")
echo "picture: $size pixels, $colours colours"
if ! echo "$size $colours" | awk '{ exit !($1 >= 532 && $2 >= 260 &&
        $1 * 260 - $2 * 532 < 532 && $2 * 532 - $1 * 260 < 532 && $3 > 16) }'; then
    echo "FAIL: the picture is not the painted window" >&2
    exit 1
fi
echo "PASS"
