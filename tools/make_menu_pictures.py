#!/usr/bin/env python3
"""Draws the menu's pictures: the sound and music buttons (on and off), the player avatars, the
lock on a closed level, the selected/unselected avatar frames, the five tools of the shop, the
pointing hand, and the house cards of the house selection. Each picture is a few shapes
rasterised with 4x4 supersampling and written as a PNG by the standard library alone, so the
committed files under content/pictures/menu/ can always be made again from this source.

A house card is a view of the house from above, drawn cell by cell from its floor plan
(content/plans/houseNN.plan, the ground storey): walls, windows, doors, furniture and the
valuables in gold. A house without a plan yet gets the card that says it is coming soon.

    python3 tools/make_menu_pictures.py            writes content/pictures/menu/*.png
    python3 tools/make_menu_pictures.py --check    exit 1 if a committed picture differs

May touch: content/pictures/menu/ (writes) and content/plans/ (reads) only.
"""

import argparse
import math
import pathlib
import sys

import png

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "pictures" / "menu"
PLANS = ROOT / "content" / "plans"
SIZE = 128
SAMPLES = 4
HOUSES = 15
CARD_W, CARD_H = 224, 256  # the card's own proportions (560 x 640 on the menu's canvas)


# ---- shapes: each answers whether a point (0..1, y down) is inside, and knows the box it
# stays within, so that painting samples a pixel only against the shapes that can reach it

def bounded(inside, x0, y0, x1, y1):
    inside.box = (x0, y0, x1, y1)
    return inside


def circle(cx, cy, r):
    return bounded(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, cx - r, cy - r, cx + r, cy + r)


def ellipse(cx, cy, rx, ry):
    return bounded(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, cx - rx, cy - ry, cx + rx, cy + ry)


def rect(x0, y0, x1, y1):
    return bounded(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, x0, y0, x1, y1)


def ring(cx, cy, r0, r1, a0=-math.pi, a1=math.pi):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.atan2(y - cy, x - cx)
        return r0 <= d <= r1 and a0 <= a <= a1
    return bounded(inside, cx - r1, cy - r1, cx + r1, cy + r1)


def polygon(points):
    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                hit = not hit
        return hit
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return bounded(inside, min(xs), min(ys), max(xs), max(ys))


def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    h = width / 2
    return bounded(inside, min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h, max(y0, y1) + h)


def paint(layers, size=SIZE):
    """layers: (shape, (r, g, b, a)) painted in order over a transparent picture."""
    pixels = bytearray(size * size * 4)
    step = 1.0 / (size * SAMPLES)
    margin = step  # a box edge is compared against sample points inside the pixel
    for py in range(size):
        top, bottom = py / size - margin, (py + 1) / size + margin
        row = [(shape, c) for shape, c in layers if shape.box[1] <= bottom and shape.box[3] >= top]
        for px in range(size):
            left, right = px / size - margin, (px + 1) / size + margin
            near = [(shape, c) for shape, c in row if shape.box[0] <= right and shape.box[2] >= left]
            if not near:
                continue
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    y = (py * SAMPLES + sy + 0.5) * step
                    colour = (0, 0, 0, 0)
                    for shape, c in near:
                        if shape(x, y):
                            colour = c
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            i = (py * size + px) * 4
            if alpha > 0:
                pixels[i:i + 4] = bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                                         round(acc[2] / acc[3]), round(alpha * 255)])
    return pixels


WHITE = (255, 255, 255, 255)
RED = (230, 70, 60, 255)
BUTTON = (44, 52, 70, 255)


def speaker(on):
    layers = [(circle(0.5, 0.5, 0.48), BUTTON),
              (rect(0.22, 0.40, 0.36, 0.60), WHITE),
              (polygon([(0.30, 0.40), (0.50, 0.24), (0.50, 0.76), (0.30, 0.60)]), WHITE)]
    if on:
        layers += [(ring(0.50, 0.50, 0.12, 0.17, -0.9, 0.9), WHITE),
                   (ring(0.50, 0.50, 0.23, 0.28, -0.9, 0.9), WHITE)]
    else:
        layers += [(segment(0.58, 0.38, 0.80, 0.62, 0.06), RED), (segment(0.58, 0.62, 0.80, 0.38, 0.06), RED)]
    return layers


