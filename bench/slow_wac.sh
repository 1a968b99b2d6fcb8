#!/usr/bin/env bash
# Win At Chess, 1 s per position (about five minutes); not part of make bench.
# Usage: bench/slow_wac.sh [build-dir] [ms per position]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
cd "$(mktemp -d)"
"$build/bench/wac_solve" "${2:-1000}"
