#!/usr/bin/env python3
"""The level tool: lays out the game's levels from a few parameters and a seed, writes them to
assets/levels/ in play order (and the scenes' level lists), and measures them with the player
stand-in of `midges --headless --autoplay`.

    scripts/levels.py make                       # write every level from the plan below
    scripts/levels.py search 7 --tries 200       # seeds whose layout suits level 7's target
    scripts/levels.py balance --seeds 400 --careful-seeds 1000 [--levels 1-10,bug1-3]
    scripts/levels.py check                      # the files, the recorded table and a short run (CI)
    scripts/levels.py stage 12 /tmp/x            # an asset folder that plays level 12 only

Measuring runs the stand-in's styles (careful, careless, idle, left, right) on one level at a
time: each run reads a copy of the asset folder whose game scene lists that level only, so
every attempt plays it, won or lost. Runs go to at most --jobs processes at once.

A layout is a walk along the track: rows of gates (pairs, or triples of narrower gates), rows
of blocks (1 to 4, placed to be passed or not by each way of playing), obstacles that split
the way in front of a gate row, long safe runs and dense stretches. The search scores seeds
on a model of the rules (gates, bites, where each style steers), which only needs to rank
layouts: the stand-in's measurement is what the levels are held to.
"""

import argparse
import json
import math
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
DEFAULT_MIDGES = ROOT / "build" / "release" / "app" / "midges"

STYLES = {"careful": [], "careless": ["--careless"], "idle": ["--idle"], "left": ["--keep-left"],
          "right": ["--keep-right"]}

# ---------------------------------------------------------------------------------------------
# Scenery: sky (top), horizon, water, track, rails, islands. A new one every five levels.

SCENERIES = [
    ("day", "#4A9BE0", "#D6EEF8", "#2F93C9", "#B79FE3", "#FF8FB8", "#9BD77E"),
    ("sunset", "#E0674A", "#FFD9A8", "#C96B4F", "#F2C46D", "#8E3B46", "#D9A55B"),
    ("lagoon", "#1FB5A8", "#D8FFF4", "#15A39A", "#F5E6C8", "#FF7F50", "#66CC8A"),
    ("dusk", "#5B3A8C", "#F4A7C0", "#4B4F9C", "#9FD8E8", "#FFD23F", "#7E6BB0"),
    ("night", "#0F1A3C", "#3A4F8A", "#15264F", "#6C7FB8", "#F0F3FF", "#3C6E5A"),
    ("autumn", "#D98A3D", "#FCE7C6", "#6F8FA6", "#E9B872", "#B23A2A", "#C0632E"),
    ("mint", "#5FD3B3", "#F0FFF8", "#3FA7C4", "#FFB7C5", "#7A5CFA", "#A4E28A"),
    ("volcano", "#3B1F1F", "#E86A33", "#5A1E12", "#8C8C94", "#FF5A1F", "#4A3A34"),
]
BUG_SCENERIES = [
    ("meadow", "#76C6F2", "#E9F9E0", "#4FA3C7", "#C9E4A5", "#8B5A2B", "#6FBF5E"),
    ("cave", "#2A2233", "#7A6A8E", "#30485C", "#B0A090", "#E0B040", "#5C5470"),
]

# ---------------------------------------------------------------------------------------------
# The plan: per level a few parameters and the seed chosen by `search`.
#   length   finish distance in world units (the swarm runs 2 units a second)
#   rows     rows of gates or blocks
#   shrink   share of the side gates that take midges away
#   walls    share of the block rows that close the whole track
#   triples  share of the gate rows with three gates
#   checks   rows that only a steering player passes freely (blocks in the middle and at the rails)
#   dense    share of the gaps that are short
#   obstacles share of the gate rows with an obstacle in front (0.25 when not given)
#   target   careless wins the search aims at, in %

