# The classic engine, one switch away: "sset c+", zelk.ini's [Search] Classic and
# the UCI option Classic give exactly what the engine printed before its search and
# evaluation features (recorded in tests/data/classic_*.txt), and c- brings them back.
. "$(dirname "$0")/lib.bash"

cp "$DATA/classic.fen" .
F2=$(sed -n 2p classic.fen)
F5=$(sed -n 5p classic.fen)
LINES=("testmo classic.fen 5" "sb $F2" "dd e" "sb $F5" "dd e" quit)
# The console output from the first set-up on, without the clock figures.
normalize() {
    sed -n '/^Setting up FEN/,$p' norm | grep -v "TIME USED\|NPS  \|Total time" |
        sed -E 's/^( *[0-9]+\.? +)[0-9]+\.[0-9]+ /\1T /' >"$1"
}

run "sset c+" "${LINES[@]}"
normalize got
diff -u "$DATA/classic_console.txt" got >/dev/null || {
    fail "sset c+: not the classic output"
    diff -u "$DATA/classic_console.txt" got | head -20
}
expect_line "- Classic engine   c : yes"
expect_line "- Late-move reduct.  l: off"

# The features on (the default, or c- after c+) search another tree.
run "sset c+" "sset c-" "${LINES[@]}"
normalize got
diff -q "$DATA/classic_console.txt" got >/dev/null && fail "sset c-: still the classic tree"
expect_line "- Classic engine   c : no"
expect_line "- Late-move reduct.  l: on"

# Single letters; c+ then one feature; errors name the letter or the syntax.
run "sset c+ l+" "sset r-" "sset ?+" "sset c" quit
[ "$(grep -c -- '- Late-move reduct.  l: on' norm)" -eq 2 ] || fail "sset c+ l+"
[ "$(grep -c -- '- Classic engine   c : no' norm)" -eq 2 ] || fail "one feature on is no longer classic"
expect_line "Error - Illegal parameter ?"
expect_line "Error - Illegal syntax for setting classic option."

# zelk.ini: Classic = true at start-up; Features in the sset letters after it.
printf '[Search]\nClassic = true\n' >zelk.ini
run "${LINES[@]}"
normalize got
diff -q "$DATA/classic_console.txt" got >/dev/null || fail "zelk.ini Classic = true: not the classic output"
expect_line "Search.Classic             = 1"
printf '[Search]\nClassic = false\nFeatures = c+l+h+\n' >zelk.ini
run sset quit
expect_line "Search.Features            = lh"
expect_line "- Late-move reduct.  l: on"
expect_line "- Reverse futility   r: off"
printf '[Search]\nClassic = maybe\nFeatures = l*\n' >zelk.ini
run sset quit
expect_line "ILLEGAL VALUE FOR 'Search.Classic' - USING DEFAULT"
expect_line "ILLEGAL VALUE FOR 'Search.Features' - USING DEFAULT"
expect_line "- Classic engine   c : no"
rm zelk.ini

# UCI: the option Classic, a wrong value refused and the switch kept.
uci_scores() {
    # quit only after the best move: quit ends a search.
    rm -f out
    (printf '%s\n' uci "$@" "position fen $F2" "go depth 7"
        for _ in $(seq 600); do grep -q '^bestmove' out 2>/dev/null && break; sleep 0.1; done
        echo quit) | timeout 90 "$ZELK" -uci >out 2>err
    sed -E 's/ seldepth [0-9]+//' out | grep -o "depth [0-9]* score cp -\?[0-9]*\|^bestmove [a-h1-8]*" | uniq >got
}
uci_scores "setoption name Classic value maybe" "setoption name Classic value true"
diff -q "$DATA/classic_uci.txt" got >/dev/null || {
    fail "UCI Classic true: not the classic search"
    diff "$DATA/classic_uci.txt" got | head
}
expect_text "info string Classic: expected true or false"
uci_scores "setoption name Classic value true" "setoption name Classic value false"
diff -q "$DATA/classic_uci.txt" got >/dev/null && fail "UCI Classic false: still the classic search"

finish
