#!/usr/bin/env python3
"""Soaks the game under the address and undefined-behaviour sanitizers.

    tools/soak/soak.py BUILD_DIR [--levels 1-1080 | --sample K] [--seeds 1,2,3] [-j N]
        [--timeout S] [--aim-noise DEG] [--mutations N] [--mutation-seed S] [--mutation-timeout S]
        [--report FILE] [--keep DIR] [--short]

BUILD_DIR is a sanitizer build (-DBUBBLE_SANITIZE=ON); its bubble-sim plays every chosen level
with every seed, the exact bot aiming (`bubble-sim --level N --seed S --bot`, or with
--aim-noise the bot that misses like a person and loses more often), one process per
run, -j of them at once, each under --timeout seconds, with leak checks on. Then the mutation
probe: --mutations damaged level files made from shipped levels with --mutation-seed (byte
flips, truncation, cells at one position, deep nesting, huge, negative and float numbers,
wrong types, NUL in strings, very long lists, empty files, endless input), each played once.

A finding is any of: crash (a signal, or the sanitizer's deadly-signal report), sanitizer (an
address or undefined-behaviour report), leak, stall (result=stalled: the board's turn never
came back), hang (result=unfinished: the level did not end in the simulator's 20 minutes of
game time), timeout (the process outlived --timeout), exit (any other nonzero exit). For a
mutant, a refusal (exit 2 with one line on stderr) is the sound answer; a refusal that says
nothing or says it in many lines is a finding too (refusal-noise). Each finding is reported
with its level or file, its seed and the command that repeats it; mutants behind a finding
are kept in --keep (BUILD_DIR/soak-findings by default). The exit status is 1 on any finding.

--short is the CI form: 32 levels spread over the game x 2 seeds, plus 100 mutants.
"""
import argparse
import collections
import concurrent.futures
import os
import pathlib
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# No __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import mutate  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVELS = ROOT / "assets" / "levels"
RESULT = re.compile(r"result=(\w+) score=(-?\d+) stars=(\d+) movesUsed=(\d+) frames=(\d+)")
USAGE_ERROR = 2
MAX_STDERR_SHOWN = 10
FINDING_KINDS = ["crash", "sanitizer", "leak", "stall", "hang", "timeout", "exit", "refusal-noise"]
DEADLY = re.compile(r"AddressSanitizer: (SEGV|BUS|FPE|ILL|ABRT|stack-overflow|DEADLYSIGNAL)|AddressSanitizer:DEADLYSIGNAL")
SANITIZER = re.compile(r"ERROR: AddressSanitizer|runtime error:|ERROR: UndefinedBehaviorSanitizer")
LEAK = re.compile(r"ERROR: LeakSanitizer")
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    "LSAN_OPTIONS": "report_objects=0",
    "SDL_VIDEODRIVER": "dummy",
    "SDL_AUDIODRIVER": "dummy",
}


def parse_levels(text, count):
    levels = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            levels += range(int(a), min(int(b), count) + 1)
        elif part:
            levels.append(int(part))
    return sorted({n for n in levels if 1 <= n <= count})


def spread(count, k):
    """k level numbers spread evenly over 1..count, the first and the last among them."""
    if k >= count:
        return list(range(1, count + 1))
    if k <= 1:
        return [1]
    return sorted({1 + round(i * (count - 1) / (k - 1)) for i in range(k)})


def index_count(levels_dir):
    data = (levels_dir / "index.txt").read_bytes()
    return int.from_bytes(data[:4], "little", signed=True) if len(data) >= 4 else 0


def first_report_line(stderr, pattern):
    for line in stderr.splitlines():
        if pattern.search(line):
            return line.strip()
    return ""


def classify(returncode, stdout, stderr, timed_out):
    """(kind, detail): kind is a finding kind, or 'ok', or 'refused' (a clean refusal)."""
    if timed_out:
        return "timeout", ""
    line = first_report_line(stderr, DEADLY)
    if line or returncode < 0:
        return "crash", line or f"killed by signal {-returncode}"
    line = first_report_line(stderr, LEAK)
    if line:
        return "leak", line
    line = first_report_line(stderr, SANITIZER)
    if line:
        return "sanitizer", line
    match = RESULT.search(stdout)
    outcome = match.group(1) if match else ""
    if outcome == "stalled":
        return "stall", first_line_with(stderr, "stalled") or f"result=stalled, exit {returncode}"
    if returncode == USAGE_ERROR and not match:
        lines = [ln for ln in stderr.splitlines() if ln.strip()]
        if len(lines) == 1:
            return "refused", lines[0]
        return "refusal-noise", f"{len(lines)} lines: " + " | ".join(lines[:3])
    if returncode != 0:
        tail = (stderr.strip().splitlines() or ["no output"])[-1]
        return "exit", f"exit {returncode}: {tail}"
    if not match:
        return "exit", "exit 0 without a result line"
    if outcome == "unfinished":
        return "hang", "result=unfinished: the level never ended"
    return "ok", outcome


