"""The command line: python3 tools/floorplan.py PLAN [--check] [--overlay FILE] [--out FILE].
May touch: the plan and overlay it reads and the scene file it writes."""

import argparse
import os
import sys

from .errors import PlanError
from .writer import default_paths, render

def main(argv=None):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser(description="Turns a house's floor plan into its scene file.")
    ap.add_argument("plan")
    ap.add_argument("--overlay")
    ap.add_argument("--out")
    ap.add_argument("--prefabs", help="the prefab folder the marks' prefabs are checked in (default: content/prefabs)")
    ap.add_argument("--check", action="store_true", help="compare with the written scene instead of writing it")
    args = ap.parse_args(argv)
    overlay, out = default_paths(args.plan, root)
    overlay = args.overlay or overlay
    out = args.out or out
    try:
        text = render(args.plan, overlay, root, args.prefabs)
    except PlanError as e:
        print(str(e), file=sys.stderr)
        return 2
    except OSError as e:
        print(f"{e.filename}: {e.strerror}", file=sys.stderr)
        return 2
    if args.check:
        try:
            with open(out, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print(f"{out}: not what {args.plan} makes; run python3 tools/floorplan.py {args.plan}", file=sys.stderr)
            return 1
        return 0
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())

