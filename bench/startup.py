#!/usr/bin/env python3
"""Start-up of midges binaries side by side: wall time of `--version` and of a headless run that
boots into the game scene and quits (4 frames: the scene Game is loaded at frame 2), each run N
times in turn on one pinned core, and the number of libraries the loader maps for each.

    bench/startup.py [--runs N] [--cpu C] BINARY...

Pass the older tree's binary and this tree's in one run; the data folder is a fresh temporary one.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

COMMANDS = {
    "--version": ["--version"],
    "boot to Game": ["--headless", "--frames", "4"],
}


def run(argv, env):
    start = time.perf_counter()
    subprocess.run(argv, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def libraries(argv, env):
    log = subprocess.run(argv, env={**env, "LD_DEBUG": "libs"}, check=True, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True).stderr
    return sum("calling init:" in line for line in log.splitlines())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--cpu", type=int, default=12)
    parser.add_argument("binaries", nargs="+")
    args = parser.parse_args()
    os.sched_setaffinity(0, {args.cpu})
    with tempfile.TemporaryDirectory(prefix="midges-startup-") as data:
        env = {**os.environ, "ALSOFT_DRIVERS": "null"}
        print(f"{'binary':<48} {'command':<14} {'libs':>4} {'median ms':>10} {'mean ms':>8} {'min ms':>7}")
        for name, extra in COMMANDS.items():
            argvs = [[b, *extra, *([] if name == "--version" else ["--data-dir", data])] for b in args.binaries]
            times = [[] for _ in argvs]
            for argv in argvs:
                run(argv, env)  # warm the page cache
            for _ in range(args.runs):  # interleaved, so that a busy moment hits every binary alike
                for argv, kept in zip(argvs, times):
                    kept.append(run(argv, env) * 1000)
            for argv, kept in zip(argvs, times):
                print(f"{argv[0]:<48} {name:<14} {libraries(argv, env):>4} {statistics.median(kept):>10.2f} "
                      f"{statistics.mean(kept):>8.2f} {min(kept):>7.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
