#!/usr/bin/env bash
# Bench speed of another commit beside the current build, in alternating runs:
#   bash bench/compare.sh <commit> [runs=5] [depth] [build=build]
# CLASSIC=1 runs both in the classic engine (zelk.ini [Search] Classic = true,
# which a commit from before that switch reads as nothing).
# The commit is built in a git worktree under /tmp (kept for the next call);
# both binaries run `zelk bench` in turn, and the script prints each run's
# nodes per second of processor time, the best of each and their ratio, and both signatures.
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:?usage: bench/compare.sh <commit> [runs] [depth] [build]}
runs=${2:-5}
depth=${3:-}
build=${4:-build}
sha=$(git rev-parse --short "$commit")
tree=/tmp/zelk-compare-$sha
if [ ! -d "$tree" ]; then
    git worktree add --detach "$tree" "$sha" >/dev/null
fi
(cd "$tree" && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build build -j "${JOBS:-6}" --target zelk >/dev/null)
[ -x "$build/zelk" ] || { echo "no $build/zelk: run make build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -f kedb.kpk ] && cp kedb.kpk "$work/"
[ -n "${CLASSIC:-}" ] && printf '[Search]\nClassic = true\n' >"$work/zelk.ini"

# bench output -> "signature nps", nps from the processor time the run took
# (user + system), which a loaded machine disturbs less than the wall clock.
one() {
    (cd "$work" && /usr/bin/time -o cpu -f '%U %S' "$1" bench $depth </dev/null >bench.out)
    awk 'FNR == NR {cpu = $1 + $2; next} /^Nodes searched/ {n = $4}
         END {printf "%s %d\n", n, (cpu > 0 ? n / cpu : 0)}' "$work/cpu" "$work/bench.out"
}
best_old=0 best_new=0
printf '%-4s %14s %14s\n' run "$sha" current
for ((i = 1; i <= runs; i++)); do
    # Alternate which binary goes first, so a load change hits both alike.
    if ((i % 2)); then
        read -r sig_old nps_old < <(one "$tree/build/zelk")
        read -r sig_new nps_new < <(one "$PWD/$build/zelk")
    else
        read -r sig_new nps_new < <(one "$PWD/$build/zelk")
        read -r sig_old nps_old < <(one "$tree/build/zelk")
    fi
    printf '%-4s %14s %14s\n' "$i" "$nps_old" "$nps_new"
    ((nps_old > best_old)) && best_old=$nps_old
    ((nps_new > best_new)) && best_new=$nps_new
done
printf '%-4s %14s %14s   ratio %s\n' best "$best_old" "$best_new" \
    "$(awk -v a="$best_old" -v b="$best_new" 'BEGIN {printf "%.3f", b / a}')"
echo "signature $sha: $sig_old, current: $sig_new$([ "$sig_old" = "$sig_new" ] && echo " (same)" || echo " (DIFFERENT)")"
