# Shared helpers of the console tests (sourced, not run).
ZELK="$1"
DATA="$2"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
# The KPK database the engine would otherwise build at every first start here.
[ -f "$DATA/kedb.kpk" ] && cp "$DATA/kedb.kpk" .
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Runs the engine on the given input lines; output in $WORK/out, status in $status.
run() {
    printf '%s\n' "$@" | timeout 20 "$ZELK" >out 2>err
    status=$?
    # Replies follow the prompt on the same line; "norm" has the prompts removed.
    sed 's/^\(ZELK> \)*//' out >norm
}
expect_line() {  # the output holds this exact line
    grep -qxF -- "$1" norm || fail "missing line: '$1'"
}
expect_text() {  # the output holds this text somewhere
    grep -qF -- "$1" out || fail "missing text: '$1'"
}
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "--- last output:"; cat out
        exit 1
    fi
    echo "all checks passed"
}