def note(on):
    layers = [(circle(0.5, 0.5, 0.48), BUTTON),
              (ellipse(0.40, 0.68, 0.10, 0.075), WHITE),
              (rect(0.465, 0.26, 0.50, 0.68), WHITE),
              (polygon([(0.50, 0.26), (0.66, 0.34), (0.66, 0.44), (0.50, 0.36)]), WHITE)]
    if not on:
        layers += [(segment(0.22, 0.22, 0.78, 0.78, 0.07), RED)]
    return layers


# Avatars: a face on a coloured disc, each with its own hair and skin, so players tell them apart.
AVATARS = [
    ((70, 130, 200, 255), (236, 196, 160, 255), (60, 40, 30, 255), "short"),
    ((200, 90, 90, 255), (200, 150, 110, 255), (30, 25, 25, 255), "long"),
    ((90, 170, 110, 255), (245, 210, 180, 255), (220, 180, 90, 255), "cap"),
    ((160, 110, 200, 255), (150, 100, 70, 255), (20, 20, 20, 255), "bun"),
    ((220, 160, 60, 255), (240, 200, 170, 255), (150, 60, 30, 255), "beanie"),
    ((80, 80, 90, 255), (210, 170, 130, 255), (90, 90, 95, 255), "bald"),
]


def avatar(background, skin, hair, style):
    dark = (30, 30, 40, 255)
    layers = [(circle(0.5, 0.5, 0.48), background)]
    if style == "long":
        layers.append((ellipse(0.5, 0.52, 0.27, 0.30), hair))
    layers += [(ellipse(0.5, 0.95, 0.32, 0.25), (40, 40, 50, 255)),  # shoulders in a dark jumper
               (ellipse(0.5, 0.48, 0.2, 0.23), skin)]
    if style in ("short", "long"):
        layers.append((polygon([(0.29, 0.42), (0.33, 0.28), (0.5, 0.22), (0.67, 0.28), (0.71, 0.42),
                                (0.62, 0.33), (0.38, 0.33)]), hair))
    elif style == "cap":
        layers += [(ellipse(0.5, 0.32, 0.22, 0.12), hair), (rect(0.28, 0.32, 0.78, 0.36), hair)]
    elif style == "bun":
        layers += [(circle(0.5, 0.2, 0.08), hair),
                   (polygon([(0.30, 0.40), (0.35, 0.28), (0.5, 0.25), (0.65, 0.28), (0.70, 0.40),
                             (0.5, 0.31)]), hair)]
    elif style == "beanie":
        layers += [(ellipse(0.5, 0.33, 0.22, 0.15), hair), (rect(0.28, 0.33, 0.72, 0.38), (240, 240, 240, 255))]
    layers += [(rect(0.30, 0.42, 0.70, 0.50), dark),  # the burglar's mask
               (circle(0.42, 0.46, 0.03), WHITE), (circle(0.58, 0.46, 0.03), WHITE),
               (segment(0.44, 0.60, 0.56, 0.60, 0.025), dark)]
    return layers


def lock():
    return [(ring(0.5, 0.42, 0.13, 0.19, -math.pi, 0.0), (210, 210, 220, 255)),
            (rect(0.31, 0.42, 0.37, 0.48), (210, 210, 220, 255)), (rect(0.63, 0.42, 0.69, 0.48), (210, 210, 220, 255)),
            (rect(0.26, 0.46, 0.74, 0.82), (230, 180, 60, 255)),
            (circle(0.5, 0.6, 0.05), (90, 60, 20, 255)), (rect(0.48, 0.6, 0.52, 0.72), (90, 60, 20, 255))]


def frame(selected):
    colour = (250, 200, 60, 255) if selected else (255, 255, 255, 60)
    width = 0.07 if selected else 0.03
    return [(ring(0.5, 0.5, 0.5 - width, 0.5), colour)]


# ---- the shop's tools

STEEL = (200, 205, 215, 255)
DARK_STEEL = (110, 115, 130, 255)


