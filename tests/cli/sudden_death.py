#!/usr/bin/env python3
"""One side of a sudden-death game, as a front end times it.

usage: sudden_death.py ENGINE xboard|uci CLOCK_MS MOVES

The engine plays MOVES moves on one clock without increment, through a pipe,
in a cycle of middlegame and endgame positions. Each move is timed here, from
the line that starts it to the engine's answer, and taken off the clock. Exits
1 when the clock falls below zero, 2 when the engine stops answering.
"""
import subprocess
import sys
import time
import threading

POSITIONS = [
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 8",
    "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1B3/PPP2PPP/R2Q1RK1 w - - 0 12",
    "2r2rk1/pp1bqppp/2n1p3/3pP3/3P4/P1PB1N2/4QPPP/R4RK1 b - - 2 15",
    "8/5pk1/6p1/3R4/5P2/6PK/r7/8 w - - 0 45",
    "r3k2r/pp3ppp/2n1bn2/q1bpp3/8/2NPBNP1/PPPQPPBP/R3K2R w KQkq - 0 10",
]


def main():
    engine, proto, clock, moves = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    p = subprocess.Popen([engine, "-" + proto], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         text=True, bufsize=1)

    def send(*lines):
        for line in lines:
            p.stdin.write(line + "\n")
        p.stdin.flush()

    def wait(prefix):
        # An engine that stops answering is ended after 20 s.
        watchdog = threading.Timer(20, p.kill)
        watchdog.start()
        try:
            for line in p.stdout:
                if line.startswith(prefix):
                    return line.strip()
        finally:
            watchdog.cancel()
        print(f"{proto}: no '{prefix}' from the engine")
        sys.exit(2)

    if proto == "uci":
        send("uci")
        wait("uciok")
    else:
        send("protover 2", "easy", "nopost", "level 0 0:%02d 0" % (clock // 1000))
    used_all = []
    for i in range(moves):
        fen = POSITIONS[i % len(POSITIONS)]
        if proto == "uci":
            send("position fen " + fen, "isready")
            wait("readyok")
            t0 = time.perf_counter()
            send("go wtime %d btime %d" % (clock, clock))
            wait("bestmove ")
        else:
            # An unknown line is answered once the set-up (which clears the
            # tables) is done: the clock starts after it, as in a game.
            send("force", "setboard " + fen, "sync")
            wait("Error (unknown command): sync")
            t0 = time.perf_counter()
            send("time %d" % max(1, clock // 10), "otim %d" % max(1, clock // 10), "go")
            wait("move ")
        used = (time.perf_counter() - t0) * 1000
        used_all.append(used)
        clock -= used
        if clock < 0:
            print(f"{proto}: lost on time at move {i + 1} ({used:.1f} ms)"); print(" ".join("%.1f" % u for u in used_all))
            p.kill()
            sys.exit(1)
    send("quit")
    p.wait(timeout=10)
    print(f"{proto}: {clock:.0f} ms left after {moves} moves, longest move {max(used_all):.1f} ms, "
          f"last ten {', '.join('%.1f' % u for u in used_all[-10:])} ms")


main()
