#!/usr/bin/env python3
"""Kills `housebreak sim` with SIGKILL while it writes the preference store, many times over,
and checks after each kill that the store is whole and holds every write that had returned.

Each run plays a script of sets (integers and texts, the same keys again and again) and
deletes. After each set comes an expectation, and the runner prints `ok line N: expect pref
... KEY VALUE` only after the set before it has returned: the writer's own report of what it
committed, read here from its pipe. After the kill the store is opened again by the game
(which replays its write journal) and dumped; the dump must be exactly the state after the
last reported write, or after one of the writes between it and the next report (those may
have returned without being reported). SQLite's integrity check must pass, and nothing may be
moved aside as damaged.

  python3 scripts/prefs-kill-test.py --housebreak build/release/housebreak --runs 200
  python3 scripts/prefs-kill-test.py --seconds 600      # as many runs as fit in ten minutes
"""
import argparse
import json
import os
import pty
import random
import re
import select
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

OPS = 6000  # the script stays well under the runner's 1 MiB
INT_KEYS = 61
TEXT_KEYS = 7
OUR_KEY = re.compile(r"^[KT]\d+$")


def make_ops():
    """The writes in order: ("int", key, value), ("text", key, value) or ("delete", key)."""
    ops = []
    for i in range(1, OPS + 1):
        if i % 17 == 0:
            ops.append(("delete", f"K{(i * 5) % INT_KEYS}", None))
        elif i % 5 == 0:
            ops.append(("text", f"T{i % TEXT_KEYS}", f"v{i}:" + "x" * (i * 13 % 400)))
        else:
            ops.append(("int", f"K{i % INT_KEYS}", i))
    return ops


def script_text(ops):
    lines = []
    for n, (kind, key, value) in enumerate(ops, 1):
        if kind == "delete":
            lines.append(f"pref delete {key}")
        elif kind == "text":
            lines += [f"pref set string {key} {value}", f"expect pref string {key} {value}"]
        else:
            lines += [f"pref set int {key} {value}", f"expect pref int {key} {value}"]
        if n % 50 == 0:
            lines.append("frames 1")
    return "\n".join(lines) + "\n"


def reported(output):
    """How many writes the writer reported committed: the last `ok` names a set, which is the
    n-th write when its value is that set's number."""
    last = 0
    for line in output.splitlines():
        m = re.match(r"ok line \d+: expect pref (?:int|string) [KT]\d+ v?(\d+)", line)
        if m:
            last = max(last, int(m.group(1)))
    return last


def states_after(ops, committed):
    """The store after write `committed`, then after each later write up to the next reported one."""
    state = {}
    for kind, key, value in ops[:committed]:
        if kind == "delete":
            state.pop(key, None)
        else:
            state[key] = value
    yield dict(state)
    for kind, key, value in ops[committed:]:
        if kind == "delete":
            state.pop(key, None)
        else:
            state[key] = value
        yield dict(state)
        if kind != "delete":
            return  # its report would have been printed had it returned and the next one run


def run_and_kill(command, delay):
    """Runs the writer on a terminal (so its output is line-buffered: what it printed before the
    kill is what we read; stdbuf would not do, a sanitised build refuses its preloaded library)
    and kills it after `delay` seconds. Returns its output and exit code."""
    master, slave = pty.openpty()
    child = subprocess.Popen(command, stdout=slave, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    os.close(slave)
    chunks = []
    deadline = time.monotonic() + delay
    killed = False
    while True:
        wait = deadline - time.monotonic()
        if wait <= 0 and not killed:
            child.send_signal(signal.SIGKILL)
            killed = True
        ready, _, _ = select.select([master], [], [], max(wait, 0) if not killed else None)
        if not ready:
            continue
        try:
            data = os.read(master, 65536)
        except OSError:  # the terminal closes when the writer is gone
            data = b""
        if not data:
            break
        chunks.append(data)
    os.close(master)
    child.wait()
    return b"".join(chunks).decode(errors="replace"), child.returncode


def one_run(exe, script_path, ops, delay, folder):
    output, returncode = run_and_kill([exe, "sim", "--data-dir", folder, "--script", script_path], delay)
    killed = returncode == -signal.SIGKILL
    committed = reported(output)

    reopened = subprocess.run([exe, "sim", "--data-dir", folder, "--dump", "prefs"], capture_output=True, text=True)
    problems = []
    if not killed and returncode != 0:
        problems.append(f"the writer exited {returncode} before the kill")
    if reopened.returncode != 0:
        problems.append(f"reopening exited {reopened.returncode}: {reopened.stderr.strip()}")
        return killed, committed, problems
    # An info line (no prefix) may say the log ended in a write the kill cut short, which is
    # how SQLite itself reads such a log; a warning or an error is a problem.
    alarms = [line for line in reopened.stderr.splitlines() if line.startswith(("warning: ", "error: "))]
    if alarms:
        problems.append(f"reopening said: {' | '.join(alarms)}")
    prefs = json.loads(reopened.stdout[reopened.stdout.index("{"):])["prefs"]
    ours = {k: v for k, v in prefs.items() if OUR_KEY.match(k)}
    if not any(ours == state for state in states_after(ops, committed)):
        expected = next(states_after(ops, committed))
        wrong = sorted(k for k in set(expected) | set(ours) if expected.get(k) != ours.get(k))
        problems.append(f"after write {committed} the store differs at {wrong[:5]}: "
                        f"{[(k, str(ours.get(k))[:20], str(expected.get(k))[:20]) for k in wrong[:2]]} (found, expected)")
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
    parser.add_argument("--seconds", type=float, default=0, help="run until this much time is spent (overrides --runs)")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    ops = make_ops()
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="hb-kill-") as root:
        script_path = os.path.join(root, "writes.sim")
        with open(script_path, "w") as f:
            f.write(script_text(ops))
        # How long a whole run takes here, so the kills land all over it.
        start = time.monotonic()
        subprocess.run([args.housebreak, "sim", "--data-dir", os.path.join(root, "timing"), "--script", script_path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        whole = time.monotonic() - start
        failures = killed_runs = verified = runs = 0
        while (time.monotonic() - started < args.seconds) if args.seconds else runs < args.runs:
            folder = os.path.join(root, f"run{runs}")
            os.mkdir(folder)
            killed, committed, problems = one_run(args.housebreak, script_path, ops, rng.uniform(0.0, whole), folder)
            killed_runs += killed
            verified += committed
            if problems:
                failures += 1
                print(f"run {runs}: {committed} writes reported; " + "; ".join(problems))
            else:
                subprocess.run(["rm", "-rf", folder])
            runs += 1
        print(f"kill -9: {runs} runs ({killed_runs} killed mid-run, whole run {whole * 1000:.0f} ms), "
              f"{verified} reported writes checked after the kills, {failures} runs with problems, "
              f"{time.monotonic() - started:.0f} s")
        # Runs that checked nothing prove nothing: a writer that never got to write fails too.
        return 1 if failures or killed_runs == 0 or verified == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
