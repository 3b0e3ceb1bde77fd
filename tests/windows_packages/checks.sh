# What the package checks share, sourced by each: a C locale, `fail` that
# reports a failed check and counts it so that the other checks still run,
# `finish` that ends with 1 after any failure, and a scratch folder $work
# removed at the end.
export LC_ALL=C

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# finish [TEXT]: exit 1 after any failure, else print PASS and TEXT.
finish() {
    [ "$failures" -eq 0 ] || exit 1
    echo "PASS${1:+: $1}"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