def pick_lock():
    return [(circle(0.5, 0.5, 0.48), BUTTON),
            (ring(0.32, 0.72, 0.07, 0.12), (230, 180, 60, 255)),
            (segment(0.38, 0.64, 0.72, 0.24, 0.06), STEEL),
            (segment(0.72, 0.24, 0.78, 0.30, 0.05), STEEL),
            (segment(0.40, 0.70, 0.78, 0.48, 0.05), DARK_STEEL),
            (segment(0.78, 0.48, 0.80, 0.40, 0.045), DARK_STEEL)]


def lamp():
    glow = (255, 214, 110, 255)
    return [(circle(0.5, 0.5, 0.48), BUTTON),
            (ring(0.5, 0.24, 0.07, 0.11, -math.pi, 0.0), STEEL),
            (polygon([(0.36, 0.34), (0.64, 0.34), (0.58, 0.26), (0.42, 0.26)]), DARK_STEEL),
            (ellipse(0.5, 0.52, 0.17, 0.19), (255, 240, 190, 255)),
            (ellipse(0.5, 0.54, 0.09, 0.12), glow),
            (rect(0.48, 0.44, 0.52, 0.56), (255, 150, 40, 255)),
            (rect(0.34, 0.70, 0.66, 0.78), DARK_STEEL)]


def night_vision():
    lens = (90, 230, 120, 255)
    return [(circle(0.5, 0.5, 0.48), BUTTON),
            (rect(0.14, 0.42, 0.86, 0.50), (40, 40, 48, 255)),
            (circle(0.34, 0.52, 0.15), DARK_STEEL), (circle(0.66, 0.52, 0.15), DARK_STEEL),
            (circle(0.34, 0.52, 0.10), lens), (circle(0.66, 0.52, 0.10), lens),
            (circle(0.31, 0.49, 0.03), (220, 255, 225, 255)), (circle(0.63, 0.49, 0.03), (220, 255, 225, 255)),
            (rect(0.46, 0.48, 0.54, 0.56), DARK_STEEL)]


def flashlight():
    return [(circle(0.5, 0.5, 0.48), BUTTON),
            (polygon([(0.56, 0.30), (0.92, 0.12), (0.92, 0.62), (0.56, 0.44)]), (255, 245, 180, 150)),
            (polygon([(0.16, 0.42), (0.46, 0.42), (0.46, 0.32), (0.58, 0.28), (0.58, 0.46), (0.46, 0.42),
                      (0.46, 0.52), (0.16, 0.52)]), (60, 70, 90, 255)),
            (rect(0.16, 0.42, 0.46, 0.52), (70, 90, 140, 255)),
            (polygon([(0.46, 0.40), (0.58, 0.30), (0.58, 0.44), (0.46, 0.54)]), STEEL),
            (rect(0.26, 0.44, 0.32, 0.50), (220, 70, 60, 255))]


def lighter():
    return [(circle(0.5, 0.5, 0.48), BUTTON),
            (ellipse(0.5, 0.30, 0.07, 0.12), (255, 150, 40, 255)),
            (polygon([(0.44, 0.32), (0.5, 0.12), (0.56, 0.32)]), (255, 150, 40, 255)),
            (ellipse(0.5, 0.32, 0.035, 0.06), (255, 235, 120, 255)),
            (rect(0.38, 0.40, 0.62, 0.48), STEEL),
            (rect(0.38, 0.48, 0.62, 0.82), (200, 50, 50, 255)),
            (rect(0.42, 0.52, 0.46, 0.78), (235, 110, 100, 255))]


def pointing_hand():
    skin = (246, 206, 170, 255)
    edge = (120, 80, 60, 255)
    return [(ellipse(0.5, 0.66, 0.24, 0.22), edge), (ellipse(0.5, 0.66, 0.21, 0.19), skin),
            (rect(0.40, 0.12, 0.56, 0.60), edge), (rect(0.43, 0.15, 0.53, 0.60), skin),
            (circle(0.48, 0.15, 0.08), edge), (circle(0.48, 0.15, 0.05), skin),
            (segment(0.36, 0.62, 0.64, 0.62, 0.02), edge)]


# ---- house cards

