#!/usr/bin/env python3
"""Floor plans to house scenes: the command line of the plan tool (the package tools/plan/,
whose opening text describes the plan, the legend, the marks and the overlay).
May touch: the plan and overlay files it is given (reads) and the scene file it writes.

    python3 tools/floorplan.py content/plans/house01.plan            writes content/scenes/house01.json
    python3 tools/floorplan.py content/plans/house01.plan --check    exit 1 if the committed scene differs
    options: --overlay FILE (default: PLAN with .overlay.json), --out FILE
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from plan import main  # noqa: E402 (the package sits beside this file)

if __name__ == "__main__":
    sys.exit(main())
