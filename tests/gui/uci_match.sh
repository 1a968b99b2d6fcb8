#!/bin/bash
# Zelk's UCI mode under a real client: Debian's polyglot adapter under xboard
# in match mode (on a private Xvfb display) against another engine.
#   tests/gui/uci_match.sh [zelk] [games] [opponent] [minutes per 40 moves] [folder]
# PONDER=1 lets both engines think on the opponent's time (go ponder / ponderhit);
# PROTOCOL=xboard runs Zelk in its XBoard mode instead, for comparison.
# Passes when every game ends normally: a result, no illegal move, no time
# forfeit, no lost engine. The folder keeps the games (games.pgn) and logs.
set -u
ZELK=$(readlink -f "${1:-build/zelk}")
GAMES=${2:-2}
OPPONENT=${3:-fairymax}
MINUTES=${4:-1}
WORK=${5:-$(mktemp -d)}
# polyglot and the engines live in the games folder, which not every PATH has.
export PATH="$PATH:/usr/games"
mkdir -p "$WORK/zelk" "$WORK/opponent" "$WORK/home"
WORK=$(readlink -f "$WORK")
for tool in xboard polyglot Xvfb "$OPPONENT"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool not installed"; exit 2; }
done
[ -x "$ZELK" ] || { echo "FAIL: no engine at $ZELK"; exit 2; }
# Whatever the engine reads at start-up sits beside its binary or in the repository.
root=$(cd "$(dirname "$0")/../.." && pwd)
for f in kedb.kpk std_open.bin; do
    for d in "$(dirname "$ZELK")" "$root"; do
        [ -f "$d/$f" ] && { cp "$d/$f" "$WORK/zelk/"; break; }
    done
done

# A long game gets several 40-move periods; allow for all of them and start-up.
LIMIT=${LIMIT:-$((GAMES * (MINUTES * 60 * 2 * 4 + 30)))}
pids=()
cleanup() {
    # Only what this script started: each in its own process group.
    for p in "${pids[@]}"; do kill -TERM -- "-$p" 2>/dev/null; done
    sleep 1
    for p in "${pids[@]}"; do kill -KILL -- "-$p" 2>/dev/null; done
}
trap cleanup EXIT

# A free display: Xvfb names it on descriptor 3.
exec 3<> <(:)
setsid Xvfb -displayfd 3 -screen 0 1024x768x16 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
pids+=($!)
display=""
for _ in $(seq 50); do
    read -r -t 0.2 display <&3 && break
done
[ -n "$display" ] || { echo "FAIL: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 2; }
export DISPLAY=":$display"

ponder=-xponder
[ "${PONDER:-0}" = 1 ] && ponder=-ponder
first=(-fcp "$ZELK -uci" -fUCI)
[ "${PROTOCOL:-uci}" = xboard ] && first=(-fcp "$ZELK -xboard")
cd "$WORK" || exit 2
HOME="$WORK/home" setsid xboard \
    "${first[@]}" -fd "$WORK/zelk" \
    -scp "$OPPONENT" -sd "$WORK/opponent" -secondComputerString "" \
    -matchGames "$GAMES" -tc "$MINUTES" -mps 40 -inc -1 "$ponder" \
    -autoCallFlag true -testClaims true -checkMates true -materialDraws true \
    -adjudicateDrawMoves 200 -popupExitMessage false -saveGameFile "$WORK/games.pgn" \
    -settingsFile "$WORK/home/xboardrc" -saveSettingsOnExit false \
    -debugMode true -nameOfDebugFile "$WORK/xboard.debug" -engineDebugOutput 1 \
    >"$WORK/xboard.out" 2>&1 &
xb=$!
pids+=($xb)
start=$(date +%s)
while kill -0 "$xb" 2>/dev/null; do
    if [ $(($(date +%s) - start)) -ge "$LIMIT" ]; then
        echo "FAIL: the match took more than $LIMIT s"
        exit 1
    fi
    sleep 2
done

fail=0
results=$(grep -c '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' games.pgn 2>/dev/null)
[ "${results:-0}" -eq "$GAMES" ] || { echo "FAIL: ${results:-0} of $GAMES games have a result"; fail=1; }
# How each game ended: the comment before the result of the move text.
endings=$(grep -o '{[^}]*} *\(1-0\|0-1\|1/2-1/2\|\*\)' games.pgn 2>/dev/null)
echo "$endings"
if echo "$endings" | grep -qiE 'time|illegal|forfeit|disconnect|crash|exit|abort|\*$'; then
    echo "FAIL: a game did not end normally"
    fail=1
fi
if grep -qiE 'illegal move' xboard.debug 2>/dev/null; then
    echo "FAIL: illegal move in the xboard log"
    grep -iE 'illegal move' xboard.debug | head -5
    fail=1
fi
[ "$fail" -eq 0 ] && echo "all $GAMES games ended normally ($WORK)"
exit "$fail"
