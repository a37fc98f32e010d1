#!/usr/bin/env python3
"""The soak must see every kind of fault: a stand-in bubble-sim fails in a known way per level
(and per mutant), and the soak's report and exit status must name each fault."""
import pathlib
import re
import stat
import subprocess
import sys
import tempfile
import unittest

SOAK = pathlib.Path(__file__).resolve().parent / "soak.py"

# Level N of the stand-in: what a sanitizer build would print and how it would exit.
FAKE_SIM = r"""#!/usr/bin/env bash
level="$2"
case "$level" in
  1) echo "result=won score=100 stars=3 movesUsed=7 frames=900"; exit 0 ;;
  2) echo "==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020" >&2; exit 1 ;;
  3) echo "Board.cpp:12:5: runtime error: signed integer overflow" >&2; exit 1 ;;
  4) echo "result=lost score=5 stars=0 movesUsed=20 frames=800"
     echo "==1==ERROR: LeakSanitizer: detected memory leaks" >&2; exit 23 ;;
  5) echo "Board: turn stalled for 30 s" >&2; echo "result=stalled score=0 stars=0 movesUsed=4 frames=99"; exit 1 ;;
  6) sleep 30 ;;
  7) kill -SEGV $$ ;;
  8) echo "something odd" >&2; exit 3 ;;
  9) echo "result=unfinished score=0 stars=0 movesUsed=900 frames=72000"; exit 0 ;;
  10) echo "==1==ERROR: AddressSanitizer: SEGV on unknown address 0x000" >&2; exit 1 ;;
  *) case "$(basename "$level")" in
       mutant-000[0-4]*) echo "bubble-sim: $level: does not load" >&2; exit 2 ;;
       mutant-0005*) echo "one" >&2; echo "two" >&2; exit 2 ;;
       mutant-0006*) exit 2 ;;
       *) echo "result=won score=1 stars=1 movesUsed=2 frames=3"; exit 0 ;;
     esac ;;
esac
"""

EXPECTED = {
    2: "sanitizer", 3: "sanitizer", 4: "leak", 5: "stall", 6: "timeout", 7: "crash", 8: "exit", 9: "hang",
    10: "crash",
}


class SoakSeesEveryFault(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        build = pathlib.Path(self.dir.name)
        sim = build / "app" / "bubble-sim" / "bubble-sim"
        sim.parent.mkdir(parents=True)
        sim.write_text(FAKE_SIM)
        sim.chmod(sim.stat().st_mode | stat.S_IEXEC)
        self.build = build

    def tearDown(self):
        self.dir.cleanup()

    def soak(self, *args):
        return subprocess.run([sys.executable, str(SOAK), str(self.build), "-j", "4", "--timeout", "2", *args],
                              capture_output=True, text=True, timeout=120)

    def test_each_faulty_level_is_reported_with_its_kind_and_command(self):
        done = self.soak("--levels", "1-10", "--seeds", "7", "--mutations", "0")
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        for level, kind in EXPECTED.items():
            line = re.search(rf"^- {kind}: level {level} seed 7: .*$", done.stdout, re.M)
            self.assertIsNotNone(line, f"level {level} not reported as {kind}:\n{done.stdout}")
            self.assertIn(f"--level {level} --seed 7 --bot", done.stdout)
        self.assertNotRegex(done.stdout, r"^- \w[\w-]*: level 1 seed", "a clean run was reported")
        # Shots come from the result lines: 7 + 20 + 4 + 900 of the runs that printed one.
        self.assertIn("shots fired: 931", done.stdout)
        self.assertIn("level runs: 10", done.stdout)

    def test_a_clean_soak_exits_zero(self):
        done = self.soak("--levels", "1", "--seeds", "1,2,3", "--mutations", "0")
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertIn("findings: none", done.stdout)
        self.assertIn("shots fired: 21", done.stdout)

    def test_mutants_refused_in_one_line_are_fine_and_noisy_or_silent_refusals_are_not(self):
        done = self.soak("--levels", "1", "--seeds", "1", "--mutations", "13", "--mutation-seed", "5")
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertEqual(len(re.findall(r"^- refusal-noise: mutant [56] ", done.stdout, re.M)), 2, done.stdout)
        self.assertNotRegex(done.stdout, r"^- \S+: mutant [0-4] ")
        # The mutant behind a finding is kept, and the command to repeat it names the copy.
        kept = list((self.build / "soak-findings").glob("mutant-000[56]-*"))
        self.assertEqual(len(kept), 2)
        self.assertIn(str(kept[0]), done.stdout)


if __name__ == "__main__":
    unittest.main()
