#!/usr/bin/env python3
"""Where the simulator's time goes, by item: samples of `perf record --call-graph dwarf` sorted
into the items the simulator's speed is argued about, each sample counted once. A sample with a
frame anywhere in a whole-subtree item (the solver's timers, the stored settings, the file
system, the bot's aiming, the level scene's set-up and tear-down) counts for the first such item
in the order below; any other counts for the item of its leaf-most frame that has one (so the
game's rules calling a node's setter count as scene graph).

    tools/perf/sim-profile.py BUILD_DIR [--level N] [--runs R] [--seed S] [--freq HZ]
    tools/perf/sim-profile.py --data FILE.perf          # an existing recording

Records `bubble-sim --level N --seed S --bot --runs R` (level 1, 20 runs, seed 1 by default)
unless --data names a recording, and prints each item's share of all the samples (user and
kernel, so waiting on the disk shows as the file system's).
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile

# Whole-subtree items, first match anywhere in a stack wins.
SUBTREES = [
    ("solver's profiling timers", re.compile(r"b2Timer|gettimeofday|clock_gettime")),
    ("stored settings (SQLite)", re.compile(r"sqlite3|SettingsDatabase|SettingsStore|libsqlite")),
    ("file system", re.compile(r"FileUtils|std::filesystem|RunFolder|SimSetup|__GI___open|openat|__xstat|statx|"
                               r"fstatat|unlink|mkdir|rmdir|getdents|ext4_|vfs_")),
    ("bot's aiming", re.compile(r"ShotBot|Board::traceShot")),
    ("level scene set-up and tear-down", re.compile(r"GamePlayLayer::createScene|tearDownGame|tearDownPlayer|"
                                                    r"LayoutLoader|Level::init|LevelManager::load|HeadlessApp::~|"
                                                    r"HeadlessApp::HeadlessApp")),
]
# Leaf items: the leaf-most frame that matches one decides.
LEAVES = [
    ("solver", re.compile(r"^b2|libbox2d")),
    ("particles", re.compile(r"eng::Particle")),
    ("skeleton animation poses", re.compile(r"eng::SkeletonAnimation|eng::motionPoseAt")),
    ("physics adapter", re.compile(r"eng::Physics")),
    ("scene graph and actions", re.compile(r"^eng::")),
    ("game rules (board, layer, bubbles)", re.compile(r"^(Board|GamePlayLayer|Bubble|Cannon|Level|Pots|Spawn|Game)")),
]
ITEMS = SUBTREES + LEAVES
OTHER = "other (allocator, libc, start-up)"


def record(args, out):
    sim = os.path.join(args.build, "app", "bubble-sim", "bubble-sim")
    command = ["perf", "record", "-q", "-F", str(args.freq), "--call-graph", "dwarf,32768", "-o", out, sim, "--level", str(args.level),
               "--seed", str(args.seed), "--bot", "--runs", str(args.runs)]
    with tempfile.TemporaryDirectory() as cwd:
        done = subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("sim-profile: " + done.stderr.strip())
    print(done.stdout.strip())


def stacks(data):
    """Each sample's frames as "symbol (object)", leaf first."""
    text = subprocess.run(["perf", "script", "-i", data], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True, errors="replace").stdout
    frames = []
    for line in text.splitlines():
        if line[:1].isspace():
            if line.strip():
                frames.append(re.sub(r"^\s*[0-9a-f]+\s+", "", line))
            continue
        if frames:
            yield frames
        frames = []
    if frames:
        yield frames


def item_of(frames):
    for name, pattern in SUBTREES:
        if any(pattern.search(frame) for frame in frames):
            return name
    for frame in frames:
        for name, pattern in LEAVES:
            if pattern.search(frame):
                return name
    return OTHER


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?")
    parser.add_argument("--level", type=int, default=1)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--freq", type=int, default=1999)
    parser.add_argument("--data")
    parser.add_argument("--keep", help="keep the recording in this file")
    args = parser.parse_args()
    if not args.data and not args.build:
        parser.error("give BUILD_DIR or --data FILE")
    with tempfile.TemporaryDirectory() as scratch:
        data = args.data
        if not data:
            data = args.keep or os.path.join(scratch, "sim.perf")
            record(args, data)
        counts = collections.Counter(item_of(frames) for frames in stacks(data))
    total = sum(counts.values()) or 1
    print(f"samples={total}")
    for name, _ in ITEMS + [(OTHER, None)]:
        print(f"{100.0 * counts[name] / total:5.1f} %  {name}")


if __name__ == "__main__":
    main()
