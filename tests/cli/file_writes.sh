# Every file the engine writes is checked: a write that fails is said, and never
# reported as done. Folders stand in for the files (the test may run as root,
# who can write read-only folders), /dev/full for a full disk.
. "$(dirname "$0")/lib.bash"

run() {
    printf '%s\n' "$@" | timeout 120 "$ZELK" >out 2>err
    status=$?
    sed 's/^\(ZELK> \)*//' out >norm
}
no_line() { ! grep -qxF -- "$1" norm || fail "false report: '$1'"; }

# One line solved, one not (so loser.epd gets a line).
{ sed -n 1p "$DATA/wac.epd"; echo 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm Na3; id "never";'; } >one.epd
cp "$DATA/pgn/kasparov-deep-blue-1997.pgn" games.pgn

# runepd: loser.epd, results.unl and the solution-times file (one.epd and the
# UTC time hhmmssddmmyyyy of the start: every second of the next two minutes) are folders.
mkdir loser.epd results.unl
now=$(date -u +%s)
for ((s = 0; s < 120; s++)); do mkdir -p "one.epd$(date -u -d "@$((now + s))" +%H%M%S%d%m%Y)"; done
run "runepd + one.epd 1" quit
[ "$status" -eq 0 ] || fail "exit status $status"
expect_line "STATUS      = SUCCESS :)"
no_line "Loser-positions written to 'loser.epd'."
no_line "Result appended to 'results.unl'."
grep -qE "^Error - Couldn't write file: loser\.epd, one\.epd[0-9]{14}, results\.unl$" norm ||
    fail "runepd: no error naming the three files"
rmdir loser.epd results.unl one.epd[0-9]*

# A full disk: the writes themselves fail, also those buffered until the close.
ln -s /dev/full results.unl
ln -s /dev/full loser.epd
run "runepd + one.epd 1" quit
no_line "Result appended to 'results.unl'."
no_line "Loser-positions written to 'loser.epd'."
grep -qE "^Error - Couldn't write file: loser\.epd, results\.unl$" norm || fail "runepd on a full disk"
rm results.unl loser.epd
# And written files are still reported.
run "runepd + one.epd 1" quit
expect_line "Loser-positions written to 'loser.epd'."
expect_line "Result appended to 'results.unl'."
[ "$(wc -l <results.unl)" -eq 1 ] || fail "results.unl lines"

# createbook: the book is a folder, then on a full disk.
mkdir book.bin
ln -s /dev/full full.bin
run "createbook games.pgn book.bin 10" "createbook games.pgn full.bin 10" quit
expect_line "Couldn't open book.bin"
expect_line "Couldn't write full.bin"
[ "$(grep -c '^ERROR: Could not create bookfile.$' norm)" -eq 2 ] || fail "createbook errors"
rmdir book.bin

# error.log, the trace of the PGN reader, is a folder: said, and the games are read.
mkdir error.log
run "PGN games.pgn" "PGNscan games.pgn" quit
[ "$(grep -c "^WARNING: couldn't write error.log, reading without it.$" norm)" -eq 2 ] ||
    fail "error.log warnings"
expect_line "TOTAL GAMES READ: 6"
rmdir error.log

# kedb.kpk goes through a temporary file named after the process: a folder of
# that name (the shell's pid, which exec hands to the engine) blocks both writes,
# the one at start-up and create_kedb's.
mkdir kpk && cd kpk || exit 1
printf 'create_kedb\nquit\n' | timeout 180 sh -c "mkdir kedb.kpk.\$\$.tmp; exec $ZELK" >out 2>err
sed 's/^\(ZELK> \)*//' out >norm
expect_line "#kedb.kpk missing: KPK database built, kept in memory only"
expect_line "Couldn't open kedb.kpk"
no_line "Writing data ... OK"
[ -e kedb.kpk ] && fail "kedb.kpk written"
cd .. || exit 1

# zelk.log: a folder at start-up, a full disk while running; standard error
# says so, standard output stays the protocol's.
rm -f zelk.log
mkdir zelk.log
printf 'uci\nquit\n' | timeout 20 "$ZELK" -uci >out 2>err
grep -qx "zelk: couldn't write zelk.log, logging is off" err || fail "zelk.log folder: $(cat err)"
grep -q "zelk.log" out && fail "log note on standard output"
rmdir zelk.log
ln -s /dev/full zelk.log
run "perft 3" "d" quit
[ "$status" -eq 0 ] || fail "exit status $status with a full log"
expect_line "NODES       = 8902"
grep -qx "zelk: writing zelk.log failed, the log is incomplete" err || fail "full log: $(cat err)"
finish
