#!/usr/bin/env python3
"""Self-play in UCI mode with every kind of "go" and "stop"/"ponderhit" at random moments.

Each game replays its whole move list with "position startpos moves ..." before every search,
so an illegal best move shows as the engine's own "info string illegal move" complaint. Every
"go" must be answered by exactly one "bestmove" in time, "isready" by "readyok" at any moment,
and the engine must never complain about what a well-behaved interface sends.
Usage: uciStress.py ENGINE [GAMES] [SEED]
"""
import os
import random
import select
import subprocess
import sys
import time


class Engine:
    def __init__(self, path):
        self.process = subprocess.Popen([path, "hashsize=1"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.buffer = b""
        self.send("uci")
        self.expect("uciok", 10)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def lines(self, seconds):
        # Raw reads: a buffered reader would hide complete lines from select.
        deadline = time.time() + seconds
        while True:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                yield line.decode()
            left = deadline - time.time()
            if left <= 0:
                return
            ready, _, _ = select.select([self.process.stdout.fileno()], [], [], left)
            if not ready:
                return
            data = os.read(self.process.stdout.fileno(), 65536)
            if not data:
                raise RuntimeError("the engine ended")
            self.buffer += data

    def expect(self, word, seconds):
        """The lines up to and including the first that starts with `word`."""
        seen = []
        for line in self.lines(seconds):
            seen.append(line)
            if line.startswith("info string") and not line.startswith(("info string book move",
                                                                       "info string no legal move")):
                raise RuntimeError("complaint: " + line)
            if line.split(" ")[0] == word:
                return seen
        raise RuntimeError("no %s within %.1f s after: %s" % (word, seconds, seen[-3:]))


def play(engine, rng, stats):
    moves = []
    engine.send("ucinewgame")
    engine.send("setoption name OwnBook value %s" % rng.choice(["true", "false"]))
    while len(moves) < 160:
        engine.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
        kind = rng.choice(["movetime", "nodes", "depth", "clock", "infinite", "ponderhit", "ponderstop",
                           "mate"])
        stats[kind] = stats.get(kind, 0) + 1
        if kind == "movetime":
            engine.send("go movetime %d" % rng.randint(1, 120))
        elif kind == "nodes":
            engine.send("go nodes %d" % rng.randint(1, 30000))
        elif kind == "depth":
            engine.send("go depth %d" % rng.randint(1, 6))
        elif kind == "mate":
            engine.send("go mate %d" % rng.randint(1, 2))
        elif kind == "clock":
            engine.send("go wtime %d btime %d winc %d binc %d%s" % (
                rng.randint(0, 3000), rng.randint(0, 3000), rng.randint(0, 100), rng.randint(0, 100),
                rng.choice(["", " movestogo %d" % rng.randint(1, 40)])))
        else:
            engine.send("go infinite" if kind == "infinite" else
                        "go ponder wtime %d btime %d" % (rng.randint(100, 3000), rng.randint(100, 3000)))
            time.sleep(rng.random() * 0.3)
            if rng.random() < 0.5:
                engine.send("isready")
                engine.expect("readyok", 5)
            engine.send("ponderhit" if kind == "ponderhit" else "stop")
        seen = engine.expect("bestmove", 15)
        move = seen[-1].split(" ")[1]
        if move == "0000":
            return len(moves)
        moves.append(move)
    return len(moves)


def main():
    path = sys.argv[1]
    games = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(seed)
    stats = {}
    engine = Engine(path)
    plies = 0
    for _ in range(games):
        plies += play(engine, rng, stats)
    engine.send("quit")
    code = engine.process.wait(10)
    print("%d games, %d plies, exit %d; go kinds: %s" % (games, plies, code, stats))
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
