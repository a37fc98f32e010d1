#!/usr/bin/env python3
"""Plays every level (or a range) with both bots and checks the rules every level keeps.

    tools/levelsweep/level_sweep.py BUILD_DIR [--levels 1-1080] [--seeds 20] [--jobs N]
        [--noise 1.5] [--bots exact,noisy] [--timeout 60] [--csv FILE] [--docs] [--plot FILE]
        [--calibrate] [--set-stars] [--ci]

Every run is its own process (`bubble-sim --level N --bot --seed S [--aim-noise DEG]`), so the
game's singletons never carry over from one run to the next; the runs are spread over --jobs
processes at once (all cores by default). A run that outlives --timeout seconds counts as a
hang of its level, a run that exits abnormally as a crash; both are reported with the seed and
the command that repeats them, and both fail the sweep.

The rules (a broken one fails the sweep, exit status 1):
- the level lint passes (levellint, run first: loads with no log line, in the index, cells on
  the grid, the targets its goal needs, weighted colours on the map, rising star thresholds);
- the exact bot wins at least half of its runs and the noisy bot at least one of 20;
- the rhythm, for the generated levels: the noisy bot's win rate stays within 0.2 of the
  designed curve (falling towards each block's last level, rising after it, and over the game
  from about 0.9 to between 0.25 and 0.5). A level off by more is flagged: listed in the output
  and the docs; with --strict-rhythm a flag fails the sweep too. (20 runs measure a win rate to
  about +-0.1, so a level exactly on its curve is still flagged now and then.)

--ci is the quick form: every level once with the exact bot, plus the lint. One run cannot
tell a win rate, so its bar is lower: no run may hang or crash, and the exact bot must win at
least half of the levels of every block of 100 (the sweep asks that of every level's runs).

--calibrate rewrites the move budgets in tools/levelgen/budgets.csv from this sweep (run it on
levels written with generous budgets); --set-stars writes the star thresholds at 45 %, 75 % and
105 % of the exact bot's mean score, as for the hand-made levels.
"""
import argparse
import concurrent.futures
import csv
import json
import math
import os
import pathlib
import re
import shlex
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
DOCS = ROOT / "docs" / "levels.md"
BUDGETS = ROOT / "tools" / "levelgen" / "budgets.csv"
SCHEDULE = ROOT / "tools" / "levelgen" / "schedule.json"
RESULT = re.compile(r"result=(\w+) score=(-?\d+) stars=(\d+) movesUsed=(\d+) frames=(\d+)")
TABLE_BEGIN = "<!-- sweep table: written by tools/levelsweep/level_sweep.py --docs -->"
TABLE_END = "<!-- end of sweep table -->"
RHYTHM_TOLERANCE = 0.2
# A level won within fewer moves than this is too slight for a generated level.
MIN_BUDGET = 5
# Each easier layout takes a line off; past this many the figure has no room left.
MAX_VARIANT = 4
FIRST_GENERATED = 33

sys.path.insert(0, str(ROOT / "tools" / "levelgen"))
from levelgen import target_win_rate  # noqa: E402


def parse_levels(text, count):
    levels = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            levels += range(int(a), min(int(b), count) + 1)
        elif part:
            levels.append(int(part))
    return sorted(set(levels))


def index_count(levels_dir):
    data = (levels_dir / "index.txt").read_bytes()
    return int.from_bytes(data[:4], "little", signed=True) if len(data) >= 4 else 0


def command(sim, level, seed, noise):
    cmd = [str(sim), "--level", str(level), "--bot", "--seed", str(seed)]
    if noise > 0:
        cmd += ["--aim-noise", str(noise)]
    return cmd


def play(job):
    sim, level, seed, bot, noise, timeout = job
    cmd = command(sim, level, seed, noise)
    start = time.monotonic()
    try:
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout,
                              env=dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy"))
    except subprocess.TimeoutExpired:
        return {"level": level, "seed": seed, "bot": bot, "fault": f"hang (over {timeout} s)", "cmd": cmd}
    except OSError as error:
        return {"level": level, "seed": seed, "bot": bot, "fault": f"crash (cannot start: {error})", "cmd": cmd}
    match = RESULT.search(done.stdout)
    if done.returncode != 0 or not match:
        tail = (done.stderr.strip().splitlines() or ["no output"])[-1]
        return {"level": level, "seed": seed, "bot": bot, "cmd": cmd,
                "fault": f"crash (exit {done.returncode}: {tail})"}
    return {"level": level, "seed": seed, "bot": bot, "won": match.group(1) == "won",
            "score": int(match.group(2)), "stars": int(match.group(3)), "moves": int(match.group(4)),
            "seconds": time.monotonic() - start}


