#!/usr/bin/env bash
# Runs every benchmark against a Release build and prints its figures.
# Usage: bench/run.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="$(cd "${1:-build}" && pwd)"
for script in "$here"/*.sh; do
    case "$(basename "$script")" in run.sh | slow_*) continue ;; esac
    echo "== $(basename "$script")"
    bash "$script" "$build"
done
for prog in "$build"/bench/*_bench; do
    [ -x "$prog" ] || continue
    echo "== $(basename "$prog")"
    (cd "$(mktemp -d)" && "$prog")
done
