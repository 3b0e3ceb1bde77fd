#!/bin/sh
# The portable zip holds the programs alone, at its top, each one ready to
# run from wherever it is unpacked: a 64-bit Windows program of the right
# kind (the window a GUI program, quendra-convert a console one), without
# debugging data, importing only DLLs that Windows itself has.
# Usage: zip_test.sh CMAKE ZIP OBJDUMP PROGRAM...
set -eu
cmake=$1
zip=$2
objdump=$3
shift 3
. "$(dirname "$0")/checks.sh"

expected=$(for program in "$@"; do echo "$program.exe"; done | sort)
actual=$("$cmake" -E tar tf "$zip" | sort)
[ "$actual" = "$expected" ] || fail "the zip holds [$actual], expected [$expected]"

cd "$work"
"$cmake" -E tar xf "$zip"
for program in "$@"; do
    file=$program.exe
    case $program in
    quendra-convert) kind="(Windows CUI)" ;;
    *) kind="(Windows GUI)" ;;
    esac
    headers=$("$objdump" -p "$file") || {
        fail "$file is no Windows program"
        continue
    }
    printf '%s\n' "$headers" | grep -qE '^Magic[[:space:]]+020b[[:space:]]+\(PE32\+\)$' ||
        fail "$file is not a 64-bit program"
    printf '%s\n' "$headers" | grep -qE "^Subsystem[[:space:]]+0000000[23][[:space:]]+\\$kind$" ||
        fail "$file is not a $kind program"
    if "$objdump" -h "$file" | grep -q '\.debug_'; then
        fail "$file carries debugging data"
    fi
    # Windows' own DLLs; a MinGW runtime DLL (libstdc++, libgcc, winpthread)
    # would be missing beside the program.
    printf '%s\n' "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | while read -r dll; do
        case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
        kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | shell32.dll | msvcrt.dll | \
            advapi32.dll | ole32.dll | uxtheme.dll | api-ms-win-*.dll) ;;
        *) echo "$dll" ;;
        esac
    done >foreign
    [ ! -s foreign ] || fail "$file needs DLLs Windows does not have: $(cat foreign)"
done
finish "$(echo "$expected" | tr '\n' ' ')"
