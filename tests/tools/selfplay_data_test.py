#!/usr/bin/env python3
"""tools/selfplay_data.py on a small PGN: which positions it labels, and the openings.

usage: selfplay_data_test.py DATA_DIR PYTHON_CHESS_DIR (exit 77: no python-chess)"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "selfplay_data.py")
data, pychess = sys.argv[1], sys.argv[2]
if not os.path.isdir(os.path.join(pychess, "chess")):
    print("python-chess not found: skipped")
    sys.exit(77)
env = dict(os.environ, ZELK_PYTHON_CHESS=pychess)
pgn = os.path.join(data, "selfplay_small.pgn")
fails = 0


def check(ok, what):
    global fails
    if not ok:
        fails += 1
        print("FAIL:", what)


out = subprocess.run([sys.executable, SCRIPT, "extract", pgn], env=env, capture_output=True,
                     text=True, check=True)
got = out.stdout.splitlines()
# Game 1 (1-0): the four search plies before the mating capture. Game 2 (draw):
# not its first ply (game 1's position again), not the book move, not the reply
# to a check, not the move with a mate score. Game 3 has no result, game 4
# repeats game 1.
want = [
    "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2 | 1.0",
    "rnbqkbnr/pppp1ppp/8/4p3/2B1P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 2 | 1.0",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/8/PPPP1PPP/RNBQK1NR w KQkq - 2 3 | 1.0",
    "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3 | 1.0",
    "rnbqkbnr/ppp2ppp/3p4/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3 | 0.5",
    "rnbqkbnr/pp3ppp/2pp4/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4 | 0.5",
    "rnbqkbnr/pp3ppp/2pp4/4p3/B3P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 1 4 | 0.5",
    "rnb1kbnr/pp3ppp/2pp4/q3p3/B3P3/2N2N2/PPPP1PPP/R1BQK2R b KQkq - 3 5 | 0.5",
]
check(got == want, "extract:\n" + "\n".join(got))
check("4 games, 8 positions" in out.stderr, "extract summary: " + out.stderr)

with tempfile.TemporaryDirectory() as d:
    path = os.path.join(d, "o.txt")
    subprocess.run([sys.executable, SCRIPT, "openings", path, "--pgn", pgn, "--plies", "2",
                    "--variants", "0"], env=env, capture_output=True, check=True)
    lines = sorted(open(path).read().split("\n")[:-1])
    check(lines == ["d4 d5", "e4 e5"], "openings (distinct 2-ply starts): %r" % lines)
    subprocess.run([sys.executable, SCRIPT, "openings", path, "--pgn", pgn, "--plies", "2",
                    "--variants", "3", "--extra", "2"], env=env, capture_output=True, check=True)
    lines = open(path).read().split("\n")[:-1]
    long = [l for l in lines if len(l.split()) == 4]
    check(len(lines) == len(set(lines)) and len(long) >= 4 and len(lines) == len(long) + 2,
          "openings with random plies: %r" % lines)

print("selfplay_data: %s" % ("ok" if not fails else "%d failures" % fails))
sys.exit(1 if fails else 0)
