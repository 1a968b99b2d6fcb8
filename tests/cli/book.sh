# The opening book: opened at start-up from zelk.ini, and by "loadbook".
. "$(dirname "$0")/lib.bash"

cp "$DATA/book_e4_d4.bin" .
mkdir books
cp "$DATA/book_e4_d4.bin" books/

# The default: no book, nothing said about one.
run quit
grep -q 'opening book' out && fail "book mentioned without Use_Book"

# Use_Book = 1 opens Book_Directory + Standard_Book_Name.
printf '[Directories]\nBook_Directory = books/\n[Book]\nUse_Book = 1\nStandard_Book_Name = book_e4_d4.bin\n' >zelk.ini
run quit
expect_line "Using opening book books/book_e4_d4.bin."
printf '[Book]\nUse_Book = 1\nStandard_Book_Name = missing.bin\n' >zelk.ini
run quit
[ "$status" -eq 0 ] || fail "missing start-up book: exit status $status"
expect_line "Error"
expect_line "Could not load opening book missing.bin"
expect_line "Bye."
rm zelk.ini

# loadbook: the file, off, a missing file.
run "loadbook book_e4_d4.bin" "loadbook off" "loadbook no_such.bin" quit
expect_line "Using opening book book_e4_d4.bin."
expect_line "Error"
expect_line "Could not load opening book no_such.bin"
[ "$(grep -c 'opening book' out)" -eq 2 ] || fail "loadbook off printed something"
grep -q 'Error - ' out && fail "loadbook threw an error"

# The book directory goes in front of the name, with no separator added.
printf '[Directories]\nBook_Directory = books/\n' >zelk.ini
run "loadbook book_e4_d4.bin" quit
expect_line "Using opening book books/book_e4_d4.bin."
rm zelk.ini

# go plays a book move without searching; dd m shows the book counts.
searched() { grep -c 'SCORE               =' out; }
run "dd m" "loadbook book_e4_d4.bin" "dd m" go d quit
expect_line "e2e4  e4 [BOOK: 3] SCORE=0"
expect_line "d2d4  d4 [BOOK: 1] SCORE=0"
expect_line "g1f3  Nf3        SCORE=0"
[ "$(grep -c 'BOOK:' out)" -eq 2 ] || fail "dd m book counts"
[ "$(searched)" -eq 0 ] || fail "go searched with a book move"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"
grep -qxF -e ' 4| |.| |.|P|.| |.|' -e ' 4| |.| |P| |.| |.|' norm || fail "book move is neither e4 nor d4"
# Out of the book the engine searches; with the book off it always does.
run "loadbook book_e4_d4.bin" go go quit
[ "$(searched)" -eq 1 ] || fail "searches after leaving the book"
run "loadbook book_e4_d4.bin" "loadbook off" go quit
[ "$(searched)" -eq 1 ] || fail "book off: no search"
# dd i takes its move from the book too.
run "loadbook book_e4_d4.bin" "dd i" d quit
[ "$(searched)" -eq 0 ] || fail "dd i searched with a book move"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"

# A Polyglot book (polyglot make-book of bench/data's games): the same commands.
cp "$DATA/engine-games-16.bin" pg.bin
run "loadbook pg.bin" "dd m" go d quit
expect_line "Using opening book pg.bin."
expect_line "e2e4  e4 [BOOK: 616] SCORE=0"
expect_line "d2d4  d4 [BOOK: 436] SCORE=0"
expect_line "c2c4  c4 [BOOK: 107] SCORE=0"
expect_line "g1f3  Nf3 [BOOK: 55] SCORE=0"
[ "$(grep -c 'BOOK:' out)" -eq 4 ] || fail "Polyglot dd m weights"
[ "$(searched)" -eq 0 ] || fail "go searched with a Polyglot book move"
expect_line "   A B C D E F G H    BLACK TO MOVE  No# 1"
# A whole opening out of the book, then the engine searches.
run "loadbook pg.bin" go go go go go go go go go go go go go go go go go go go go quit
[ "$(searched)" -ge 1 ] || fail "never left the Polyglot book"
[ "$(searched)" -le 16 ] || fail "Polyglot book moves in only $((20 - $(searched))) of 20 plies"
grep -q 'Error' norm && fail "an error while playing from the Polyglot book"
# zelk.ini's [Book] opens it too.
printf '[Book]\nUse_Book = 1\nStandard_Book_Name = pg.bin\n' >zelk.ini
run go quit
expect_line "Using opening book pg.bin."
[ "$(searched)" -eq 0 ] || fail "zelk.ini Polyglot book: searched"
rm zelk.ini

