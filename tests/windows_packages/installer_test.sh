#!/bin/sh
# The setup program as a user meets it, under Wine in a fresh prefix of this
# test's own: a silent install puts the programs into the 64-bit Program
# Files, a Start menu entry onto them and an entry into the installed-programs
# list; the installed window starts, paints and ends with exit code 0; the
# list's quiet uninstall command then removes all three again.
# Usage: installer_test.sh SETUP VERSION PUBLISHER PREFIX RUN_TOOL PROGRAM...
set -eu
setup=$1
version=$2
publisher=$3
prefix=$4
run_tool=$5
shift 5

export WINEPREFIX="$prefix" WINEDEBUG=-all
# No add-on installers, and no menu entries of the Wine desktop's user.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=en_US.UTF-8 TZ=UTC
unset DISPLAY WAYLAND_DISPLAY

fail() {
    echo "FAIL: $*" >&2
    wineserver -k 2>/dev/null || true
    exit 1
}

# Waits until every program in the prefix has ended: the uninstaller, for
# one, returns before its copy in the temporary folder deletes anything.
wait_for_wine() {
    timeout 300 wineserver -w || fail "Wine did not end within 300 s"
}

step() { echo "== $*"; }

folder_path='C:\Program Files\Quendra'
folder="$prefix/drive_c/Program Files/Quendra"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quendra.lnk"
programs_list='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
key="$programs_list\\Quendra"

step "a fresh Wine prefix"
if [ -d "$prefix" ]; then
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
fi
wineboot -i 2>/dev/null || fail "wineboot could not make the prefix"
wait_for_wine

step "silent install"
wine "$setup" /S || fail "the setup program ended with exit code $?"
wait_for_wine

# The programs and the uninstaller, nothing else.
expected=$(for program in "$@" Uninstall; do echo "$program.exe"; done | sort)
actual=$(ls -A "$folder" 2>/dev/null | sort)
[ "$actual" = "$expected" ] || fail "the install folder holds [$actual], expected [$expected]"
[ ! -e "$prefix/drive_c/Program Files (x86)/Quendra" ] ||
    fail "installed into the 32-bit Program Files"
[ -f "$shortcut" ] || fail "no Start menu entry $shortcut"
LC_ALL=C grep -qaF "$folder_path\\quendra.exe" "$shortcut" ||
    fail "the Start menu entry does not lead to $folder_path\\quendra.exe"

# The installed-programs list: each value as `reg query` prints it.
# EstimatedSize is what the folder holds, in KiB.
bytes=0
for file in "$folder"/*; do
    bytes=$((bytes + $(stat -c %s "$file")))
done
# reg's own words go into the failure, to tell a missing key from a failed run.
listing=$(wine reg query "$key" 2>&1) || fail "no uninstall key $key (reg: $listing)"
listing=$(printf '%s\n' "$listing" | tr -d '\r')
while IFS='|' read -r name type value; do
    line="    $name    $type    $value"
    printf '%s\n' "$listing" | grep -qxF "$line" ||
        fail "the uninstall key lacks [$line]; it holds:
$listing"
done <<ROWS
DisplayName|REG_SZ|Quendra
DisplayVersion|REG_SZ|$version
Publisher|REG_SZ|$publisher
DisplayIcon|REG_SZ|$folder_path\\quendra.exe,0
InstallLocation|REG_SZ|$folder_path
UninstallString|REG_SZ|"$folder_path\\Uninstall.exe"
QuietUninstallString|REG_SZ|"$folder_path\\Uninstall.exe" /S
NoModify|REG_DWORD|0x1
NoRepair|REG_DWORD|0x1
EstimatedSize|REG_DWORD|$(printf '0x%x' $((bytes / 1024)))
ROWS

step "the installed window starts and ends with Alt+Q"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && LC_ALL=de_DE.UTF-8 TZ=Europe/Berlin "$run_tool" "$folder/quendra.exe") ||
    fail "the installed quendra.exe did not start, paint and end with exit code 0"
wait_for_wine
for program in "$@"; do
    [ "$program" = quendra-convert ] || continue
    output=$(wine "$folder_path\\quendra-convert.exe" --version) ||
        fail "quendra-convert.exe --version ended with exit code $?"
    output=$(printf '%s\n' "$output" | tr -d '\r')
    [ "$output" = "quendra-convert $version" ] ||
        fail "quendra-convert.exe --version printed [$output], not the version $version"
done

step "silent uninstall with the list's quiet command"
wine "$folder_path\\Uninstall.exe" /S || fail "the uninstaller ended with exit code $?"
wait_for_wine
[ ! -e "$folder" ] || fail "the install folder is still there: $(ls -A "$folder")"
[ ! -e "$shortcut" ] || fail "the Start menu entry is still there"
# Read from the list itself, so that a failing `reg` cannot pass for a
# missing key.
list=$(wine reg query "$programs_list") || fail "the installed-programs list cannot be read"
if printf '%s\n' "$list" | tr -d '\r' | grep -qxF "$key"; then
    fail "the uninstall key is still there"
fi
wait_for_wine
# A failed run keeps its prefix to look into; a passed one frees the space.
rm -rf "$prefix"
echo "PASS"