def _plan():
    levels = []
    for n in range(1, 41):
        t = (n - 1) / 39.0
        target = 100.0 - 90.0 * t ** 0.85
        length = round(27 + 41 * t + (n % 5) * 1.2, 1)
        levels.append({
            "level": n,
            "length": length,
            "rows": 4 + round(8 * t) + (n % 3),
            "shrink": round(0.0 if n <= 2 else 0.15 + 0.45 * t, 2),
            "walls": round(0.0 if n <= 3 else 0.1 + 0.3 * t, 2),
            "triples": round(0.0 if n <= 4 else 0.3, 2),
            "checks": 0 if n <= 2 else 1 + (n >= 12) + (n >= 28),
            "dense": round(0.2 + 0.5 * t, 2),
            "target": round(target, 1),
        })
    return levels


MIDGE_PLAN = _plan()
SEEDS = {1: 1, 2: 32, 3: 254, 4: 270, 5: 116, 6: 211, 7: 217, 8: 223, 9: 61, 10: 288, 11: 166, 12: 58, 13: 82, 14: 164, 15: 153, 16: 63, 17: 247, 18: 254, 19: 23, 20: 189, 21: 238, 22: 159, 23: 24, 24: 250, 25: 270, 26: 11, 27: 253, 28: 192, 29: 193, 30: 179, 31: 194, 32: 97, 33: 242, 34: 295, 35: 200, 36: 47, 37: 99, 38: 214, 39: 137, 40: 146}
BUG_PLAN = [
    {"level": n, "bug": True, "length": round(28 + 3.5 * n, 1), "rows": 3 + (n + 1) // 2,
     "shrink": round(0.0 if n <= 2 else 0.1 + 0.04 * n, 2), "walls": 0.0 if n <= 3 else 0.25, "triples": 0.0,
     "checks": 0, "dense": 0.3, "obstacles": 0.3, "target": 100 - 7 * (n - 1)}
    for n in range(1, 11)
]
BUG_SEEDS = {1: 2, 2: 43, 3: 99, 4: 21, 5: 99, 6: 195, 7: 103, 8: 50, 9: 76, 10: 196}

# ---------------------------------------------------------------------------------------------
# Layout.

PAIR_X = 0.45
TRIPLE_X = 0.58
TRIPLE_SCALE = 0.66
# Blocks at the rails and in the middle: the careless side (0.45) and the careful gaps pass.
CHECK_X = 0.74
BUG_CHECK_X = 0.95
SIDE_BLOCK_X = 0.45
WALL_X = [-0.66, -0.22, 0.22, 0.66]
GATE_GAP = 5.0   # the swarm ignores gates for 2 s (4 units) after one
ROW_GAP = 3.6
FIRST_ROW = 4.5
CHICANE_GAP = 2.4
FINISH_CLEAR = 3.0


def row_kinds(params, rng):
    """The kinds of the rows in track order: a growing gate pair first, the steering checks
    spread over the rest, gate rows and block rows between them."""
    count = params["rows"]
    checks = set(rng.sample(range(2, count), min(params["checks"], count - 2)))
    # From the third level on the way opens with blocks that only a steering swarm of 5 passes.
    kinds = [rng.choice(["slalom", "chicane"]), "pair"] if params["level"] >= 3 else ["pair"]
    for i in range(len(kinds), count):
        if i in checks:
            kinds.append(rng.choice(["slalom", "slalom", "edges"]))
        elif kinds[-1] not in ("pair", "triple") or rng.random() < 0.45:
            kinds.append("triple" if rng.random() < params["triples"] else "pair")
        elif rng.random() < params["walls"]:
            kinds.append("wall")
        else:
            kinds.append("single" if params.get("bug") else rng.choice(["side", "single"]))
    return kinds


