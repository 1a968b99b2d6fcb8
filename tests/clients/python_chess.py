"""Zelk under python-chess's chess.engine, in both protocols: short games on
a clock, analyses, MultiPV, options and ping, as scripts and bots drive engines.

Usage: python_chess.py ZELK DATA_DIR PYTHON_CHESS_DIR
Exits 77 (skipped) when the library is not there.
"""
import sys
import time
import unittest

from zelk_client import EngineCase, chess

MATE_IN_TWO = "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1"
MIDDLEGAME = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"


class Engines(EngineCase):
    def play_game(self, engine, plies, ponder=False):
        """The engine plays both sides on a 10 s + 0.1 s clock; every move is legal.
        With ponder, the engine thinks on between the moves."""
        board = chess.Board()
        clock = {chess.WHITE: 10.0, chess.BLACK: 10.0}
        while not board.is_game_over() and len(board.move_stack) < plies:
            limit = chess.engine.Limit(white_clock=clock[chess.WHITE], black_clock=clock[chess.BLACK],
                                       white_inc=0.1, black_inc=0.1)
            result = engine.play(board, limit, game="one", ponder=ponder)
            self.assertIn(result.move, board.legal_moves, board.fen())
            board.push(result.move)
        self.assertGreaterEqual(len(board.move_stack), min(plies, 10))
        # A fixed time per move ("st 0.3", "go movetime 300").
        start = time.monotonic()
        result = engine.play(chess.Board(MIDDLEGAME), chess.engine.Limit(time=0.3), game="fixed")
        self.assertIn(result.move, chess.Board(MIDDLEGAME).legal_moves)
        self.assertLess(time.monotonic() - start, 5)
        return board

    def test_uci_game_analysis_and_multipv(self):
        engine = self.open("uci")
        self.assertEqual(engine.id["name"], "Zelk 0.19")
        for name in ("Hash", "Ponder", "OwnBook", "BookFile", "Classic", "MultiPV"):
            self.assertIn(name, engine.options)
        engine.configure({"Hash": 8})
        engine.ping()
        self.play_game(engine, 16, ponder=True)

        # An analysis: a score, a legal PV and every node counted, the quiescence's too.
        info = engine.analyse(chess.Board(MIDDLEGAME), chess.engine.Limit(depth=6))
        self.assertEqual(info["depth"], 6)
        self.assertGreaterEqual(info["seldepth"], 6)
        self.assertGreater(info["nodes"], 0)
        self.assertIn("nps", info)
        self.assertIn("hashfull", info)
        board = chess.Board(MIDDLEGAME)
        for move in info["pv"]:
            self.assertIn(move, board.legal_moves)
            board.push(move)

        # MultiPV 3: three lines with three different first moves, best first.
        lines = engine.analyse(chess.Board(MIDDLEGAME), chess.engine.Limit(depth=5), multipv=3)
        self.assertEqual(len(lines), 3)
        self.assertEqual([line["multipv"] for line in lines], [1, 2, 3])
        self.assertEqual(len({line["pv"][0] for line in lines}), 3)
        scores = [line["score"].relative.score(mate_score=100000) for line in lines]
        self.assertEqual(scores, sorted(scores, reverse=True))
        # More lines than moves: as many lines as there are legal moves.
        lines = engine.analyse(chess.Board("k7/8/1K6/8/8/8/8/7R b - - 0 1"),
                               chess.engine.Limit(depth=3), multipv=5)
        self.assertEqual(len(lines), 1)

        # A mate in two over the protocol (python-chess sets MultiPV for analyses only).
        result = engine.play(chess.Board(MATE_IN_TWO), chess.engine.Limit(depth=4),
                             info=chess.engine.INFO_ALL)
        self.assertEqual(result.move, chess.Move.from_uci("d5f6"))
        self.assertEqual(result.info["score"].relative, chess.engine.Mate(2))

    def test_xboard_game_analysis_and_options(self):
        engine = self.open("xboard")
        self.assertEqual(engine.id["name"], "Zelk 0.19")
        for name in ("Hash", "Ponder", "OwnBook", "BookFile", "Classic"):
            self.assertIn(name, engine.options)
        engine.configure({"Hash": 8, "memory": 32})
        engine.ping()
        self.play_game(engine, 16, ponder=True)

        # A depth limit ("sd") and a mate score in moves.
        result = engine.play(chess.Board(MATE_IN_TWO), chess.engine.Limit(depth=4),
                             info=chess.engine.INFO_ALL, game="two")
        self.assertEqual(result.move, chess.Move.from_uci("d5f6"))
        self.assertEqual(result.info["score"].relative, chess.engine.Mate(2))
        self.assertLessEqual(result.info["depth"], 4)

        # Analysis until stopped (python-chess asks "." and then "exit").
        with engine.analysis(chess.Board(MIDDLEGAME), chess.engine.Limit(time=1.5)) as analysis:
            for info in analysis:
                pass
            best = analysis.wait()
        self.assertIn(best.move, chess.Board(MIDDLEGAME).legal_moves)
        self.assertGreaterEqual(analysis.info["depth"], 4)
        self.assertIn("score", analysis.info)
        engine.ping()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
