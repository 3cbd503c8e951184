#!/usr/bin/env python3
"""Makes the surface pictures of houses and furniture from content/materials/materials.json
at build time.

Each entry names a pattern (planks, tiles, bricks, wallpaper, door panel, grain, weave,
brushed metal or plain noise), its size in pixels and its colours; the tool draws it with
value noise on a lattice that wraps round, so every picture tiles without a seam, and writes
an RGBA PNG named <name>.png with the tools' own encoder (png.py). A scene names it
"materials/<name>" in a MeshRenderer's texture and repeats it with `tiling`. The same list
always gives the same bytes (every entry seeds its own random source from its name), and a
file is only rewritten when its bytes change, so running it again touches nothing and
triggers no rebuild.

An entry that cannot be made stops the run with its name and what is wrong, and the whole
set must stay within the picture budget (GPU bytes with mipmaps).

Usage: make_materials.py --list content/materials/materials.json --out build/content/materials
Touches: the output folder only. Standard library only.
"""

import argparse
import json
import math
import os
import random
import re
import sys

import png

NAME = re.compile(r"^[a-z0-9_]+$")
SIZES = (32, 64, 128, 256, 512)
# Every picture is uploaded as RGBA8 with a full mipmap chain (4/3 of the base level).
BUDGET_BYTES = 32 * 1024 * 1024


class MaterialError(Exception):
    """A material that could not be made; the message names it."""


def fail(name, message):
    raise MaterialError(f"material '{name}': {message}")


def gpu_bytes(size):
    return size * size * 4 * 4 // 3


# ---------------------------------------------------------------- noise

class Noise:
    """Value noise that repeats every `period` lattice cells, sampled on a size x size image."""

    def __init__(self, rng, size, period):
        self.period = period
        self.values = [rng.random() for _ in range(period * period)]
        # Per pixel column (and row, the same): lattice cell, next cell and smoothed weight.
        self.steps = []
        for x in range(size):
            f = x * period / size
            i = int(f)
            t = f - i
            self.steps.append((i % period, (i + 1) % period, t * t * (3 - 2 * t)))

    def at(self, x, y):
        x0, x1, tx = self.steps[x]
        y0, y1, ty = self.steps[y]
        v, p = self.values, self.period
        top = v[y0 * p + x0] + (v[y0 * p + x1] - v[y0 * p + x0]) * tx
        bottom = v[y1 * p + x0] + (v[y1 * p + x1] - v[y1 * p + x0]) * tx
        return top + (bottom - top) * ty


class Fractal:
    """Octaves of Noise, each twice as fine and half as strong; values about 0..1."""

    def __init__(self, rng, size, period, octaves):
        self.layers = []
        for o in range(octaves):
            cells = min(period << o, size)
            self.layers.append((Noise(rng, size, cells), 0.5 ** o))
        self.total = sum(w for _, w in self.layers)

    def at(self, x, y):
        return sum(n.at(x, y) * w for n, w in self.layers) / self.total


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    return tuple(v * f for v in c)


# ---------------------------------------------------------------- patterns
# Each returns a function (x, y) -> (r, g, b) in 0..1 for a picture of `size` pixels.

