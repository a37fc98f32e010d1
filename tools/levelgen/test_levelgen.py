#!/usr/bin/env python3
"""Tests of the level generator: the same inputs write the same files, no two levels share a
map, every goal and element keeps coming back, and an impossible schedule or budget is refused
with one line naming the level."""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
GENERATOR = HERE / "levelgen.py"
SCHEDULE = HERE / "schedule.json"
ROOT = HERE.parents[1]

# Type codes of the level file (type = code // 10).
ELEMENT_TYPES = {"rock": 9, "chameleon": 2, "bomb": 14, "missile": 13, "rainbow": 10, "frog": 11, "mud": 15,
                 "bonus": 16, "mystery": 18, "waterwheel": 12, "tornado": 19, "bombsnail": 17,
                 "boss_small": 4, "boss_medium": 5, "boss_large": 6}
OVERLAY_TYPES = {"straw": 20, "snail": 21, "slime": 22}


def run(out, *extra, budgets="/dev/null", schedule=SCHEDULE):
    return subprocess.run([sys.executable, str(GENERATOR), "--out", str(out), "--budgets", budgets,
                           "--schedule", str(schedule), *extra], capture_output=True, text=True)


def cells(text):
    return [tuple(int(v) for v in c.split("_")) for c in text.split("/") if c]


class LevelGenTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.full = pathlib.Path(cls.tmp.name) / "full"
        done = run(cls.full, "--last", "400")
        assert done.returncode == 0, done.stderr
        cls.levels = {n: json.loads((cls.full / f"level{n}.txt").read_text()) for n in range(33, 401)}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_same_inputs_write_the_same_files_and_a_range_matches_the_whole(self):
        again = pathlib.Path(self.tmp.name) / "again"
        self.assertEqual(run(again, "--first", "120", "--last", "140").returncode, 0)
        for n in range(120, 141):
            self.assertEqual((again / f"level{n}.txt").read_bytes(), (self.full / f"level{n}.txt").read_bytes(), n)
        self.assertFalse((again / "level119.txt").exists())
        self.assertFalse((again / "level141.txt").exists())

    def test_no_two_levels_share_a_map(self):
        maps = {}
        for n in range(1, 33):
            maps[json.loads((ROOT / "assets" / "levels" / f"level{n}.txt").read_text())["map"]] = n
        for n, level in self.levels.items():
            self.assertNotIn(level["map"], maps, f"level {n} repeats level {maps.get(level['map'])}")
            maps[level["map"]] = n

    def test_every_goal_comes_back_in_every_block_of_twenty(self):
        for start in range(41, 381, 20):
            modes = {self.levels[n]["mode"] for n in range(start, start + 20)}
            self.assertEqual(modes, {1, 2, 3, 4}, f"levels {start}..{start + 19}")

    def test_every_element_keeps_coming_back(self):
        last_seen = {}
        gaps = {}
        for n, level in sorted(self.levels.items()):
            types = {c[2] // 10 for c in cells(level["map"])} | {c[2] // 10 for c in cells(level["overlap"])}
            for name, t in list(ELEMENT_TYPES.items()) + list(OVERLAY_TYPES.items()):
                if t in types:
                    gaps[name] = max(gaps.get(name, 0), n - last_seen.get(name, 33))
                    last_seen[name] = n
        for name in list(ELEMENT_TYPES) + list(OVERLAY_TYPES):
            self.assertIn(name, last_seen, name)
            self.assertGreater(last_seen[name], 340, f"{name} last shown in level {last_seen[name]}")
            self.assertLess(gaps[name], 60, f"{name} once went {gaps[name]} levels without showing")

    def test_the_goal_targets_are_on_the_map(self):
        for n, level in self.levels.items():
            types = [c[2] // 10 for c in cells(level["map"])]
            top = [c for c in cells(level["map"]) if c[1] == 0 and c[2] // 10 == 1]
            have = {1: sum(t in (3, 4, 5, 6) for t in types), 2: len(top), 3: types.count(8), 4: types.count(7)}
            self.assertGreaterEqual(have[level["mode"]], level["target_count"], n)

    def refused(self, done):
        lines = done.stderr.strip().splitlines()
        self.assertEqual(done.returncode, 1)
        self.assertEqual(len(lines), 1, done.stderr)
        return lines[0]

    def test_an_impossible_schedule_is_refused_with_one_line_naming_the_level(self):
        schedule = json.loads(SCHEDULE.read_text())
        schedule["targets"]["2"] = {"curve": [[33, 4], [60, 4], [61, 14]]}
        path = pathlib.Path(self.tmp.name) / "impossible.json"
        path.write_text(json.dumps(schedule))
        out = pathlib.Path(self.tmp.name) / "impossible"
        line = self.refused(run(out, "--last", "120", schedule=path))
        first_top_birds_after_60 = next(n for n in range(61, 121) if self.levels[n]["mode"] == 2)
        self.assertIn(f"level {first_top_birds_after_60}:", line)
        self.assertIn("top line", line)
        self.assertFalse(out.exists() and any(out.iterdir()), "nothing is written")

    def test_a_move_budget_below_one_is_refused_with_one_line_naming_the_level(self):
        budgets = pathlib.Path(self.tmp.name) / "budgets.csv"
        budgets.write_text("level,move_count,star1,star2,star3,variant\n40,0,1000,2000,3000,0\n")
        line = self.refused(run(pathlib.Path(self.tmp.name) / "nobudget", "--last", "50", budgets=str(budgets)))
        self.assertEqual(line, "levelgen: level 40: move budget 0 is below 1")


if __name__ == "__main__":
    unittest.main()
