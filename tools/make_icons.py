#!/usr/bin/env python3
"""The HUD's pictograms, drawn by this script: a walking and a running figure for the run
toggle. White strokes on a clear ground, 96 x 96 RGBA PNG, made with nothing but the
standard library so that any machine can remake them byte for byte:

    python3 tools/make_icons.py content/pictures/hud

Each figure is a list of strokes (segments in a 0..1 square, y down) and a head."""

import math
import sys
from pathlib import Path

import png

SIZE = 96
STROKE = 0.075  # stroke width, as a fraction of the side

# A walker stands upright with a short stride; a runner leans forward, knees and elbows bent.
FIGURES = {
    "walk": {
        "head": (0.52, 0.15, 0.085),
        "strokes": [
            ((0.52, 0.27), (0.50, 0.55)),                       # body
            ((0.51, 0.33), (0.40, 0.47)), ((0.40, 0.47), (0.38, 0.58)),  # back arm
            ((0.51, 0.33), (0.62, 0.45)), ((0.62, 0.45), (0.66, 0.55)),  # front arm
            ((0.50, 0.55), (0.40, 0.72)), ((0.40, 0.72), (0.36, 0.90)),  # back leg
            ((0.50, 0.55), (0.58, 0.73)), ((0.58, 0.73), (0.64, 0.90)),  # front leg
        ],
    },
    "run": {
        "head": (0.62, 0.15, 0.085),
        "strokes": [
            ((0.58, 0.27), (0.47, 0.54)),                       # body, leaning
            ((0.56, 0.33), (0.40, 0.38)), ((0.40, 0.38), (0.30, 0.50)),  # back arm
            ((0.56, 0.33), (0.70, 0.44)), ((0.70, 0.44), (0.82, 0.36)),  # front arm
            ((0.47, 0.54), (0.30, 0.62)), ((0.30, 0.62), (0.16, 0.78)),  # back leg
            ((0.47, 0.54), (0.66, 0.68)), ((0.66, 0.68), (0.62, 0.90)),  # front leg
        ],
    },
}


def distance_to_segment(p, a, b):
    (px, py), (ax, ay), (bx, by) = p, a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def coverage(figure, x, y):
    """How much of the pixel at (x, y) the figure covers, 0..1, with a one-pixel soft edge."""
    p = ((x + 0.5) / SIZE, (y + 0.5) / SIZE)
    hx, hy, hr = figure["head"]
    d = math.hypot(p[0] - hx, p[1] - hy) - hr
    for a, b in figure["strokes"]:
        d = min(d, distance_to_segment(p, a, b) - STROKE / 2)
    return max(0.0, min(1.0, 0.5 - d * SIZE))


def draw(figure):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            row += [255, 255, 255, round(255 * coverage(figure, x, y))]
        rows.append(row)
    return png.encode(SIZE, SIZE, b"".join(bytes(row) for row in rows))


def main(argv):
    if len(argv) != 2:
        print("usage: make_icons.py OUT_DIR", file=sys.stderr)
        return 2
    out = Path(argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, figure in FIGURES.items():
        (out / f"{name}.png").write_bytes(draw(figure))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