def first_line_with(text, word):
    for line in text.splitlines():
        if word in line:
            return line.strip()
    return ""


def run_one(job):
    """Plays one run; returns a dict with what happened."""
    cmd, timeout, tmp = job["cmd"], job["timeout"], job["tmp"]
    env = dict(os.environ, **SANITIZER_ENV, TMPDIR=tmp)
    start = time.monotonic()
    timed_out = False
    try:
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                                start_new_session=True)
    except OSError as error:
        return dict(job, kind="crash", detail=f"cannot start: {error}", shots=0, seconds=0.0)
    try:
        out, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        timed_out = True
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
    stdout = out.decode(errors="replace")
    stderr = err.decode(errors="replace")
    kind, detail = classify(proc.returncode, stdout, stderr, timed_out)
    match = RESULT.search(stdout)
    return dict(job, kind=kind, detail=detail, shots=int(match.group(4)) if match else 0,
                outcome=match.group(1) if match else "", seconds=time.monotonic() - start,
                stderr_tail=stderr[-4000:] if kind in FINDING_KINDS else "")


def run_all(jobs, workers, label):
    results = []
    done = 0
    last_note = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for result in pool.map(run_one, jobs):
            results.append(result)
            done += 1
            if result["kind"] in FINDING_KINDS:
                print(f"  {label} finding: {result['kind']}: {result['name']}: {result['detail']}", flush=True)
            if time.monotonic() - last_note > 30:
                print(f"  {label}: {done}/{len(jobs)} done", flush=True)
                last_note = time.monotonic()
    return results


def reproduce(result):
    env = "ASAN_OPTIONS=detect_leaks=1 "
    return env + " ".join(shlex.quote(str(part)) for part in result["cmd"])


def level_jobs(sim, levels, seeds, timeout, tmp, aim_noise):
    jobs = []
    for level in levels:
        for seed in seeds:
            cmd = [str(sim), "--level", str(level), "--seed", str(seed), "--bot"]
            if aim_noise > 0:
                cmd += ["--aim-noise", str(aim_noise)]
            jobs.append({"cmd": cmd, "timeout": timeout, "tmp": tmp, "name": f"level {level} seed {seed}",
                         "level": level, "seed": seed})
    return jobs


def mutant_jobs(sim, count, seed, timeout, tmp, work):
    sources = []
    for path in sorted(LEVELS.glob("level*.txt")):
        sources.append((int(path.stem[5:]), path.read_text()))
    mutants = mutate.make_mutants(sources, count, seed)
    jobs = []
    for i, mutant in enumerate(mutants):
        if mutant.path:
            path = mutant.path
        else:
            path = str(work / f"mutant-{i:04d}-{mutant.kind}.txt")
            if mutant.fifo:
                os.mkfifo(path)
            else:
                pathlib.Path(path).write_bytes(mutant.data)
        cmd = [str(sim), "--level", path, "--seed", str(seed), "--bot"]
        jobs.append({"cmd": cmd, "timeout": timeout, "tmp": tmp, "name": f"mutant {i} ({mutant.note})",
                     "mutation": mutant.kind, "note": mutant.note, "path": path, "index": i, "seed": seed})
    return jobs


def keep_mutant(result, keep):
    """Copies a mutant behind a finding out of the scratch folder and points its command at the copy."""
    path = pathlib.Path(result["path"])
    if not path.is_file() or not str(path).startswith(tempfile.gettempdir()):
        return
    keep.mkdir(parents=True, exist_ok=True)
    kept = keep / path.name
    shutil.copyfile(path, kept)
    result["cmd"] = [str(kept) if part == str(path) else part for part in result["cmd"]]


