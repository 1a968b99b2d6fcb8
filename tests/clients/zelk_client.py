"""What the python-chess client tests share: their arguments, the library
(a missing one skips the test with exit 77) and an engine in a folder of its own.

Arguments of every client test: ZELK DATA_DIR PYTHON_CHESS_DIR
"""
import os
import shutil
import sys
import tempfile
import unittest

ZELK, DATA, LIBRARY = (os.path.abspath(a) for a in sys.argv[1:4])
if not os.path.isfile(os.path.join(LIBRARY, "chess", "engine.py")):
    print(f"python-chess not found in {LIBRARY}: skipped")
    sys.exit(77)
sys.path.insert(0, LIBRARY)
import chess  # noqa: E402,F401
import chess.engine  # noqa: E402


class EngineCase(unittest.TestCase):
    """Each test runs the engine in a fresh folder (with the KPK file, so that
    no start-up builds it)."""

    def setUp(self):
        self.work = tempfile.mkdtemp()
        kedb = os.path.join(DATA, "kedb.kpk")
        if os.path.exists(kedb):
            shutil.copy(kedb, self.work)

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def open(self, protocol):
        popen = chess.engine.SimpleEngine.popen_uci if protocol == "uci" else \
            chess.engine.SimpleEngine.popen_xboard
        engine = popen([ZELK, "-" + protocol], cwd=self.work, timeout=20)
        self.addCleanup(engine.quit)
        return engine
