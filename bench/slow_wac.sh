#!/usr/bin/env bash
# Win At Chess, 1 s per position (about five minutes); not part of make bench.
# Usage: bench/slow_wac.sh [build-dir] [ms per position] [features, as for sset: c+, c-l-, ...]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
cd "$(mktemp -d)"
if [ -n "${3:-}" ]; then
    printf '[General]\nLogging = off\n[Search]\nFeatures = %s\n' "$3" >zelk.ini
fi
"$build/bench/wac_solve" "${2:-1000}"