def pattern_noise(e, rng, size):
    """Grass, asphalt, plaster, carpet: two colours mixed by fractal noise, with a speckle."""
    a, b = e["colors"][0], e["colors"][1]
    field = Fractal(rng, size, e.get("scale", 4), 4)
    fine = Noise(rng, size, size // 2)
    speckle = e.get("speckle", 0.0)

    def at(x, y):
        t = field.at(x, y)
        c = mix(a, b, min(1.0, max(0.0, (t - 0.2) / 0.6)))
        return shade(c, 1.0 + speckle * (fine.at(x, y) - 0.5) * 2)
    return at


def pattern_planks(e, rng, size):
    """Floor boards: rows of planks of staggered lengths, each its own shade, with grain."""
    a, b = e["colors"][0], e["colors"][1]
    rows = e.get("rows", 4)
    row_h = size // rows
    grain = Fractal(rng, size, 16, 3)
    streak = Noise(rng, size, size // 2)
    joints = [rng.randrange(size) for _ in range(rows)]
    waves = size // 6  # whole waves across the picture, so the grain wraps round
    tones = [[rng.uniform(0.82, 1.12) for _ in range(2)] for _ in range(rows)]

    def at(x, y):
        row = y // row_h
        ends = (joints[row], (joints[row] + size // 2) % size)
        piece = 0 if min(ends) <= x < max(ends) else 1
        on_gap = y % row_h == 0 or x in ends
        g = grain.at(x, y)
        lines = 0.5 + 0.5 * math.sin(2 * math.pi * waves * y / size + g * 6.0)
        c = mix(a, b, 0.55 * lines + 0.45 * streak.at(x, y))
        c = shade(c, tones[row][piece])
        return shade(c, 0.45) if on_gap else c
    return at


def pattern_grain(e, rng, size):
    """Furniture wood: long even grain, no joints."""
    a, b = e["colors"][0], e["colors"][1]
    warp = Fractal(rng, size, 8, 3)
    waves = max(1, size // 10)  # whole waves across the picture, so the grain wraps round

    def at(x, y):
        w = warp.at(x, y)
        lines = 0.5 + 0.5 * math.sin(2 * math.pi * waves * y / size + w * 10.0)
        return mix(a, b, lines * 0.7 + w * 0.3)
    return at


def pattern_tiles(e, rng, size):
    """Square tiles with grout, each tile a slightly different shade."""
    tile, grout = e["colors"][0], e["colors"][1]
    count = e.get("count", 4)
    cell = size // count
    cloud = Fractal(rng, size, 4, 3)
    tones = [rng.uniform(0.93, 1.05) for _ in range(count * count)]
    line = max(1, cell // 16)

    def at(x, y):
        if x % cell < line or y % cell < line:
            return grout
        return shade(tile, tones[(y // cell) * count + x // cell] * (0.94 + 0.12 * cloud.at(x, y)))
    return at


def pattern_bricks(e, rng, size):
    """Running bond: rows of bricks offset by half a brick, mortar between."""
    brick, mortar, dark = e["colors"][0], e["colors"][1], e["colors"][2]
    rows, per_row = e.get("rows", 8), e.get("per_row", 4)
    row_h, brick_w = size // rows, size // per_row
    rough = Fractal(rng, size, 16, 3)
    tones = [rng.random() for _ in range(rows * per_row)]
    line = max(1, row_h // 6)

    def at(x, y):
        row = y // row_h
        sx = (x + (brick_w // 2 if row % 2 else 0)) % size
        if y % row_h < line or sx % brick_w < line:
            return shade(mortar, 0.9 + 0.2 * rough.at(x, y))
        c = mix(brick, dark, tones[row * per_row + sx // brick_w] * 0.6)
        return shade(c, 0.85 + 0.3 * rough.at(x, y))
    return at


def pattern_wallpaper(e, rng, size):
    """Vertical stripes with a small diamond motif on the light stripes, on a paper texture."""
    light, dark = e["colors"][0], e["colors"][1]
    stripes = e.get("stripes", 4)
    width = size // stripes
    paper = Noise(rng, size, size // 4)

    def at(x, y):
        sx = x % width
        c = light if sx < width // 2 else dark
        cx, cy = sx - width // 4, (y % width) - width // 2
        if sx < width // 2 and abs(cx) + abs(cy) < width // 8:
            c = dark
        return shade(c, 0.96 + 0.08 * paper.at(x, y))
    return at


def pattern_weave(e, rng, size):
    """Fabric: a fine over-and-under weave with soft noise."""
    a, b = e["colors"][0], e["colors"][1]
    thread = e.get("thread", 4)
    cloud = Fractal(rng, size, 4, 3)

    def at(x, y):
        over = ((x // thread) + (y // thread)) % 2
        t = (x % thread) / thread if over else (y % thread) / thread
        ridge = math.sin(t * math.pi)
        return shade(mix(a, b, cloud.at(x, y)), 0.82 + 0.18 * ridge)
    return at


def pattern_brushed(e, rng, size):
    """Brushed metal: fine horizontal streaks."""
    a, b = e["colors"][0], e["colors"][1]
    streaks = [rng.random() for _ in range(size)]
    cloud = Fractal(rng, size, 4, 2)

    def at(x, y):
        return mix(a, b, 0.6 * streaks[y] + 0.4 * cloud.at(x, y))
    return at


def pattern_door(e, rng, size):
    """A door leaf seen from the front: a frame of stiles and rails round two raised panels,
    on wood grain. The picture spans the whole leaf (no tiling)."""
    wood, dark = e["colors"][0], e["colors"][1]
    grain = pattern_grain({"colors": [wood, shade(wood, 0.85)]}, rng, size)
    margin = size // 8
    panels = [(margin, margin, size - margin, size // 2 - margin // 2),
              (margin, size // 2 + margin // 2, size - margin, size - margin)]
    bevel = max(2, size // 48)

    def at(x, y):
        c = grain(x, y)
        for x0, y0, x1, y1 in panels:
            if x0 <= x < x1 and y0 <= y < y1:
                edge = min(x - x0, x1 - 1 - x, y - y0, y1 - 1 - y)
                if edge < bevel:
                    # Lit from above left: top and left bevels bright, the others in shadow.
                    lit = (y - y0 < bevel) or (x - x0 < bevel)
                    return shade(c, 1.18) if lit else mix(c, dark, 0.5)
                return shade(c, 1.05)
        return c
    return at


PATTERNS = {
    "noise": pattern_noise,
    "planks": pattern_planks,
    "grain": pattern_grain,
    "tiles": pattern_tiles,
    "bricks": pattern_bricks,
    "wallpaper": pattern_wallpaper,
    "weave": pattern_weave,
    "brushed": pattern_brushed,
    "door": pattern_door,
}
COLORS_NEEDED = {"bricks": 3}
# The settings each pattern reads besides name, pattern, size, colors and caption. A count of
# rows, tiles, stripes or threads must divide the size, or the last row would fall outside
# the picture (and it would not tile); each cell keeps at least 4 pixels.
DIVIDES_SIZE = "divides"
SETTINGS = {
    "noise": {"scale": (int, 1, 512), "speckle": (float, 0.0, 1.0)},
    "planks": {"rows": DIVIDES_SIZE},
    "tiles": {"count": DIVIDES_SIZE},
    "bricks": {"rows": DIVIDES_SIZE, "per_row": DIVIDES_SIZE},
    "wallpaper": {"stripes": DIVIDES_SIZE},
    "weave": {"thread": DIVIDES_SIZE},
}
BASE_KEYS = {"name", "pattern", "size", "colors", "caption"}


# ---------------------------------------------------------------- PNG

def png_bytes(size, pixel):
    """An RGBA PNG of size x size from pixel(x, y) -> (r, g, b) in 0..1."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)  # no filter
        for x in range(size):
            r, g, b = pixel(x, y)
            rows += bytes((to_byte(r), to_byte(g), to_byte(b), 255))
    return png.encode_rows(size, size, rows)


def to_byte(v):
    return max(0, min(255, int(round(v * 255))))


# ---------------------------------------------------------------- list

def check_color(name, c):
    if not (isinstance(c, list) and len(c) == 3 and all(isinstance(v, (int, float)) and 0 <= v <= 1 for v in c)):
        fail(name, "a colour must be [r, g, b] with each value from 0 to 1")


def check_entry(index, entry, seen):
    label = entry.get("name") if isinstance(entry, dict) else None
    name = label if isinstance(label, str) else f"#{index}"
    if not isinstance(entry, dict):
        fail(name, "an entry must be an object")
    if not isinstance(entry.get("name"), str) or not NAME.match(entry["name"]):
        fail(name, '"name" must use only a-z, 0-9 and _')
    if name in seen:
        fail(name, "the name is used twice")
    seen.add(name)
    if not isinstance(entry.get("pattern"), str) or entry["pattern"] not in PATTERNS:
        fail(name, f'"pattern" must be one of {", ".join(sorted(PATTERNS))}')
    if entry.get("size") not in SIZES:
        fail(name, f'"size" must be one of {", ".join(map(str, SIZES))}')
    colors = entry.get("colors")
    need = COLORS_NEEDED.get(entry["pattern"], 2)
    if not isinstance(colors, list) or len(colors) < need:
        fail(name, f'the {entry["pattern"]} pattern needs {need} colours in "colors"')
    for c in colors:
        check_color(name, c)
    if not isinstance(entry.get("caption"), str) or not entry["caption"]:
        fail(name, '"caption" must say what the picture is')
    check_settings(name, entry)


def is_whole(v):
    return isinstance(v, int) and not isinstance(v, bool)


def check_settings(name, entry):
    settings = SETTINGS.get(entry["pattern"], {})
    for key in sorted(set(entry) - BASE_KEYS):
        if key not in settings:
            known = ", ".join(sorted(settings)) or "none"
            fail(name, f'unknown setting "{key}" for the {entry["pattern"]} pattern (its settings: {known})')
        v, rule, size = entry[key], settings[key], entry["size"]
        if rule == DIVIDES_SIZE:
            if not (is_whole(v) and v > 0 and size % v == 0 and size // v >= 4):
                fail(name, f'"{key}" must be a whole number that divides the size {size} '
                           f"into cells of 4 pixels or more, found {json.dumps(v)}")
        else:
            kind, least, most = rule
            ok = is_whole(v) if kind is int else isinstance(v, (int, float)) and not isinstance(v, bool)
            if not ok or not least <= v <= most:
                what = "a whole number" if kind is int else "a number"
                fail(name, f'"{key}" must be {what} from {least} to {most}, found {json.dumps(v)}')


def load_list(path):
    try:
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)
    except (OSError, json.JSONDecodeError) as e:
        raise MaterialError(f"{path}: {e}") from e
    if not isinstance(entries, list):
        raise MaterialError(f"{path}: the list must be a JSON array of materials")
    seen = set()
    for i, entry in enumerate(entries):
        try:
            check_entry(i, entry, seen)
        except MaterialError as e:
            raise MaterialError(f"{path}: entry {i}: {e}") from None
    total = sum(gpu_bytes(e["size"]) for e in entries)
    if total > BUDGET_BYTES:
        raise MaterialError(f"{path}: the pictures need {total} bytes on the GPU, over the budget of {BUDGET_BYTES}")
    return entries


def render(entry):
    rng = random.Random(entry["name"])
    return png_bytes(entry["size"], PATTERNS[entry["pattern"]](entry, rng, entry["size"]))


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    staged = path + ".part"
    with open(staged, "wb") as f:
        f.write(data)
    os.replace(staged, path)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", required=True, help="the material list (materials.json)")
    parser.add_argument("--out", required=True, help="folder for the PNG files")
    parser.add_argument("--only", nargs="*", default=None, help="make only these materials")
    args = parser.parse_args()
    try:
        entries = load_list(args.list)
        if args.only is not None:
            unknown = sorted(set(args.only) - {e["name"] for e in entries})
            if unknown:
                raise MaterialError(f"not in the list: {', '.join(unknown)}")
            entries = [e for e in entries if e["name"] in args.only]
        os.makedirs(args.out, exist_ok=True)
        written = sum(1 for e in entries if write_if_changed(os.path.join(args.out, e["name"] + ".png"), render(e)))
    except MaterialError as e:
        print(f"make_materials: FAILED: {e}", file=sys.stderr)
        return 1
    print(f"make_materials: {len(entries)} materials in {args.out}: {written} written, "
          f"{len(entries) - written} unchanged")
    return 0


if __name__ == "__main__":
    sys.exit(main())