NIGHT = (20, 26, 44, 255)
PLAN_COLOURS = {
    "#": (96, 86, 80, 255), "W": (150, 200, 235, 255), ".": (196, 176, 138, 255),
    " ": (42, 72, 46, 255), "T": (128, 86, 52, 255), "B": (150, 110, 150, 255), "S": (110, 80, 60, 255),
    "C": (118, 90, 64, 255), "L": (130, 135, 145, 255), "E": (80, 200, 110, 255),
    "D": (70, 110, 160, 255), "H": (150, 96, 48, 255), "G": (150, 96, 48, 255), "$": (250, 200, 60, 255),
}
DOOR_KINDS = ("door_automatic", "door_hinged", "main_gate", "hidden_door")


def ground_storey(plan_text):
    """The rows of the plan's first storey and what its marked letters are."""
    rows, marks, storeys = [], {}, 0
    for line in plan_text.splitlines():
        words = line.split()
        if words[:1] == ["storey"]:
            storeys += 1
        elif line.startswith("|") and storeys == 1:
            rows.append(line[1:].rstrip("|"))
        elif words[:1] == ["mark"] and len(words) >= 3:
            marks[words[1]] = words[2]
    width = max(len(r) for r in rows)
    return [r.ljust(width) for r in rows], marks


def cell_colour(ch, marks):
    if ch in PLAN_COLOURS:
        return PLAN_COLOURS[ch]
    kind = marks.get(ch)
    if kind == "valuable":
        return PLAN_COLOURS["$"]
    if kind in DOOR_KINDS:
        return PLAN_COLOURS["H"]
    return PLAN_COLOURS["."]  # waypoints, starts and one-cell props stand on the floor


def canvas(colour, w=CARD_W, h=CARD_H):
    return bytearray(bytes(colour) * (w * h))


def fill_block(pixels, x0, y0, x1, y1, colour, w=CARD_W):
    for y in range(y0, y1):
        for x in range(x0, x1):
            i = (y * w + x) * 4
            pixels[i:i + 4] = bytes(colour)


