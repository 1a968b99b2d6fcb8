# Includes run one way: core <- board <- movegen <- eval, notation <- search
# <- controller <- xboard, uci <- the entry. Each folder of src/ may include
# only the folders listed for it (and the standard library).
src="$1"
declare -A allowed=(
    [core]="core"
    [board]="core board"
    [movegen]="core board movegen"
    [eval]="core board movegen eval"
    [notation]="core board movegen notation"
    [search]="core board movegen eval notation search"
    [controller]="core board movegen eval notation search controller"
    [xboard]="core board movegen eval notation search controller xboard"
    [uci]="core board movegen eval notation search controller uci"
)
bad=0
for dir in "${!allowed[@]}"; do
    for file in "$src/$dir"/*; do
        [ -f "$file" ] || continue
        while IFS= read -r inc; do
            folder=${inc%%/*}
            case " ${allowed[$dir]} " in
                *" $folder "*) ;;
                *) echo "FAIL: ${file#"$src"/} includes $inc"; bad=1 ;;
            esac
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
    done
done
# A folder the table does not know would escape the check.
for d in "$src"/*/; do
    d=$(basename "$d")
    [ -n "${allowed[$d]+x}" ] || { echo "FAIL: src/$d has no entry in tests/layering.sh"; bad=1; }
done
[ "$bad" -eq 0 ] && echo "includes run one way"
exit "$bad"
