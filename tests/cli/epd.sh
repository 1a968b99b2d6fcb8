# Test suites at the console: runepd and testmo, their reports and files.
. "$(dirname "$0")/lib.bash"

count() { grep -cxF -- "$1" norm; }
# Suites take seconds of searching, more on a loaded machine or under the sanitizers.
run() {
    printf '%s\n' "$@" | timeout 120 "$ZELK" >out 2>err
    status=$?
    sed 's/^\(ZELK> \)*//' out >norm
}
mkdir suites fens
printf '[Directories]\nEpd_Directory = suites/\nFen_Directory = fens/\n' >zelk.ini
# Three WAC lines as published (CR LF), an empty line, a wrong best move that
# runs its full second, a move to avoid that the engine plays, a line without
# am/bm and one that is no EPD.
sed -n '1p;3p;4p' "$DATA/wac.epd" >suites/five.epd
start="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"
wac1="2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - -"
startfen="$start 0 1"
printf '\n%s\n%s\n%s\n%s\n' "$start bm Na3; id \"never\";" "$wac1 am Qg6; id \"avoid\";" \
    "$start id \"none\";" "not an epd line" >>suites/five.epd

# The quit waits while every search runs to its own end: at least the full second.
t0=$(date +%s%N)
run "runepd + five.epd 1" quit
ms=$((($(date +%s%N) - t0) / 1000000))
[ "$ms" -ge 1000 ] || fail "searches cut short by waiting input (${ms} ms)"
expect_line '    ***** POSITION: "WAC.001" *****'
expect_line 'EPD: 2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - acd 5; bm Qg6; id "WAC.001"; ce 32764; dm 2; pv Qg6 h5 Qh7#;'
expect_line 'TEST SUITE NO.1   ID = "WAC.001"'
expect_line 'TYPE        = best move'
expect_line 'MOVELIST    = g3g6 '
expect_line 'ENGINE MOVE = g3g6'
expect_line 'TEST SUITE NO.4   ID = "never"'
expect_line 'MOVELIST    = b1a3 '
expect_line 'TEST SUITE NO.5   ID = "avoid"'
expect_line 'TYPE        = avoid move'
[ "$(count 'STATUS      = SUCCESS :)')" -ge 2 ] || fail "solved positions"
[ "$(count 'STATUS      = NO SUCCESS :(')" -ge 2 ] || fail "unsolved positions"
expect_line "WARNING"
expect_line "DID NOT FIND AM OR BM IN LINE 7   SKIPPING"
expect_line "ERROR IN suites/five.epd"
expect_line "COULDN'T PARSE LINE 8"
[ "$(count "$(printf '%069d' 0 | tr 0 -)")" -eq 6 ] || fail "separators"
expect_line "STATISTIC FOR suites/five.epd"
grep -qxE 'SCORE                        = [0-9]/5' norm || fail "score line"
grep -qE '^AVER. DEPTH IN UNSOLVED POS. = [0-9]' norm || fail "average depth"
grep -qE '^TIME                         = [0-9.e+-]+$' norm || fail "time line"
expect_line "Loser-positions written to 'loser.epd'."
expect_line "Result appended to 'results.unl'."
grep -qF 'id "never";' loser.epd || fail "loser.epd: unsolved line"
grep -qF 'id "avoid";' loser.epd || fail "loser.epd: avoided move played"
solved=$(sed -n 's/^SCORE  *= \([0-9]\)\/5$/\1/p' norm)
[ "$(grep -vc '^\r\?$' loser.epd)" -eq $((5 - solved)) ] || fail "loser.epd lines"
# results.unl: 16 fields in order; the solution-times file it names, one line a position.
IFS='|' read -r -a f <results.unl
[ "${#f[@]}" -eq 16 ] || fail "results.unl has ${#f[@]} fields"
[ "${f[0]}|${f[1]}|${f[2]}|${f[3]}|${f[4]}|${f[5]}" = "five.epd||zelk|0.19|16|" ] || fail "fields 1-6: ${f[*]}"
[[ "${f[6]}" =~ ^[0-9]{2}/[0-9]{2}/[0-9]{4}$ ]] || fail "field 7 date: ${f[6]}"
[ "${f[7]}|${f[8]}|${f[9]}" = "5|$solved|1" ] || fail "fields 8-10: ${f[7]}|${f[8]}|${f[9]}"
[[ "${f[10]}" =~ ^[0-9]+\.[0-9]{2}$ ]] || fail "field 11: ${f[10]}"
[[ "${f[11]}" =~ ^[0-9]+\.[0-9]{2}$ && "${f[12]}" =~ ^[0-9]+\.[0-9]{2}$ ]] || fail "fields 12-13"
[[ "${f[13]}" =~ ^[0-9]+$ && "${f[14]}" =~ ^[0-9]+\.[0-9]{2}$ ]] || fail "fields 14-15"
[[ "${f[15]}" =~ ^five\.epd[0-9]{14}$ && -f "${f[15]}" ]] || fail "field 16: ${f[15]}"
[ "$(wc -l <"${f[15]}")" -eq 5 ] && [ "$(grep -c '^-1$' "${f[15]}")" -eq $((5 - solved)) ] ||
    fail "solution-times file"

