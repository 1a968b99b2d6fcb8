# make install's files: the engine, its man page, the default zelk.ini and the
# README, installed below a DESTDIR; the installed engine starts in any folder.
. "$(dirname "$0")/lib.bash"
BUILD_DIR=$(dirname "$ZELK")
SOURCE=$(cd "$DATA/../.." && pwd)
command -v cmake >/dev/null || { echo "SKIP: no cmake"; exit 0; }

DEST="$WORK/dest"
DESTDIR="$DEST" cmake --install "$BUILD_DIR" --prefix /opt/zelk >install.out 2>&1 || fail "cmake --install failed"
for f in bin/zelk share/man/man6/zelk.6 share/zelk/zelk.ini share/doc/zelk/README.md; do
    [ -f "$DEST/opt/zelk/$f" ] || fail "not installed: $f"
done
cmp -s "$DEST/opt/zelk/share/zelk/zelk.ini" "$SOURCE/zelk.ini" || fail "installed zelk.ini differs"
[ -x "$DEST/opt/zelk/bin/zelk" ] || fail "installed engine not executable"

# Started from a folder of its own, without zelk.ini or kedb.kpk.
mkdir elsewhere && cd elsewhere || exit 1
printf 'm e2e4\ngo\nquit\n' | timeout 60 "$DEST/opt/zelk/bin/zelk" >../out 2>../err
status=$?
cd ..
[ "$status" -eq 0 ] || fail "installed engine: exit status $status"
grep -qxF "Bye." out || fail "installed engine did not play to the end"
grep -qxF "No zelk.ini here: the defaults apply" out || fail "no note about the missing zelk.ini"
grep -q "COULDN'T READ\|ERROR" out && fail "error lines at the first start"
[ "$(grep -ciE 'kpk|phase|positions' out)" -eq 1 ] || fail "more than one KPK line at the first start"
grep -qxF '# Type "help" for the commands, "quit" to leave.' out || fail "the banner does not mention help"
[ -s elsewhere/kedb.kpk ] && [ -f elsewhere/zelk.log ] || fail "files not written in the working folder"
[ "$("$DEST/opt/zelk/bin/zelk" --version)" = "Zelk 0.19" ] || fail "installed --version"

# The man page renders without warnings and covers the modes, the command line,
# the console commands and the files.
if command -v man >/dev/null; then
    LC_ALL=C MANWIDTH=80 man --warnings -l "$DEST/opt/zelk/share/man/man6/zelk.6" >man.txt 2>man.err
    [ -s man.err ] && fail "man page warnings: $(head -3 man.err)"
    for h in NAME SYNOPSIS OPTIONS "CONSOLE COMMANDS" FILES "EXIT STATUS"; do
        grep -qx "$h" man.txt || fail "man page lacks the section $h"
    done
    for w in -xboard -uci bench --help --version loadbook Polyglot zelk.ini zelk.log kedb.kpk; do
        grep -qF -- "$w" man.txt || fail "man page does not mention $w"
    done
else
    echo "SKIP: no man program, the man page is not rendered"
fi
finish
