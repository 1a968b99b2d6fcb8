#!/usr/bin/env bash
# Perft speed of the console command: depth 6 from the initial position
# (119,060,324 nodes), three runs. Kiwipete depth 5 is perft_bench.cpp.
# Usage: bench/perft.sh [build-dir]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for _ in 1 2 3; do
    printf 'perft 6\nquit\n' | "$build/zelk" | grep -E '^(ZELK> )*(NODES|TIME USED|NODES/SEC)' |
        sed 's/^\(ZELK> \)*//' | tr '\n' ' '
    echo
done
