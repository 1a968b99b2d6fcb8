#!/bin/bash
# A longer match through the real client, as pairs of games (both colours) on
# parallel virtual displays; prints the score and the time use from Zelk's side.
#   tests/gui/uci_match_parallel.sh [zelk] [pairs] [opponent] [minutes per 40 moves] [folder]
set -u
ZELK=$(readlink -f "${1:-build/zelk}")
PAIRS=${2:-10}
OPPONENT=${3:-phalanx}
MINUTES=${4:-1}
WORK=$(readlink -f "${5:-$(mktemp -d)}")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$WORK"
pids=()
for i in $(seq "$PAIRS"); do
    "$here/uci_match.sh" "$ZELK" 2 "$OPPONENT" "$MINUTES" "$WORK/pair$i" >"$WORK/pair$i.log" 2>&1 &
    pids+=($!)
done
fails=0
for p in "${pids[@]}"; do wait "$p" || fails=$((fails + 1)); done
cat "$WORK"/pair*/games.pgn >"$WORK/all.pgn" 2>/dev/null
echo "pairs with a failed check: $fails of $PAIRS"
python3 - "$WORK/all.pgn" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
games = re.split(r'\n(?=\[Event )', text.strip())
score = n = 0.0
used = []  # Zelk's seconds per game
per_move = []
endings = {}
for g in games:
    tags = dict(re.findall(r'\[(\w+) "([^"]*)"\]', g))
    res = tags.get("Result", "*")
    if res == "*":
        continue
    zelk_white = "zelk" in tags.get("White", "").lower()
    n += 1
    pts = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}[res]
    score += pts if zelk_white else 1 - pts
    body = g.split("\n\n", 1)[-1]
    # Engine moves carry {score/depth seconds}; count plies to know whose move it was.
    ply, mine = -1, []
    for tok in re.findall(r'\{[^}]*\}|[^\s{}]+', body):
        if tok.startswith("{"):
            t = re.match(r'\{[-+]?[\w.#]+/\d+ ([\d.]+)', tok)
            if t and ply >= 0 and (ply % 2 == 0) == zelk_white:
                mine.append(float(t.group(1)))
        elif re.match(r'^\d+\.+$', tok) or tok in ("1-0", "0-1", "1/2-1/2", "*"):
            continue
        else:
            ply += 1
    used.append(sum(mine))
    per_move += mine
    end = re.findall(r'\{([^}]*)\}\s*(?:1-0|0-1|1/2-1/2)\s*$', body)
    key = (end[0] if end else "?") + " " + res
    endings[key] = endings.get(key, 0) + 1
print(f"games {int(n)}: Zelk {score:g} - {n - score:g} ({100 * score / n if n else 0:.1f} %)")
if used:
    print(f"Zelk's time per game: mean {sum(used) / len(used):.1f} s, max {max(used):.1f} s; "
          f"per move: mean {sum(per_move) / len(per_move):.2f} s, max {max(per_move):.2f} s")
for k, v in sorted(endings.items(), key=lambda kv: -kv[1]):
    print(f"  {v:2d} x {k}")
PY
exit $((fails > 0))
