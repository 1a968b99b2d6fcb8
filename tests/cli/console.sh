# The console as a user meets it: banner, prompt, board picture, help, errors, quit.
. "$(dirname "$0")/lib.bash"

run d quit
[ "$status" -eq 0 ] || fail "quit exit status $status"
expect_line "# VERSION: 0.19"
# The banner: every line from the first logo line to the prompt starts with "#"
# (the start-up lines before it include the unmarked zelk.ini report).
awk '/^# / {banner=1} banner && /^Loading start position/ {exit} banner && !/^#/ {bad=1} END {exit bad}' out ||
    fail "banner line without #"
cat >expected <<'PIC'
ZELK>    A B C D E F G H    WHITE TO MOVE  No# 0
  |-+-+-+-+-+-+-+-|
 8|r|n|b|q|k|b|n|r|
  |-+-+-+-+-+-+-+-|
 7|p|p|p|p|p|p|p|p|
  |-+-+-+-+-+-+-+-|
 6| |.| |.| |.| |.|
  |-+-+-+-+-+-+-+-|
 5|.| |.| |.| |.| |
  |-+-+-+-+-+-+-+-|
 4| |.| |.| |.| |.|
  |-+-+-+-+-+-+-+-|
 3|.| |.| |.| |.| |
  |-+-+-+-+-+-+-+-|
 2|P|P|P|P|P|P|P|P|
  |-+-+-+-+-+-+-+-|
 1|R|N|B|Q|K|B|N|R|
  |-+-+-+-+-+-+-+-|
ZELK> GAME OVER  GAME CANCELED
Bye.
PIC
sed -n '/^ZELK>    A B C/,$p' out >actual
diff expected actual >/dev/null || { fail "board picture"; diff expected actual; }

# help: 28 lines in byte order of the main names, a pause after the 18th.
run help y quit
grep '^- ' norm | sed 's/^- \([^ ,]*\).*/\1/' >names
printf '%s\n' M PGN PGNnext PGNscan analyze bench create_kedb createbook d dd go help info level \
    loadbook m new perft pgn ponder quit runepd setboard settime sset testmo time undo >want
diff want names >/dev/null || fail "help order"
[ "$(grep -c '^- ' norm)" -eq 28 ] || fail "help line count"
expect_line "- go, s       : Computer searches for a move."
expect_line "- setboard, sb: Load position in FEN format. [HELP]"
awk '/^- / {n++} /More \(y\/n\)\?/ {if (n != 18 || last !~ /^- perft /) bad=1; pauses++} /^- / {last=$0}
     END {exit bad || pauses != 1}' norm || fail "help pause after the perft line"
run help n quit
[ "$(grep -c '^- ' norm)" -eq 18 ] || fail "help stops on n"

run "help ?" "help nosuch" quit
cat >expected <<'HELP'

COMMAND    : ?
DESCRIBTION: Show help.

DETAILS...
N/A

HELP
sed -n '/^ZELK> $/,/^N\/A$/p' out | sed '1s/.*//' >actual
echo >>actual
diff expected actual >/dev/null || { fail "help ? entry"; diff expected actual; }
expect_text "Error - Nothing known about: nosuch"

# Unknown words, blanks, case and padding.
run "   " " new " Quit "xboard " "" quit
[ "$(grep -c 'Error - Unknown Command' out)" -eq 3 ] || fail "unknown command count"
[ "$(grep -c 'Loading start position ... OK.' out)" -eq 2 ] || fail "' new ' runs new"
expect_line "GAME OVER  GAME CANCELED"
expect_line "Bye."

# End of input ends the program at once with status 0; so does a last line without a line end.
start=$(date +%s%N)
timeout 5 "$ZELK" </dev/null >out 2>&1
status=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
[ "$status" -eq 0 ] || fail "end of input status $status"
[ "$elapsed" -lt 1000 ] || fail "end of input took ${elapsed} ms"
printf 'd' | timeout 5 "$ZELK" >out 2>&1 || fail "unterminated last line"
expect_text "WHITE TO MOVE  No# 0"

# A very long line is read whole and rejected as one unknown command.
long=$(head -c 100000 /dev/zero | tr '\0' 'x')
run "$long" quit
[ "$(grep -c 'Error - Unknown Command' out)" -eq 1 ] || fail "long line"
expect_line "Bye."

finish
