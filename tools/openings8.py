#!/usr/bin/env python3
"""The distinct 8-ply starts of a PGN file as SAN move lines, shuffled with a
fixed seed: the openings of the self-play matches (openings8.txt).
Needs python-chess (../shared/vendor/python-chess, or PYTHONPATH).
Usage: openings8.py [games.pgn] > openings8.txt"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../shared/vendor/python-chess"))
import chess.pgn  # noqa: E402


def main(path):
    lines, seen = [], set()
    with open(path, encoding="utf-8", errors="replace") as f:
        while (game := chess.pgn.read_game(f)) is not None:
            board, sans = game.board(), []
            for move in list(game.mainline_moves())[:8]:
                sans.append(board.san(move))
                board.push(move)
            line = " ".join(sans)
            if len(sans) == 8 and line not in seen:
                seen.add(line)
                lines.append(line)
    random.Random(8).shuffle(lines)
    print("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else
         os.path.join(os.path.dirname(__file__), "../bench/data/engine-games-1200.pgn"))
