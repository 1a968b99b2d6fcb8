#!/usr/bin/env bash
# Zelk against a Debian engine under the real XBoard front end: every game in an
# XBoard of its own (match mode) on a virtual screen of its own, Zelk with each
# colour in turn. A game passes when the saved PGN shows a normal end (mate,
# draw rule, resignation or adjudication by XBoard) with no illegal move, no
# time forfeit (XBoard calls the flag) and no engine death on Zelk's side (an abnormal end that gives
# Zelk the point is the opponent's, and is only noted).
#
# Usage: tests/gui/xboard_match.sh ZELK [GAMES] [OPPONENT]
#   GAMES     number of games (default 2), odd games with Zelk as white
#   OPPONENT  an XBoard engine (default /usr/games/fairymax)
# Environment: PARALLEL games at once (default 2), TC minutes (or M:SS) per MPS
# moves (default 1 and 40), INC seconds of increment (then TC is the whole game,
# MPS unused; INC=0 is sudden death), PONDER true/false (default true), LIMIT seconds per game
# (default 600), OUT folder for the games and logs (default a temporary one,
# removed unless KEEP=1), SHOT a PNG file for a screenshot of the first game.
set -u
[ $# -ge 1 ] || { echo "usage: $0 ZELK [GAMES] [OPPONENT]"; exit 2; }
ZELK=$(realpath "$1")
GAMES=${2:-2}
OPP=${3:-/usr/games/fairymax}
PARALLEL=${PARALLEL:-2}
TC=${TC:-1}
MPS=${MPS:-40}
INC=${INC:-}
# The clock in seconds, for the figures of the verdict.
TC_SECS=$(awk -v t="$TC" 'BEGIN { n = split(t, p, ":"); print n == 2 ? p[1] * 60 + p[2] : t * 60 }')
PONDER=${PONDER:-true}
LIMIT=${LIMIT:-600}
SHOT=${SHOT:-}
XBOARD=${XBOARD:-/usr/games/xboard}
for tool in "$XBOARD" Xvfb "$OPP"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 2; }
done
if [ -n "${OUT:-}" ]; then
    mkdir -p "$OUT"
    OUT=$(realpath "$OUT")