def layout(params, seed):
    """The rows of a level, in track order, as far as its length has room for them."""
    rng = random.Random(seed * 7919 + params["level"])
    bug = params.get("bug", False)
    kinds = row_kinds(params, rng)
    safe_run = rng.randrange(2, len(kinds)) if len(kinds) > 4 else None
    end = params["length"] - FINISH_CLEAR
    rows = []
    z = FIRST_ROW
    last_gate = -100.0
    for i, kind in enumerate(kinds):
        if i > 0:
            short = rng.random() < params["dense"]
            z += ROW_GAP + (rng.uniform(0.0, 0.8) if short else rng.uniform(1.5, 3.5))
            if i == safe_run:
                z += rng.uniform(6.0, 10.0)
        gates = kind in ("pair", "triple")
        if gates:
            z = max(z, last_gate + GATE_GAP)
        if z > end:
            break
        if kind == "chicane":
            check = BUG_CHECK_X if bug else CHECK_X
            for x in rng.sample([-check, 0.0, check], 3):
                rows.append({"kind": "single", "xs": [x], "z": round(z, 2)})
                z += CHICANE_GAP
            continue
        row = {"kind": kind, "z": round(z, 2)}
        if kind == "pair":
            row["gates"] = _side_gates(rng, params, i)
        elif kind == "triple":
            (left, right) = _side_gates(rng, params, i)
            # The middle gate, where a swarm that is not steered runs, mostly takes midges away.
            row["gates"] = [left, rng.random() < 0.3, right]
        else:
            row["xs"] = block_places(kind, bug, rng)
        # An obstacle splits the way in front of a gate row that has room before it.
        if gates and rows and z - rows[-1]["z"] >= 5.5 and rng.random() < params.get("obstacles", 0.25):
            row["obstacle"] = round(rng.uniform(2.0, 3.0), 2)
        if gates:
            last_gate = z
        rows.append(row)
    return rows


def _side_gates(rng, params, index):
    # A level that opens with gates grows both ways there: the swarm of 5 needs it.
    if index == 0 or params["shrink"] <= 0:
        return [True, True]
    left = rng.random() >= params["shrink"]
    right = rng.random() >= params["shrink"]
    if not left and not right:
        # Two shrinking gates side by side are rarer: one of them grows again.
        if rng.random() < 0.7:
            (left, right) = (True, False) if rng.random() < 0.5 else (False, True)
    return [left, right]


def woods_of(row):
    return row.get("xs", [])


def block_places(kind, bug, rng):
    """Where the blocks of a row stand across the track."""
    # The bugs walk in a formation about 0.4 wide: their rails' blocks stand further out.
    check = BUG_CHECK_X if bug else CHECK_X
    if kind == "wall":
        return list(WALL_X)
    if kind == "side":
        return [-SIDE_BLOCK_X, SIDE_BLOCK_X]
    if kind == "single":
        return [rng.choice([-SIDE_BLOCK_X, SIDE_BLOCK_X])]
    if kind == "slalom":
        return [-check, 0.0, check]
    return [-check, check]  # edges


def gate_xs(row):
    return [-PAIR_X, PAIR_X] if row["kind"] == "pair" else [-TRIPLE_X, 0.0, TRIPLE_X]


