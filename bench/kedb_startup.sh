#!/usr/bin/env bash
# Start-to-quit wall time with and without an existing kedb.kpk (the missing
# file is built at start-up).
# Usage: bench/kedb_startup.sh [build-dir]
set -euo pipefail
zelk="$(cd "${1:-build}" && pwd)/zelk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
best_of_5() {  # prepare-command
    local best=999999999
    for _ in 1 2 3 4 5; do
        eval "$1"
        local start=$(date +%s%N)
        printf 'quit\n' | "$zelk" >/dev/null
        local us=$((($(date +%s%N) - start) / 1000))
        [ "$us" -lt "$best" ] && best=$us
    done
    echo "$((best / 1000)).$(printf '%03d' $((best % 1000))) ms"
}
echo "start-to-quit without kedb.kpk (built at start): best of 5 = $(best_of_5 'rm -f kedb.kpk')"
echo "start-to-quit with kedb.kpk: best of 5 = $(best_of_5 ':')"
