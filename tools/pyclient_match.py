#!/usr/bin/env python3
"""Games of Zelk under python-chess, the client many scripts and GUIs build on.

Zelk (UCI or XBoard) plays an opponent (Stockfish at a low skill level through
UCI, or any UCI/XBoard engine) while this script keeps both clocks. Every move
of Zelk is timed from the moment python-chess sends the search until the move
arrives and checked against the clock Zelk had left: a move that arrives after
the clock ran out is a loss on time (no tolerance). Also counted: illegal moves,
crashes, hangs (no move long after the clock), false claims (an XBoard result
line in a position that is not over), and output python-chess does not
understand.

    python3 tools/pyclient_match.py --engine "build/zelk -uci" --proto uci \
        --dir run --tc 5 --games 20 --concurrency 4

--tc: BASE (sudden death, seconds), MOVES/BASE (MOVES moves in BASE seconds, the
clock refilled after each control), BASE+INC, or st=S (S seconds a move; a move
counts as over time when it takes more than S plus --st-margin).
python-chess comes from ../shared/vendor/python-chess unless --pychess says otherwise.
Prints one line per game and a summary; --json writes the summary.
"""

import argparse
import asyncio
import json
import logging
import os
import shlex
import shutil
import sys
import tempfile
import time


def parse_tc(text):
    if text.startswith("st="):
        return {"st": float(text[3:])}
    moves = 0
    if "/" in text:
        m, text = text.split("/", 1)
        moves = int(m)
    inc = 0.0
    if "+" in text:
        text, i = text.split("+", 1)
        inc = float(i)
    return {"base": float(text), "moves": moves, "inc": inc}


OPENINGS = [
    "e2e4 e7e5 g1f3 b8c6",
    "d2d4 d7d5 c2c4 e7e6",
    "e2e4 c7c5 g1f3 d7d6",
    "d2d4 g8f6 c2c4 g7g6",
    "c2c4 e7e5 b1c3 g8f6",
    "e2e4 e7e6 d2d4 d7d5",
    "g1f3 d7d5 g2g3 g8f6",
    "e2e4 c7c6 d2d4 d7d5",
]


class Stray(logging.Handler):
    """Counts python-chess's warnings about engine output it does not understand."""

    def __init__(self):
        super().__init__(logging.WARNING)
        self.lines = []

    def emit(self, record):
        text = record.getMessage()
        if "Unexpected engine output" in text or "unexpected" in text.lower():
            self.lines.append(text)


async def open_engine(chess_engine, cmd, proto, cwd):
    argv = shlex.split(cmd)
    if proto == "uci":
        _, engine = await chess_engine.popen_uci(argv, cwd=cwd)
    else:
        _, engine = await chess_engine.popen_xboard(argv, cwd=cwd)
    return engine


