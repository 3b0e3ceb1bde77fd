#!/bin/sh
# Runs a Windows test program under Wine, and again, up to three times in all,
# when Wine broke the run. On a loaded machine Wine now and then ends a
# program before its first line runs, with a failure status and no word at
# all or only Wine's own complaint ("wine: ..."), or fails it on the way out
# after every test passed ("wine client error:340: write: Bad file
# descriptor"). A test program that runs always writes something (its test
# list, its results, the reason it failed), and Wine's client errors are
# Wine's, never the program's: a failure without either is run again.
# Usage: wine-run.sh WINE PROGRAM [ARGUMENT...]
set -u
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

wine_broke_it() {
    [ "$1" -ne 0 ] || return 1
    grep -q '^wine client error' "$err" && return 0
    [ ! -s "$out" ] && ! grep -qv '^wine' "$err"
}

for attempt in 1 2 3; do
    "$@" <&0 >"$out" 2>"$err"
    status=$?
    wine_broke_it "$status" || break
    [ "$attempt" -lt 3 ] || break
    echo "wine-run: Wine broke the run of $2 (status $status, attempt $attempt):" \
        "$(cat "$err")" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
