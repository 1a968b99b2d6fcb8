#!/usr/bin/env python3
"""Mean search depth per engine from the {score/depth time} comments of a
match.mjs PGN, for moves 1-40 and 41 on (the opening moves have no comment);
with --control MOVES/SECONDS also the mean and least clock left at each control
(moves played from the opening have no time and count as free).
Usage: pgn_depth.py [--control 40/60] games.pgn [more.pgn ...]"""
import re
import sys
from collections import defaultdict

MOVE = re.compile(r"(\d+)(\.(?:\.\.)?)\s*\S+\s*\{([+-]?[\d.M#+-]+)/(\d+) ([\d.]+)s")


def main(args):
    control = None
    if args[:1] == ["--control"]:
        moves, secs = args[1].split("/")
        control = (int(moves), float(secs))
        args = args[2:]
    depth = defaultdict(lambda: [0, 0, 0, 0])  # engine -> sum/count moves 1-40, 41+
    left = defaultdict(lambda: defaultdict(list))  # engine -> control number -> clocks left
    for path in args:
        text = open(path, encoding="utf-8", errors="replace").read()
        for game in re.split(r"\n(?=\[Event )", text):
            white = re.search(r'\[White "([^"]*)"\]', game)
            black = re.search(r'\[Black "([^"]*)"\]', game)
            if not white or not black:
                continue
            body = game[game.rfind("]") + 1:]
            used = defaultdict(float)
            for num, dots, _, d, t in MOVE.findall(body):
                who = black.group(1) if dots == "..." else white.group(1)
                n = int(num)
                late = 2 if n > 40 else 0
                depth[who][late] += int(d)
                depth[who][late + 1] += 1
                if control:
                    used[who] += float(t)
                    if n % control[0] == 0:
                        k = n // control[0]
                        left[who][k].append(k * control[1] - used[who])
    for who, (se, ne, sl, nl) in sorted(depth.items()):
        early = f"{se / ne:.1f} ({ne} moves)" if ne else "-"
        later = f"{sl / nl:.1f} ({nl} moves)" if nl else "-"
        print(f"{who:12s} depth in moves 1-40: {early:20s} moves 41+: {later}")
        for k, clocks in sorted(left[who].items()):
            print(f"{'':12s} clock left at move {k * control[0]}: mean {sum(clocks) / len(clocks):.1f} s,"
                  f" least {min(clocks):.1f} s ({len(clocks)} games)")


if __name__ == "__main__":
    main(sys.argv[1:])
