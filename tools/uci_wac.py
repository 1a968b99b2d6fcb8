#!/usr/bin/env python3
"""A UCI engine on an EPD suite at a fixed time per move, counted the way
bench/wac_solve counts Zelk: solved when the move played is one of the bm moves
(or none of the am moves); lines with neither are skipped.
Needs python-chess (PYTHONPATH=../shared/vendor/python-chess).
Usage: uci_wac.py engine suite.epd [ms per position]"""
import sys

import chess
import chess.engine


def read_suite(path):
    """(id, board, moves, avoid) for each line with a bm or am operation; only
    those and id are read, since other operations (long pv lines) need not parse."""
    with open(path) as suite:
        for number, line in enumerate(suite, 1):
            fields = line.split(None, 4)
            if len(fields) < 5:
                continue
            board = chess.Board(" ".join(fields[:4]) + " 0 1")
            name, moves, avoid = str(number), None, False
            for op in fields[4].split(";"):
                op = op.strip()
                if op[:3] in ("bm ", "am "):
                    moves = [board.parse_san(san) for san in op[3:].split()]
                    avoid = op.startswith("am")
                elif op.startswith("id "):
                    name = op[3:].strip('"')
            if moves is not None:
                yield name, board, moves, avoid


def main(args):
    if len(args) < 2:
        sys.exit(__doc__)
    ms = int(args[2]) if len(args) > 2 else 1000
    engine = chess.engine.SimpleEngine.popen_uci(args[0])
    engine.configure({"Threads": 1, "Hash": 16})
    solved, total, missed = 0, 0, []
    for name, board, moves, avoid in read_suite(args[1]):
        total += 1
        # a new game object each time: python-chess sends ucinewgame
        played = engine.play(board, chess.engine.Limit(time=ms / 1000), game=object()).move
        if (played in moves) != avoid:
            solved += 1
        else:
            missed.append(name)
    engine.quit()
    print(f"{solved} of {total} solved at {ms} ms each\n  unsolved: {' '.join(missed)}")


if __name__ == "__main__":
    main(sys.argv[1:])
