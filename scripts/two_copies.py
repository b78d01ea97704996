#!/usr/bin/env python3
"""Two copies of the game started at once on one data directory, each playing wins, a number of
rounds over: after each round the stored level counter must not be below the highest win that a
copy reported as saved. Reads the store with Python's own SQLite, not through the game.

    scripts/two_copies.py [--rounds 100] [--attempts 3] [--binary build/debug/app/midges]

One copy plays the given attempts, the other one more at a longer frame time.

Prints the rounds that break the rule and a summary; exits 1 if any did.
"""

import argparse
import re
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

WON = re.compile(r"^attempt \d+: level (\d+), template \d+, won(?P<unsaved> \(not saved\))?, ")


def stored_counter(data: Path) -> int:
    database = data / "prefs.db"
    if not database.exists():
        return 0
    with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as connection:
        row = connection.execute("SELECT value FROM prefs WHERE key = 'LevelCounter'").fetchone()
    return int(row[0]) if row else 0


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=100)
    parser.add_argument("--attempts", type=int, default=3)
    parser.add_argument("--binary", default="build/debug/app/midges")
    options = parser.parse_args()

    broken = saved = unsaved = 0
    with tempfile.TemporaryDirectory(prefix="midges-two-copies-") as work:
        for round_ in range(1, options.rounds + 1):
            data = Path(work) / f"round-{round_}"
            # One copy plays more attempts at a longer frame time, so it reaches higher levels
            # sooner, while the other wins lower levels later: the order in which last writes
            # would undo a win.
            copies = [
                subprocess.Popen([options.binary, "--headless", "--autoplay",
                                  "--attempts", str(options.attempts + copy),
                                  "--frame-time", str(1 / 60 if copy == 0 else 1 / 20),
                                  "--seed", str(round_ * 2 + copy), "--data-dir", str(data)],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
                for copy in (0, 1)
            ]
            highest = 0
            for copy in copies:
                out, _ = copy.communicate()
                for line in out.splitlines():
                    won = WON.match(line)
                    if not won:
                        continue
                    if won["unsaved"]:
                        unsaved += 1
                    else:
                        saved += 1
                        highest = max(highest, int(won[1]))
            counter = stored_counter(data)
            if counter < highest:
                broken += 1
                print(f"round {round_}: stored counter {counter}, below the saved win of level {highest}")
    print(f"{options.rounds} rounds, {saved} wins reported saved, {unsaved} reported not saved; "
          f"{broken} rounds with the stored counter below a saved win")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