def level_json(params, rows, scenery, bug=False):
    name = ("BugLevel_%02d" if bug else "Level_%02d") % params["level"]
    (_, sky, horizon, water, track, rail, island) = scenery
    length = params["length"]
    root = {"id": "level", "name": name, "components": []}
    if bug:
        span = length + 8.0
        root["components"].append({"type": "NavMeshSurface", "center": [0, 0, round(length / 2, 2)],
                                   "size": [2, 0, round(span, 2)], "cellSize": 0.05, "agentRadius": 0.05,
                                   "agentHeight": 0.1})
    root["components"].append({"type": "LevelLayout", "length": length, "skyColor": sky, "horizonColor": horizon,
                               "waterColor": water, "trackColor": track, "railColor": rail,
                               "islandColor": island})
    objects = [root]
    for i, row in enumerate(rows):
        z = row["z"]
        if "gates" in row:
            if "obstacle" in row:
                depth = row["obstacle"]
                objects.append({"template": "templates/bug_obstacle" if bug else "templates/obstacle",
                                "name": "Obstacle%d" % i, "parent": "#level",
                                "position": [0.0, 0, round(z - depth / 2 + 0.4, 2)], "scale": [1, 1, depth]})
            for x, grow, suffix in zip(gate_xs(row), row["gates"], "LMR" if len(row["gates"]) == 3 else "LR"):
                gate = {"template": "templates/gate", "name": "Gate%d%s" % (i, suffix), "parent": "#level",
                        "position": [x, 0, z]}
                if row["kind"] == "triple":
                    gate["scale"] = [TRIPLE_SCALE, 1, 1]
                gate["components"] = [{"type": "Multy", "isGrow": grow}]
                objects.append(gate)
        else:
            xs = woods_of(row)
            ids = ["row%dw%d" % (i, k) for k in range(len(xs))]
            objects.append({"id": "row%d" % i, "name": "Row%d" % i, "parent": "#level", "position": [0, 0, z],
                            "components": [{"type": "GroupOfBlocks", "_woods": ["#" + w for w in ids]}]})
            for k, (wid, x) in enumerate(zip(ids, xs)):
                objects.append({"id": wid, "template": "templates/wood", "name": "Wood%d" % k,
                                "parent": "#row%d" % i, "position": [x, 0, 0]})
    lines = ",\n".join("  " + json.dumps(o) for o in objects)
    return '{"objects": [\n' + lines + "\n]}\n"


# ---------------------------------------------------------------------------------------------
# The model: what each style meets, on many draws at once.

def _draw_gate(rng, grow):
    if not grow:
        return ("-", rng.randrange(5, 15))
    if rng.random() < 0.5:
        return ("+", rng.randrange(5, 15))
    return ("x", rng.randrange(2, 4))


def _apply(op, count):
    kind, amount = op
    if kind == "+":
        return count + amount
    if kind == "x":
        return count * amount
    return count - amount


def _block_costs(rng, n):
    bands = [(5, 8), (8, 11), (11, 14), (14, 17)]
    order = list(range(n))
    rng.shuffle(order)
    costs = [0] * n
    for band, position in enumerate(order):
        low, high = bands[band]
        costs[position] = rng.randrange(low, high)
    return costs


def _nearest(xs, side):
    return min(range(len(xs)), key=lambda k: abs(xs[k] - side))


def _touching(xs, x, radius=0.25):
    return [k for k, bx in enumerate(xs) if abs(bx - x) < 0.21 + radius]


def model(rows, draws, seed=1, bug=False):
    """Wins per style and the careful player's smallest count over the draws."""
    rng = random.Random(seed)
    reach = 0.19 if bug else 0.04
    wins = {s: 0 for s in STYLES}
    worst = 10 ** 9
    finals = []
    places = {"careless": None, "idle": 0.0, "left": -0.87, "right": 0.87}
    for _ in range(draws):
        careless_side = PAIR_X if rng.random() < 0.5 else -PAIR_X
        counts = {s: (4 if bug else 5) for s in STYLES}
        alive = {s: True for s in STYLES}
        low = 5
        for row in rows:
            if "gates" in row:
                ops = [_draw_gate(rng, g) for g in row["gates"]]
                xs = gate_xs(row)
                for s in STYLES:
                    if not alive[s]:
                        continue
                    if s == "careful":
                        counts[s] = max(_apply(op, counts[s]) for op in ops)
                    else:
                        x = careless_side if s == "careless" else places[s]
                        # A swarm on the middle line meets the gate listed first.
                        k = 0 if (s == "idle" and len(xs) == 2) else _nearest(xs, x)
                        counts[s] = _apply(ops[k], counts[s])
            else:
                xs = woods_of(row)
                costs = _block_costs(rng, len(xs))
                for s in STYLES:
                    if not alive[s]:
                        continue
                    if s == "careful":
                        counts[s] -= min(costs) if row["kind"] == "wall" else 0
                        continue
                    x = careless_side if s == "careless" else places[s]
                    hit = _touching(xs, x, reach)
                    if hit:
                        counts[s] -= costs[rng.choice(hit)]
            for s in STYLES:
                if alive[s] and counts[s] <= 0:
                    alive[s] = False
            low = min(low, counts["careful"])
        worst = min(worst, low)
        finals.append(counts["careful"])
        for s in STYLES:
            if alive[s]:
                wins[s] += 1
    return {s: 100.0 * w / draws for s, w in wins.items()}, worst, statistics.median(finals)


