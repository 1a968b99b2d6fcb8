# Every position of perft.epd at every listed depth (about 420 million nodes).
# Runs the perft program that sits next to the engine in the build tree.
. "$(dirname "$0")/lib.bash"

tests="$(dirname "$ZELK")/tests/zelk_perft_full"
[ -x "$tests" ] || { echo "FAIL: no test binary at $tests"; exit 1; }
"$tests" >full.log 2>&1 || {
    tail -40 full.log
    exit 1
}
grep -q '\[  PASSED  \] 1 test' full.log || { tail -20 full.log; fail "full perft not run"; }
finish
