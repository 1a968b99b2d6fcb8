#!/usr/bin/env python3
"""The clock of each engine through the games of a match runner's PGN.

usage: clock_report.py GAMES.pgn [NAME]

Reads the move times of ../shared/tools/match/match.mjs's PGN comments
({score/depth 1.23s}) and the TimeControl tag (MOVES/BASE, BASE+INC or BASE),
replays each side's clock as the runner keeps it (opening moves are free) and
prints, for the engine NAME (every engine without it):
- the clock left just before each control (at moves 40, 80, ...),
- the share of the clock left that each move took: the median and the largest,
  and the longest move with the clock it had,
- the least clock left in any game.
"""
import re
import statistics
import sys

TIME = re.compile(r"\{[^}]*?([0-9.]+)s\}")


def games(path):
    text = open(path, encoding="utf-8").read()
    for block in re.split(r"\n(?=\[Event )", text):
        tags = dict(re.findall(r'^\[(\w+) "([^"]*)"\]', block, re.M))
        moves = block[block.rfind("]") + 1:]
        yield tags, moves


def control(tc):
    moves, base, inc = 0, tc, 0.0
    if "/" in tc:
        moves, base = tc.split("/")
        moves = int(moves)
    if "+" in base:
        base, inc = base.split("+")
        inc = float(inc)
    if ":" in base:
        m, s = base.split(":")
        base = int(m) * 60 + int(s)
    return moves, float(base), inc


def main():
    path = sys.argv[1]
    only = sys.argv[2] if len(sys.argv) > 2 else None
    at_control, shares, longest, least = {}, {}, {}, {}
    for tags, moves in games(path):
        mps, base, inc = control(tags.get("TimeControl", "40/60"))
        names = {0: tags.get("White"), 1: tags.get("Black")}
        # The side that moves first after the opening comment.
        body = moves.split("{opening}")[-1]
        first = 1 if re.match(r"\s*\d+\.\.\.", body) else 0
        clock = {0: base, 1: base}
        own = {0: 0, 1: 0}
        for i, t in enumerate(TIME.findall(body)):
            side = (first + i) % 2
            name = names[side]
            used = float(t)
            if only is None or name == only:
                shares.setdefault(name, []).append(used / clock[side] if clock[side] > 0 else 1.0)
                if used > longest.get(name, (0, 0))[0]:
                    longest[name] = (used, clock[side])
                least[name] = min(least.get(name, base), clock[side] - used)
            clock[side] = clock[side] - used + inc
            own[side] += 1
            if mps and own[side] % mps == 0:
                if only is None or name == only:
                    at_control.setdefault((name, own[side]), []).append(clock[side])
                clock[side] += base
    for name in sorted(shares):
        s = shares[name]
        print(f"{name}: {len(s)} moves; share of the clock left per move: median "
              f"{100 * statistics.median(s):.1f} %, largest {100 * max(s):.1f} %; longest move "
              f"{longest[name][0]:.2f} s with {longest[name][1]:.2f} s left; least clock left "
              f"{least[name]:.2f} s")
        for (n, m), left in sorted(at_control.items()):
            if n == name:
                print(f"  at move {m}: clock left {min(left):.2f}-{max(left):.2f} s, "
                      f"mean {statistics.mean(left):.2f} s over {len(left)} games")


main()
