#!/usr/bin/env python3
"""Draws the inventory's picture of every kind of loot with the game's own renderer: for each
kind a tiny scene holds its valuable prefab in front of a camera on a keyed background, the
game takes a screenshot of it under a virtual display, and the object, found by its pixels and
centred, becomes content/pictures/loot/<kind>.png (128 x 128, the background transparent). So
the menu shows the very object the player took in the houses.

    python3 tools/make_loot_pictures.py --housebreak build/release/housebreak

Needs xvfb-run (package xvfb) and Mesa. Software rendering can differ in the last bit between
machines, so the committed pictures are not compared by a test: run the tool again after a
kit change and look at the pictures. May touch: content/pictures/loot/ and a temporary folder.
"""

import argparse
import json
import pathlib
import re
import subprocess
import sys
import tempfile

import png

ROOT = pathlib.Path(__file__).resolve().parent.parent
KINDS = ROOT / "content" / "loot_kinds.json"
PREFABS = ROOT / "content" / "prefabs"
OUT = ROOT / "content" / "pictures" / "loot"

SHOT_PX = 384       # the screenshot of one object
PICTURE_PX = 128
DISTANCE = 4.0
FOV = 20.0          # degrees: a long lens, little perspective
KEY = (255, 0, 255)  # the background, keyed out
MARGIN = 1.12       # room around the object in its picture


# ---------------------------------------------------------------- the scene

def prefab_size(kind):
    """The kit writes each valuable's size into its prefab's opening note."""
    head = (PREFABS / "valuables" / f"{kind}.json").read_text().split("\n", 3)[:3]
    match = re.search(r"([0-9.]+) x ([0-9.]+) x ([0-9.]+) m", " ".join(head))
    if not match:
        raise SystemExit(f"make_loot_pictures: no size in the note of valuables/{kind}.json")
    return [float(v) for v in match.groups()]


def scene(kind):
    scale = 1.0 / max(prefab_size(kind))
    return {"scene": "LootPicture", "objects": [
        {"name": "RenderSettings", "components": [{"type": "RenderSettings", "fields": {
            "ambient_color": [0.55, 0.55, 0.6, 1], "background_color": [KEY[0] / 255, KEY[1] / 255, KEY[2] / 255, 1],
            "fog_density": 0}}]},
        {"name": "MainCamera", "position": [0, 0, -DISTANCE],
         "components": [{"type": "Camera", "fields": {"field_of_view": FOV, "far_clip": 50}}]},
        {"name": "Key", "rotation": [35, 25, 0], "components": [{"type": "Light", "fields": {
            "kind": "directional", "color": [1, 0.97, 0.9, 1], "intensity": 0.9}}]},
        {"name": "Fill", "rotation": [10, -140, 0], "components": [{"type": "Light", "fields": {
            "kind": "directional", "color": [0.7, 0.75, 0.9, 1], "intensity": 0.35}}]},
        {"prefab": f"valuables/{kind}", "name": kind, "position": [0, 0, 0],
         "rotation": [12, 200, 0], "scale": [round(scale, 4)] * 3},
    ]}


def keyed(rgb):
    return abs(rgb[0] - KEY[0]) + abs(rgb[1] - KEY[1]) + abs(rgb[2] - KEY[2]) < 60


def object_picture(shot, kind):  # None when the renderer drew nothing of it
    """The object's pixels, centred in a square a little larger than they are, area-averaged
    down to the picture's size; the keyed background becomes transparent."""
    width, height, channels, rows = shot
    xs, ys = [], []
    for y, line in enumerate(rows):
        for x in range(width):
            if not keyed(line[x * channels:x * channels + 3]):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    side = max(max(xs) - min(xs), max(ys) - min(ys)) * MARGIN + 1
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    x0, y0, step = cx - side / 2, cy - side / 2, side / PICTURE_PX
    out = bytearray(PICTURE_PX * PICTURE_PX * 4)
    for py in range(PICTURE_PX):
        for px in range(PICTURE_PX):
            acc, seen, total = [0, 0, 0], 0, 0
            for sy in range(3):
                for sx in range(3):
                    x = int(x0 + (px + (sx + 0.5) / 3) * step)
                    y = int(y0 + (py + (sy + 0.5) / 3) * step)
                    total += 1
                    if not (0 <= x < width and 0 <= y < height):
                        continue
                    rgb = rows[y][x * channels:x * channels + 3]
                    if keyed(rgb):
                        continue
                    for c in range(3):
                        acc[c] += rgb[c]
                    seen += 1
            if seen:
                o = (py * PICTURE_PX + px) * 4
                out[o:o + 4] = bytes([acc[0] // seen, acc[1] // seen, acc[2] // seen, 255 * seen // total])
    return out


def screenshot(housebreak, kind, tmp):
    (tmp / "loot.json").write_text(json.dumps(scene(kind), indent=1))
    shot_file = tmp / f"{kind}.png"
    command = ["xvfb-run", "-a", "-s", f"-screen 0 {SHOT_PX}x{SHOT_PX}x24", str(housebreak),
               "--scene", str(tmp / "loot.json"), "--window", f"{SHOT_PX}x{SHOT_PX}",
               "--screenshot", str(shot_file), "--after", "0.1", "--data-dir", str(tmp / "data")]
    done = subprocess.run(command, capture_output=True, text=True,
                          env={"LP_NUM_THREADS": "2", "PATH": "/usr/bin:/bin"})
    if done.returncode != 0 or not shot_file.exists():
        raise SystemExit(f"make_loot_pictures: the game could not take the screenshot of {kind}:\n"
                         + done.stderr[-2000:])
    try:
        return png.decode(shot_file.read_bytes())
    except png.PngError as e:
        raise SystemExit(f"make_loot_pictures: the screenshot of {kind}: {e}") from e


# ---------------------------------------------------------------- the run

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--housebreak", required=True, type=pathlib.Path, help="the built game")
    args = parser.parse_args()
    kinds = [k["kind"] for k in json.loads(KINDS.read_text())["kinds"]]
    OUT.mkdir(parents=True, exist_ok=True)
    unseen = []
    with tempfile.TemporaryDirectory() as tmp:
        for kind in kinds:
            picture = object_picture(screenshot(args.housebreak, kind, pathlib.Path(tmp)), kind)
            if picture is None:
                unseen.append(kind)
                continue
            (OUT / f"{kind}.png").write_bytes(png.encode(PICTURE_PX, PICTURE_PX, picture))
    print(f"make_loot_pictures: {len(kinds) - len(unseen)} pictures in {OUT.relative_to(ROOT)}")
    if unseen:
        # The menu shows such a kind's colour swatch; an object the renderer does not draw is a
        # fault of its prefab or of the renderer, to be looked at, not a picture to invent.
        print("make_loot_pictures: not drawn by the renderer: " + ", ".join(unseen), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