async def play_game(args, number, chess, chess_engine, workdir):
    tc = parse_tc(args.tc)
    zelk_white = number % 2 == 0
    board = chess.Board()
    for uci in OPENINGS[(number // 2) % len(OPENINGS)].split():
        board.push_uci(uci)
    game = {"game": number, "zelk": "white" if zelk_white else "black", "moves": 0,
            "result": "*", "reason": "", "faults": [], "min_left_ms": None, "max_move_ms": 0.0}
    zelk = opp = None
    try:
        zelk = await open_engine(chess_engine, args.engine, args.proto, workdir)
        opp = await open_engine(chess_engine, args.opponent, args.opponent_proto, None)
        if args.opponent_options:
            await opp.configure(json.loads(args.opponent_options))
    except Exception as e:  # noqa: BLE001 - any start-up failure is a fault
        game["faults"].append(f"start: {e!r}")
        game["reason"] = "start-up failure"
        for e2 in (zelk, opp):
            if e2:
                try:
                    await asyncio.wait_for(e2.quit(), 5)
                except Exception:  # noqa: BLE001
                    pass
        return game

    clocks = {chess.WHITE: tc.get("base", 0.0), chess.BLACK: tc.get("base", 0.0)}
    played = {chess.WHITE: 0, chess.BLACK: 0}
    game_id = object()
    zelk_colour = chess.WHITE if zelk_white else chess.BLACK
    try:
        while not board.is_game_over(claim_draw=True) and board.ply() < args.max_plies:
            side = board.turn
            engine = zelk if side == zelk_colour else opp
            if "st" in tc:
                limit = chess_engine.Limit(time=tc["st"])
                wait = tc["st"] + 10
            else:
                left = None
                if tc["moves"]:
                    left = tc["moves"] - played[side] % tc["moves"]
                limit = chess_engine.Limit(white_clock=max(clocks[chess.WHITE], 0.001),
                                           black_clock=max(clocks[chess.BLACK], 0.001),
                                           white_inc=tc["inc"] or None,
                                           black_inc=tc["inc"] or None,
                                           remaining_moves=left, clock_id=game_id)
                wait = clocks[side] + 10
            t0 = time.monotonic()
            try:
                result = await asyncio.wait_for(engine.play(board, limit, game=game_id), wait)
            except asyncio.TimeoutError:
                who = "zelk" if engine is zelk else "opponent"
                game["faults"].append(f"{who} hang at ply {board.ply()}")
                game["result"] = "0-1" if side == chess.WHITE else "1-0"
                game["reason"] = f"{who} hang"
                return game
            elapsed = time.monotonic() - t0
            if engine is zelk:
                game["max_move_ms"] = max(game["max_move_ms"], elapsed * 1000)
            if result.resigned or (result.move is None and engine is zelk and
                                   args.proto == "xboard" and not result.draw_offered):
                if result.resigned:
                    game["result"] = "0-1" if side == chess.WHITE else "1-0"
                    game["reason"] = ("zelk" if engine is zelk else "opponent") + " resigns"
                    return game
                # A result line instead of a move: it must be true.
                if not board.is_game_over(claim_draw=True):
                    game["faults"].append(f"false claim at ply {board.ply()}")
                    game["result"] = "0-1" if side == chess.WHITE else "1-0"
                    game["reason"] = "zelk false claim"
                    return game
                break
            if result.move is None or result.move not in board.legal_moves:
                who = "zelk" if engine is zelk else "opponent"
                game["faults"].append(f"{who} illegal move {result.move} at ply {board.ply()}")
                game["result"] = "0-1" if side == chess.WHITE else "1-0"
                game["reason"] = f"{who} illegal move"
                return game
            if "st" in tc:
                if engine is zelk and elapsed > tc["st"] + args.st_margin:
                    game["faults"].append(
                        f"move over st: {elapsed * 1000:.0f} ms at ply {board.ply()}")
            else:
                clocks[side] -= elapsed
                if engine is zelk:
                    left_ms = clocks[side] * 1000
                    if game["min_left_ms"] is None or left_ms < game["min_left_ms"]:
                        game["min_left_ms"] = left_ms
                if clocks[side] < 0:
                    who = "zelk" if engine is zelk else "opponent"
                    if engine is zelk:
                        game["faults"].append(
                            f"loss on time at ply {board.ply()}: {elapsed * 1000:.0f} ms move, "
                            f"{(clocks[side] + elapsed) * 1000:.0f} ms left")
                    game["result"] = "0-1" if side == chess.WHITE else "1-0"
                    game["reason"] = f"{who} loses on time"
                    return game
                clocks[side] += tc["inc"]
                played[side] += 1
                if tc["moves"] and played[side] % tc["moves"] == 0:
                    clocks[side] += tc["base"]
            board.push(result.move)
            if engine is zelk:
                game["moves"] += 1
        if board.is_game_over(claim_draw=True):
            outcome = board.outcome(claim_draw=True)
            game["result"] = outcome.result()
            game["reason"] = outcome.termination.name.lower()
        else:
            game["result"] = "1/2-1/2"
            game["reason"] = "ply limit"
    except chess_engine.EngineTerminatedError as e:
        game["faults"].append(f"crash at ply {board.ply()}: {e}")
        game["reason"] = "engine ended"
    except chess_engine.EngineError as e:
        game["faults"].append(f"protocol error at ply {board.ply()}: {e}")
        game["reason"] = "protocol error"
    finally:
        for e in (zelk, opp):
            try:
                await asyncio.wait_for(e.quit(), 5)
            except Exception:  # noqa: BLE001 - an engine that will not quit is reported below
                if e is zelk:
                    game["faults"].append("no clean quit")
    game["moves_list"] = " ".join(m.uci() for m in board.move_stack)
    return game


async def main_async(args, chess, chess_engine):
    stray = Stray()
    logging.getLogger("chess.engine").addHandler(stray)
    base = tempfile.mkdtemp(prefix="pyclient-")
    queue = asyncio.Queue()
    for n in range(args.games):
        queue.put_nowait(n)
    results = []

    async def worker(w):
        workdir = os.path.join(base, f"w{w}")
        os.makedirs(workdir)
        if args.dir:
            for name in ("kedb.kpk", "zelk.ini"):
                src = os.path.join(args.dir, name)
                if os.path.exists(src):
                    shutil.copy(src, workdir)
        while not queue.empty():
            n = queue.get_nowait()
            g = await play_game(args, n, chess, chess_engine, workdir)
            results.append(g)
            if not args.quiet:
                print(f"game {n + 1:3d} zelk {g['zelk']:5s} {g['result']:7s} {g['reason']:22s} "
                      f"moves {g['moves']:3d} min-left "
                      f"{'-' if g['min_left_ms'] is None else '%.0f ms' % g['min_left_ms']:>9s} "
                      f"max-move {g['max_move_ms']:.0f} ms "
                      f"{'FAULTS: ' + '; '.join(g['faults']) if g['faults'] else ''}", flush=True)

    await asyncio.gather(*(worker(w) for w in range(args.concurrency)))
    shutil.rmtree(base, ignore_errors=True)
    results.sort(key=lambda g: g["game"])
    points = 0.0
    for g in results:
        zw = g["zelk"] == "white"
        points += {"1-0": 1.0 if zw else 0.0, "0-1": 0.0 if zw else 1.0}.get(g["result"], 0.5 if g["result"] == "1/2-1/2" else 0.0)
    kinds = {"illegal": 0, "time": 0, "crash": 0, "false claim": 0, "hang": 0, "other": 0}
    for g in results:
        for f in g["faults"]:
            if "opponent" in f:
                continue
            key = ("illegal" if "illegal" in f else "time" if ("time" in f or "over st" in f)
                   else "crash" if "crash" in f else "false claim" if "claim" in f
                   else "hang" if "hang" in f else "other")
            kinds[key] += 1
    lefts = [g["min_left_ms"] for g in results if g["min_left_ms"] is not None]
    summary = {"games": len(results), "tc": args.tc, "proto": args.proto,
               "zelk_points": points, "faults": kinds, "stray_lines": len(stray.lines),
               "min_left_ms": min(lefts) if lefts else None,
               "max_move_ms": max((g["max_move_ms"] for g in results), default=0)}
    print(f"SUMMARY {args.proto} tc {args.tc}: {len(results)} games, zelk {points}/{len(results)}, "
          f"illegal {kinds['illegal']}, time {kinds['time']}, crash {kinds['crash']}, "
          f"false claims {kinds['false claim']}, hangs {kinds['hang']}, other {kinds['other']}, "
          f"stray lines {len(stray.lines)}, least clock left "
          f"{'-' if summary['min_left_ms'] is None else '%.0f ms' % summary['min_left_ms']}, "
          f"longest move {summary['max_move_ms']:.0f} ms")
    for line in stray.lines[:5]:
        print("  stray:", line)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"summary": summary, "games": results}, f, indent=1)
    bad = sum(kinds.values())
    return 1 if bad else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--engine", required=True, help="Zelk's command line, e.g. 'build/zelk -uci'")
    p.add_argument("--proto", choices=("uci", "xboard"), required=True)
    p.add_argument("--dir", help="folder with kedb.kpk and zelk.ini, copied per worker")
    p.add_argument("--opponent", default="/usr/games/stockfish")
    p.add_argument("--opponent-proto", choices=("uci", "xboard"), default="uci")
    p.add_argument("--opponent-options", default='{"Skill Level": 1, "Threads": 1, "Hash": 16}',
                   help="JSON object of options for the opponent")
    p.add_argument("--tc", required=True)
    p.add_argument("--games", type=int, default=2)
    p.add_argument("--concurrency", type=int, default=1)
    p.add_argument("--max-plies", type=int, default=300)
    p.add_argument("--st-margin", type=float, default=0.05,
                   help="seconds a fixed-time move may take beyond st (default 0.05)")
    p.add_argument("--pychess", default=os.path.join(here, "..", "..", "shared", "vendor", "python-chess"))
    p.add_argument("--json")
    p.add_argument("--quiet", action="store_true")
    args = p.parse_args()
    if args.concurrency > 4:
        p.error("at most 4 games at once (the machine is shared)")
    for path in (args.pychess, "/work/shared/vendor/python-chess"):
        if os.path.isdir(path):
            sys.path.insert(0, path)
            break
    import chess
    import chess.engine as chess_engine
    sys.exit(asyncio.run(main_async(args, chess, chess_engine)))


if __name__ == "__main__":
    main()