def careful_worst(rows, start=5):
    """The careful player's count on the worst draw: the least every gate and block can give."""
    count = start
    lowest = count
    for row in rows:
        if "gates" in row:
            best = -10 ** 9
            for grow in row["gates"]:
                best = max(best, min(count + 5, count * 2) if grow else count - 14)
            count = best
        elif row["kind"] == "wall":
            count -= 7
        lowest = min(lowest, count)
    return lowest


# ---------------------------------------------------------------------------------------------
# Files.

def plans(bug):
    return (BUG_PLAN, BUG_SEEDS) if bug else (MIDGE_PLAN, SEEDS)


def level_name(n, bug):
    return ("bug_level_%02d" if bug else "level_%02d") % n


def scenery_of(n, bug):
    table = BUG_SCENERIES if bug else SCENERIES
    return table[((n - 1) // 5) % len(table)]


def rows_of(n, bug):
    plan, seeds = plans(bug)
    params = plan[n - 1]
    return params, layout(params, seeds.get(n, 1))


def scene_texts():
    """The game scenes with their level lists as the plan makes them, by file name."""
    texts = {}
    for bug in (False, True):
        names = ['"@levels/%s"' % level_name(p["level"], bug) for p in plans(bug)[0]]
        name = "BugGame.json" if bug else "Game.json"
        text = (ASSETS / "scenes" / name).read_text()
        texts[name] = re.sub(r'"_levels": \[[^\]]*\]', '"_levels": [' + ", ".join(names) + "]", text, count=1)
    return texts


def make(args):
    made = level_texts()
    for name, text in made.items():
        (ASSETS / "levels" / name).write_text(text)
    for stale in (ASSETS / "levels").glob("*.json"):
        if stale.name not in made:
            stale.unlink()
    for name, text in scene_texts().items():
        (ASSETS / "scenes" / name).write_text(text)
    print("wrote %d midge levels and %d bug levels" % (len(MIDGE_PLAN), len(BUG_PLAN)))


def score_seed(job):
    """How far a seed's layout is from its level's aims, on the model (lower is better)."""
    (params, seed, draws, margin) = job
    rows = layout(params, seed)
    if careful_worst(rows, 4 if params.get("bug") else 5) < margin:
        return None
    rates, _, median = model(rows, draws, seed, params.get("bug", False))
    score = abs(rates["careless"] - params["target"])
    if params["level"] >= 3:
        fixed = max(rates["idle"], rates["left"], rates["right"])
        score += 2.0 * max(0.0, fixed - rates["careless"] + 8.0)
    # Huge swarms are slow to play and say nothing more about the level.
    score += max(0.0, median - 150) / 20.0
    return (score, seed, rates, median)


def search(args):
    import multiprocessing
    plan, _ = plans(args.bug)
    chosen = range(1, len(plan) + 1) if args.level == 0 else [args.level]
    with multiprocessing.Pool(args.jobs) as pool:
        for n in chosen:
            params = plan[n - 1]
            jobs = [(params, seed, args.draws, args.margin) for seed in range(args.first, args.first + args.tries)]
            found = sorted((r for r in pool.map(score_seed, jobs) if r is not None), key=lambda r: r[0])
            # The best few again on more draws, so that luck does not pick the seed.
            again = sorted((r for r in pool.map(score_seed, [(params, r[1], args.draws * 4, args.margin)
                                                              for r in found[:args.show]]) if r is not None),
                           key=lambda r: r[0])
            for score, seed, rates, median in again[:1 if args.level == 0 else args.show]:
                print("%s%d: %d,  # score %.1f careless %.1f idle %.1f left %.1f right %.1f median %s" % (
                    "bug " if args.bug else "", n, seed, score, rates["careless"], rates["idle"], rates["left"],
                    rates["right"], median), flush=True)


# ---------------------------------------------------------------------------------------------
# Measuring with the stand-in.

ATTEMPT = re.compile(r"attempt \d+: level \d+, template \d+, (\w+), swarm (-?\d+), ([\d.]+) s")


def stage_assets(work, n, bug, levels_dir):
    """An asset folder whose game scene plays level n only."""
    folder = work / level_name(n, bug)
    folder.mkdir(parents=True)
    for entry in ASSETS.iterdir():
        if entry.name not in ("scenes", "levels"):
            (folder / entry.name).symlink_to(entry)
    (folder / "levels").symlink_to(levels_dir)
    scenes = folder / "scenes"
    scenes.mkdir()
    for scene in (ASSETS / "scenes").iterdir():
        text = scene.read_text()
        if scene.name == ("BugGame.json" if bug else "Game.json"):
            text = re.sub(r'"_levels": \[[^\]]*\]', '"_levels": ["@levels/%s"]' % level_name(n, bug), text, count=1)
        (scenes / scene.name).write_text(text)
    return folder


def run_chunk(midges, folder, bug, style, seed, attempts, work):
    data = Path(tempfile.mkdtemp(dir=work))
    command = [str(midges), "--headless", "--autoplay", "--attempts", str(attempts), "--seed", str(seed),
               "--assets", str(folder), "--data-dir", str(data), "--time-limit", "120"] + STYLES[style]
    if bug:
        command += ["--scene", "BugGame"]
    done = subprocess.run(command, capture_output=True, text=True)
    shutil.rmtree(data, ignore_errors=True)
    results = [(m.group(1), int(m.group(2)), float(m.group(3))) for m in ATTEMPT.finditer(done.stdout)]
    if done.returncode != 0 or len(results) != attempts:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(command), done.returncode, done.stderr[-400:]))
    return results


