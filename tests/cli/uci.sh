# The UCI protocol through a pipe: the switch, the handshake, options, bad input.
. "$(dirname "$0")/lib.bash"

# Runs the engine with the given first argument; protocol output from "id name" on in "proto".
urun() {
    local arg=$1
    shift
    printf '%s\n' "$@" | timeout 20 "$ZELK" $arg >out 2>err
    status=$?
    sed -n '/id name /,$p' out >proto
    sed 's/^\(ZELK> \)*//' out >norm
}
expect_proto() {
    printf '%s\n' "$@" >want
    diff want proto >/dev/null || { fail "protocol output"; diff want proto; }
}
HANDSHAKE=("id name Zelk 0.19" "id author the Zelk developers"
    "option name Hash type spin default 19 min 1 max "
    "option name Ponder type check default true"
    "option name OwnBook type check default false"
    "option name BookFile type string default std_open.bin"
    "option name Classic type check default false"
    "option name MultiPV type spin default 1 min 1 max 64"
    "option name Clear Hash type button"
    "option name Move Overhead type spin default 20 min 0 max 5000" uciok)
# The Hash maximum depends on the machine's memory.
norm_hash() { sed -i 's/^\(option name Hash type spin default 19 min 1 max \)[0-9]*$/\1/' proto; }

# "-uci": the handshake, isready, and nothing but protocol lines; unknown lines,
# debug and register say nothing; unknown words before a command are skipped.
urun -uci uci isready "debug on" "register later" "xyzzy" "" "   " "joho isready" \
    "setoption name Clear Hash" "setoption name Hash value 8" "setoption name Ponder value false" \
    "setoption name OwnBook value false" "setoption name BookFile value other.bin" ucinewgame \
    "position startpos moves e2e4 e7e5 e1e2" "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1" quit
[ "$status" -eq 0 ] || fail "quit status $status"
norm_hash
expect_proto "${HANDSHAKE[@]}" readyok readyok
# No banner, no prompt in this mode.
! grep -q 'ZELK>' out || fail "console prompt in UCI mode"

# "uci" typed at the console switches for good; the console lines come before.
urun "" uci isready quit
expect_text "ZELK> id name Zelk 0.19"
sed -i '1s/^ZELK> //' proto
norm_hash
expect_proto "${HANDSHAKE[@]}" readyok
# " uci" is no switch.
urun "" " uci" quit
expect_line "Error - Unknown Command"

# Refused positions and options name the problem in one "info string" line each.
urun -uci uci "position startpos moves e2e4 e7e5 e1e3" "position fen 8/8/8 w - - 0 1" \
    "position fen" "position sideways" "position startpos moves e2e4 x" \
    "setoption name Nonsense value 1" "setoption name OwnBook value maybe" \
    "setoption name Move Overhead value 30" "setoption name Move Overhead value -1" \
    "setoption name move overhead value 5001" isready quit
norm_hash
expect_proto "${HANDSHAKE[@]}" \
    "info string position: illegal move e1e3 (position unchanged)" \
    "info string position: illegal FEN 8/8/8 w - - 0 1 (position unchanged)" \
    "info string position: FEN missing or malformed" \
    "info string position: expected startpos or fen" \
    "info string position: bad move x" \
    "info string No such option: Nonsense" \
    "info string OwnBook: expected true or false" \
    "info string Move Overhead: expected whole milliseconds from 0 to 5000" \
    "info string Move Overhead: expected whole milliseconds from 0 to 5000" readyok

# The log keeps the dialogue: the input trace, the answers and the console lines.
grep -qxF '[UCI]-->isready' zelk.log || fail "input trace in the log"
grep -qxF 'readyok' zelk.log || fail "answers in the log"

# With logging off the console output goes nowhere, the protocol is the same.
printf '[General]\nLogging = 0\n' >zelk.ini
urun -uci uci "position startpos moves e2e4" "setoption name Clear Hash" isready quit
norm_hash
expect_proto "${HANDSHAKE[@]}" readyok
[ -s zelk.log ] && fail "log written with logging off"
rm zelk.ini

# End of input ends the program with status 0; hostile input does not crash it.
long=$(head -c 200000 /dev/zero | tr '\0' 'e')
garbage=$(printf 'position \x01\xff\xfe startpos moves e2e4\x80')
urun -uci uci "position fen $long" "position startpos moves $long" "setoption name $long value 1" \
    "$garbage" "go $long" isready
[ "$status" -eq 0 ] || fail "hostile input: status $status"
grep -qxF readyok proto || fail "hostile input: no readyok"

finish