def run_lint(build, levels_dir, levels):
    lint = build / "tools" / "levellint" / "levellint"
    if not lint.exists():
        return [f"levellint is not built ({lint})"]
    first, last = min(levels), max(levels)
    done = subprocess.run([str(lint), str(levels_dir), "--levels", f"{first}-{last}"], capture_output=True, text=True)
    if done.returncode == 0:
        return []
    return [line for line in done.stdout.splitlines() + done.stderr.splitlines() if line.strip()] or \
           [f"levellint exited {done.returncode}"]


def summarise(results, levels, bots):
    table = {}
    for level in levels:
        for bot in bots:
            table[(level, bot)] = {"runs": 0, "wins": 0, "moves": 0, "stars": 0, "score": 0, "won_moves": []}
    faults = []
    for r in results:
        row = table[(r["level"], r["bot"])]
        if "fault" in r:
            faults.append(r)
            row["runs"] += 1
            continue
        row["runs"] += 1
        row["wins"] += r["won"]
        row["moves"] += r["moves"]
        row["stars"] += r["stars"]
        row["score"] += r["score"]
        if r["won"]:
            row["won_moves"].append(r["moves"])
    for row in table.values():
        n = max(1, row["runs"])
        row["rate"] = row["wins"] / n
        row["mean_moves"] = row["moves"] / n
        row["mean_stars"] = row["stars"] / n
        row["mean_score"] = row["score"] / n
    return table, faults


def level_info(levels_dir, level):
    data = json.loads((levels_dir / f"level{level}.txt").read_text())
    return data["mode"], data["move_count"]


def check_rules(table, levels, bots, seeds, schedule, ci):
    problems = []
    flags = []
    curve, block = schedule["curve"], schedule["block"]
    for level in levels:
        if "exact" in bots:
            row = table[(level, "exact")]
            if not ci and row["rate"] < 0.5:
                problems.append(f"level {level}: the exact bot wins {row['wins']} of {row['runs']} runs (needs half)")
        if "noisy" in bots:
            row = table[(level, "noisy")]
            if row["wins"] < 1 and seeds >= 20:
                problems.append(f"level {level}: the noisy bot wins none of its {row['runs']} runs")
            if level >= FIRST_GENERATED and seeds >= 20:
                target = target_win_rate(curve, level, block)
                if abs(row["rate"] - target) > RHYTHM_TOLERANCE:
                    flags.append(f"level {level}: noisy win rate {row['rate']:.2f}, the rhythm asks for {target:.2f}")
    if ci and "exact" in bots:
        for start in range(1, max(levels) + 1, 100):
            block_levels = [l for l in levels if start <= l < start + 100]
            lost = [l for l in block_levels if table[(l, "exact")]["wins"] == 0]
            if block_levels and len(lost) * 2 > len(block_levels):
                problems.append(f"levels {start}..{start + 99}: the exact bot lost {len(lost)} of {len(block_levels)} "
                                f"levels in its one run each: {', '.join(map(str, lost))}")
    return problems, flags


def write_csv(path, table, levels, bots, levels_dir, schedule):
    with open(path, "w", newline="") as f:
        w = csv.writer(f)
        head = ["level", "mode", "moves"]
        for bot in bots:
            head += [f"{bot}_win_rate", f"{bot}_mean_moves", f"{bot}_mean_stars", f"{bot}_mean_score"]
        w.writerow(head + ["rhythm"])
        for level in levels:
            mode, moves = level_info(levels_dir, level)
            row = [level, mode, moves]
            for bot in bots:
                r = table[(level, bot)]
                row += ["%.2f" % r["rate"], "%.1f" % r["mean_moves"], "%.2f" % r["mean_stars"], "%.0f" % r["mean_score"]]
            rhythm = target_win_rate(schedule["curve"], level, schedule["block"]) if level >= FIRST_GENERATED else ""
            w.writerow(row + ["%.2f" % rhythm if rhythm != "" else ""])


