#!/usr/bin/env python3
"""A UCI engine on an EPD suite at a fixed time per move, counted the way
bench/wac_solve counts Zelk: solved when the move played is one of the bm moves.
Needs python-chess (PYTHONPATH=../shared/vendor/python-chess).
Usage: uci_wac.py engine suite.epd [ms per position]"""
import sys

import chess
import chess.engine


def main(args):
    if len(args) < 2:
        sys.exit(__doc__)
    ms = int(args[2]) if len(args) > 2 else 1000
    engine = chess.engine.SimpleEngine.popen_uci(args[0])
    engine.configure({"Threads": 1, "Hash": 16})
    solved, total, missed = 0, 0, []
    for line in open(args[1]):
        fields = line.split(None, 4)
        if len(fields) < 5:
            continue
        # only bm and id: other operations (long pv lines) need not parse
        board = chess.Board(" ".join(fields[:4]) + " 0 1")
        best, name = [], str(total + 1)
        for op in fields[4].split(";"):
            op = op.strip()
            if op.startswith("bm "):
                best = [board.parse_san(san) for san in op[3:].split()]
            elif op.startswith("id "):
                name = op[3:].strip('"')
        total += 1
        engine.protocol.send_line("ucinewgame")
        if engine.play(board, chess.engine.Limit(time=ms / 1000)).move in best:
            solved += 1
        else:
            missed.append(name)
    engine.quit()
    print(f"{solved} of {total} solved at {ms} ms each\n  unsolved: {' '.join(missed)}")


if __name__ == "__main__":
    main(sys.argv[1:])