def plan_card(plan_text):
    """The ground storey seen from above, between the card's title band and its text band."""
    rows, marks = ground_storey(plan_text)
    top, bottom = 40, 182
    cell = max(1, min((CARD_W - 16) // len(rows[0]), (bottom - top) // len(rows)))
    x0 = (CARD_W - cell * len(rows[0])) // 2
    y0 = top + (bottom - top - cell * len(rows)) // 2
    pixels = canvas(NIGHT)
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            fill_block(pixels, x0 + c * cell, y0 + r * cell, x0 + (c + 1) * cell, y0 + (r + 1) * cell,
                       cell_colour(ch, marks))
    return pixels


GLYPHS = {
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    " ": ["....."] * 7,
}


def lettering(pixels, words, y, scale, colour):
    width = len(words) * 6 * scale - scale
    x = (CARD_W - width) // 2
    for ch in words:
        for gy, line in enumerate(GLYPHS[ch]):
            for gx, bit in enumerate(line):
                if bit == "#":
                    fill_block(pixels, x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, colour)
        x += 6 * scale


def coming_soon_card():
    """A house still being built: its outline in the dark and the words across it."""
    pixels = canvas(NIGHT)
    outline = (48, 58, 84, 255)
    for y in range(52, 100):  # the roof, widening downwards
        half = (y - 52) * 70 // 48
        fill_block(pixels, CARD_W // 2 - half, y, CARD_W // 2 + half, y + 1, outline)
    fill_block(pixels, 52, 100, CARD_W - 52, 176, outline)
    fill_block(pixels, 100, 140, 124, 176, NIGHT)
    lettering(pixels, "COMING", 108, 4, (250, 200, 60, 255))
    lettering(pixels, "SOON", 146, 4, (250, 200, 60, 255))
    return pixels


def cards():
    """(name, pixels) for each house card; houses without a plan share the coming-soon card."""
    yield "card_coming_soon", coming_soon_card()
    for n in range(1, HOUSES + 1):
        plan = PLANS / f"house{n:02d}.plan"
        if plan.exists():
            yield f"card_house{n:02d}", plan_card(plan.read_text())


def card_picture(n):
    """The picture a house's card shows (the scene tool asks)."""
    return f"menu/card_house{n:02d}" if (PLANS / f"house{n:02d}.plan").exists() else "menu/card_coming_soon"


# The video reward cards: one picture a reward, bright while taken or current, dimmed while
# locked; the status icons; the reward box shut and opening.
REWARD_COLOURS = {"cash": (90, 190, 100, 255), "xp": (90, 150, 230, 255), "energy": (80, 220, 120, 255),
                  "box": (220, 160, 60, 255)}


def dimmed(colour):
    return tuple(c // 3 + 30 for c in colour[:3]) + (255,)


def reward_icon(kind, bright):
    main = REWARD_COLOURS[kind] if bright else dimmed(REWARD_COLOURS[kind])
    ink = WHITE if bright else (120, 120, 130, 255)
    layers = [(circle(0.5, 0.5, 0.48), BUTTON if bright else (30, 34, 44, 255))]
    if kind == "cash":  # a banknote with its coin mark
        layers += [(rect(0.16, 0.32, 0.84, 0.68), main), (circle(0.5, 0.5, 0.12), ink),
                   (circle(0.5, 0.5, 0.07), main)]
    elif kind == "xp":  # a star
        pts = []
        for k in range(10):
            r = 0.34 if k % 2 == 0 else 0.15
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((0.5 + r * math.cos(a), 0.52 + r * math.sin(a)))
        layers += [(polygon(pts), main)]
    elif kind == "energy":  # a lightning bolt
        layers += [(polygon([(0.56, 0.14), (0.30, 0.54), (0.48, 0.54), (0.42, 0.86), (0.70, 0.44),
                             (0.52, 0.44)]), main)]
    else:  # the box with its ribbon
        layers += [(rect(0.22, 0.40, 0.78, 0.80), main), (rect(0.18, 0.30, 0.82, 0.42), main),
                   (rect(0.46, 0.30, 0.54, 0.80), ink)]
    return layers


def tick_icon():
    return [(circle(0.5, 0.5, 0.46), (60, 170, 90, 255)),
            (segment(0.28, 0.52, 0.44, 0.68, 0.08), WHITE), (segment(0.44, 0.68, 0.74, 0.34, 0.08), WHITE)]


def active_icon():
    return [(circle(0.5, 0.5, 0.46), (220, 160, 60, 255)),
            (polygon([(0.38, 0.28), (0.76, 0.5), (0.38, 0.72)]), WHITE)]


def open_box():
    colour = REWARD_COLOURS["box"]
    return [(circle(0.5, 0.5, 0.48), BUTTON), (rect(0.22, 0.48, 0.78, 0.84), colour),
            (polygon([(0.16, 0.36), (0.50, 0.22), (0.54, 0.30), (0.20, 0.46)]), colour),
            (circle(0.5, 0.40, 0.08), (255, 240, 150, 255)), (rect(0.46, 0.48, 0.54, 0.84), WHITE)]


REWARD_KINDS = ["cash", "xp", "cash", "energy", "box"]


def pictures():
    yield "sound_on", speaker(True)
    yield "sound_off", speaker(False)
    yield "music_on", note(True)
    yield "music_off", note(False)
    for i, look in enumerate(AVATARS):
        yield f"avatar_{i}", avatar(*look)
    yield "lock", lock()
    yield "avatar_frame_selected", frame(True)
    yield "avatar_frame", frame(False)
    yield "tool_pick_lock", pick_lock()
    yield "tool_lamp", lamp()
    yield "tool_night_vision", night_vision()
    yield "tool_flashlight", flashlight()
    yield "tool_lighter", lighter()
    yield "pointer", pointing_hand()
    for kind in ("cash", "xp", "energy", "box"):
        yield f"reward_{kind}", reward_icon(kind, True)
        yield f"reward_{kind}_locked", reward_icon(kind, False)
    yield "reward_tick", tick_icon()
    yield "reward_active", active_icon()
    yield "reward_box_open", open_box()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    made = [(name, png.encode(SIZE, SIZE, paint(layers))) for name, layers in pictures()]
    made += [(name, png.encode(CARD_W, CARD_H, pixels)) for name, pixels in cards()]
    for name, data in made:
        path = OUT / f"{name}.png"
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path.name)
        else:
            path.write_bytes(data)
    if stale:
        print("make_menu_pictures: not what the tool makes: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