def block_curve(table, levels, bots, size=100):
    lines = []
    for start in range(1, max(levels) + 1, size):
        chunk = [l for l in levels if start <= l < start + size]
        if not chunk:
            continue
        rates = [sum(table[(l, bot)]["rate"] for l in chunk) / len(chunk) for bot in bots]
        lines.append((start, min(start + size - 1, max(chunk)), rates))
    return lines


def write_docs(table, levels, bots, levels_dir, seeds, noise, seconds, jobs, flags):
    text = DOCS.read_text()
    out = [TABLE_BEGIN, ""]
    out.append(f"Measured by `tools/levelsweep/level_sweep.py`: {len(levels)} levels, {seeds} seeds (1..{seeds}) "
               f"per bot, the exact bot and the noisy bot (`--aim-noise {noise}`), one process per run on {jobs} "
               f"processes; the sweep took {seconds:.0f} s. Mean stars count a lost run as 0.")
    out.append("")
    out.append("Win rate per block of 100 levels:")
    out.append("")
    out.append("| levels | " + " | ".join(f"{b} bot" for b in bots) + " |")
    out.append("|---|" + "---|" * len(bots))
    for start, end, rates in block_curve(table, levels, bots):
        out.append(f"| {start}..{end} | " + " | ".join("%.2f" % r for r in rates) + " |")
    out.append("")
    out.append(f"Levels off the rhythm by more than {RHYTHM_TOLERANCE}: {len(flags)}"
               + ("" if not flags else " (" + ", ".join(f.split(':')[0].replace('level ', '') for f in flags) + ")") + ".")
    out.append("")
    head = "| level | mode | moves |"
    rule = "|---|---|---|"
    for bot in bots:
        head += f" {bot} win rate | {bot} moves used | {bot} stars | {bot} score |"
        rule += "---|---|---|---|"
    out += [head, rule]
    for level in levels:
        mode, moves = level_info(levels_dir, level)
        row = f"| {level} | {mode} | {moves} |"
        for bot in bots:
            r = table[(level, bot)]
            row += f" {r['rate']:.2f} | {r['mean_moves']:.1f} | {r['mean_stars']:.1f} | {r['mean_score']:.0f} |"
        out.append(row)
    out += ["", TABLE_END]
    block = "\n".join(out)
    if TABLE_BEGIN in text and TABLE_END in text:
        before = text[:text.index(TABLE_BEGIN)]
        after = text[text.index(TABLE_END) + len(TABLE_END):]
        text = before + block + after
    else:
        text = text.rstrip("\n") + "\n\n## Every level, measured\n\n" + block + "\n"
    DOCS.write_text(text)


def write_plot(path, table, levels, bots, levels_dir, schedule):
    """Both bots' win rates (per level, and their mean over the 10 levels around each) and the
    moves used, over the level number."""
    data = path.with_suffix(".dat")
    colour = {"exact": "#1f77b4", "noisy": "#d62728"}
    with open(data, "w") as f:
        for i, level in enumerate(levels):
            _, moves = level_info(levels_dir, level)
            window = levels[max(0, i - 5):i + 5]
            cells = [str(level)]
            for bot in bots:
                mean = sum(table[(l, bot)]["rate"] for l in window) / len(window)
                cells += ["%.3f" % table[(level, bot)]["rate"], "%.3f" % mean, "%.2f" % table[(level, bot)]["mean_moves"]]
            target = target_win_rate(schedule["curve"], level, schedule["block"]) if level >= FIRST_GENERATED else float("nan")
            cells += ["%.3f" % target, str(moves)]
            f.write(" ".join(cells) + "\n")
    col = {bot: 2 + 3 * i for i, bot in enumerate(bots)}
    target_col = 2 + 3 * len(bots)
    rates = []
    for bot in bots:
        rates.append(f"'{data}' using 1:{col[bot]} with points pt 7 ps 0.3 lc rgb '{colour.get(bot, '#000000')}' "
                     f"title '{bot} bot, per level'")
    for bot in bots:
        rates.append(f"'{data}' using 1:{col[bot] + 1} with lines lw 2.5 lc rgb '{colour.get(bot, '#000000')}' "
                     f"title '{bot} bot, mean of 10 levels'")
    rates.append(f"'{data}' using 1:{target_col} with lines lw 1 dt 2 lc rgb '#333333' title 'designed rhythm (noisy bot)'")
    moves = [f"'{data}' using 1:{col[bot] + 2} with lines lw 1 lc rgb '{colour.get(bot, '#000000')}' "
             f"title '{bot} bot, mean moves used'" for bot in bots]
    moves.append(f"'{data}' using 1:{target_col + 1} with lines lw 1 lc rgb '#2ca02c' title 'move budget'")
    script = "\n".join([
        "set terminal pngcairo size 1400,900 font 'DejaVu Sans,11'" if gnuplot_has_cairo() else "set terminal png size 1400,900",
        f"set output '{path}'",
        "set multiplot layout 2,1",
        "set grid", "set key outside right top", f"set xrange [1:{max(levels)}]", "set yrange [0:1.05]",
        "set ylabel 'win rate'", "set title 'Win rate over the level number'",
        "plot " + ", \\\n  ".join(rates),
        "set yrange [0:*]", "set ylabel 'moves'", "set xlabel 'level'", "set title 'Moves used and move budget'",
        "plot " + ", \\\n  ".join(moves),
        "unset multiplot",
    ])
    done = subprocess.run(["gnuplot"], input=script, text=True, capture_output=True)
    data.unlink()
    if done.returncode != 0:
        raise SystemExit("gnuplot failed: " + done.stderr.strip().splitlines()[-1])


