# UCI searches through a pipe, with lines sent while the engine thinks.
. "$(dirname "$0")/lib.bash"

# The engine reads a pipe that stays open between lines; its answers grow in eng.out.
start() {
    rm -f in.fifo eng.out
    mkfifo in.fifo
    "$ZELK" -uci <in.fifo >eng.out 2>eng.err &
    pid=$!
    exec 7>in.fifo
    send uci
}
send() { printf '%s\n' "$@" >&7; }
# Waits until the engine has read everything sent so far (before timing it).
sync_engine() {
    local n=$(($(count '^readyok$') + 1))
    send isready
    wait_for '^readyok$' "$n"
}
count() { grep -cE -- "$1" eng.out; }
# Waits until the pattern has been answered n times (default 1); false after t seconds.
wait_for() {
    local re=$1 n=${2:-1} t=${3:-20} end=$((SECONDS + ${3:-20}))
    until [ "$(count "$re")" -ge "$n" ]; do
        [ "$SECONDS" -ge "$end" ] && { fail "no '$re' (x$n) within $t s"; return 1; }
        sleep 0.05
    done
}
# Ends the engine with "quit" (unless told it has quit already); its exit status in $status.
finish_engine() {
    [ "${1:-}" = quit_sent ] || send quit
    exec 7>&-
    local end=$((SECONDS + 10))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -ge "$end" ] && { fail "engine did not end"; kill "$pid"; break; }
        sleep 0.05
    done
    wait "$pid"
    status=$?
    # Nothing but protocol lines after the handshake.
    sed -n '/^id name /,$p' eng.out | grep -vE '^(id|option|uciok|readyok|info|bestmove) ' |
        grep -vxE 'uciok|readyok' >stray
    [ -s stray ] && { fail "stray output"; head -3 stray; }
    cp eng.out out
}
ms() { echo $(($(date +%s%N) / 1000000)); }
# Upper time bounds stretch for a checked (sanitizer) build, which searches far slower
# and checks its clock less often; the lower bounds prove the budgets either way.
case "$ZELK" in *sanitize*) slack=5 ;; *) slack=1 ;; esac
within() { [ "$1" -lt $(($2 * slack)) ]; }

# "go depth 1": depth-1 lines only, one legal best move, a mate found with its score.
start
send "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 f8c5 d2d4 c5d4 f3d4 c6d4 c2c3 d4e6 c1e3" \
    "go depth 1"
wait_for '^bestmove'
[ "$(count '^info depth [^1] ')" -eq 0 ] || fail "go depth 1 went deeper"
[ "$(count '^info depth 1 seldepth [0-9]+ score cp -?[0-9]+ nodes [0-9]+ nps [0-9]+ hashfull [0-9]+ time [0-9]+ pv [a-h][1-8][a-h][1-8]')" -ge 1 ] ||
    fail "depth-1 info line"
grep -qE '^bestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8])?$' eng.out || fail "bestmove form"
# Mate in one (Qxf7#): a mate score and the mating move; then mated and stalemated sides.
send "position startpos moves e2e4 e7e5 f1c4 b8c6 d1h5 g8f6" "go depth 3"
wait_for '^bestmove' 2
grep -qE '^info depth [0-9]+ seldepth [0-9]+ score mate 1 .* pv h5f7$' eng.out || fail "mate score"
[ "$(grep '^bestmove' eng.out | sed -n 2p | cut -d' ' -f2)" = h5f7 ] || fail "mating move"
send "position startpos moves f2f3 e7e5 g2g4 d8h4" "go depth 3" \
    "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1" "go wtime 1000 btime 1000"
