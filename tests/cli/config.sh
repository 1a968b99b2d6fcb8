# zelk.ini at start-up: the report on standard output before the banner.
. "$(dirname "$0")/lib.bash"

# The lines from "Loading data from" to the pawn-hash allocation.
report() { sed -n '/^Loading data from/,/pawn hash/p' out; }
check_report() {  # name; expected report on stdin
    cat >expected
    report >actual
    diff expected actual >/dev/null || { fail "$1"; diff expected actual; }
    [ "$status" -lt 128 ] || fail "$1: exit status $status"
}

# No file: one note, then every key with its default.
rm -f zelk.ini
run quit
check_report "missing file" <<'R'
Loading data from zelk.ini ...
No zelk.ini here: the defaults apply
Directories.Fen_Directory  = 
Directories.Pgn_Directory  = 
Directories.Book_Directory = 
Directories.Epd_Directory  = 
Book.Use_Book              = 0
Book.Standard_Book_Name    = std_open.bin
General.Logging            = 1
General.Resign             = 1
Hash.Size                  = 20000000
PawnHash.Size              = 4000000
Allocating  16384 kBytes for hash ... OK
Allocating  3072 kBytes for pawn hash ... OK
R
grep -q "Loading data from" zelk.log && fail "report reached the log"

# A complete file; its sizes size the tables.
cat >zelk.ini.lf <<'INI'
; Zelk settings
[Directories]
Fen_Directory  = fen/
Pgn_Directory  = /data/pgn files/
Book_Directory = books/
Epd_Directory  = epd/

[Book]
Use_Book = 1
Standard_Book_Name = my book.bin

[General]
Logging = On
Resign = off

[Hash]
Size = 32M ; transposition table
[PawnHash]
Size = 1.5M
INI
good_report() {
    cat <<'R'
Loading data from zelk.ini ...
Directories.Fen_Directory  = fen/
Directories.Pgn_Directory  = /data/pgn files/
Directories.Book_Directory = books/
Directories.Epd_Directory  = epd/
Book.Use_Book              = 1
Book.Standard_Book_Name    = my book.bin
General.Logging            = 1
General.Resign             = 0
Hash.Size                  = 33554432
PawnHash.Size              = 1572864
Allocating  32768 kBytes for hash ... OK
Allocating  1536 kBytes for pawn hash ... OK
R
}
cp zelk.ini.lf zelk.ini
run quit
good_report | check_report "complete file"
# Edited on Windows: the same settings.
sed 's/$/\r/' zelk.ini.lf >zelk.ini
run quit
good_report | check_report "CR LF file"

# Faults: bad lines, refused and unusable values; the other lines still count.
cat >zelk.ini <<'INI'
Size = 10
[Directories]
Fen_Directory =
1 = 2
= 3
[Book]
Use_Book = yes
[General]
Logging = true
Resign = ON
[ Hash ]
Size = 64M
[Hash]
Size = 0.05M
[PawnHash]
Size = -5
INI
run quit
check_report "faulty file" <<'R'
Loading data from zelk.ini ...
WARNING: PARSE ERROR IN LINE 4
WARNING: PARSE ERROR IN LINE 5
ERROR IN zelk.ini
Directories.Fen_Directory  = 
COULDN'T READ Directories.Pgn_Directory - USING DEFAULT
Directories.Pgn_Directory  = 
COULDN'T READ Directories.Book_Directory - USING DEFAULT
Directories.Book_Directory = 
COULDN'T READ Directories.Epd_Directory - USING DEFAULT
Directories.Epd_Directory  = 
Book.Use_Book              = 0
COULDN'T READ Book.Standard_Book_Name - USING DEFAULT
Book.Standard_Book_Name    = std_open.bin
General.Logging            = 0
General.Resign             = 1
Hash.Size                  = 52428
ILLEGAL VALUE FOR 'PawnHash.Size' - USING DEFAULT
PawnHash.Size              = 4000000
Allocating  32 kBytes for hash ... OK
Allocating  3072 kBytes for pawn hash ... OK
R

# Plain bytes, a negative fraction of a megabyte, a signed size, the smallest table.
printf '[Hash]\nSize = 100000\n[PawnHash]\nSize = -0.5M\n' >zelk.ini
run quit
report | grep -qxF "Hash.Size                  = 100000" || fail "plain bytes"
report | grep -qxF "Allocating  64 kBytes for hash ... OK" || fail "plain bytes table"
report | grep -qxF "ILLEGAL VALUE FOR 'PawnHash.Size' - USING DEFAULT" || fail "-0.5M accepted"
printf '[Hash]\nSize = 0\n[PawnHash]\nSize = +30000\n' >zelk.ini
run quit
report | grep -qxF "Allocating  16 kBytes for hash ... OK" || fail "smallest table"
report | grep -qxF "Allocating  24 kBytes for pawn hash ... OK" || fail "signed plain size"
# Anything but a number with an optional M is refused, not read by its leading digits.
for size in lots "100000 bytes" 1e30 16MB 0x100000 "" 1.5 "3 M" M .M; do
    printf '[Hash]\nSize = %s\n[PawnHash]\nSize = %s\n' "$size" "$size" >zelk.ini
    run quit
    report | grep -qxF "ILLEGAL VALUE FOR 'Hash.Size' - USING DEFAULT" || fail "size '$size' accepted"
    report | grep -qxF "Hash.Size                  = 20000000" || fail "size '$size': default lost"
    report | grep -qxF "PawnHash.Size              = 4000000" || fail "pawn size '$size': default lost"
done
# A byte-order mark in front of the first line is no parse error.
printf '\xEF\xBB\xBF[Hash]\nSize = 1M\n' >zelk.ini
run quit
report | grep -q "PARSE ERROR" && fail "byte-order mark read as a parse error"
report | grep -qxF "Hash.Size                  = 1048576" || fail "byte-order mark: first section lost"
# The commented zelk.ini that `make run` puts in run/ states every default.
cp "$DATA/../../zelk.ini" zelk.ini
run quit
report | grep -qE "ERROR|COULDN'T|WARNING|ILLEGAL" && fail "shipped zelk.ini reports an error"
report | grep -qxF "Hash.Size                  = 20000000" || fail "shipped zelk.ini: hash default"
report | grep -qxF "Book.Standard_Book_Name    = std_open.bin" || fail "shipped zelk.ini: book name"
finish
