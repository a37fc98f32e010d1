#!/usr/bin/env python3
"""Contact sheets of the levels: one PNG per 100 levels, each cell the level as the game shows it
when it opens (the game's own renderer, headless: `bubbleshooter --screenshot`), labelled with
its number and goal.

    tools/levelsweep/contact_sheets.py BUILD_DIR [--levels 1-1080] [--out docs/levels] [--jobs N]

The pictures are cut and put together with netpbm (installed by scripts/setup.sh).
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
GOALS = {0: "none", 1: "birds", 2: "top birds", 3: "chomper", 4: "weasel"}
# The play field of the 720 x 1280 screen, from below the top bar to the cannon.
CROP = {"left": 0, "top": 84, "width": 720, "height": 700}
THUMB_WIDTH = 120
PER_ROW = 10
PER_SHEET = 100
FRAMES = 150


def sh(cmd, out_path=None, stdin=None):
    """Runs a netpbm pipeline step; its output goes to `out_path` when given."""
    with open(out_path, "wb") if out_path else open(os.devnull, "wb") as out:
        done = subprocess.run(cmd, stdin=stdin, stdout=out, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError(" ".join(map(str, cmd)) + ": " + done.stderr.decode(errors="replace").strip())


def thumbnail(args):
    game, level, work, levels_dir = args
    shot = work / f"shot{level}.png"
    data = work / f"data{level}"
    data.mkdir(exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    done = subprocess.run([str(game), "--screenshot", str(shot), "--frames", str(FRAMES), "--level", str(level),
                           "--data", str(data)], capture_output=True, env=env, timeout=120)
    if done.returncode != 0 or not shot.exists():
        raise RuntimeError(f"level {level}: the game wrote no picture ({done.stderr.decode(errors='replace').strip()})")
    mode = json.loads((levels_dir / f"level{level}.txt").read_text()).get("mode", 0)
    ppm = work / f"t{level}.ppm"
    cut = work / f"c{level}.ppm"
    sh(["pngtopnm", "-mix", "-background", "white", str(shot)], ppm)
    sh(["pnmcut", "-left", str(CROP["left"]), "-top", str(CROP["top"]), "-width", str(CROP["width"]),
        "-height", str(CROP["height"]), str(ppm)], cut)
    small = work / f"s{level}.ppm"
    sh(["pamscale", "-width", str(THUMB_WIDTH), str(cut)], small)
    label = work / f"l{level}.pbm"
    sh(["pbmtext", "-builtin", "fixed", f"{level} {GOALS.get(mode, mode)}"], label)
    sized = work / f"ls{level}.ppm"
    sh(["pnmpad", "-white", "-width", str(THUMB_WIDTH), "-halign", "0.5", str(label)], sized)
    cell = work / f"cell{level}.ppm"
    sh(["pnmcat", "-tb", "-white", str(sized), str(small)], cell)
    framed = work / f"cell{level}f.ppm"
    sh(["pnmmargin", "-white", "3", str(cell)], framed)
    for p in (shot, ppm, cut, small, label, sized, cell):
        p.unlink()
    return level, framed


def sheet(levels, cells, out_path, work):
    rows = []
    for i in range(0, len(levels), PER_ROW):
        chunk = [str(cells[l]) for l in levels[i:i + PER_ROW]]
        row = work / f"row{levels[i]}.ppm"
        if len(chunk) == 1:
            sh(["pnmtopnm", chunk[0]], row)
        else:
            sh(["pnmcat", "-lr", "-white", *chunk], row)
        rows.append(str(row))
    whole = work / f"sheet{levels[0]}.ppm"
    if len(rows) == 1:
        sh(["pnmtopnm", rows[0]], whole)
    else:
        sh(["pnmcat", "-tb", "-white", "-jleft", *rows], whole)
    # A palette of 128 colours keeps a sheet of 100 levels small enough to ship in the docs.
    quant = work / f"sheet{levels[0]}q.ppm"
    sh(["pnmquant", "128", str(whole)], quant)
    sh(["pnmtopng", "-compression", "9", str(quant)], out_path)


def parse_levels(text):
    a, _, b = text.partition("-")
    return list(range(int(a), int(b or a) + 1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--levels")
    parser.add_argument("--levels-dir", default=str(ROOT / "assets" / "levels"))
    parser.add_argument("--out", default=str(ROOT / "docs" / "levels"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--game", help="the game to run (default: BUILD/app/bubbleshooter/bubbleshooter)")
    args = parser.parse_args()
    game = pathlib.Path(args.game) if args.game else pathlib.Path(args.build).resolve() / "app" / "bubbleshooter" / "bubbleshooter"
    levels_dir = pathlib.Path(args.levels_dir)
    count = int.from_bytes((levels_dir / "index.txt").read_bytes()[:4], "little")
    levels = parse_levels(args.levels or f"1-{count}")
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="contact-sheets-") as tmp:
        work = pathlib.Path(tmp)
        cells = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for level, cell in pool.map(thumbnail, [(game, l, work, levels_dir) for l in levels]):
                cells[level] = cell
        written = []
        for start in range(0, len(levels), PER_SHEET):
            chunk = levels[start:start + PER_SHEET]
            path = out / f"sheet-{chunk[0]:04d}-{chunk[-1]:04d}.png"
            sheet(chunk, cells, path, work)
            written.append(path)
    for path in written:
        print(f"contact_sheets: wrote {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
