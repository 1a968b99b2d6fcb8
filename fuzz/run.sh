#!/usr/bin/env bash
# Runs every fuzz target for a bounded time (first argument, seconds; 60 by
# default) from its seed corpus, prints its figures, and fails on any report
# (crash, sanitizer error, failed check, time-out, memory limit).
# Expects the targets built by `make fuzz` (FUZZ_BUILD, default build-fuzz).
set -uo pipefail
secs=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-build-fuzz}
[[ $build = /* ]] || build="$root/$build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
# The engine reads zelk.ini from its working folder: the smallest tables keep
# the clearing at every set-up cheap.
printf '[Hash]\nSize = 0\n[PawnHash]\nSize = 0\n[General]\nLogging = off\n' >"$work/zelk.ini"

failed=0
printf '%-8s %10s %12s %8s  %s\n' target exec/s executions cov result
for t in ${FUZZ_TARGETS:-fen epd san console ini pgn uci xboard}; do
    bin="$build/fuzz/fuzz_$t"
    if [ ! -x "$bin" ]; then
        echo "missing $bin (run make fuzz)"
        failed=1
        continue
    fi
    # New inputs go to a scratch copy; the seeds in the repository stay as they are.
    corpus="$work/corpus-$t"
    mkdir -p "$corpus"
    cp "$root/fuzz/corpus/$t"/* "$corpus"/ 2>/dev/null
    log="$work/$t.log"
    (cd "$work" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$bin" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$t-" "$corpus") >"$log" 2>&1
    rc=$?
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    result=ok
    if [ "$rc" -ne 0 ] || grep -qE 'ERROR: |FUZZ FAILURE|runtime error|Board check failed' "$log"; then
        result="FAILED (exit $rc)"
        failed=1
    fi
    printf '%-8s %10s %12s %8s  %s\n' "$t" "${rate:-?}" "${execs:-?}" "${cov:-?}" "$result"
    if [ "$result" != ok ]; then
        grep -E -A25 'ERROR: |FUZZ FAILURE|runtime error|Board check failed' "$log" | head -60
        echo "(inputs that failed are kept in $artifacts)"
    fi
done
exit "$failed"