def report(level_results, mutant_results, seconds, args):
    lines = []
    findings = [r for r in level_results + mutant_results if r["kind"] in FINDING_KINDS]
    runs = len(level_results)
    shots = sum(r["shots"] for r in level_results)
    outcomes = collections.Counter(r.get("outcome") or r["kind"] for r in level_results)
    lines.append("# Soak")
    lines.append("")
    bot = f"bot aim noise {args.aim_noise} degrees" if args.aim_noise > 0 else "exact bot"
    lines.append(f"- level runs: {runs} ({len({r['level'] for r in level_results})} levels x "
                 f"{len({r['seed'] for r in level_results})} seeds, {bot}), shots fired: {shots}")
    lines.append("- outcomes: " + ", ".join(f"{k} {v}" for k, v in sorted(outcomes.items())))
    if level_results:
        slow = max(level_results, key=lambda r: r["seconds"])
        mean = sum(r["seconds"] for r in level_results) / runs
        lines.append(f"- seconds per run: mean {mean:.1f}, longest {slow['seconds']:.1f} ({slow['name']})")
    lines.append(f"- mutants played: {len(mutant_results)} (seed {args.mutation_seed})")
    lines.append(f"- wall time: {seconds:.0f} s on {args.jobs} processes")
    by_kind = collections.Counter(r["kind"] for r in findings)
    lines.append("- findings: " + (", ".join(f"{k} {by_kind[k]}" for k in FINDING_KINDS if by_kind[k]) or "none"))
    if mutant_results:
        lines.append("")
        lines.append("## Mutation probe (outcome by kind of mutation)")
        lines.append("")
        outcome_names = ["refused", "ok"] + FINDING_KINDS
        seen = [o for o in outcome_names if any(r["kind"] == o for r in mutant_results)]
        lines.append("| mutation | " + " | ".join("played" if o == "ok" else o for o in seen) + " |")
        lines.append("|---|" + "---|" * len(seen))
        for kind in mutate.KINDS:
            rows = [r for r in mutant_results if r["mutation"] == kind]
            if rows:
                counts = collections.Counter(r["kind"] for r in rows)
                lines.append(f"| {kind} | " + " | ".join(str(counts[o]) for o in seen) + " |")
    if findings:
        lines.append("")
        lines.append("## Findings")
        lines.append("")
        for r in findings:
            lines.append(f"- {r['kind']}: {r['name']}: {r['detail']}")
            lines.append(f"  repeat: `{reproduce(r)}`")
    return "\n".join(lines) + "\n", findings


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=pathlib.Path)
    parser.add_argument("--levels", default="")
    parser.add_argument("--sample", type=int, default=0, help="K levels spread over the game instead of --levels")
    parser.add_argument("--seeds", default="1,2,3")
    # The cores this process may use (taskset), not all the machine has.
    parser.add_argument("-j", "--jobs", type=int, default=len(os.sched_getaffinity(0)) or 2)
    parser.add_argument("--timeout", type=float, default=300.0)
    parser.add_argument("--aim-noise", type=float, default=0.0,
                        help="the bot misses like a person (degrees): more lost levels, the out-of-moves offer")
    parser.add_argument("--mutations", type=int, default=400)
    parser.add_argument("--mutation-seed", type=int, default=1)
    parser.add_argument("--mutation-timeout", type=float, default=120.0)
    parser.add_argument("--report", type=pathlib.Path)
    parser.add_argument("--keep", type=pathlib.Path)
    parser.add_argument("--short", action="store_true", help="the CI form: 32 levels x 2 seeds, 100 mutants")
    parser.add_argument("--verbose", action="store_true", help="one line per mutant: its outcome and message")
    args = parser.parse_args()
    if args.short:
        args.sample, args.seeds, args.mutations = 32, "1,2", 100
    sim = args.build / "app" / "bubble-sim" / "bubble-sim"
    if not sim.exists():
        print(f"soak: {sim} is not built", file=sys.stderr)
        return 2
    count = index_count(LEVELS)
    levels = spread(count, args.sample) if args.sample else parse_levels(args.levels or f"1-{count}", count)
    seeds = [int(s) for s in args.seeds.split(",") if s]
    keep = args.keep or args.build / "soak-findings"
    start = time.monotonic()
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="bubble-soak-"))
    try:
        tmp = scratch / "tmp"
        work = scratch / "mutants"
        tmp.mkdir()
        work.mkdir()
        print(f"soak: {len(levels)} levels x {len(seeds)} seeds on {args.jobs} processes", flush=True)
        level_results = run_all(level_jobs(sim, levels, seeds, args.timeout, str(tmp), args.aim_noise), args.jobs, "levels")
        mutant_results = []
        if args.mutations > 0:
            print(f"soak: {args.mutations} mutants (seed {args.mutation_seed})", flush=True)
            jobs = mutant_jobs(sim, args.mutations, args.mutation_seed, args.mutation_timeout, str(tmp), work)
            mutant_results = run_all(jobs, args.jobs, "mutants")
            for r in mutant_results:
                if r["kind"] in FINDING_KINDS:
                    keep_mutant(r, keep)
                if args.verbose:
                    print(f"  {r['kind']}: {r['name']}: {r['detail']}")
        text, findings = report(level_results, mutant_results, time.monotonic() - start, args)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(text, end="")
    # The first few are enough to start from; the command of each repeats it in full.
    for r in findings[:MAX_STDERR_SHOWN]:
        if r.get("stderr_tail"):
            print(f"--- {r['name']} ({r['kind']}), end of its stderr:\n{r['stderr_tail'].rstrip()}\n")
    if args.report:
        args.report.write_text(text)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