wait_for '^bestmove' 4
[ "$(count '^info depth 0 score mate 0$')" -eq 1 ] || fail "mated: info line"
[ "$(count '^info depth 0 score cp 0$')" -eq 1 ] || fail "stalemate: info line"
[ "$(count '^bestmove 0000$')" -eq 2 ] || fail "no move: bestmove 0000"
# Moves that are legal only after a correct en passant (d7f5 crosses f5), promotion
# to a knight (h8f7) and castling (f1e1 needs the rook on f1); the same list with a
# queen promotion is refused. Black then takes the knight.
send "position startpos moves e2e4 d7d5 e4e5 f7f5 e5f6 d8d7 f6g7 d7f5 g7h8n b8c6 h8f7 a7a6 g1f3 \
a6a5 f1e2 a5a4 e1g1 a4a3 f1e1" "go depth 1" \
    "position startpos moves e2e4 d7d5 e4e5 f7f5 e5f6 d8d7 f6g7 d7f5 g7h8q b8c6 h8f7" "go depth 1"
wait_for '^bestmove' 6
[ "$(grep '^bestmove' eng.out | sed -n 5p | cut -d' ' -f2)" = f5f7 ] ||
    fail "special moves: $(grep '^bestmove' eng.out | tr '\n' ' ')"
[ "$(count '^info string position: illegal move h8f7 \(position unchanged\)$')" -eq 1 ] ||
    fail "queen promotion accepted"
[ "$(grep '^bestmove' eng.out | sed -n 6p | cut -d' ' -f2)" = f5f7 ] || fail "last good position kept"
finish_engine
[ "$status" -eq 0 ] || fail "status $status"

# "go nodes 1000" stops at 1000 nodes; "go movetime" keeps its time.
start
send "position startpos moves d2d4 d7d5 c2c4" "go nodes 1000"
wait_for '^bestmove'
grep -qxE 'info nodes 100[0-9] time [0-9]+ nps [0-9]+' eng.out || fail "node limit: $(grep '^info nodes' eng.out)"
# A keyword without its number leaves the next keyword alone.
send "go depth nodes 50"
wait_for '^bestmove' 2
grep -qxE 'info nodes 5[0-9] time [0-9]+ nps [0-9]+' eng.out || fail "depth without a number"
sync_engine
t0=$(ms)
send "go movetime 400"
wait_for '^bestmove' 3
elapsed=$(($(ms) - t0))
# The console's fixed-time rule: 400 ms less max(20 ms, 2 %) = 380 ms.
[ "$elapsed" -ge 380 ] && within "$elapsed" 1500 || fail "movetime 400 took $elapsed ms"
# A fallen flag (a negative clock) still gets a move at once.
sync_engine
t0=$(ms)
send "go wtime 60000 btime -50"  # Black to move
wait_for '^bestmove' 4
within $(($(ms) - t0)) 1000 || fail "negative clock: $(($(ms) - t0)) ms"
finish_engine

# "go infinite": isready is answered at once and the search goes on; stop ends it
# with one bestmove; lines sent meanwhile are kept and run afterwards.
start
sync_engine
send "position startpos" "go infinite"
sleep 0.5
send isready
wait_for '^readyok' 2
sleep 0.3
[ "$(count '^bestmove')" -eq 0 ] || fail "bestmove before stop"
send "position startpos moves e2e4" stop
wait_for '^bestmove'
# Searched until stop (0.8 s), not until isready (0.5 s).
searched=$(sed -n 's/^info nodes [0-9]* time \([0-9]*\) .*/\1/p' eng.out)
[ "${searched:-0}" -ge 750 ] || fail "search did not go on after isready (${searched:-?} ms)"
[ "$(grep -nx readyok eng.out | tail -1 | cut -d: -f1)" -lt "$(grep -n '^bestmove' eng.out | cut -d: -f1)" ] ||
    fail "readyok after bestmove"
