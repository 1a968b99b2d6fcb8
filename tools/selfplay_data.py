#!/usr/bin/env python3
"""Self-play data for the weight tuner.

  selfplay_data.py openings OUT.txt [--pgn GAMES.pgn] [--plies 8] [--extra 2] [--variants 4]
      distinct N-ply starts of a PGN as SAN lines, each also with a few
      random extra plies (seeded) so that self-play games differ
  selfplay_data.py play OUT.pgn --openings FILE [--engine build/zelk] [--games N]
      [--tc 1+0.01] [--concurrency 4] [--features c-]
      Zelk against itself through the match runner
  selfplay_data.py extract GAMES.pgn... [-o positions.txt]
      one line per kept position: "FEN | result" (1.0, 0.5 or 0.0, White's view)

A position is kept when the engine chose it by search (no opening or book
ply), the side to move is not in check, the move played from it is neither a
capture nor a promotion, the reported score is no mate score and the game has
a result. The tuner filters further on quiescence (see tools/tuner).
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SHARED = os.path.join(os.path.dirname(ROOT), "shared")
# python-chess: ZELK_PYTHON_CHESS, else ../shared/vendor beside the checkout.
for cand in (os.path.join(SHARED, "vendor", "python-chess"), os.environ.get("ZELK_PYTHON_CHESS", "")):
    if cand and os.path.isdir(cand):
        sys.path.insert(0, cand)
import chess  # noqa: E402
import chess.pgn  # noqa: E402

RESULTS = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}
# "{+0.23/18 0.79s}" as the match runner writes it; depth 0 marks a book move.
SCORE_RE = re.compile(r"([+-]?\d+\.\d+|[+-]?M\d+|[+-]?#\d+)/(\d+)")
MATE_CP = 9000


def cmd_openings(a):
    rng = random.Random(a.seed)
    seen, lines = set(), []
    with open(a.pgn, encoding="utf-8", errors="replace") as f:
        while True:
            g = chess.pgn.read_game(f)
            if g is None:
                break
            b, sans = g.board(), []
            for mv in g.mainline_moves():
                if len(sans) == a.plies:
                    break
                sans.append(b.san(mv))
                b.push(mv)
            if len(sans) < a.plies or b.is_game_over():
                continue
            base = " ".join(sans)
            if base in seen:
                continue
            seen.add(base)
            lines.append(base)
            for _ in range(a.variants):
                bb, extra = b.copy(), []
                for _ in range(a.extra):
                    moves = list(bb.legal_moves)
                    if not moves:
                        break
                    mv = rng.choice(moves)
                    extra.append(bb.san(mv))
                    bb.push(mv)
                line = " ".join(sans + extra)
                if len(extra) == a.extra and not bb.is_game_over() and line not in seen:
                    seen.add(line)
                    lines.append(line)
    rng.shuffle(lines)
    with open(a.out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{len(lines)} openings written to {a.out}")


def cmd_play(a):
    engine = os.path.abspath(a.engine)
    work = tempfile.mkdtemp(prefix="zelk_selfplay_")
    try:
        d = os.path.join(work, "eng")
        os.makedirs(d)
        kpk = os.path.join(ROOT, "tests", "data", "kedb.kpk")
        if os.path.exists(kpk):
            shutil.copy(kpk, d)
        with open(os.path.join(d, "zelk.ini"), "w") as f:
            f.write("[General]\nLogging = off\n[Search]\nFeatures = %s\n" % a.features)
        match = a.match or os.path.join(SHARED, "tools", "match", "match.mjs")
        args = ["node", match]
        for name in ("a", "b"):
            args += ["--engine", f"name=zelk_{name},cmd={engine},args=-xboard,dir={d},isolate=1"]
        args += ["--games", str(a.games), "--tc", a.tc, "--concurrency", str(a.concurrency),
                 "--openings", a.openings, "--pgn", os.path.abspath(a.out), "--quiet"]
        if a.seed is not None:
            args += ["--openings-order", "random", "--seed", str(a.seed)]
        return subprocess.call(args)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def score_of(comment):
    """Centipawns from a move comment, MATE_CP for a mate score, None when
    the move came from a book (or carries no score)."""
    if not comment or "opening" in comment:
        return None
    m = SCORE_RE.search(comment)
    if not m:
        return None
    if int(m.group(2)) == 0:
        return None
    s = m.group(1)
    if "M" in s or "#" in s:
        return MATE_CP
    return int(round(float(s) * 100))


def extract_game(game):
    """The kept (FEN, result) pairs of one game."""
    res = RESULTS.get(game.headers.get("Result", "*"))
    if res is None:
        return []
    out = []
    board = game.board()
    for node in game.mainline():
        mv = node.move
        # python-chess 1.11 keeps a list of comments, older ones one string.
        sc = score_of(" ".join(node.comments) if hasattr(node, "comments") else node.comment)
        keep = (sc is not None and abs(sc) < MATE_CP - 1 and not board.is_check()
                and not board.is_capture(mv) and mv.promotion is None)
        if keep:
            out.append((board.fen(), res))
        board.push(mv)
    return out


def cmd_extract(a):
    seen = set()
    n_games = n_pos = 0
    out = open(a.output, "w") if a.output != "-" else sys.stdout
    for path in a.pgn:
        with open(path, encoding="utf-8", errors="replace") as f:
            while True:
                g = chess.pgn.read_game(f)
                if g is None:
                    break
                n_games += 1
                for fen, res in extract_game(g):
                    key = " ".join(fen.split()[:4])  # the same position, whatever the counters
                    if key in seen:
                        continue
                    seen.add(key)
                    out.write(f"{fen} | {res:.1f}\n")
                    n_pos += 1
    if out is not sys.stdout:
        out.close()
    print(f"{n_games} games, {n_pos} positions", file=sys.stderr)


def main():
    p = argparse.ArgumentParser(description="Self-play data for the weight tuner.")
    sub = p.add_subparsers(dest="cmd", required=True)
    o = sub.add_parser("openings")
    o.add_argument("out")
    o.add_argument("--pgn", default=os.path.join(SHARED, "testdata", "engine-games-1200.pgn"))
    o.add_argument("--plies", type=int, default=8)
    o.add_argument("--extra", type=int, default=2)
    o.add_argument("--variants", type=int, default=4)
    o.add_argument("--seed", type=int, default=1)
    o.set_defaults(func=cmd_openings)
    pl = sub.add_parser("play")
    pl.add_argument("out")
    pl.add_argument("--openings", required=True)
    pl.add_argument("--engine", default=os.path.join(ROOT, "build", "zelk"))
    pl.add_argument("--match", default=None)
    pl.add_argument("--games", type=int, default=1000)
    pl.add_argument("--tc", default="1+0.01")
    pl.add_argument("--concurrency", type=int, default=4)
    pl.add_argument("--features", default="c-")
    pl.add_argument("--seed", type=int, default=None)
    pl.set_defaults(func=cmd_play)
    e = sub.add_parser("extract")
    e.add_argument("pgn", nargs="+")
    e.add_argument("-o", "--output", default="-")
    e.set_defaults(func=cmd_extract)
    a = p.parse_args()
    sys.exit(a.func(a) or 0)


if __name__ == "__main__":
    main()
