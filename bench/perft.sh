#!/usr/bin/env bash
# Perft speed of the console command: depth 6 from the initial position
# (119,060,324 nodes), three runs. With Stockfish installed, each run also
# times its `go perft 6` (less its own start and quit) and prints Zelk's
# speed as a share of it. Kiwipete depth 5 is perft_bench.cpp.
# Usage: bench/perft.sh [build-dir] [runs]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
sf=$(command -v stockfish || echo /usr/games/stockfish)
now() { date +%s.%N; }
for ((i = 0; i < runs; i++)); do
    line=$(printf 'perft 6\nquit\n' | "$build/zelk" |
        grep -E '^(ZELK> )*(NODES|TIME USED|NODES/SEC)' | sed 's/^\(ZELK> \)*//' | tr '\n' ' ')
    if [ -x "$sf" ]; then
        t0=$(now)
        printf 'quit\n' | "$sf" >/dev/null
        t1=$(now)
        printf 'go perft 6\nquit\n' | "$sf" >/dev/null
        t2=$(now)
        zelk_s=$(sed -n 's/.*TIME USED   = \([0-9.e+-]*\).*/\1/p' <<<"$line")
        line+=$(awk -v z="$zelk_s" -v a="$t0" -v b="$t1" -v c="$t2" \
            'BEGIN {s = (c - b) - (b - a); printf "  stockfish %.3f s, ratio %.2f", s, s / z}')
    fi
    echo "$line"
done