send "go depth 1"
wait_for '^bestmove' 2
# The kept "position" applied: the second search moved for Black.
[ "$(grep '^bestmove' eng.out | sed -n 2p | cut -c11)" -ge 5 ] || fail "queued position lost"
# A search that ends by itself (a mate found) still waits for stop.
send "position startpos moves e2e4 e7e5 f1c4 b8c6 d1h5 g8f6" "go infinite"
sleep 0.5
send isready
wait_for '^readyok' 3
[ "$(count '^bestmove')" -eq 2 ] || fail "infinite search answered before stop"
send stop
wait_for '^bestmove' 3
[ "$(grep '^bestmove' eng.out | sed -n 3p)" = "bestmove h5f7" ] || fail "bestmove after stop"
finish_engine

# "go ponder": no bestmove until ponderhit, then the clock's budget; a ponder
# search that is stopped answers at once.
start
sync_engine
send "position startpos moves e2e4 e7e5 g1f3 b8c6" "go ponder wtime 20000 btime 20000"
sleep 0.6
send isready
wait_for '^readyok' 2
[ "$(count '^bestmove')" -eq 0 ] || fail "bestmove while pondering"
t0=$(ms)
send ponderhit
wait_for '^bestmove'
elapsed=$(($(ms) - t0))
# 20 s for the rest of the game: a target of about 600 ms from ponderhit (less
# once the pondering has settled the move), at most three times that.
[ "$elapsed" -ge 50 ] && within "$elapsed" 2500 || fail "ponderhit budget: $elapsed ms"
send "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6" "go ponder wtime 20000 btime 20000"
sleep 0.4
send stop
wait_for '^bestmove' 2
finish_engine

# The clock: with 40 moves to go a target of 60 s / 41 and some over it (about 1.7 s),
# less when the best move stays, more when it keeps changing (as it does here), at
# most three times the target.
start
sync_engine
t0=$(ms)
send "position startpos" "go wtime 60000 btime 60000 movestogo 40"
wait_for '^bestmove'
elapsed=$(($(ms) - t0))
[ "$elapsed" -ge 400 ] && within "$elapsed" 5300 || fail "budget of 40 moves in 60 s: $elapsed ms"
# Black's clock for Black, with its increment: a target of 2 s / 32 + 75 ms.
sync_engine
t0=$(ms)
send "position startpos moves e2e4" "go wtime 500000 btime 2000 winc 0 binc 100"
wait_for '^bestmove' 2
elapsed=$(($(ms) - t0))
within "$elapsed" 700 || fail "black's clock: $elapsed ms"
finish_engine

# OwnBook: a book move without a search; switched off, the engine searches again.
cp "$DATA/book_e4_d4.bin" .
start
send "setoption name BookFile value book_e4_d4.bin" "setoption name OwnBook value true" \
    "position startpos" "go depth 3"
wait_for '^bestmove'
grep -qxE 'bestmove (e2e4|d2d4)' eng.out || fail "book move: $(grep '^bestmove' eng.out)"
[ "$(count '^info depth')" -eq 0 ] || fail "searched with a book move"
send "setoption name OwnBook value false" "go depth 1"
wait_for '^bestmove' 2
[ "$(count '^info depth 1 ')" -ge 1 ] || fail "no search with the book off"
send "setoption name BookFile value missing.bin" "setoption name OwnBook value true" isready
wait_for '^readyok'
[ "$(count '^info string OwnBook: could not open the book missing.bin$')" -eq 1 ] ||
    fail "missing book not reported"
finish_engine

# "quit" during a search ends the program at once, without a bestmove; so does
# the end of input.
start
sync_engine
send "position startpos" "go infinite"
sleep 0.3
t0=$(ms)
send quit
finish_engine quit_sent
[ "$status" -eq 0 ] || fail "quit status $status"
within $(($(ms) - t0)) 2000 || fail "quit took too long"
[ "$(count '^bestmove')" -eq 0 ] || fail "bestmove after quit"
printf 'uci\nposition startpos\ngo infinite\n' | timeout 10 "$ZELK" -uci >out 2>&1
[ $? -eq 0 ] || fail "end of input during a search"

finish
