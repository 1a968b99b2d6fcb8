#!/usr/bin/env bash
# Win At Chess, 1 s per position (about five minutes); not part of make bench.
# Usage: bench/slow_wac.sh [build-dir] [ms per position] [features, as for sset: c+, c-l-, ...] [processes]
# With several processes (at most 3 beside other work) the suite is shared
# among them; each one still gets the whole time per position.
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
ms="${2:-1000}"
parts="${4:-1}"
case "$parts" in [1-9]) ;; *) echo "slow_wac.sh: processes: 1 to 9" >&2; exit 2 ;; esac
cd "$(mktemp -d)"
if [ -n "${3:-}" ]; then
    printf '[General]\nLogging = off\n[Search]\nFeatures = %s\n' "$3" >zelk.ini
fi
if [ "$parts" = 1 ]; then
    exec "$build/bench/wac_solve" "$ms"
fi
for ((k = 0; k < parts; ++k)); do
    "$build/bench/wac_solve" "$ms" "" "$k/$parts" >"part$k" &
done
wait
awk '/^wac:/ { s += $2; t += $4 } /unsolved:/ { sub(/^ *unsolved:/, ""); u = u $0 }
     END { printf "wac: %d of %d solved at %s ms each\n  unsolved:%s\n", s, t, ms, u }' \
    ms="$ms" part*
