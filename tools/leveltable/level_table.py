#!/usr/bin/env python3
"""Replays every shipped level with the simulator's bot and rewrites the measured columns
(mean moves used, win rate, mean stars) of the table in docs/levels.md.

    tools/leveltable/level_table.py BUILD_DIR [--runs 20] [--seed 1]

A level that the bot wins in none of its runs is reported and the script exits 1: such a
level must be redesigned, not shipped.
"""
import argparse
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = ROOT / "docs" / "levels.md"
SUMMARY = re.compile(r"runs=(\d+) wins=(\d+) winRate=([\d.]+) meanScore=\S+ meanMovesUsed=([\d.]+) meanStars=([\d.]+)")


def measure(sim, level, runs, seed):
    out = subprocess.run([str(sim), "--level", str(level), "--bot", "--runs", str(runs), "--seed", str(seed)],
                         capture_output=True, text=True, check=True).stdout
    match = SUMMARY.search(out)
    if not match:
        sys.exit(f"level {level}: no summary line in the simulator's output")
    return {"wins": int(match.group(2)), "rate": match.group(3), "moves": match.group(4), "stars": match.group(5)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    sim = pathlib.Path(args.build) / "app" / "bubble-sim" / "bubble-sim"
    lines = TABLE.read_text().splitlines()
    unwon = []
    for i, line in enumerate(lines):
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 7 or not cells[0].isdigit():
            continue
        result = measure(sim, int(cells[0]), args.runs, args.seed)
        if result["wins"] == 0:
            unwon.append(cells[0])
        cells[4], cells[5], cells[6] = result["moves"], result["rate"], result["stars"]
        lines[i] = "| " + " | ".join(cells) + " |"
        print(lines[i], flush=True)
    TABLE.write_text("\n".join(lines) + "\n")
    if unwon:
        sys.exit("never won by the bot: levels " + ", ".join(unwon))


if __name__ == "__main__":
    main()
