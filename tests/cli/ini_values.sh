# zelk.ini values read at start-up: the spellings of true and of megabytes.
. "$(dirname "$0")/lib.bash"

report() { sed -n '/^Loading data from/,/pawn hash/p' out; }
has() { report | grep -qxF -- "$1" || fail "missing: '$1'"; }

printf '[Book]\nUse_Book = true\n[General]\nLogging = on\nResign = On\n[Hash]\nSize = 2m\n[PawnHash]\nSize = 0.25m\n' >zelk.ini
run quit
has "Book.Use_Book              = 1"
has "General.Logging            = 1"
has "General.Resign             = 1"
has "Hash.Size                  = 2097152"
has "PawnHash.Size              = 262144"
report | grep -qE 'ERROR|ILLEGAL|WARNING' && fail "unexpected report line"

# Values are case-sensitive where the words are: TRUE and oN are false.
printf '[Book]\nUse_Book = TRUE\n[General]\nLogging = oN\nResign = 0\n' >zelk.ini
run quit
has "Book.Use_Book              = 0"
has "General.Logging            = 0"
has "General.Resign             = 0"
# The move overhead: whole milliseconds up to 5000; said only when the file sets it,
# and what UCI front ends are offered as the default.
printf '[General]\nMove_Overhead = 35\n' >zelk.ini
run quit
has "General.Move_Overhead      = 35"
printf '%s\n' uci quit | timeout 20 "$ZELK" -uci >out 2>&1
grep -qxF "option name Move Overhead type spin default 35 min 0 max 5000" out || fail "UCI default from zelk.ini"
for bad in abc -5 5001 1.5 ""; do
    printf '[General]\nMove_Overhead = %s\n' "$bad" >zelk.ini
    run quit
    has "ILLEGAL VALUE FOR 'General.Move_Overhead' - USING DEFAULT"
    has "General.Move_Overhead      = 20"
done
rm zelk.ini
run quit
report | grep -q Move_Overhead && fail "Move_Overhead reported without the key"
finish
