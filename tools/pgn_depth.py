#!/usr/bin/env python3
"""Average search depth per engine from the {score/depth time} comments of a
match.mjs PGN, for moves 1-40 and 41 on (the opening moves have no comment).
Usage: pgn_depth.py games.pgn [more.pgn ...]"""
import re
import sys
from collections import defaultdict

def main(paths):
    sums = defaultdict(lambda: [0, 0, 0, 0])  # engine -> depth sum/count early, late
    for path in paths:
        text = open(path, encoding="utf-8", errors="replace").read()
        for game in re.split(r"\n(?=\[Event )", text):
            white = re.search(r'\[White "([^"]*)"\]', game)
            black = re.search(r'\[Black "([^"]*)"\]', game)
            if not white or not black:
                continue
            body = game[game.rfind("]") + 1:]
            for num, dots, _, depth in re.findall(
                    r"(\d+)(\.(?:\.\.)?)\s*\S+\s*\{([+-]?[\d.M#+-]+)/(\d+)", body):
                who = black.group(1) if dots == "..." else white.group(1)
                late = 2 if int(num) > 40 else 0
                sums[who][late] += int(depth)
                sums[who][late + 1] += 1
    for who, (se, ne, sl, nl) in sorted(sums.items()):
        early = f"{se / ne:.1f} ({ne} moves)" if ne else "-"
        later = f"{sl / nl:.1f} ({nl} moves)" if nl else "-"
        print(f"{who:12s} moves 1-40: {early:20s} moves 41+: {later}")

if __name__ == "__main__":
    main(sys.argv[1:])
