#!/bin/sh
# Runs a Windows test program under Wine, and again, up to three times in all,
# when Wine could not start it. On a loaded machine Wine now and then ends a
# program before its first line runs: with a failure status and no word at
# all, or with only Wine's own complaint ("wine client error: ...", "wine:
# ..."). A test program that runs always writes something (its test list, its
# results, the reason it failed), so such a silent end is Wine's, not the
# program's, and a real failure is never run again.
# Usage: wine-run.sh WINE PROGRAM [ARGUMENT...]
set -u
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

not_started() {
    [ "$1" -ne 0 ] && [ ! -s "$out" ] && ! grep -qv '^wine' "$err"
}

for attempt in 1 2 3; do
    "$@" <&0 >"$out" 2>"$err"
    status=$?
    not_started "$status" || break
    [ "$attempt" -lt 3 ] || break
    echo "wine-run: Wine did not start $2 (status $status, attempt $attempt):" \
        "$(cat "$err")" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
