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

finish