def gnuplot_has_cairo():
    done = subprocess.run(["gnuplot", "-e", "set terminal"], capture_output=True, text=True)
    return "pngcairo" in done.stdout + done.stderr


def read_budgets():
    rows = {}
    if BUDGETS.exists():
        with BUDGETS.open() as f:
            for row in csv.DictReader(f):
                rows[int(row["level"])] = row
    return rows


def write_budgets(rows):
    with BUDGETS.open("w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=["level", "move_count", "star1", "star2", "star3", "variant"])
        w.writeheader()
        for level in sorted(rows):
            w.writerow({k: rows[level].get(k, "") for k in w.fieldnames})


def fitting_budget(noisy, exact, seeds, target, most):
    """The smallest budget up to `most` at which, by this sweep's runs, the noisy bot would win as
    often as the rhythm asks and the exact bot at least 60 % (a margin over the rule's half);
    None when there is none."""
    for budget in range(1, most + 1):
        pn = sum(1 for m in noisy if m <= budget) / seeds
        pe = sum(1 for m in exact if m <= budget) / seeds
        if pn >= target - 0.03 and pe >= 0.6 and pn >= 0.1:
            return budget
    return None


def calibrate(table, levels, seeds, levels_dir, schedule):
    """Sets each generated level's move budget from this sweep. A level played with a generous
    budget (none measured yet) gets the smallest budget that would give its rhythm, or, when no
    budget can, is laid out again easier (its variant rises). A level played with its measured
    budget keeps it when the noisy bot's win rate is near the rhythm, takes a smaller one when
    it wins too often, and a larger one when it wins too rarely. Returns the levels to measure
    again."""
    rows = read_budgets()
    again = []
    for level in levels:
        if level < FIRST_GENERATED:
            continue
        row = rows.setdefault(level, {"level": level, "variant": 0, "move_count": ""})
        _, given = level_info(levels_dir, level)
        target = target_win_rate(schedule["curve"], level, schedule["block"])
        noisy = sorted(table[(level, "noisy")]["won_moves"])
        exact = sorted(table[(level, "exact")]["won_moves"])
        pn = table[(level, "noisy")]["rate"]
        pe = table[(level, "exact")]["rate"]
        measured = str(row.get("move_count") or "").strip() != ""
        variant = int(row.get("variant") or 0)
        if measured and int(row["move_count"]) < MIN_BUDGET and variant > -3:
            # Won in a shot or two: too slight for its place; laid out again, harder.
            row["variant"] = variant - 1
            row["move_count"] = ""
            again.append(level)
        elif not measured:
            chosen = fitting_budget(noisy, exact, seeds, target, given)
            if chosen is None and variant >= MAX_VARIANT:
                # Easier layouts did not help: a harder one, whose map is another draw.
                row["variant"] = -1
                row["move_count"] = ""
            elif chosen is None:
                row["variant"] = variant + 1
                row["move_count"] = ""
            elif chosen < MIN_BUDGET and variant > -3:
                row["variant"] = variant - 1
                row["move_count"] = ""
            else:
                row["move_count"] = chosen
            again.append(level)
        elif pn > target + 0.12 and pe >= 0.55:
            chosen = fitting_budget(noisy, exact, seeds, target, given)
            if chosen is not None and chosen < given:
                row["move_count"] = chosen
                again.append(level)
        elif pn < target - 0.12 or pe < 0.55:
            row["move_count"] = given + max(1, int(round((target - pn) * given * 0.5)), 1 if pe >= 0.55 else 2)
            again.append(level)
    write_budgets(rows)
    return again


def set_stars(table, levels):
    rows = read_budgets()
    for level in levels:
        if level < FIRST_GENERATED or level not in rows:
            continue
        mean = table[(level, "exact")]["mean_score"]
        stars = [int(round(mean * f, -2)) for f in (0.45, 0.75, 1.05)]
        if not (0 < stars[0] < stars[1] < stars[2]):
            stars = [1000, 2000, 3000]
        rows[level]["star1"], rows[level]["star2"], rows[level]["star3"] = stars
    write_budgets(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--levels")
    parser.add_argument("--levels-dir", default=str(ROOT / "assets" / "levels"))
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--noise", type=float, default=1.5)
    parser.add_argument("--bots", default="exact,noisy")
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--csv")
    parser.add_argument("--docs", action="store_true")
    parser.add_argument("--plot")
    parser.add_argument("--calibrate", action="store_true")
    parser.add_argument("--set-stars", action="store_true")
    parser.add_argument("--ci", action="store_true")
    parser.add_argument("--strict-rhythm", action="store_true", help="fail on a level off the rhythm, too")
    parser.add_argument("--sim", help="the simulator to run (default: BUILD/app/bubble-sim/bubble-sim); a copy "
                                      "keeps a long sweep safe from a rebuild")
    args = parser.parse_args()

    build = pathlib.Path(args.build).resolve()
    sim = pathlib.Path(args.sim) if args.sim else build / "app" / "bubble-sim" / "bubble-sim"
    levels_dir = pathlib.Path(args.levels_dir)
    schedule = json.loads(SCHEDULE.read_text())
    if args.ci:
        args.seeds, args.bots = 1, "exact"
    bots = args.bots.split(",")
    count = index_count(levels_dir)
    levels = parse_levels(args.levels or f"1-{count}", count)
    started = time.monotonic()
    problems = run_lint(build, levels_dir, levels)
    jobs = [(sim, level, seed, bot, args.noise if bot == "noisy" else 0.0, args.timeout)
            for level in levels for bot in bots for seed in range(args.first_seed, args.first_seed + args.seeds)]
    # The slow levels (deep maps late in the game) go first, so no core idles at the end.
    jobs.sort(key=lambda j: -j[1])
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for done, result in enumerate(pool.map(play, jobs), 1):
            results.append(result)
            if done % 2000 == 0:
                print(f"level_sweep: {done}/{len(jobs)} runs, {time.monotonic() - started:.0f} s", file=sys.stderr, flush=True)
    seconds = time.monotonic() - started
    table, faults = summarise(results, levels, bots)
    for fault in faults:
        problems.append(f"level {fault['level']}: {fault['fault']} with seed {fault['seed']}; repeat with: "
                        + " ".join(shlex.quote(c) for c in fault["cmd"]))
    broken, flags = check_rules(table, levels, bots, args.seeds, schedule, args.ci)
    problems += broken
    if args.csv:
        write_csv(args.csv, table, levels, bots, levels_dir, schedule)
    if args.plot:
        write_plot(pathlib.Path(args.plot).resolve(), table, levels, bots, levels_dir, schedule)
    if args.docs:
        write_docs(table, levels, bots, levels_dir, args.seeds, args.noise, seconds, args.jobs, flags)
    if args.calibrate:
        again = calibrate(table, levels, args.seeds, levels_dir, schedule)
        print(f"level_sweep: budgets written; {len(again)} levels to measure again: {','.join(map(str, again))}")
    if args.set_stars:
        set_stars(table, levels)
    for start, end, rates in block_curve(table, levels, bots):
        print(f"levels {start}..{end}: " + "  ".join(f"{b} {r:.2f}" for b, r in zip(bots, rates)))
    for flag in flags:
        print("rhythm: " + flag)
    print(f"level_sweep: {len(levels)} levels x {args.seeds} seeds x {len(bots)} bots = {len(jobs)} runs "
          f"on {args.jobs} processes in {seconds:.1f} s; {len(flags)} off the rhythm, {len(problems)} problems")
    for p in problems:
        print("FAIL " + p)
    return 1 if problems or (flags and args.strict_rhythm) else 0


if __name__ == "__main__":
    sys.exit(main())
