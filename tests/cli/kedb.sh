# The KPK database file at start-up, and the create_kedb command.
. "$(dirname "$0")/lib.bash"

size() { stat -c %s "$1" 2>/dev/null || echo none; }
# The builder runs at these starts: more time than lib.bash allows, for
# sanitizer builds on a busy machine.
run() {
    printf '%s\n' "$@" | timeout 180 "$ZELK" >out 2>err
    status=$?
    sed 's/^\(ZELK> \)*//' out >norm
}

# A fresh folder: the database is built and written, said on one line.
rm -f kedb.kpk
run d quit
[ "$status" -eq 0 ] || fail "fresh start exit status $status"
expect_line "#kedb.kpk missing: KPK database built, written to kedb.kpk"
[ "$(grep -ciE 'kpk|phase|positions' out)" -eq 1 ] || fail "more than one KPK line at a first start"
expect_text "WHITE TO MOVE  No# 0"
[ "$(size kedb.kpk)" = 32768 ] || fail "kedb.kpk size $(size kedb.kpk)"
# The copy the other console tests start with is the builder's own.
cmp -s kedb.kpk "$DATA/kedb.kpk" || fail "tests/data/kedb.kpk differs from a fresh build"

# The next start reads it.
run quit
expect_line "Loading kedb.kpk ... OK"
grep -q 'building the KPK database' out && fail "built again over a good file"

# A file of another length was not written by the builder: built again.
for bytes in 1000 40000; do
    head -c "$bytes" /dev/zero >kedb.kpk
    run quit
    [ "$status" -eq 0 ] || fail "$bytes bytes: exit status $status"
    expect_line "#kedb.kpk was not 32768 bytes long: KPK database built again, written to kedb.kpk"
    [ "$(size kedb.kpk)" = 32768 ] || fail "$bytes bytes: rebuilt size $(size kedb.kpk)"
done

# An existing file that cannot be read ends the program.
rm -f kedb.kpk
mkdir kedb.kpk
run quit
[ "$status" -eq 1 ] || fail "unreadable database: exit status $status"
expect_line "ERROR in kedb.cpp"
expect_line "Couldn't open kedb.kpk"
expect_line "Zelk can't play with full strength now ... "
expect_line "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"
grep -q 'ZELK> ' out && fail "console started without the database"
rmdir kedb.kpk

# create_kedb in the middle of a game: the builder's lines without "#", the game goes on.
run quit
run "m e2e4" create_kedb d "m e7e5" d quit
expect_line "Legal Positions: 165676"
expect_line "Won Positions after Phase 0 = 12750"
expect_line "Phase = 37 ... Black To Move"
expect_line "Won Positions = 111282"
expect_line "WTM -- Draws           = 38368"
expect_line "BTM -- Draws           = 70420"
expect_line "Writing data ... OK"
expect_text "BLACK TO MOVE  No# 1"
expect_text "WHITE TO MOVE  No# 2"
grep -q 'Error' norm && fail "the game did not go on"
[ "$(size kedb.kpk)" = 32768 ] || fail "create_kedb size"

finish