# Every position solved: no average depth, field 11 empty.
rm -f results.unl
sed -n 1p "$DATA/wac.epd" >suites/one.epd
run "runepd + one.epd 1" quit
expect_line "SCORE                        = 1/1"
expect_line "AVER. DEPTH IN UNSOLVED POS. = -"
IFS='|' read -r -a f <results.unl
[ "${#f[@]}" -eq 16 ] && [ -z "${f[10]}" ] || fail "field 11 of a solved suite: ${f[*]}"

# The id filter: only ids with the text, and lines without an id; no results without +.
rm -f results.unl
run "runepd five.epd 1 WAC.00" quit
[ "$(grep -c '^TEST SUITE NO.' norm)" -eq 3 ] || fail "filter: three WAC lines"
expect_line 'TEST SUITE NO.3   ID = "WAC.004"'
[ -f results.unl ] && fail "results.unl written without +"
run "runepd five.epd 1 never" quit
expect_line 'TEST SUITE NO.1   ID = "never"'
expect_line "COULDN'T PARSE LINE 8"  # no id: examined
grep -q "LINE 7" norm && fail "filter: the line of another id"
[ "$(grep -c '^TEST SUITE NO.' norm)" -eq 1 ] || fail "filter: one line"

run "runepd five.epd 0" "runepd five.epd" "runepd +" "runepd five.epd x" "runepd none.epd 1" quit
[ "$(count 'Error - Illegal value for time.')" -eq 4 ] || fail "time errors"
expect_line "Error - Couldn't open file."

# testmo: two positions around an empty line; errors; an invalid FEN on line 4.
printf '%s\n\n%s\n' "$startfen" "$wac1 0 1" >fens/two.fen
run "testmo two.fen 3" quit
expect_line "RESULTS:"
expect_line "FEN filename                   = fens/two.fen"
expect_line "Searched with depth            = 3"
expect_line "#Positions                     = 2"
grep -qE '^Average Nodes \(w/o quiescence\) = [0-9]+\.[0-9]$' norm || fail "average nodes"
grep -qE '^Beta cutoffs on first move     = [0-9]+\.[0-9]{2}%$' norm || fail "cutoff share"
grep -qE '^NPS                            = .+ N/sec$' norm || fail "NPS"
grep -qE '^Total time used                = [0-9]+\.[0-9]{2} sec$' norm || fail "time used"
[ "$(count "$(printf '%078d' 0 | tr 0 -)")" -eq 2 ] || fail "testmo separators"
run "sset e-" "testmo two.fen 2" sset quit
[ "$(count '- Extensions         : on')" -eq 1 ] || fail "extensions on after testmo"

printf '%s\n\n%s\n%s\n' "$startfen" "$startfen" "8/8/8 w - - 0 1" >fens/bad.fen
run "testmo bad.fen 2" "testmo two.fen 0" "testmo two.fen" "testmo none.fen 2" quit
expect_line "Error - Illegal FEN position in fens/bad.fen, line 4"
grep -q "RESULTS:" norm && fail "results after an invalid FEN"
[ "$(count 'Error - Illegal value for depth.')" -eq 2 ] || fail "depth errors"
expect_line "Error - Couldn't open file."
finish