# Neither format: refused with the reason, and the book is off (go searches).
head -c 5000 "$DATA/san.tsv" >notabook.bin
run "loadbook pg.bin" "loadbook notabook.bin" go quit
expect_line "Could not load opening book notabook.bin"
expect_line "notabook.bin is neither a Zelk book nor a Polyglot book: the book is off"
[ "$(searched)" -eq 1 ] || fail "a refused book left the old one on"
head -c 1000 pg.bin >cut.bin
head -c 7 /dev/zero >>cut.bin  # a Polyglot book with a cut last entry
run "loadbook cut.bin" quit
expect_line "cut.bin is neither a Zelk book nor a Polyglot book: the book is off"

# UCI OwnBook and BookFile, both formats: the book move comes without a search.
uci_book() {  # book file
    printf '%s\n' uci "setoption name BookFile value $1" "setoption name OwnBook value true" \
        isready "position startpos" "go wtime 60000 btime 60000" quit |
        timeout 20 "$ZELK" -uci >out 2>err
}
for book in pg.bin book_e4_d4.bin; do
    uci_book $book
    grep -q '^bestmove \(e2e4\|d2d4\|c2c4\|g1f3\)' out || fail "UCI $book: no book move"
    grep -q '^info depth' out && fail "UCI $book: searched"
done
uci_book notabook.bin
grep -q '^info string.*neither a Zelk book nor a Polyglot book' out || fail "UCI: refused book not said"
grep -q '^info depth' out || fail "UCI: refused book, no search"

# XBoard: the book of zelk.ini, both formats.
for book in pg.bin book_e4_d4.bin; do
    printf '[Book]\nUse_Book = 1\nStandard_Book_Name = %s\n' "$book" >zelk.ini
    (printf '%s\n' xboard "protover 2" new easy post go; sleep 1; echo quit) |
        timeout 20 "$ZELK" -xboard >out 2>err
    grep -q '^move \(e2e4\|d2d4\|c2c4\|g1f3\)' out || fail "XBoard $book: no book move"
    grep -q '^ *[0-9][0-9]* *-\?[0-9][0-9]* *[0-9][0-9]* *[0-9][0-9]* ' out && fail "XBoard $book: thinking lines"
done
rm zelk.ini
# ... and the front end's options OwnBook and BookFile.
for book in pg.bin book_e4_d4.bin; do
    (printf '%s\n' xboard "protover 2" "option BookFile=$book" "option OwnBook=1" new easy post go
        sleep 1
        echo quit) | timeout 20 "$ZELK" -xboard >out 2>err
    grep -q '^move \(e2e4\|d2d4\|c2c4\|g1f3\)' out || fail "XBoard option $book: no book move"
    grep -q '^ *[0-9][0-9]* *-\?[0-9][0-9]* *[0-9][0-9]* *[0-9][0-9]* ' out && fail "XBoard option $book: thinking lines"
done
printf '%s\n' xboard "protover 2" "option BookFile=notabook.bin" "option OwnBook=1" quit |
    timeout 20 "$ZELK" -xboard >out 2>err
grep -qxF "Error (neither a Zelk nor a Polyglot book): option OwnBook=1" out || fail "XBoard: refused book not said"

# GNU Chess's book from Debian's gnuchess-book, where installed.
GNU_BOOK=/usr/share/games/gnuchess/book.bin
if [ -f "$GNU_BOOK" ]; then
    run "loadbook $GNU_BOOK" "dd m" go go go go go go d quit
    expect_line "Using opening book $GNU_BOOK."
    [ "$(grep -c 'BOOK:' out)" -ge 10 ] || fail "gnuchess book: few book moves at the start"
    [ "$(searched)" -eq 0 ] || fail "gnuchess book: left the book within six plies"
    expect_line "   A B C D E F G H    WHITE TO MOVE  No# 6"
else
    echo "SKIP: $GNU_BOOK absent (Debian package gnuchess-book)"
fi

finish
