#!/usr/bin/env python3
"""Draws the menu's pictures: the sound and music buttons (on and off), the player avatars, the
lock on a closed level and the selected/unselected avatar frames. Each picture is a few shapes
rasterised with 4x4 supersampling and written as a PNG by the standard library alone, so the
committed files under content/pictures/menu/ can always be made again from this source.

    python3 tools/make_menu_pictures.py            writes content/pictures/menu/*.png
    python3 tools/make_menu_pictures.py --check    exit 1 if a committed picture differs

May touch: content/pictures/menu/ only.
"""

import argparse
import math
import pathlib
import struct
import sys
import zlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "pictures" / "menu"
SIZE = 128
SAMPLES = 4


def write_png(path, pixels, size):
    rows = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


# ---- shapes: each answers whether a point (0..1, y down) is inside

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def ring(cx, cy, r0, r1, a0=-math.pi, a1=math.pi):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.atan2(y - cy, x - cx)
        return r0 <= d <= r1 and a0 <= a <= a1
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                hit = not hit
        return hit
    return inside


def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def paint(layers, size=SIZE):
    """layers: (shape, (r, g, b, a)) painted in order over a transparent picture."""
    pixels = bytearray(size * size * 4)
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    y = (py * SAMPLES + sy + 0.5) * step
                    colour = (0, 0, 0, 0)
                    for shape, c in layers:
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


def pictures():
    yield "sound_on", speaker(True)
    yield "sound_off", speaker(False)
    yield "music_on", note(True)
    yield "music_off", note(False)
    for i, spec in enumerate(AVATARS):
        yield f"avatar_{i}", avatar(*spec)
    yield "lock", lock()
    yield "avatar_frame_selected", frame(True)
    yield "avatar_frame", frame(False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, layers in pictures():
        data = write_png(None, paint(layers), SIZE)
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
