# The command line: help, version and wrong arguments answer alone, before
# any start-up line or file; bench runs and ends.
. "$(dirname "$0")/lib.bash"
rm -f kedb.kpk

timeout 5 "$ZELK" --help >out 2>err
[ $? -eq 0 ] || fail "--help exit status"
for word in "Usage: zelk" -xboard -uci "bench [depth]" --version zelk.ini zelk.log kedb.kpk Polyglot "zelk(6)"; do
    grep -qF -- "$word" out || fail "--help does not name '$word'"
done
[ -s err ] && fail "--help wrote to standard error"
timeout 5 "$ZELK" -h >out2 2>&1
cmp -s out out2 || fail "-h differs from --help"
grep -q '^#' out && fail "--help printed start-up lines"

timeout 5 "$ZELK" --version >out 2>err
[ $? -eq 0 ] || fail "--version exit status"
[ "$(cat out)" = "Zelk 0.19" ] || fail "--version printed '$(cat out)'"
cp out version

# Anything else: the usage on standard error, nothing on standard output, status 2.
for args in "-x" "--helpme" "-xboard extra" "-uci -xboard" "x -xboard" "bench 5 6" "bench deep" "bench -1"; do
    # shellcheck disable=SC2086
    echo quit | timeout 5 "$ZELK" $args >out 2>err
    st=$?
    [ $st -eq 2 ] || fail "'$args': exit status $st"
    [ -s out ] && fail "'$args': wrote to standard output"
    grep -qF "Usage: zelk" err || fail "'$args': no usage on standard error"
done
grep -qxF "zelk: unknown argument 'deep'" <(timeout 5 "$ZELK" bench deep 2>&1) || fail "wrong argument not named"
# None of them started the engine: no log, no database in the folder.
[ -e zelk.log ] && fail "a command-line answer wrote zelk.log"
[ -e kedb.kpk ] && fail "a command-line answer built kedb.kpk"

# The same version as the UCI name.
cp "$DATA/kedb.kpk" .
printf 'uci\nquit\n' | timeout 60 "$ZELK" -uci | grep -qxF "id name $(cat version)" || fail "UCI name differs"

finish
