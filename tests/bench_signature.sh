# The default-depth bench total of a release build (too slow for checked builds).
# A change that alters the search tree updates the value and says why.
SIGNATURE=11301566
cd "$(mktemp -d)" || exit 1
cp "$2/kedb.kpk" . 2>/dev/null
got=$(timeout 120 "$1" bench </dev/null | sed -n 's/^Nodes searched  : //p')
rm -rf "$PWD"
[ "$got" = "$SIGNATURE" ] && { echo "signature $got"; exit 0; }
echo "FAIL: bench signature $got, expected $SIGNATURE"
exit 1