else
    OUT=$(mktemp -d)
    [ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$OUT"' EXIT
fi
OPPNAME=$(basename "$OPP")
# The repository's commented defaults, so that Zelk starts without complaints.
INI=$(dirname "$(realpath "$0")")/../../zelk.ini

# One game in folder game$1; writes its verdict to the folder's "verdict".
play_game() {
    local i=$1 dir="$OUT/game$i" white
    mkdir -p "$dir"
    # Zelk through a wrapper that records how it ended. XBoard signals the
    # wrapper after "quit"; the trap lets it wait for Zelk (which gets the default
    # signal handling back) and record its status.
    cat >"$dir/zelk-engine" <<WRAP
#!/usr/bin/env bash
trap 'true' TERM INT
"$ZELK" -xboard 2>>"$dir/zelk.err"
echo \$? >>"$dir/zelk.exit"
WRAP
    chmod +x "$dir/zelk-engine"
    [ -f "$INI" ] && cp "$INI" "$dir/zelk.ini"
    local engines
    if [ $((i % 2)) -eq 1 ]; then
        white=zelk
        engines=(-fcp "$dir/zelk-engine" -fd "$dir" -fn Zelk -scp "$OPP" -sd "$dir" -sn "$OPPNAME"
            -secondComputerString "")
    else
        white=$OPPNAME
        engines=(-fcp "$OPP" -fd "$dir" -fn "$OPPNAME" -firstComputerString "" -scp "$dir/zelk-engine"
            -sd "$dir" -sn Zelk)
    fi
    echo "$white" >"$dir/white"

    # A screen of its own; Xvfb picks a free display number.
    rm -f "$dir/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    local xvfb=$!
    for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    if [ ! -s "$dir/display" ]; then
        echo "FAIL no virtual screen" >"$dir/verdict"
        kill "$xvfb" 2>/dev/null
        return
    fi
    local display=":$(head -1 "$dir/display")"
    local ponder=-ponder
    [ "$PONDER" = true ] || ponder=-xponder
    # XBoard in a process group of its own, so that the engines it started go with it.
    local control=(-tc "$TC" -mps "$MPS")
    [ -n "$INC" ] && control=(-tc "$TC" -inc "$INC")
    HOME="$dir" DISPLAY="$display" setsid "$XBOARD" "${engines[@]}" -mg 1 "${control[@]}" \
        "$ponder" -sgf "$dir/game.pgn" -pgnExtendedInfo true -debug -nameOfDebugFile "$dir/xboard.debug" \
        -xexit -saveSettingsOnExit false -adjudicateDrawMoves 150 -autoCallFlag true \
        >"$dir/xboard.out" 2>&1 &
    local xb=$!
    local shooter=
    if [ -n "$SHOT" ] && [ "$i" -eq 1 ]; then
        (sleep 25 && xwd -root -silent -display "$display" | convert xwd:- "png:$SHOT") 2>/dev/null &
        shooter=$!
    fi
    local waited=0
    # XBoard waits at a dialog for ever when an engine dies: stop it then, or at the limit.
    local died=0
    while kill -0 "$xb" 2>/dev/null && [ "$waited" -lt "$LIMIT" ]; do
        sleep 1
        waited=$((waited + 1))
        if { [ -s "$dir/zelk.exit" ] && grep -qvx 0 "$dir/zelk.exit"; } ||
            grep -qiE "failed to start|exited unexpectedly" "$dir/xboard.out"; then
            died=1
            break
        fi
    done
    local timedOut=0
    if kill -0 "$xb" 2>/dev/null; then
        [ "$died" -eq 1 ] || timedOut=1
        kill -TERM -- "-$xb" 2>/dev/null
        sleep 2
        kill -KILL -- "-$xb" 2>/dev/null
    fi
    wait "$xb" 2>/dev/null
    [ -n "$shooter" ] && wait "$shooter" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    # Engines that outlived XBoard (same process group) are stopped too.
    kill -KILL -- "-$xb" 2>/dev/null

    local verdict
    verdict=$(judge "$dir" "$timedOut")
    echo "$verdict" >"$dir/verdict"
}

# The verdict line of one game: OK or FAIL, the result and the clock figures.
judge() {
    local dir=$1 timedOut=$2 white zelkSide
    white=$(cat "$dir/white")
    [ "$white" = zelk ] && zelkSide=1 || zelkSide=0
    local pgn="$dir/game.pgn" problems=""
    [ "$timedOut" -eq 1 ] && problems+=" not finished in ${LIMIT}s (an engine died or hung)"
    local said
    said=$(grep -iE "failed to start|exited unexpectedly" "$dir/xboard.out" | head -1)
    [ -n "$said" ] && problems+=" XBoard: $said"
    if [ -f "$dir/zelk.exit" ]; then
        grep -qvx 0 "$dir/zelk.exit" && problems+=" zelk exit status $(tr '\n' ' ' <"$dir/zelk.exit")"
    else
        problems+=" zelk did not exit"
    fi
    # Either engine refusing a move means the two hold different positions.
    grep -qE "^[0-9]+ <(first|second) *: *(Illegal move|tellusererror)" "$dir/xboard.debug" 2>/dev/null &&
        problems+=" an engine refused a move"
    [ -s "$dir/zelk.err" ] && problems+=" zelk wrote to stderr"
    local summary
    if [ ! -s "$pgn" ]; then
        problems+=" no PGN"
        summary="no game"
    else
        summary=$(awk -v zelkWhite="$zelkSide" -v secs="$TC_SECS" -v mps="$MPS" -v inc="$INC" '
            /^\[Result "/ { result = $2; gsub(/[]"]/, "", result); next }
            /^\[/ { next }
            { text = text " " $0 }
            END {
                gsub(/\{/, " { ", text); gsub(/\}/, " } ", text)
                n = split(text, tok, /[ \t]+/)
                ply = 0; inComment = 0; comment = ""; last = ""
                for (k = 1; k <= n; k++) {
                    t = tok[k]
                    if (t == "") continue
                    if (t == "{") { inComment = 1; comment = ""; continue }
                    if (t == "}") {
                        inComment = 0
                        if (comment ~ /^ *[-+]?[0-9.]+\/[0-9]+( [0-9.]+)? *$/) {
                            split(comment, f, " ")
                            if (((ply % 2) == 1) == (zelkWhite == 1)) { used += f[2]; }
                        } else last = comment
                        continue
                    }
                    if (inComment) { comment = comment (comment == "" ? "" : " ") t; continue }
                    if (t ~ /^[0-9]+\.+$/ || t ~ /^(1-0|0-1|1\/2-1\/2|\*)$/) continue
                    sub(/^[0-9]+\.+/, "", t)
                    if (t != "") ply++
                }
                zelkMoves = zelkWhite == 1 ? int((ply + 1) / 2) : int(ply / 2)
                periods = int((zelkMoves + mps - 1) / mps); if (periods < 1) periods = 1
                clock = inc != "" ? secs + inc * zelkMoves : periods * secs
                printf "%s {%s} plies %d, zelk used %.1f s of %d s (%.0f%%)\n", result, last, ply, used, clock, 100 * used / clock
            }' "$pgn")
        local result=${summary%% *} ending
        ending=$(sed 's/^[^{]*{\([^}]*\)}.*/\1/' <<<"$summary")
        case "$result" in 1-0 | 0-1 | 1/2-1/2) ;; *) problems+=" result $result" ;; esac
        # An abnormal end (time, illegal move, false claim, a lost engine) is
        # Zelk's fault unless Zelk got the point: the opponent's is only noted.
        if grep -qiE "time|illegal|invalid|false|exit|crash|disconnect|abort|forfeit|flag|stall" <<<"$ending"; then
            if { [ "$result" = 1-0 ] && [ "$white" = zelk ]; } || { [ "$result" = 0-1 ] && [ "$white" != zelk ]; }; then
                summary+=" (the opponent's fault)"
            else
                problems+=" abnormal end"
            fi
        fi
    fi
    local status=OK
    [ -n "$problems" ] && status=FAIL
    echo "$status white=$white $summary${problems:+ --$problems}"
}

running=0
for i in $(seq "$GAMES"); do
    play_game "$i" &
    running=$((running + 1))
    if [ "$running" -ge "$PARALLEL" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

# Report: one line per game, the score from Zelk's side and the verdict.
failed=0
points=0
for i in $(seq "$GAMES"); do
    line=$(cat "$OUT/game$i/verdict" 2>/dev/null || echo "FAIL no verdict")
    echo "game $i: $line"
    case "$line" in OK*) ;; *) failed=$((failed + 1)) ;; esac
    white=$(cat "$OUT/game$i/white" 2>/dev/null)
    result=$(awk '{print $3}' <<<"$line")
    case "$result" in
        1/2-1/2) points=$((points + 1)) ;;
        1-0) [ "$white" = zelk ] && points=$((points + 2)) ;;
        0-1) [ "$white" != zelk ] && points=$((points + 2)) ;;
    esac
done
echo "Zelk against $OPPNAME: $((points / 2))$([ $((points % 2)) -eq 1 ] && echo .5) of $GAMES; games in $OUT"
[ "$failed" -eq 0 ] || { echo "$failed game(s) failed"; exit 1; }
