#!/usr/bin/env python3
"""Fuzzes the floor-plan tool's reader: plans and overlays from the corpus, mutated at random
(bytes, words from the plan legend, lines dropped, doubled or swapped, numbers bent), are
rendered as tools/floorplan.py renders them. A fault may only be a PlanError naming a line;
any other exception is a crash: its input is written to --crashes and the run fails.
Prints the runs made and the seconds spent. May touch: a temporary folder and --crashes.

    python3 tests/fuzz/fuzz_plan.py --seconds 60 [--seed N] [--corpus DIR] [--crashes DIR]
    python3 tests/fuzz/fuzz_plan.py --replay FILE...   (a crash input kept in the corpus)
"""

import argparse
import os
import random
import shutil
import sys
import tempfile
import time
import traceback

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from plan.errors import PlanError  # noqa: E402
from plan.writer import render  # noqa: E402

# Words a plan or an overlay is made of, so mutations reach past the first check.
WORDS = ["scene", "cell", "storey", "mark", "navigation", "start", "floor", "wall", "room", "look",
         "colour", "|", "#", "=", "/", "-1", "0", "1e9", "nan", "inf", "2.5", "  ", "\t", "\"", "{", "}",
         "[", "]", ":", ",", "null", "true", "\"include\"", "\"objects\"", "\"overrides\"", "//", "/*",
         "*/", "\\u0000", "é", "D", "d", "W", "w", "k", "v", "s", "a", "+", "x", "vehicle=bus", "dog",
         "food", "spot", "street", "key", "door", "N", "S", "E", "O"]


def mutate(text, rng):
    for _ in range(rng.randint(1, 6)):
        choice = rng.randrange(7)
        lines = text.split("\n")
        if choice == 0 and text:  # one character replaced
            i = rng.randrange(len(text))
            text = text[:i] + chr(rng.choice([rng.randrange(32, 127), rng.randrange(0, 32), 0x2028])) + text[i + 1:]
        elif choice == 1:  # a legend word inserted
            i = rng.randrange(len(text) + 1)
            text = text[:i] + rng.choice(WORDS) + text[i:]
        elif choice == 2 and len(lines) > 1:  # a line dropped
            del lines[rng.randrange(len(lines))]
            text = "\n".join(lines)
        elif choice == 3:  # a line doubled
            i = rng.randrange(len(lines))
            lines.insert(i, lines[i])
            text = "\n".join(lines)
        elif choice == 4 and len(lines) > 1:  # two lines swapped
            i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
            lines[i], lines[j] = lines[j], lines[i]
            text = "\n".join(lines)
        elif choice == 5 and text:  # a stretch cut out
            i = rng.randrange(len(text))
            text = text[:i] + text[i + rng.randint(1, 40):]
        elif choice == 6:  # a number bent
            digits = [i for i, ch in enumerate(text) if ch.isdigit()]
            if digits:
                i = rng.choice(digits)
                text = text[:i] + rng.choice(["0", "9", "-", "99999", ".", "e"]) + text[i + 1:]
    return text


def render_one(work, plan_text, overlay_text, common_text):
    plan = os.path.join(work, "fuzz.plan")
    overlay = os.path.join(work, "fuzz.overlay.json")
    with open(plan, "w", encoding="utf-8", errors="surrogatepass") as f:
        f.write(plan_text)
    if os.path.exists(overlay):
        os.remove(overlay)
    if overlay_text is not None:
        with open(overlay, "w", encoding="utf-8", errors="surrogatepass") as f:
            f.write(overlay_text)
    with open(os.path.join(work, "house_common.overlay.json"), "w", encoding="utf-8") as f:
        f.write(common_text)
    try:
        render(plan, overlay, ROOT)
    except PlanError as e:
        if e.line < 1 or not e.message:
            raise AssertionError(f"a PlanError without a line or a message: {e}") from e
        return False
    return True


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def seeds(corpus):
    plans = sorted(f for f in os.listdir(corpus) if f.endswith(".plan"))
    pairs = []
    for name in plans:
        overlay = os.path.join(corpus, name[:-len(".plan")] + ".overlay.json")
        pairs.append((read(os.path.join(corpus, name)), read(overlay) if os.path.exists(overlay) else None))
    common = os.path.join(corpus, "house_common.overlay.json")
    return pairs, read(common) if os.path.exists(common) else "{}"


def keep_crash(crashes, run, plan_text, overlay_text):
    os.makedirs(crashes, exist_ok=True)
    path = os.path.join(crashes, f"crash-{run}.plan")
    with open(path, "w", encoding="utf-8", errors="surrogatepass") as f:
        f.write(plan_text)
    if overlay_text is not None:
        with open(path[:-len(".plan")] + ".overlay.json", "w", encoding="utf-8", errors="surrogatepass") as f:
            f.write(overlay_text)
    return path


def fuzz(args):
    pairs, common = seeds(args.corpus)
    if not pairs:
        print(f"{args.corpus}: no .plan files to start from", file=sys.stderr)
        return 2
    rng = random.Random(args.seed)
    runs = refused = 0
    start = time.monotonic()
    with tempfile.TemporaryDirectory() as work:
        # The corpus as it stands first, as libFuzzer does: the inputs that once crashed stay
        # regression tests.
        for plan_text, overlay_text in pairs:
            runs += 1
            refused += 0 if render_one(work, plan_text, overlay_text, common) else 1
        while time.monotonic() - start < args.seconds:
            plan_text, overlay_text = rng.choice(pairs)
            if rng.random() < 0.8:
                plan_text = mutate(plan_text, rng)
            if overlay_text is not None and rng.random() < 0.5:
                overlay_text = mutate(overlay_text, rng)
            runs += 1
            try:
                refused += 0 if render_one(work, plan_text, overlay_text, common) else 1
            except Exception:  # noqa: BLE001 - any other failure is what we look for
                path = keep_crash(args.crashes, runs, plan_text, overlay_text)
                traceback.print_exc()
                print(f"crash after {runs} runs; input kept as {path}", file=sys.stderr)
                return 1
    print(f"fuzz_plan: {runs} runs ({refused} refused with a PlanError) in {time.monotonic() - start:.0f} s, "
          f"seed {args.seed}, no crash")
    return 0


def replay(args):
    common = read(os.path.join(args.corpus, "house_common.overlay.json"))
    with tempfile.TemporaryDirectory() as work:
        for path in args.replay:
            overlay = path[:-len(".plan")] + ".overlay.json"
            render_one(work, read(path), read(overlay) if os.path.exists(overlay) else None, common)
    print(f"fuzz_plan: replayed {len(args.replay)} inputs")
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--corpus", default=os.path.join(ROOT, "tests", "fuzz", "corpus", "plan"))
    ap.add_argument("--crashes", default=os.path.join(tempfile.gettempdir(), "hb-fuzz-plan-crashes"))
    ap.add_argument("--replay", nargs="+")
    args = ap.parse_args()
    if args.seconds <= 0:
        ap.error(f"--seconds {args.seconds}: must be above 0")
    return replay(args) if args.replay else fuzz(args)


if __name__ == "__main__":
    sys.exit(main())
