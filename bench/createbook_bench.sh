#!/usr/bin/env bash
# Book building: "createbook" at depth 20 on 1200 engine games, side by side
# with polyglot make-book on the same file (best of 3 runs each, games/s), then
# both in alternating runs (best of ROUNDS, default 7) and their ratio.
# Usage: bench/createbook_bench.sh [build-dir] [pgn-file]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zelk="$(cd "${1:-build}" && pwd)/zelk"
pgn="${2:-$here/data/engine-games-1200.pgn}"
if [ ! -f "$pgn" ]; then
    echo "skipped: no $pgn"
    exit 0
fi
pgn=$(cd "$(dirname "$pgn")" && pwd)/$(basename "$pgn")
games=$(grep -c '^\[Event ' "$pgn")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

best_ms() {  # command...; prints the best wall time of 3 runs in microseconds
    local best=999999999 start us
    for _ in 1 2 3; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        us=$((($(date +%s%N) - start) / 1000))
        [ "$us" -lt "$best" ] && best=$us
    done
    echo "$best"
}
report() {  # label microseconds
    awk -v l="$1" -v us="$2" -v g="$games" \
        'BEGIN { printf "%-44s %8.3f s  %8.0f games/s\n", l, us / 1e6, g / (us / 1e6) }'
}
zelk_book() { printf 'createbook %s book.bin 20\nquit\n' "$pgn" | "$zelk"; }

echo "$games games, depth 20"
# Zelk's default tables: every game's set-up clears them (twice a game).
rm -f zelk.ini
report "zelk createbook (default hash tables)" "$(best_ms zelk_book)"
# Book building searches nothing: the smallest tables.
printf '[Hash]\nSize = 0\n[PawnHash]\nSize = 0\n[General]\nLogging = off\n' >zelk.ini
report "zelk createbook (smallest tables, no log)" "$(best_ms zelk_book)"
# What the process start (tables, KPK database, hash allocation) takes of it.
zelk_quit() { printf 'quit\n' | "$zelk"; }
awk -v us="$(best_ms zelk_quit)" 'BEGIN { printf "%-44s %8.3f s\n", "  of which zelk start-up and quit", us / 1e6 }'
if [ -x /usr/games/polyglot ]; then
    report "polyglot make-book -max-ply 20" \
        "$(best_ms /usr/games/polyglot make-book -pgn "$pgn" -bin pg.bin -max-ply 20)"
else
    echo "polyglot not installed"
fi
if [ -x /usr/games/polyglot ]; then
    # In turns, so that a load change on a shared machine hits both alike.
    bz=999999999 bp=999999999
    for ((r = 0; r < ${ROUNDS:-7}; r++)); do
        t=$(date +%s%N); zelk_book >/dev/null 2>&1; us=$((($(date +%s%N) - t) / 1000))
        [ "$us" -lt "$bz" ] && bz=$us
        t=$(date +%s%N)
        /usr/games/polyglot make-book -pgn "$pgn" -bin pg.bin -max-ply 20 >/dev/null 2>&1
        us=$((($(date +%s%N) - t) / 1000))
        [ "$us" -lt "$bp" ] && bp=$us
    done
    awk -v z="$bz" -v p="$bp" 'BEGIN { printf "alternating, best of each: zelk %.3f s, polyglot %.3f s, zelk speed %.2f x polyglot\n", z / 1e6, p / 1e6, p / z }'
fi
