#!/usr/bin/env bash
# Start-to-quit wall time and peak resident memory with the default hash sizes.
# Usage: bench/startup.sh [build-dir]
set -euo pipefail
zelk="$(cd "${1:-build}" && pwd)/zelk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
best=999999
for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    printf 'quit\n' | "$zelk" >/dev/null
    ms=$((($(date +%s%N) - start) / 1000))
    [ "$ms" -lt "$best" ] && best=$ms
done
rss=$(printf 'quit\n' | /usr/bin/time -f '%M' "$zelk" 2>&1 >/dev/null | tail -1)
echo "start-to-quit: best of 5 = $((best / 1000)).$(printf '%03d' $((best % 1000))) ms"
echo "peak resident memory: ${rss} KiB"
