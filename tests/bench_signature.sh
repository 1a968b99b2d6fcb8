# The default-depth bench totals of a release build (too slow for checked builds):
# the default engine and the classic one (zelk.ini [Search] Classic = true).
# A change that alters the search tree updates the value and says why; the
# classic total never changes.
SIGNATURE=982501
CLASSIC_SIGNATURE=11301566
cd "$(mktemp -d)" || exit 1
cp "$2/kedb.kpk" . 2>/dev/null
got=$(timeout 120 "$1" bench </dev/null | sed -n 's/^Nodes searched  : //p')
printf '[Search]\nClassic = true\n' >zelk.ini
classic=$(timeout 120 "$1" bench </dev/null | sed -n 's/^Nodes searched  : //p')
rm -rf "$PWD"
bad=0
[ "$got" = "$SIGNATURE" ] || { echo "FAIL: bench signature $got, expected $SIGNATURE"; bad=1; }
[ "$classic" = "$CLASSIC_SIGNATURE" ] ||
    { echo "FAIL: classic bench signature $classic, expected $CLASSIC_SIGNATURE"; bad=1; }
[ $bad = 0 ] && echo "signatures $got, classic $classic"
exit $bad