def measure(levels, seeds, careful_seeds, jobs, midges, chunk):
    """{(bug, n): {style: [(result, swarm, seconds), ...]}}"""
    work = Path(tempfile.mkdtemp(prefix="midges-levels-"))
    try:
        tasks = []
        for bug, n in levels:
            folder = stage_assets(work, n, bug, ASSETS / "levels")
            for style in STYLES:
                total = careful_seeds if style == "careful" else seeds
                for first in range(0, total, chunk):
                    tasks.append((bug, n, style, 1 + first // chunk, min(chunk, total - first), folder))
        out = {(bug, n): {s: [] for s in STYLES} for bug, n in levels}
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = [(t, pool.submit(run_chunk, midges, t[5], t[0], t[2], t[3], t[4], work)) for t in tasks]
            for (bug, n, style, _, _, _), future in futures:
                out[(bug, n)][style].extend(future.result())
        return out
    finally:
        shutil.rmtree(work, ignore_errors=True)


def summarise(results):
    rows = []
    for (bug, n), by_style in results.items():
        rate = {s: 100.0 * sum(r == "won" for r, _, _ in v) / len(v) for s, v in by_style.items()}
        careful = by_style["careful"]
        won = [sw for r, sw, _ in careful if r == "won"]
        rows.append({"bug": bug, "level": n, "rate": rate, "runs": {s: len(v) for s, v in by_style.items()},
                     "length": statistics.median(sec for _, _, sec in careful),
                     "swarm": statistics.median(won) if won else 0})
    return rows


def print_table(rows, out=sys.stdout):
    out.write("| level | careful % | careless % | idle % | left % | right % | median length s | median swarm |\n")
    out.write("|---|---|---|---|---|---|---|---|\n")
    for row in rows:
        r = row["rate"]
        label = ("bug %d" if row["bug"] else "%d") % row["level"]
        out.write("| %s | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %d |\n" % (
            label, r["careful"], r["careless"], r["idle"], r["left"], r["right"], row["length"], row["swarm"]))


def rule_failures(rows):
    """The level rules, on a table measured with many seeds."""
    problems = []
    for bug in (False, True):
        part = sorted((r for r in rows if r["bug"] == bug), key=lambda r: r["level"])
        if not part:
            continue
        tag = "bug level" if bug else "level"
        careless = [r["rate"]["careless"] for r in part]
        plan = plans(bug)[0]
        for i, row in enumerate(part):
            target = plan[row["level"] - 1]["target"]
            n, r = row["level"], row["rate"]
            if r["careful"] < 100.0:
                problems.append("%s %d: the careful stand-in won %.1f %%" % (tag, n, r["careful"]))
            if abs(careless[i] - target) > 10.0:
                problems.append("%s %d: careless %.1f %% is %.1f points off the curve" % (
                    tag, n, careless[i], careless[i] - target))
            if i > 0 and careless[i - 1] - careless[i] > 25.0:
                problems.append("%s %d: careless drops %.1f points" % (tag, n, careless[i - 1] - careless[i]))
            if n >= 3:
                for s in ("idle", "left", "right"):
                    if r[s] >= r["careless"]:
                        problems.append("%s %d: %s %.1f %% is not below careless %.1f %%" % (
                            tag, n, s, r[s], r["careless"]))
        if not bug:
            if careless[0] < 100.0:
                problems.append("level 1: careless %.1f %%, not 100 %%" % careless[0])
    return problems


def parse_levels(text):
    chosen = []
    for part in text.split(","):
        bug = part.startswith("bug")
        part = part[3:] if bug else part
        low, _, high = part.partition("-")
        chosen += [(bug, n) for n in range(int(low), int(high or low) + 1)]
    return chosen


def all_levels():
    return [(False, p["level"]) for p in MIDGE_PLAN] + [(True, p["level"]) for p in BUG_PLAN]


RECORD = ROOT / "docs" / "level_balance.json"


def level_texts():
    """The level files as the plan makes them, by file name."""
    texts = {}
    for bug in (False, True):
        for params in plans(bug)[0]:
            n = params["level"]
            params, rows = rows_of(n, bug)
            texts[level_name(n, bug) + ".json"] = level_json(params, rows, scenery_of(n, bug), bug)
    return texts


def disagreements(fresh, recorded):
    """Where a short run disagrees with the recorded table by more than its sampling error."""
    problems = []
    known = {(r["bug"], r["level"]): r for r in recorded}
    for row in fresh:
        tag = ("bug level %d" if row["bug"] else "level %d") % row["level"]
        if row["rate"]["careful"] < 100.0:
            problems.append("%s: the careful stand-in lost an attempt" % tag)
        old = known.get((row["bug"], row["level"]))
        if old is None:
            problems.append("%s: not in the recorded table" % tag)
            continue
        for style in STYLES:
            p = old["rate"][style] / 100.0
            n = row["runs"][style]
            # Four standard errors of the short run, and at least one attempt's worth.
            room = max(4.0 * math.sqrt(p * (1.0 - p) / n), 1.0 / n) * 100.0
            if abs(row["rate"][style] - old["rate"][style]) > room + 1e-9:
                problems.append("%s: %s won %.1f %% of %d, the table says %.1f %%" % (
                    tag, style, row["rate"][style], n, old["rate"][style]))
    return problems


def balance(args):
    midges = Path(args.midges)
    if not midges.exists():
        sys.exit("levels.py: no game at %s (build it, or give --midges)" % midges)
    levels = parse_levels(args.levels) if args.levels else all_levels()
    results = measure(levels, args.seeds, args.careful_seeds or args.seeds, args.jobs, midges, args.chunk)
    rows = summarise(results)
    print("careful: %d attempts per level; the others: %d" % (args.careful_seeds or args.seeds, args.seeds))
    print_table(rows)
    if args.record:
        RECORD.write_text(json.dumps(rows, indent=1) + "\n")
    for problem in rule_failures(rows):
        print("rule broken: " + problem)


def check(args):
    """The level files are the plan's, the recorded table keeps the rules, and a short run of
    the stand-in on every level agrees with the table."""
    problems = []
    for name, text in level_texts().items():
        path = ASSETS / "levels" / name
        if not path.exists() or path.read_text() != text:
            problems.append("%s is not what `levels.py make` writes" % name)
    for name, text in scene_texts().items():
        if (ASSETS / "scenes" / name).read_text() != text:
            problems.append("the levels listed in %s are not the plan's" % name)
    recorded = json.loads(RECORD.read_text())
    problems += ["recorded table: " + p for p in rule_failures(recorded)]
    midges = Path(args.midges)
    if not midges.exists():
        sys.exit("levels.py: no game at %s (build it, or give --midges)" % midges)
    levels = parse_levels(args.levels) if args.levels else all_levels()
    fresh = summarise(measure(levels, args.seeds, args.careful_seeds or args.seeds, args.jobs, midges, args.chunk))
    problems += disagreements(fresh, recorded)
    for problem in problems:
        print("levels.py check: " + problem)
    if problems:
        sys.exit(1)
    print("levels.py check: %d levels keep the rules (%d attempts per level and style)" % (len(levels), args.seeds))


def stage(args):
    ((bug, n),) = parse_levels(args.level)
    print(stage_assets(Path(args.folder).resolve(), n, bug, ASSETS / "levels"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("make", help="write every level from the plan")
    s = sub.add_parser("search", help="rank seeds for one level on the model")
    s.add_argument("level", type=int, help="the level, or 0 for all of them")
    s.add_argument("--bug", action="store_true")
    s.add_argument("--tries", type=int, default=200)
    s.add_argument("--first", type=int, default=1)
    s.add_argument("--draws", type=int, default=400)
    s.add_argument("--jobs", type=int, default=6)
    s.add_argument("--margin", type=int, default=3, help="least count the careful player may fall to")
    s.add_argument("--show", type=int, default=5)
    for name, seeds in (("balance", 400), ("check", 6)):
        b = sub.add_parser(name, help="measure with the stand-in" if name == "balance" else check.__doc__)
        b.add_argument("--seeds", type=int, default=seeds, help="attempts per level and style")
        b.add_argument("--careful-seeds", type=int, default=0, help="attempts of the careful style (default --seeds)")
        b.add_argument("--levels", default="", help="e.g. 1-10,bug1-3 (default all)")
        b.add_argument("--jobs", type=int, default=6)
        b.add_argument("--chunk", type=int, default=50, help="attempts per process")
        b.add_argument("--midges", default=str(DEFAULT_MIDGES))
        if name == "balance":
            b.add_argument("--record", action="store_true", help="write the table to docs/level_balance.json")
    st = sub.add_parser("stage", help="write an asset folder that plays one level only, for --assets")
    st.add_argument("level", help="e.g. 7 or bug3")
    st.add_argument("folder", help="made inside this folder")
    args = parser.parse_args()
    if args.command == "make":
        make(args)
    elif args.command == "search":
        search(args)
    elif args.command == "stage":
        stage(args)
    elif args.command == "balance":
        balance(args)
    else:
        check(args)


if __name__ == "__main__":
    main()
