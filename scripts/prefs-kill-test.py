#!/usr/bin/env python3
"""Kills `housebreak sim` with SIGKILL while it writes the preference store, many times over,
and checks after each kill that the store is whole and holds every set that had returned.

Each run plays a script of `pref set int K<i> <i>` lines, each followed by an expectation;
the runner prints `ok` for an expectation only after the set before it has returned, so the
last `ok` seen names the last committed set. After the kill the store is opened again by the
game (which replays its write journal), dumped, closed, and checked with SQLite's own
integrity check. Nothing may be lost, nothing may be moved aside as damaged.

  python3 scripts/prefs-kill-test.py --housebreak build/release/housebreak --runs 200
"""
import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

SETS = 15000  # 1 MiB is the most a script may hold; this is about 0.8 MiB


def script_text():
    lines = []
    for i in range(1, SETS + 1):
        lines.append(f"pref set int K{i} {i}")
        lines.append(f"expect pref int K{i} {i}")
        if i % 50 == 0:
            lines.append("frames 1")
    return "\n".join(lines) + "\n"


def last_committed(output):
    last = 0
    for line in output.splitlines():
        if line.startswith("ok line ") and ": expect pref int K" in line:
            last = max(last, int(line.rsplit(" ", 1)[1]))
    return last


def one_run(exe, script_path, delay, folder):
    # Line-buffered, so what was printed before the kill is what the pipe holds.
    child = subprocess.Popen(["stdbuf", "-oL", exe, "sim", "--data-dir", folder, "--script", script_path],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    time.sleep(delay)
    child.send_signal(signal.SIGKILL)
    output = child.communicate()[0].decode()
    killed = child.returncode == -signal.SIGKILL
    committed = last_committed(output)

    reopened = subprocess.run([exe, "sim", "--data-dir", folder, "--dump", "prefs"],
                              capture_output=True, text=True)
    problems = []
    if reopened.returncode != 0:
        problems.append(f"reopening exited {reopened.returncode}: {reopened.stderr.strip()}")
        return killed, committed, problems
    if reopened.stderr.strip():
        problems.append(f"reopening said: {reopened.stderr.strip()}")
    dump = reopened.stdout[reopened.stdout.index("{"):]
    prefs = json.loads(dump)["prefs"]
    missing = [i for i in range(1, committed + 1) if prefs.get(f"K{i}") != i]
    if missing:
        problems.append(f"{len(missing)} committed sets missing, first K{missing[0]}")
    db = sqlite3.connect(os.path.join(folder, "prefs.sqlite3"))
    check = db.execute("PRAGMA integrity_check").fetchall()
    db.close()
    if check != [("ok",)]:
        problems.append(f"integrity check: {check}")
    aside = [name for name in os.listdir(folder) if ".broken-" in name]
    if aside:
        problems.append(f"moved aside as damaged: {aside}")
    return killed, committed, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--housebreak", default="build/release/housebreak")
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    with tempfile.TemporaryDirectory(prefix="hb-kill-") as root:
        script_path = os.path.join(root, "writes.sim")
        with open(script_path, "w") as f:
            f.write(script_text())
        # How long a whole run takes here, so the kills land all over it.
        start = time.monotonic()
        subprocess.run([args.housebreak, "sim", "--data-dir", os.path.join(root, "timing"), "--script", script_path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        whole = time.monotonic() - start
        failures = 0
        killed_runs = 0
        verified = 0
        for run in range(args.runs):
            folder = os.path.join(root, f"run{run}")
            os.mkdir(folder)
            killed, committed, problems = one_run(args.housebreak, script_path, rng.uniform(0.0, whole), folder)
            killed_runs += killed
            verified += committed
            if problems:
                failures += 1
                print(f"run {run}: {committed} committed; " + "; ".join(problems))
        print(f"{args.runs} runs ({killed_runs} killed mid-run, whole run {whole * 1000:.0f} ms), "
              f"{verified} committed sets checked after the kills, {failures} runs with problems")
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
