"""Zelk on short clocks under python-chess, in both protocols: every move is
timed from the request to its arrival and must come before the clock it was
given runs out (sudden death, no increment), or within the time a move was
given. The engine plays both sides from a few openings.

Usage: python_chess_clocks.py ZELK DATA_DIR PYTHON_CHESS_DIR
Exits 77 (skipped) when the library is not there.
"""
import sys
import time
import unittest

from zelk_client import EngineCase, chess

OPENINGS = ["e2e4 e7e5 g1f3 b8c6", "d2d4 d7d5 c2c4 e7e6"]
# Time a fixed-time move may take beyond its limit (the pipe and the client).
ST_SLACK = 0.1


class Clocks(EngineCase):
    def sudden_death(self, protocol, seconds, plies):
        engine = self.open(protocol)
        for number, opening in enumerate(OPENINGS):
            board = chess.Board()
            for move in opening.split():
                board.push_uci(move)
            clock = {chess.WHITE: seconds, chess.BLACK: seconds}
            game = f"{protocol}-{seconds}-{number}"
            while not board.is_game_over(claim_draw=True) and board.ply() < plies:
                limit = chess.engine.Limit(white_clock=clock[chess.WHITE],
                                           black_clock=clock[chess.BLACK], clock_id=game)
                start = time.monotonic()
                result = engine.play(board, limit, game=game)
                used = time.monotonic() - start
                left = clock[board.turn]
                self.assertLess(used, left, f"{protocol} {seconds} s: a {used * 1000:.0f} ms move "
                                            f"with {left * 1000:.0f} ms left, ply {board.ply()}")
                clock[board.turn] -= used
                self.assertIn(result.move, board.legal_moves, board.fen())
                board.push(result.move)

    def fixed_time(self, protocol, seconds, plies):
        engine = self.open(protocol)
        board = chess.Board()
        slowest = 0.0
        while not board.is_game_over(claim_draw=True) and board.ply() < plies:
            start = time.monotonic()
            result = engine.play(board, chess.engine.Limit(time=seconds), game="st")
            slowest = max(slowest, time.monotonic() - start)
            self.assertIn(result.move, board.legal_moves, board.fen())
            board.push(result.move)
        self.assertLess(slowest, seconds + ST_SLACK, f"{protocol} st {seconds}")

    def test_one_second_sudden_death(self):
        for protocol in ("uci", "xboard"):
            with self.subTest(protocol=protocol):
                self.sudden_death(protocol, 1.0, 160)

    def test_five_seconds_sudden_death(self):
        for protocol in ("uci", "xboard"):
            with self.subTest(protocol=protocol):
                self.sudden_death(protocol, 5.0, 70)

    def test_fixed_time_a_move(self):
        for protocol in ("uci", "xboard"):
            with self.subTest(protocol=protocol):
                self.fixed_time(protocol, 0.05, 40)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
