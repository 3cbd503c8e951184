#!/usr/bin/env python3
"""Writes the furniture and valuables kit: content/prefabs/furniture/<piece>.json and
content/prefabs/valuables/<kind>.json, each a prefab built from shaped primitives (bevel
boxes, cylinders, spheres, capsules) with the materials of content/materials/materials.json.

Furniture: the root stands at the floor centre of the piece's footprint, its front towards
+Z (the room), one solid box collider round it, sized in metres like the real thing.
Valuables: each nests content/prefabs/valuable.json (layer 18, CollectableScript and the
price marker) with its kind's itemNo and suggested price, hides the plain box look and
carries its own, centred on the root; the collider and the label follow its size.

The kit is data written here so that forty looks share one set of helpers; run it after a
change and commit what it writes. --check compares the committed files with what it would
write and names every one that differs (the tests run it).

It also writes docs/loot-kinds.md (the kinds with their suggested prices, for the menu) and
the showroom scene, content/scenes/kit_showroom.json.

Usage: make_kit.py [--check]
Touches: content/prefabs/furniture/, content/prefabs/valuables/, docs/loot-kinds.md,
content/loot_kinds.json and
content/scenes/kit_showroom.json (reads only with --check).
Standard library only.
"""

import argparse
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFABS = os.path.join(ROOT, "content", "prefabs")
HEADER = "// Made by tools/make_kit.py: change the kit there and run it.\n"

# Colours, linear-ish 0..1.
WOOD = [1, 1, 1, 1]  # the wood picture carries its own colour
DARK_WOOD = [0.55, 0.45, 0.4, 1]
WHITE = [0.92, 0.92, 0.9, 1]
OFF_WHITE = [0.85, 0.84, 0.8, 1]
STEEL = [0.75, 0.76, 0.78, 1]
BLACK = [0.08, 0.08, 0.09, 1]
CHARCOAL = [0.18, 0.18, 0.2, 1]
GOLD = [0.9, 0.7, 0.25, 1]
SILVER = [0.82, 0.83, 0.86, 1]
SCREEN = [0.1, 0.16, 0.24, 1]
GLOW_SCREEN = [0.35, 0.55, 0.8, 1]
RED = [0.7, 0.15, 0.12, 1]
BLUE = [0.2, 0.3, 0.6, 1]
GREEN = [0.2, 0.45, 0.25, 1]
CREAM = [0.93, 0.88, 0.75, 1]
BROWN = [0.42, 0.26, 0.14, 1]
LEATHER = [0.36, 0.2, 0.12, 1]


def part(name, primitive, position, size, color, texture=None, tiling=None, rotation=None, bevel=None,
         emissive=False, glass=False):
    """One visible piece. size is the real size in metres: a cylinder's or capsule's is
    [across, height, across] and a sphere's its diameters."""
    scale = list(size)
    if primitive in ("cylinder", "capsule"):
        scale[1] = size[1] / 2  # their unit mesh is 2 tall
    fields = {"primitive": primitive, "color": color}
    if texture:
        fields["texture"] = "materials/" + texture
    if tiling:
        fields["tiling"] = tiling
    if bevel is not None:
        fields["bevel"] = bevel
    if emissive:
        fields["emissive"] = True
    if glass:
        fields["glass"] = True
    o = {"name": name, "position": rounded(position)}
    if rotation:
        o["rotation"] = rotation
    o["scale"] = rounded(scale)
    o["components"] = [{"type": "MeshRenderer", "fields": fields}]
    o["_box"] = (position, size, rotation)  # for the bounds; removed before writing
    return o


def box(name, position, size, color, texture=None, bevel=0.02, **kw):
    return part(name, "bevel_box", position, size, color, texture, bevel=bevel, **kw)


def cyl(name, position, diameter, height, color, **kw):
    return part(name, "cylinder", position, [diameter, height, diameter], color, **kw)


def ball(name, position, size, color, **kw):
    return part(name, "sphere", position, size if isinstance(size, list) else [size] * 3, color, **kw)


def capsule(name, position, diameter, height, color, **kw):
    return part(name, "capsule", position, [diameter, height, diameter], color, **kw)


def rounded(values):
    return [round(v, 4) + 0.0 for v in values]


def legs(prefix, half_x, half_z, height, diameter, color, texture=None):
    return [cyl(f"{prefix}{i}", [sx * half_x, height / 2, sz * half_z], diameter, height, color,
                **({"texture": texture} if texture else {}))
            for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)], 1)]


# ---------------------------------------------------------------- furniture
# Each returns (parts, extra root components).

def sofa():
    fabric = [0.35, 0.42, 0.55, 1]
    p = legs("Leg", 0.9, 0.35, 0.1, 0.05, DARK_WOOD, "wood")
    p.append(box("Base", [0, 0.25, 0.02], [2.0, 0.3, 0.86], fabric, "fabric", tiling=[4, 2], bevel=0.04))
    for i, x in enumerate([-0.58, 0, 0.58], 1):
        p.append(box(f"Cushion{i}", [x, 0.47, 0.08], [0.56, 0.14, 0.62], fabric, "fabric", bevel=0.05))
        p.append(box(f"BackCushion{i}", [x, 0.66, -0.24], [0.56, 0.42, 0.16], fabric, "fabric", bevel=0.06,
                     rotation=[-8, 0, 0]))
    p.append(box("Back", [0, 0.6, -0.36], [2.0, 0.6, 0.18], fabric, "fabric", tiling=[4, 1], bevel=0.04))
    for side, x in (("ArmL", -0.92), ("ArmR", 0.92)):
        p.append(box(side, [x, 0.5, 0.02], [0.18, 0.36, 0.86], fabric, "fabric", bevel=0.06))
    return p, []


def armchair():
    fabric = [0.55, 0.3, 0.25, 1]
    p = legs("Leg", 0.36, 0.34, 0.1, 0.05, DARK_WOOD, "wood")
    p.append(box("Base", [0, 0.25, 0.02], [0.9, 0.3, 0.84], fabric, "fabric", bevel=0.04))
    p.append(box("Cushion", [0, 0.47, 0.08], [0.58, 0.14, 0.6], fabric, "fabric", bevel=0.05))
    p.append(box("Back", [0, 0.62, -0.34], [0.9, 0.66, 0.18], fabric, "fabric", bevel=0.05))
    for side, x in (("ArmL", -0.37), ("ArmR", 0.37)):
        p.append(box(side, [x, 0.52, 0.02], [0.16, 0.4, 0.84], fabric, "fabric", bevel=0.06))
    return p, []


def bed():
    duvet = [0.3, 0.45, 0.65, 1]
    p = [box("Frame", [0, 0.18, 0], [1.6, 0.26, 2.1], WOOD, "wood", tiling=[2, 1], bevel=0.03),
         box("Mattress", [0, 0.4, 0.02], [1.5, 0.2, 2.0], WHITE, "fabric", tiling=[3, 4], bevel=0.05),
         box("Duvet", [0, 0.52, 0.3], [1.56, 0.06, 1.4], duvet, "fabric", tiling=[3, 3], bevel=0.03),
         box("Headboard", [0, 0.55, -1.02], [1.6, 1.0, 0.06], WOOD, "wood", tiling=[2, 1], bevel=0.02)]
    for i, x in enumerate([-0.38, 0.38], 1):
        p.append(box(f"Pillow{i}", [x, 0.56, -0.78], [0.62, 0.12, 0.36], WHITE, "fabric", bevel=0.05))
    p += legs("Leg", 0.74, 1.0, 0.06, 0.06, DARK_WOOD, "wood")
    return p, []


def wardrobe():
    p = [box("Body", [0, 1.0, 0], [1.2, 2.0, 0.6], WOOD, "wood", tiling=[1, 2], bevel=0.02),
         box("Plinth", [0, 0.04, 0.02], [1.16, 0.08, 0.56], DARK_WOOD, "wood", bevel=0.01)]
    for i, x in enumerate([-0.295, 0.295], 1):
        p.append(box(f"Door{i}", [x, 1.03, 0.31], [0.58, 1.86, 0.03], [1.05, 1.0, 0.95, 1], "door_panel", bevel=0.01))
        p.append(cyl(f"Handle{i}", [x * 0.12, 1.1, 0.34], 0.02, 0.3, STEEL, texture="metal"))
    p.append(box("Cornice", [0, 1.98, 0.01], [1.24, 0.05, 0.64], DARK_WOOD, "wood", bevel=0.01))
    return p, []


def table():
    p = [box("Top", [0, 0.73, 0], [1.4, 0.04, 0.8], WOOD, "wood", tiling=[2, 1], bevel=0.012),
         box("Apron", [0, 0.67, 0], [1.26, 0.08, 0.66], DARK_WOOD, "wood", bevel=0.01)]
    p += [box(f"Leg{i}", [sx * 0.64, 0.355, sz * 0.34], [0.06, 0.71, 0.06], DARK_WOOD, "wood", bevel=0.01)
          for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)], 1)]
    return p, []


def chair():
    p = [box("Seat", [0, 0.45, 0], [0.44, 0.04, 0.44], WOOD, "wood", bevel=0.012),
         box("Back", [0, 0.72, -0.2], [0.44, 0.3, 0.03], WOOD, "wood", bevel=0.01, rotation=[-6, 0, 0])]
    p += [box(f"Leg{i}", [sx * 0.19, 0.215, sz * 0.19], [0.035, 0.43, 0.035], DARK_WOOD, "wood", bevel=0.008)
          for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)], 1)]
    p += [box(f"Post{i}", [sx * 0.19, 0.6, -0.2], [0.035, 0.3, 0.035], DARK_WOOD, "wood", bevel=0.008)
          for i, sx in enumerate([-1, 1], 1)]
    return p, []


def kitchen_unit():
    unit = [0.8, 0.86, 0.82, 1]
    p = [box("Carcass", [0, 0.47, -0.01], [1.2, 0.78, 0.58], OFF_WHITE, "plaster", bevel=0.01),
         box("Plinth", [0, 0.04, -0.03], [1.18, 0.08, 0.52], CHARCOAL, bevel=0.005),
         box("Worktop", [0, 0.88, 0], [1.22, 0.04, 0.62], [0.45, 0.43, 0.42, 1], "tiles", tiling=[2, 1],
             bevel=0.01)]
    for i, x in enumerate([-0.3, 0.3], 1):
        p.append(box(f"Drawer{i}", [x, 0.74, 0.29], [0.58, 0.16, 0.02], unit, "plaster", bevel=0.006))
        p.append(box(f"Door{i}", [x, 0.37, 0.29], [0.58, 0.54, 0.02], unit, "plaster", bevel=0.006))
        p.append(box(f"DrawerHandle{i}", [x, 0.74, 0.31], [0.2, 0.015, 0.015], STEEL, "metal", bevel=0.004))
        p.append(box(f"DoorHandle{i}", [x - 0.22 * (1 if x > 0 else -1), 0.55, 0.31], [0.015, 0.14, 0.015], STEEL,
                     "metal", bevel=0.004))
    p.append(box("Sink", [0.25, 0.9, 0.02], [0.5, 0.012, 0.4], STEEL, "metal", bevel=0.004))
    p.append(cyl("Tap", [0.25, 1.0, -0.22], 0.03, 0.22, STEEL, texture="metal"))
    p.append(box("Spout", [0.25, 1.1, -0.14], [0.03, 0.03, 0.18], STEEL, "metal", bevel=0.008))
    return p, []


def fridge():
    body = [0.93, 0.94, 0.95, 1]
    p = [box("Body", [0, 0.9, -0.02], [0.6, 1.8, 0.6], body, "metal", bevel=0.03),
         box("FreezerDoor", [0, 0.35, 0.295], [0.58, 0.66, 0.03], body, "metal", bevel=0.01),
         box("Door", [0, 1.19, 0.295], [0.58, 1.18, 0.03], body, "metal", bevel=0.01),
         box("FreezerHandle", [-0.24, 0.55, 0.33], [0.025, 0.22, 0.03], CHARCOAL, bevel=0.008),
         box("Handle", [-0.24, 1.3, 0.33], [0.025, 0.4, 0.03], CHARCOAL, bevel=0.008),
         box("Display", [0.12, 1.55, 0.315], [0.12, 0.06, 0.005], GLOW_SCREEN, bevel=0.002, emissive=True)]
    return p, []


def stove():
    p = [box("Body", [0, 0.45, 0], [0.6, 0.9, 0.6], [0.88, 0.88, 0.9, 1], "metal", bevel=0.015),
         box("Hob", [0, 0.905, 0], [0.58, 0.012, 0.58], BLACK, bevel=0.004),
         box("OvenDoor", [0, 0.42, 0.3], [0.52, 0.5, 0.02], CHARCOAL, bevel=0.01),
         box("OvenWindow", [0, 0.42, 0.312], [0.38, 0.28, 0.006], [0.25, 0.18, 0.12, 0.6], bevel=0.003, glass=True),
         box("OvenHandle", [0, 0.71, 0.33], [0.4, 0.02, 0.025], STEEL, "metal", bevel=0.006),
         box("Panel", [0, 0.82, 0.29], [0.58, 0.12, 0.02], [0.75, 0.75, 0.78, 1], "metal", bevel=0.006)]
    for i, (x, z, d) in enumerate([(-0.15, -0.14, 0.18), (0.15, -0.14, 0.14), (-0.15, 0.14, 0.14), (0.15, 0.14, 0.18)],
                                  1):
        p.append(cyl(f"Burner{i}", [x, 0.915, z], d, 0.012, [0.2, 0.2, 0.22, 1]))
    for i, x in enumerate([-0.21, -0.07, 0.07, 0.21], 1):
        p.append(cyl(f"Knob{i}", [x, 0.82, 0.31], 0.04, 0.03, BLACK, rotation=[90, 0, 0]))
    return p, []


def bath():
    p = [box("Tub", [0, 0.27, 0], [0.76, 0.54, 1.7], WHITE, bevel=0.06),
         box("Rim", [0, 0.545, 0], [0.66, 0.012, 1.58], [0.8, 0.82, 0.84, 1], bevel=0.004),
         box("Water", [0, 0.5, 0.02], [0.62, 0.02, 1.5], [0.45, 0.65, 0.8, 0.55], bevel=0.004),
         cyl("Tap", [0, 0.64, -0.78], 0.04, 0.2, STEEL, texture="metal"),
         box("Spout", [0, 0.72, -0.72], [0.035, 0.035, 0.14], STEEL, "metal", bevel=0.01)]
    return p, []


def shelves():
    p = [box(f"Side{i}", [sx * 0.49, 0.9, 0], [0.02, 1.8, 0.35], WOOD, "wood", bevel=0.005)
         for i, sx in enumerate([-1, 1], 1)]
    p.append(box("Backboard", [0, 0.9, -0.165], [0.96, 1.8, 0.01], DARK_WOOD, "wood", bevel=0.002))
    for i, y in enumerate([0.05, 0.45, 0.85, 1.25, 1.65, 1.79], 1):
        p.append(box(f"Board{i}", [0, y, 0], [0.96, 0.02, 0.34], WOOD, "wood", bevel=0.005))
    colours = [RED, BLUE, GREEN, CREAM, BROWN, [0.5, 0.3, 0.55, 1], [0.8, 0.6, 0.2, 1]]
    x = -0.44
    for i in range(11):
        w = 0.04 + (i * 7 % 5) * 0.008
        h = 0.22 + (i * 3 % 4) * 0.025
        p.append(box(f"Book{i + 1}", [x + w / 2, 0.86 + h / 2, 0.0], [w, h, 0.2], colours[i % len(colours)],
                     bevel=0.004))
        x += w + 0.005
    p.append(ball("Bowl", [0.28, 0.5, 0.0], [0.22, 0.08, 0.22], [0.3, 0.55, 0.6, 1]))
    p.append(box("Box", [-0.25, 1.36, 0.0], [0.3, 0.2, 0.25], [0.72, 0.6, 0.42, 1], bevel=0.01))
    return p, []


def lamp():
    warm = [1.0, 0.85, 0.6, 1]
    p = [cyl("Base", [0, 0.015, 0], 0.3, 0.03, CHARCOAL, texture="metal"),
         cyl("Pole", [0, 0.8, 0], 0.03, 1.55, CHARCOAL, texture="metal"),
         cyl("Shade", [0, 1.6, 0], 0.42, 0.3, warm, texture="fabric", emissive=True)]
    light = {"name": "Light", "position": [0, 1.55, 0],
             "components": [{"type": "Light", "fields": {"kind": "point", "color": [1, 0.82, 0.6, 1],
                                                         "intensity": 1.2, "range": 6}}]}
    return p, [], [light]


FURNITURE = {
    "sofa": sofa, "armchair": armchair, "bed": bed, "wardrobe": wardrobe, "table": table, "chair": chair,
    "kitchen_unit": kitchen_unit, "fridge": fridge, "stove": stove, "bath": bath, "shelves": shelves,
    "lamp": lamp,
}


# ---------------------------------------------------------------- valuables
# Each look is centred on the root (the valuable's middle); returns its parts.

def v_silverware():
    p = [box("Case", [0, -0.05, 0], [0.4, 0.08, 0.28], BROWN, "wood", bevel=0.01),
         box("Lining", [0, -0.005, 0], [0.36, 0.01, 0.24], [0.5, 0.1, 0.15, 1], "fabric", bevel=0.002)]
    for i, x in enumerate([-0.12, -0.06, 0.0, 0.06, 0.12], 1):
        p.append(box(f"Piece{i}", [x, 0.005, 0], [0.025, 0.008, 0.2], SILVER, "metal", bevel=0.003))
    return p


def v_coffee_machine():
    return [box("Body", [0, 0, -0.04], [0.22, 0.34, 0.26], CHARCOAL, bevel=0.03),
            box("Head", [0, 0.12, 0.1], [0.2, 0.08, 0.12], SILVER, "metal", bevel=0.02),
            box("Tray", [0, -0.16, 0.1], [0.2, 0.02, 0.12], SILVER, "metal", bevel=0.005),
            cyl("Cup", [0, -0.11, 0.1], 0.07, 0.07, WHITE),
            cyl("Button", [0.06, 0.1, 0.09], 0.025, 0.01, [0.9, 0.3, 0.2, 1], rotation=[90, 0, 0], emissive=True)]


def v_vase():
    blue = [0.2, 0.35, 0.7, 1]
    return [ball("Belly", [0, -0.06, 0], [0.24, 0.26, 0.24], blue),
            cyl("Neck", [0, 0.1, 0], 0.1, 0.12, blue),
            cyl("Lip", [0, 0.165, 0], 0.14, 0.02, [0.85, 0.75, 0.3, 1]),
            cyl("Band", [0, -0.06, 0], 0.245, 0.03, WHITE)]


def v_television():
    return [box("Frame", [0, 0.02, 0], [0.9, 0.54, 0.05], BLACK, bevel=0.012),
            box("Screen", [0, 0.025, 0.026], [0.84, 0.47, 0.004], GLOW_SCREEN, bevel=0.002, emissive=True),
            box("Neck", [0, -0.3, -0.02], [0.06, 0.08, 0.04], CHARCOAL, bevel=0.01),
            box("Foot", [0, -0.345, 0], [0.36, 0.015, 0.18], CHARCOAL, bevel=0.006)]


def v_gold_watch():
    return [cyl("Case", [0, 0, 0], 0.08, 0.02, GOLD, rotation=[90, 0, 0]),
            cyl("Face", [0, 0, 0.011], 0.065, 0.003, CREAM, rotation=[90, 0, 0]),
            box("Hands", [0.008, 0.008, 0.014], [0.004, 0.026, 0.002], BLACK, bevel=0.0, rotation=[0, 0, -40]),
            box("StrapTop", [0, 0.07, -0.004], [0.035, 0.07, 0.006], GOLD, "metal", bevel=0.002),
            box("StrapBottom", [0, -0.07, -0.004], [0.035, 0.07, 0.006], GOLD, "metal", bevel=0.002),
            cyl("Crown", [0.045, 0, 0], 0.012, 0.01, GOLD, rotation=[0, 0, 90])]


def v_laptop():
    return [box("Base", [0, -0.1, 0.02], [0.34, 0.02, 0.24], SILVER, "metal", bevel=0.006),
            box("Keys", [0, -0.089, 0.04], [0.29, 0.003, 0.1], CHARCOAL, bevel=0.001),
            box("Lid", [0, 0.01, -0.12], [0.34, 0.23, 0.012], SILVER, "metal", bevel=0.005, rotation=[-15, 0, 0]),
            box("Screen", [0, 0.012, -0.112], [0.3, 0.19, 0.003], GLOW_SCREEN, bevel=0.001, rotation=[-15, 0, 0],
                emissive=True)]


def v_drill():
    yellow = [0.95, 0.7, 0.1, 1]
    return [box("Body", [0, 0.05, 0], [0.06, 0.09, 0.22], yellow, bevel=0.02),
            box("Grip", [0, -0.06, -0.04], [0.05, 0.16, 0.06], CHARCOAL, bevel=0.015, rotation=[-12, 0, 0]),
            box("Battery", [0, -0.15, -0.03], [0.08, 0.05, 0.11], CHARCOAL, bevel=0.01),
            cyl("Chuck", [0, 0.05, 0.13], 0.035, 0.05, STEEL, texture="metal", rotation=[90, 0, 0]),
            cyl("Bit", [0, 0.05, 0.19], 0.008, 0.08, STEEL, rotation=[90, 0, 0])]


def v_painting():
    return [box("Frame", [0, 0, 0], [0.7, 0.5, 0.04], GOLD, "wood", bevel=0.012),
            box("Canvas", [0, 0, 0.02], [0.6, 0.4, 0.004], [0.35, 0.55, 0.75, 1], bevel=0.0),
            box("Hill", [0.05, -0.1, 0.023], [0.6, 0.16, 0.002], [0.3, 0.5, 0.22, 1], bevel=0.0),
            ball("Sun", [-0.18, 0.08, 0.024], [0.08, 0.08, 0.002], [0.98, 0.85, 0.35, 1]),
            box("House", [0.1, -0.02, 0.024], [0.08, 0.07, 0.002], [0.8, 0.3, 0.2, 1], bevel=0.0)]


def v_jewellery_box():
    velvet = [0.5, 0.08, 0.15, 1]
    return [box("Box", [0, -0.03, 0], [0.24, 0.1, 0.16], velvet, "fabric", bevel=0.015),
            box("Lid", [0, 0.06, -0.07], [0.24, 0.1, 0.02], velvet, "fabric", bevel=0.008, rotation=[-20, 0, 0]),
            box("Trim", [0, 0.02, 0.0], [0.245, 0.01, 0.165], GOLD, "metal", bevel=0.003),
            ball("Pearls", [-0.05, 0.03, 0.02], [0.1, 0.03, 0.06], WHITE),
            ball("Gem", [0.05, 0.035, 0.02], 0.035, [0.2, 0.75, 0.5, 1])]


def v_phone():
    return [box("Body", [0, 0, 0], [0.075, 0.15, 0.009], BLACK, bevel=0.004),
            box("Screen", [0, 0.002, 0.0048], [0.066, 0.13, 0.001], GLOW_SCREEN, bevel=0.0, emissive=True),
            cyl("Lens", [0.02, 0.06, -0.005], 0.012, 0.003, CHARCOAL, rotation=[90, 0, 0])]


def v_camera():
    return [box("Body", [0, 0, 0], [0.14, 0.09, 0.06], BLACK, bevel=0.01),
            box("Grip", [-0.055, -0.005, 0.025], [0.03, 0.08, 0.03], CHARCOAL, bevel=0.008),
            cyl("Lens", [0.015, -0.005, 0.06], 0.065, 0.07, CHARCOAL, rotation=[90, 0, 0]),
            cyl("Glass", [0.015, -0.005, 0.096], 0.05, 0.004, [0.3, 0.4, 0.6, 1], rotation=[90, 0, 0],
                emissive=True),
            box("Prism", [0.015, 0.055, 0], [0.05, 0.03, 0.05], BLACK, bevel=0.008),
            cyl("Shutter", [-0.045, 0.05, 0.0], 0.015, 0.01, SILVER)]


def v_guitar():
    body = [0.75, 0.4, 0.15, 1]
    return [ball("Lower", [0, -0.22, 0], [0.36, 0.38, 0.09], body),
            ball("Upper", [0, -0.0, 0], [0.27, 0.28, 0.09], body),
            cyl("Hole", [0, -0.08, 0.044], 0.08, 0.004, BLACK, rotation=[90, 0, 0]),
            box("Neck", [0, 0.27, 0.01], [0.05, 0.4, 0.025], BROWN, "wood", bevel=0.006),
            box("Head", [0, 0.52, 0.005], [0.07, 0.12, 0.02], DARK_WOOD, "wood", bevel=0.008),
            box("Bridge", [0, -0.25, 0.046], [0.1, 0.015, 0.006], BLACK, bevel=0.002)]


def v_safe():
    return [box("Body", [0, 0, 0], [0.45, 0.5, 0.45], [0.3, 0.32, 0.34, 1], "metal", bevel=0.03),
            box("Door", [0, 0, 0.226], [0.36, 0.4, 0.01], [0.36, 0.38, 0.4, 1], "metal", bevel=0.008),
            cyl("Dial", [0.0, 0.06, 0.24], 0.09, 0.02, SILVER, texture="metal", rotation=[90, 0, 0]),
            box("Handle", [0.0, -0.08, 0.245], [0.14, 0.02, 0.02], SILVER, "metal", bevel=0.005),
            box("Hinge", [-0.17, 0, 0.23], [0.02, 0.3, 0.02], CHARCOAL, bevel=0.004)]


def v_headphones():
    return [part("Band", "capsule", [0, 0.06, 0], [0.03, 0.2, 0.03], CHARCOAL, rotation=[0, 0, 90]),
            cyl("CupL", [-0.09, -0.02, 0], 0.08, 0.03, BLACK, rotation=[0, 0, 90]),
            cyl("CupR", [0.09, -0.02, 0], 0.08, 0.03, BLACK, rotation=[0, 0, 90]),
            box("ArmL", [-0.095, 0.03, 0], [0.012, 0.07, 0.02], SILVER, "metal", bevel=0.004),
            box("ArmR", [0.095, 0.03, 0], [0.012, 0.07, 0.02], SILVER, "metal", bevel=0.004)]


def v_game_console():
    return [box("Body", [0, -0.02, 0], [0.3, 0.06, 0.24], WHITE, bevel=0.015),
            box("Stripe", [0, 0.012, 0], [0.3, 0.006, 0.02], BLACK, bevel=0.002),
            box("Light", [0.12, -0.01, 0.121], [0.03, 0.006, 0.003], [0.3, 0.6, 1, 1], bevel=0.0, emissive=True),
            box("Pad", [0, 0.04, 0.16], [0.14, 0.03, 0.08], CHARCOAL, bevel=0.012),
            ball("StickL", [-0.035, 0.06, 0.16], 0.02, BLACK),
            ball("StickR", [0.035, 0.06, 0.16], 0.02, BLACK)]


def v_tablet():
    return [box("Body", [0, 0, 0], [0.25, 0.17, 0.008], SILVER, "metal", bevel=0.004, rotation=[-70, 0, 0]),
            box("Screen", [0, 0.004, 0.001], [0.23, 0.005, 0.15], GLOW_SCREEN, bevel=0.0, rotation=[20, 0, 0],
                emissive=True),
            box("Stand", [0, -0.05, -0.05], [0.1, 0.008, 0.1], CHARCOAL, bevel=0.003)]


def v_radio():
    return [box("Body", [0, 0, 0], [0.3, 0.16, 0.1], [0.55, 0.3, 0.18, 1], "wood", bevel=0.02),
            cyl("Speaker", [-0.06, 0, 0.051], 0.1, 0.004, [0.8, 0.75, 0.6, 1], texture="fabric", rotation=[90, 0, 0]),
            box("Dial", [0.08, 0.03, 0.051], [0.09, 0.04, 0.004], CREAM, bevel=0.002, emissive=True),
            cyl("Knob1", [0.06, -0.04, 0.055], 0.025, 0.015, BLACK, rotation=[90, 0, 0]),
            cyl("Knob2", [0.11, -0.04, 0.055], 0.025, 0.015, BLACK, rotation=[90, 0, 0]),
            part("Aerial", "cylinder", [0.1, 0.17, -0.02], [0.006, 0.2, 0.006], SILVER, rotation=[0, 0, -20])]


def v_speaker():
    return [box("Cabinet", [0, 0, 0], [0.2, 0.34, 0.2], CHARCOAL, "wood", bevel=0.01),
            cyl("Woofer", [0, -0.06, 0.101], 0.14, 0.01, BLACK, rotation=[90, 0, 0]),
            cyl("Cone", [0, -0.06, 0.106], 0.05, 0.004, [0.3, 0.3, 0.32, 1], rotation=[90, 0, 0]),
            cyl("Tweeter", [0, 0.1, 0.101], 0.05, 0.01, SILVER, texture="metal", rotation=[90, 0, 0])]


def v_mantel_clock():
    return [box("Case", [0, -0.02, 0], [0.26, 0.22, 0.1], BROWN, "wood", bevel=0.015),
            ball("Arch", [0, 0.08, 0], [0.2, 0.14, 0.1], BROWN),
            cyl("Face", [0, 0.01, 0.051], 0.14, 0.004, CREAM, rotation=[90, 0, 0]),
            cyl("Bezel", [0, 0.01, 0.049], 0.155, 0.004, GOLD, rotation=[90, 0, 0]),
            box("Hour", [0.02, 0.01, 0.055], [0.04, 0.006, 0.002], BLACK, bevel=0.0),
            box("Minute", [0, 0.04, 0.056], [0.005, 0.06, 0.002], BLACK, bevel=0.0),
            box("Foot", [0, -0.14, 0], [0.3, 0.03, 0.12], DARK_WOOD, "wood", bevel=0.008)]


def v_trophy():
    return [box("Plinth", [0, -0.15, 0], [0.12, 0.06, 0.12], BLACK, bevel=0.008),
            cyl("Stem", [0, -0.08, 0], 0.025, 0.08, GOLD, texture="metal"),
            ball("Cup", [0, 0.03, 0], [0.16, 0.17, 0.16], GOLD),
            cyl("Rim", [0, 0.1, 0], 0.15, 0.015, GOLD, texture="metal"),
            capsule("HandleL", [-0.09, 0.04, 0], 0.02, 0.09, GOLD),
            capsule("HandleR", [0.09, 0.04, 0], 0.02, 0.09, GOLD)]


def v_perfume():
    return [box("Bottle", [0, -0.03, 0], [0.09, 0.1, 0.05], [0.9, 0.6, 0.75, 0.6], bevel=0.012, glass=True),
            box("Liquid", [0, -0.045, 0], [0.07, 0.06, 0.035], [0.85, 0.45, 0.6, 1], bevel=0.008),
            cyl("Neck", [0, 0.03, 0], 0.02, 0.02, GOLD, texture="metal"),
            ball("Cap", [0, 0.06, 0], 0.05, GOLD)]


def v_handbag():
    return [box("Bag", [0, -0.04, 0], [0.3, 0.2, 0.12], LEATHER, "fabric", bevel=0.04),
            box("Flap", [0, 0.03, 0.045], [0.28, 0.08, 0.04], [0.3, 0.16, 0.1, 1], "fabric", bevel=0.015),
            box("Clasp", [0, 0.0, 0.068], [0.035, 0.025, 0.008], GOLD, "metal", bevel=0.003),
            part("Strap", "capsule", [0, 0.1, 0], [0.02, 0.26, 0.02], [0.3, 0.16, 0.1, 1], rotation=[0, 0, 90])]


def v_sneakers():
    p = []
    for i, x in enumerate([-0.06, 0.06], 1):
        p.append(box(f"Sole{i}", [x, -0.045, 0], [0.1, 0.03, 0.28], WHITE, bevel=0.012))
        p.append(box(f"Upper{i}", [x, 0.0, -0.02], [0.09, 0.07, 0.22], [0.85, 0.2, 0.2, 1], "fabric", bevel=0.03))
        p.append(box(f"Toe{i}", [x, -0.015, 0.09], [0.09, 0.04, 0.09], [0.85, 0.2, 0.2, 1], "fabric", bevel=0.02))
        p.append(box(f"Swoosh{i}", [x + 0.046 * (1 if x > 0 else -1), -0.005, -0.01], [0.003, 0.02, 0.1], WHITE,
                     bevel=0.0))
    return p


def v_wine_bottle():
    bottle = [0.12, 0.3, 0.15, 0.85]
    return [cyl("Body", [0, -0.06, 0], 0.075, 0.2, bottle, glass=True),
            cyl("Wine", [0, -0.08, 0], 0.065, 0.15, [0.35, 0.05, 0.1, 1]),
            cyl("Shoulder", [0, 0.06, 0], 0.05, 0.04, bottle, glass=True),
            cyl("Neck", [0, 0.11, 0], 0.028, 0.08, bottle, glass=True),
            cyl("Foil", [0, 0.15, 0], 0.03, 0.035, [0.6, 0.1, 0.12, 1], texture="metal"),
            cyl("Label", [0, -0.06, 0], 0.077, 0.08, CREAM)]


def v_cash_box():
    return [box("Box", [0, -0.02, 0], [0.3, 0.1, 0.22], [0.2, 0.35, 0.25, 1], "metal", bevel=0.01),
            box("Lid", [0, 0.04, 0], [0.3, 0.03, 0.22], [0.22, 0.38, 0.27, 1], "metal", bevel=0.008),
            box("Handle", [0, 0.065, 0], [0.12, 0.015, 0.02], CHARCOAL, bevel=0.004),
            box("Lock", [0, 0.0, 0.111], [0.04, 0.04, 0.004], SILVER, "metal", bevel=0.002),
            box("Notes", [0.0, 0.065, 0.08], [0.14, 0.015, 0.07], [0.55, 0.75, 0.5, 1], bevel=0.002)]


def v_gold_bar():
    return [box("Bar1", [-0.06, -0.02, 0], [0.1, 0.04, 0.2], GOLD, "metal", bevel=0.012),
            box("Bar2", [0.06, -0.02, 0], [0.1, 0.04, 0.2], GOLD, "metal", bevel=0.012),
            box("Bar3", [0, 0.02, 0], [0.1, 0.04, 0.2], GOLD, "metal", bevel=0.012)]


def v_necklace():
    p = [box("Stand", [0, -0.06, 0], [0.12, 0.18, 0.05], [0.12, 0.12, 0.16, 1], "fabric", bevel=0.02)]
    for i in range(7):
        angle = (i - 3) * 0.35
        p.append(ball(f"Bead{i + 1}", [math.sin(angle) * 0.055, -0.0 - math.cos(angle) * 0.055 + 0.03, 0.03], 0.022,
                      GOLD))
    p.append(ball("Pendant", [0, -0.05, 0.035], [0.035, 0.045, 0.02], [0.3, 0.6, 0.95, 1]))
    return p


def v_diamond_ring():
    return [box("Box", [0, -0.04, 0], [0.08, 0.05, 0.08], [0.15, 0.12, 0.35, 1], "fabric", bevel=0.01),
            box("Lid", [0, 0.01, -0.045], [0.08, 0.05, 0.015], [0.15, 0.12, 0.35, 1], "fabric", bevel=0.006,
                rotation=[-25, 0, 0]),
            cyl("Ring", [0, -0.005, 0.0], 0.035, 0.008, GOLD, rotation=[90, 0, 0]),
            ball("Diamond", [0, 0.02, 0.0], 0.018, [0.85, 0.95, 1.0, 1], emissive=True)]


def v_sculpture():
    marble = [0.88, 0.87, 0.84, 1]
    return [box("Plinth", [0, -0.2, 0], [0.14, 0.06, 0.14], BLACK, bevel=0.008),
            capsule("Body", [0, -0.05, 0], 0.08, 0.22, marble),
            ball("Head", [0, 0.1, 0], 0.07, marble),
            capsule("ArmUp", [0.05, 0.04, 0], 0.025, 0.14, marble, rotation=[0, 0, -35]),
            capsule("ArmDown", [-0.05, -0.04, 0], 0.025, 0.12, marble, rotation=[0, 0, 20])]


def v_typewriter():
    return [box("Body", [0, -0.04, 0], [0.32, 0.1, 0.26], [0.15, 0.25, 0.2, 1], bevel=0.02),
            box("Keys", [0, 0.0, 0.07], [0.26, 0.03, 0.1], CHARCOAL, bevel=0.006, rotation=[15, 0, 0]),
            cyl("Roller", [0, 0.03, -0.07], 0.04, 0.34, BLACK, rotation=[0, 0, 90]),
            box("Paper", [0, 0.1, -0.08], [0.21, 0.14, 0.003], WHITE, bevel=0.0, rotation=[-10, 0, 0])]


def v_microwave():
    return [box("Body", [0, 0, 0], [0.48, 0.28, 0.36], [0.9, 0.9, 0.92, 1], "metal", bevel=0.012),
            box("Window", [-0.05, 0, 0.181], [0.3, 0.2, 0.004], [0.1, 0.1, 0.12, 1], bevel=0.002),
            box("Panel", [0.18, 0, 0.181], [0.09, 0.24, 0.004], CHARCOAL, bevel=0.002),
            box("Display", [0.18, 0.08, 0.184], [0.06, 0.025, 0.002], [0.3, 1, 0.4, 1], bevel=0.0, emissive=True)]


def v_toaster():
    return [box("Body", [0, 0, 0], [0.28, 0.18, 0.16], SILVER, "metal", bevel=0.04),
            box("Slot1", [0, 0.09, -0.03], [0.2, 0.004, 0.025], BLACK, bevel=0.0),
            box("Slot2", [0, 0.09, 0.03], [0.2, 0.004, 0.025], BLACK, bevel=0.0),
            box("Lever", [0.145, 0.03, 0], [0.02, 0.02, 0.03], BLACK, bevel=0.005),
            box("Toast", [0, 0.12, -0.03], [0.11, 0.08, 0.015], [0.8, 0.6, 0.3, 1], bevel=0.006)]


def v_blender():
    return [box("Base", [0, -0.13, 0], [0.16, 0.1, 0.16], CHARCOAL, bevel=0.02),
            cyl("Jug", [0, 0.02, 0], 0.13, 0.22, [0.8, 0.9, 0.95, 0.35], glass=True),
            cyl("Smoothie", [0, -0.04, 0], 0.115, 0.1, [0.9, 0.4, 0.5, 1]),
            cyl("Lid", [0, 0.14, 0], 0.135, 0.02, BLACK),
            cyl("Dial", [0, -0.13, 0.082], 0.04, 0.01, SILVER, rotation=[90, 0, 0])]


def v_sewing_machine():
    return [box("Base", [0, -0.1, 0], [0.38, 0.05, 0.18], WHITE, bevel=0.01),
            box("Pillar", [0.14, -0.0, 0], [0.08, 0.16, 0.12], WHITE, bevel=0.02),
            box("Arm", [0, 0.1, 0], [0.36, 0.07, 0.12], WHITE, bevel=0.02),
            box("Head", [-0.14, 0.03, 0], [0.07, 0.08, 0.1], WHITE, bevel=0.015),
            cyl("Needle", [-0.14, -0.04, 0.02], 0.006, 0.06, STEEL),
            cyl("Wheel", [0.19, 0.08, 0], 0.1, 0.02, [0.3, 0.5, 0.7, 1], rotation=[0, 0, 90]),
            cyl("Spool", [0.05, 0.15, 0], 0.03, 0.04, RED)]


def v_violin():
    body = [0.6, 0.28, 0.1, 1]
    return [box("Case", [0, -0.02, -0.02], [0.26, 0.64, 0.03], BLACK, bevel=0.012),
            ball("Lower", [0, -0.12, 0.02], [0.2, 0.22, 0.045], body),
            ball("Upper", [0, 0.06, 0.02], [0.16, 0.17, 0.045], body),
            box("Neck", [0, 0.2, 0.03], [0.03, 0.2, 0.02], BLACK, bevel=0.005),
            ball("Scroll", [0, 0.31, 0.03], [0.035, 0.045, 0.03], body),
            box("Bow", [0.1, 0.0, 0.02], [0.01, 0.6, 0.01], BROWN, "wood", bevel=0.003, rotation=[0, 0, -8])]


def v_binoculars():
    return [cyl("BarrelL", [-0.045, 0, 0], 0.06, 0.14, CHARCOAL, rotation=[90, 0, 0]),
            cyl("BarrelR", [0.045, 0, 0], 0.06, 0.14, CHARCOAL, rotation=[90, 0, 0]),
            box("Bridge", [0, 0.02, 0], [0.05, 0.02, 0.06], BLACK, bevel=0.006),
            cyl("LensL", [-0.045, 0, 0.071], 0.05, 0.004, [0.3, 0.4, 0.7, 1], rotation=[90, 0, 0], emissive=True),
            cyl("LensR", [0.045, 0, 0.071], 0.05, 0.004, [0.3, 0.4, 0.7, 1], rotation=[90, 0, 0], emissive=True)]


def v_globe():
    return [cyl("Foot", [0, -0.19, 0], 0.14, 0.025, DARK_WOOD, texture="wood"),
            cyl("Stem", [0, -0.14, 0], 0.02, 0.08, GOLD, texture="metal"),
            ball("Earth", [0, 0.03, 0], 0.26, [0.2, 0.45, 0.7, 1], rotation=[0, 0, 23]),
            ball("Land1", [0.06, 0.08, 0.08], [0.11, 0.09, 0.09], [0.35, 0.6, 0.3, 1]),
            ball("Land2", [-0.08, -0.02, 0.07], [0.09, 0.1, 0.1], [0.45, 0.6, 0.3, 1]),
            box("Meridian", [0, 0.03, 0], [0.015, 0.3, 0.3], GOLD, bevel=0.005, rotation=[0, 90, 23])]


def v_chess_set():
    p = [box("Board", [0, -0.04, 0], [0.3, 0.03, 0.3], [0.92, 0.88, 0.8, 1], "wood", tiling=[1, 1], bevel=0.006)]
    for i in range(4):
        for j in range(4):
            if (i + j) % 2:
                p.append(box(f"Square{i}{j}", [-0.1125 + i * 0.075, -0.024, -0.1125 + j * 0.075],
                             [0.075, 0.002, 0.075], [0.25, 0.15, 0.08, 1], bevel=0.0))
    for k, (x, z, c) in enumerate([(-0.1, -0.11, WHITE), (0.0, -0.11, WHITE), (0.08, 0.1, BLACK), (-0.04, 0.1, BLACK)],
                                  1):
        p.append(cyl(f"Pawn{k}", [x, -0.005, z], 0.03, 0.05, c))
        p.append(ball(f"PawnHead{k}", [x, 0.03, z], 0.025, c))
    p.append(capsule("King", [0.1, 0.02, -0.1], 0.035, 0.11, WHITE))
    return p


def v_piggy_bank():
    pink = [0.95, 0.6, 0.65, 1]
    return [ball("Body", [0, 0, 0], [0.14, 0.12, 0.2], pink),
            cyl("Snout", [0, 0.0, 0.1], 0.05, 0.03, pink, rotation=[90, 0, 0]),
            ball("EarL", [-0.035, 0.055, 0.06], [0.03, 0.04, 0.015], pink),
            ball("EarR", [0.035, 0.055, 0.06], [0.03, 0.04, 0.015], pink),
            box("Slot", [0, 0.06, -0.01], [0.005, 0.004, 0.05], BLACK, bevel=0.0)] + [
        cyl(f"Leg{i}", [sx * 0.04, -0.06, sz * 0.06], 0.03, 0.04, pink)
        for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)], 1)]


def v_telescope():
    return [cyl("Tube", [0, 0.08, 0], 0.07, 0.5, [0.85, 0.85, 0.88, 1], texture="metal", rotation=[60, 0, 0]),
            cyl("Lens", [0, 0.205, 0.217], 0.072, 0.01, [0.3, 0.4, 0.7, 1], rotation=[60, 0, 0], emissive=True),
            cyl("Eyepiece", [0, -0.04, -0.08], 0.03, 0.06, BLACK, rotation=[60, 0, 0]),
            cyl("Mount", [0, -0.0, 0], 0.05, 0.06, BLACK),
            part("Leg1", "cylinder", [0, -0.14, 0.06], [0.015, 0.3, 0.015], CHARCOAL, rotation=[22, 0, 0]),
            part("Leg2", "cylinder", [0.05, -0.14, -0.03], [0.015, 0.3, 0.015], CHARCOAL, rotation=[-11, 0, -19]),
            part("Leg3", "cylinder", [-0.05, -0.14, -0.03], [0.015, 0.3, 0.015], CHARCOAL, rotation=[-11, 0, 19])]


# itemNo, kind, the name the menu shows, suggested sale price, look.
LOOT = [
    (0, "silverware", "Silverware", 60, v_silverware),
    (1, "coffee_machine", "Coffee machine", 40, v_coffee_machine),
    (2, "vase", "Vase", 80, v_vase),
    (3, "television", "Television", 120, v_television),
    (4, "gold_watch", "Gold watch", 200, v_gold_watch),
    (5, "laptop", "Laptop", 120, v_laptop),
    (6, "drill", "Power drill", 40, v_drill),
    (7, "painting", "Painting", 90, v_painting),
    (8, "jewellery_box", "Jewellery box", 250, v_jewellery_box),
    (9, "phone", "Phone", 100, v_phone),
    (10, "camera", "Camera", 110, v_camera),
    (11, "guitar", "Guitar", 150, v_guitar),
    (12, "safe", "Safe", 400, v_safe),
    (13, "headphones", "Headphones", 50, v_headphones),
    (14, "game_console", "Game console", 130, v_game_console),
    (15, "tablet", "Tablet", 90, v_tablet),
    (16, "radio", "Radio", 30, v_radio),
    (17, "speaker", "Speaker", 60, v_speaker),
    (18, "mantel_clock", "Mantel clock", 70, v_mantel_clock),
    (19, "trophy", "Trophy", 45, v_trophy),
    (20, "perfume", "Perfume", 35, v_perfume),
    (21, "handbag", "Handbag", 85, v_handbag),
    (22, "sneakers", "Sneakers", 55, v_sneakers),
    (23, "wine_bottle", "Wine bottle", 25, v_wine_bottle),
    (24, "cash_box", "Cash box", 180, v_cash_box),
    (25, "gold_bar", "Gold bars", 350, v_gold_bar),
    (26, "necklace", "Necklace", 220, v_necklace),
    (27, "diamond_ring", "Diamond ring", 300, v_diamond_ring),
    (28, "sculpture", "Sculpture", 160, v_sculpture),
    (29, "typewriter", "Typewriter", 65, v_typewriter),
    (30, "microwave", "Microwave", 45, v_microwave),
    (31, "toaster", "Toaster", 20, v_toaster),
    (32, "blender", "Blender", 25, v_blender),
    (33, "sewing_machine", "Sewing machine", 75, v_sewing_machine),
    (34, "violin", "Violin", 170, v_violin),
    (35, "binoculars", "Binoculars", 50, v_binoculars),
    (36, "globe", "Globe", 40, v_globe),
    (37, "chess_set", "Chess set", 60, v_chess_set),
    (38, "piggy_bank", "Piggy bank", 15, v_piggy_bank),
    (39, "telescope", "Telescope", 140, v_telescope),
]


# ---------------------------------------------------------------- bounds and files

def corners(position, size, rotation):
    """The eight corners of a part's box after its rotation (Euler degrees, applied Z, X, Y as
    the engine does for a parent-less child: yaw last)."""
    rx, ry, rz = (math.radians(a) for a in (rotation or [0, 0, 0]))
    out = []
    for sx in (-0.5, 0.5):
        for sy in (-0.5, 0.5):
            for sz in (-0.5, 0.5):
                x, y, z = sx * size[0], sy * size[1], sz * size[2]
                x, y = x * math.cos(rz) - y * math.sin(rz), x * math.sin(rz) + y * math.cos(rz)
                y, z = y * math.cos(rx) - z * math.sin(rx), y * math.sin(rx) + z * math.cos(rx)
                x, z = x * math.cos(ry) + z * math.sin(ry), -x * math.sin(ry) + z * math.cos(ry)
                out.append((x + position[0], y + position[1], z + position[2]))
    return out


def bounds(parts):
    pts = [c for p in parts for c in corners(*p["_box"])]
    lo = [min(p[i] for p in pts) for i in range(3)]
    hi = [max(p[i] for p in pts) for i in range(3)]
    return lo, hi


def strip(parts):
    for p in parts:
        p.pop("_box", None)
    return parts


def furniture_prefab(name, build):
    made = build()
    parts, components = made[0], made[1]
    extra = made[2] if len(made) > 2 else []
    lo, hi = bounds(parts)
    size = [hi[i] - lo[i] for i in range(3)]
    centre = [(hi[i] + lo[i]) / 2 for i in range(3)]
    collider = {"type": "BoxCollider", "fields": {"center": rounded(centre), "size": rounded(size)}}
    root = {"name": "".join(w.capitalize() for w in name.split("_")),
            "components": [collider] + components,
            "children": [{"name": "Look", "children": strip(parts)}] + extra}
    note = (f"// {name.replace('_', ' ').capitalize()}: {size[0]:.2f} x {size[1]:.2f} x {size[2]:.2f} m "
            "(wide, tall, deep), root at the floor centre, front towards +Z.\n")
    return note, {"root": root}


def valuable_prefab(item, kind, label, price, build):
    parts = build()
    lo, hi = bounds(parts)
    size = [max(0.05, hi[i] - lo[i]) for i in range(3)]
    centre = [(hi[i] + lo[i]) / 2 for i in range(3)]
    root = {"prefab": "valuable", "name": "".join(w.capitalize() for w in kind.split("_")),
            "overrides": {
                "": {"CollectableScript": {"itemNo": item, "priceReward": price},
                     "BoxCollider": {"center": rounded(centre), "size": rounded(size)},
                     "Marker": {"offset": rounded([0, hi[1] + 0.15, 0])}},
                "Look": {"active": False}},
            "children": [{"name": "Model", "layer": 18, "children": strip(parts)}]}
    note = f"// {label} (loot kind {item}), {size[0]:.2f} x {size[1]:.2f} x {size[2]:.2f} m, suggested price {price}.\n"
    return note, {"root": root}


def dump(value, indent=0):
    """JSON laid out as the other prefabs are: objects one per line where short enough."""
    flat = json.dumps(value)
    if len(flat) + indent <= 170 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dump(v, indent + 2) for v in value) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


LOOT_DOC = os.path.join("..", "..", "docs", "loot-kinds.md")  # relative to the prefab folder


def loot_doc():
    lines = ["# Loot kinds", "",
             "The forty kinds of loot the houses hold and the menu's inventory pictures, by inventory",
             "index (`itemNo`, the n of the \"Item\"+n preference), with the prefab that gives each its look",
             "and a suggested sale price (`priceOfItems`). A house sets a valuable's own `priceReward`;",
             "the suggested price is the prefab's default. Made by `tools/make_kit.py` with the prefabs.", "",
             "| itemNo | kind | name shown | prefab | suggested price |", "|---|---|---|---|---|"]
    for item, kind, label, price, _ in LOOT:
        lines.append(f"| {item} | `{kind}` | {label} | `valuables/{kind}` | {price} |")
    return "\n".join(lines) + "\n"


LOOT_DATA = os.path.join("..", "loot_kinds.json")  # relative to the prefab folder
# The menu pays this share of a kind's house price when the player sells one: the take was paid
# once already, when it was picked up.
SALE_SHARE = 0.5


def loot_data():
    kinds = [{"kind": kind, "name": label, "price": int(price * SALE_SHARE), "picture": f"loot/{kind}"}
             for _, kind, label, price, _ in LOOT]
    about = ("The forty kinds of loot by inventory index (a valuable's CollectableScript itemNo, the n "
             "of \"Item\"+n). name: what the inventory calls it; price: what one sells for in the menu "
             "(half its house price); picture: its inventory picture, drawn by tools/make_loot_pictures.py "
             "from the kind's prefab. Made by tools/make_kit.py with the prefabs.")
    return json.dumps({"_about": about, "kinds": kinds}, indent=1) + "\n"


def all_files():
    files = {LOOT_DOC: loot_doc(), LOOT_DATA: loot_data()}
    for name, build in FURNITURE.items():
        note, doc = furniture_prefab(name, build)
        files[os.path.join("furniture", name + ".json")] = HEADER + note + dump(doc) + "\n"
    for item, kind, label, price, build in LOOT:
        note, doc = valuable_prefab(item, kind, label, price, build)
        files[os.path.join("valuables", kind + ".json")] = HEADER + note + dump(doc) + "\n"
    return files


# ---------------------------------------------------------------- the showroom
# A house of the kit, not in the catalogue: a gallery with every kind of loot on a plinth and
# four rooms (living room, bedroom, kitchen, bathroom) with every piece of furniture, brick
# outside, glass windows onto a street. It wires the player and the HUD as every house does
# (content/plans/house_common.overlay.json), so it plays like a house.

SHOWROOM = os.path.join(ROOT, "content", "scenes", "kit_showroom.json")
COMMON_OVERLAY = os.path.join(ROOT, "content", "plans", "house_common.overlay.json")
WALL_H = 3.0
PLINTH_H = 1.45


def solid(o):
    o["components"].append({"type": "BoxCollider"})
    return o


def slab(name, lo, hi, color, texture=None, tiling=None, collide=True):
    """An axis-aligned box from corner lo to corner hi, its picture repeating once a metre
    along its two longest sides unless told otherwise."""
    size = [hi[i] - lo[i] for i in range(3)]
    centre = [(hi[i] + lo[i]) / 2 for i in range(3)]
    if texture and not tiling:
        longest = sorted(size, reverse=True)
        tiling = [round(max(1.0, longest[0]), 2), round(max(1.0, longest[1]), 2)]
    o = part(name, "box", centre, size, color, texture, tiling)
    o.pop("_box")
    return solid(o) if collide else o


def wall(name, axis, at, start, end, openings, thickness, color, texture, side=0.0):
    """A wall along x (axis "x", at a given z) or along z, from start to end, cut by openings
    (centre along the wall, width, bottom, top). side shifts it off the line (a lining)."""
    pieces, cursor = [], start
    cuts = sorted(openings)
    spans = []
    for centre, width, bottom, top in cuts:
        a, b = centre - width / 2, centre + width / 2
        spans.append((cursor, a, 0.0, WALL_H))
        if bottom > 0:
            spans.append((a, b, 0.0, bottom))
        if top < WALL_H:
            spans.append((a, b, top, WALL_H))
        cursor = b
    spans.append((cursor, end, 0.0, WALL_H))
    for i, (a, b, y0, y1) in enumerate(spans, 1):
        if b - a < 0.01:
            continue
        t0, t1 = at + side - thickness / 2, at + side + thickness / 2
        lo, hi = ([a, y0, t0], [b, y1, t1]) if axis == "x" else ([t0, y0, a], [t1, y1, b])
        o = slab(f"{name}{i}", lo, hi, color, texture, tiling=[round(max(1.0, b - a), 2), round(y1 - y0, 2)])
        pieces.append(o)
    return pieces


def window(name, axis, at, centre, width=1.4, bottom=0.9, top=2.1):
    """Glass in a frame with a sill, filling an opening of the wall at `at`."""
    h = top - bottom
    mid = (bottom + top) / 2
    frame = [0.95, 0.95, 0.93, 1]

    def placed(local, size):  # local is (along, up, across)
        if axis == "x":
            return [centre + local[0], local[1], at + local[2]], size
        return [at + local[2], local[1], centre + local[0]], [size[2], size[1], size[0]]
    parts_ = []
    for n, local, size in [("Glass", (0, mid, 0), (width - 0.08, h - 0.08, 0.02)),
                           ("Top", (0, top - 0.03, 0), (width, 0.06, 0.12)),
                           ("Bottom", (0, bottom + 0.03, 0), (width, 0.06, 0.12)),
                           ("Left", (-width / 2 + 0.03, mid, 0), (0.06, h, 0.12)),
                           ("Right", (width / 2 - 0.03, mid, 0), (0.06, h, 0.12)),
                           ("Bar", (0, mid, 0), (0.04, h - 0.08, 0.06)),
                           ("Sill", (0, bottom - 0.02, 0.0), (width + 0.1, 0.04, 0.34))]:
        position, size = placed(local, size)
        if n == "Glass":
            o = part(n, "box", position, size, [0.7, 0.85, 0.95, 0.18], glass=True)
            o.pop("_box")
            solid(o)
        else:
            o = box(n, position, size, frame, bevel=0.01)
            o.pop("_box")
        parts_.append(o)
    return {"name": name, "children": parts_}


def placed_prefab(prefab, name, position, yaw=0):
    o = {"prefab": prefab, "name": name, "position": rounded(position)}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    return o


def tree(name, x, z):
    return {"name": name, "position": [x, 0, z], "children": strip([
        cyl("Trunk", [0, 1.2, 0], 0.3, 2.4, [0.4, 0.28, 0.18, 1]),
        ball("Crown", [0, 3.2, 0], [2.4, 2.2, 2.4], [0.25, 0.48, 0.2, 1]),
        ball("Crown2", [0.5, 3.9, 0.3], [1.6, 1.4, 1.6], [0.3, 0.55, 0.22, 1])])}


def read_overlay(path):
    with open(path, encoding="utf-8") as f:
        text = "".join(line for line in f if not line.lstrip().startswith("//"))
    return json.loads(text)


def showroom_building():
    brick, plaster_c = [1, 1, 1, 1], [0.93, 0.92, 0.88, 1]
    rooms = []
    # Floors, ceiling.
    floors = [slab("GalleryFloor", [0, -0.1, 0], [12, 0, 16], [1, 1, 1, 1], "wood_floor"),
              slab("LivingFloor", [12, -0.1, 8], [18, 0, 16], [1, 1, 1, 1], "wood_floor"),
              slab("BedroomFloor", [18, -0.1, 8], [24, 0, 16], [0.75, 0.65, 0.55, 1], "carpet"),
              slab("KitchenFloor", [12, -0.1, 0], [18, 0, 8], [1, 1, 1, 1], "tiles", tiling=[6, 8]),
              slab("BathroomFloor", [18, -0.1, 0], [24, 0, 8], [0.8, 0.9, 1.0, 1], "tiles", tiling=[12, 16]),
              slab("Ceiling", [-0.2, WALL_H, -0.2], [24.2, WALL_H + 0.15, 16.2], plaster_c, "plaster", collide=False)]
    rooms.append({"name": "Floors", "children": floors})
    # Outside walls: brick outside, the room's lining inside.
    south_windows = [(2.5, 1.4, 0.9, 2.1), (9.5, 1.4, 0.9, 2.1), (15.0, 1.4, 0.9, 2.1), (21.0, 1.4, 0.9, 2.1)]
    north_windows = [(4.0, 1.4, 0.9, 2.1), (8.0, 1.4, 0.9, 2.1), (15.0, 1.4, 0.9, 2.1), (21.0, 1.4, 0.9, 2.1)]
    front_door = (6.0, 1.0, 0.0, 2.2)
    outer = []
    outer += wall("South", "x", -0.05, -0.2, 24.2, south_windows + [front_door], 0.15, brick, "brick")
    outer += wall("North", "x", 16.05, -0.2, 24.2, north_windows, 0.15, brick, "brick")
    outer += wall("West", "z", -0.05, 0.0, 16.0, [(8.0, 1.4, 0.9, 2.1)], 0.15, brick, "brick")
    outer += wall("East", "z", 24.05, 0.0, 16.0, [(4.0, 1.4, 0.9, 2.1), (12.0, 1.4, 0.9, 2.1)], 0.15, brick,
                  "brick")
    rooms.append({"name": "OutsideWalls", "children": outer})
    paper, cream = [1, 1, 1, 1], [0.95, 0.93, 0.88, 1]
    linings = []
    linings += wall("GallerySouth", "x", 0.05, 0.0, 12.0, south_windows[:2] + [front_door], 0.05, cream, "plaster")
    linings += wall("GalleryNorth", "x", 15.95, 0.0, 12.0, north_windows[:2], 0.05, cream, "plaster")
    linings += wall("GalleryWest", "z", 0.05, 0.0, 16.0, [(8.0, 1.4, 0.9, 2.1)], 0.05, cream, "plaster")
    linings += wall("KitchenSouth", "x", 0.05, 12.0, 18.0, [south_windows[2]], 0.05, [0.9, 0.95, 0.9, 1], "plaster")
    linings += wall("BathSouth", "x", 0.05, 18.0, 24.0, [south_windows[3]], 0.05, [0.85, 0.92, 1, 1], "tiles")
    linings += wall("BathEast", "z", 23.95, 0.0, 8.0, [(4.0, 1.4, 0.9, 2.1)], 0.05, [0.85, 0.92, 1, 1], "tiles")
    linings += wall("LivingNorth", "x", 15.95, 12.0, 18.0, [north_windows[2]], 0.05, paper, "wallpaper")
    linings += wall("BedroomNorth", "x", 15.95, 18.0, 24.0, [north_windows[3]], 0.05, [0.85, 0.9, 1, 1], "wallpaper")
    linings += wall("BedroomEast", "z", 23.95, 8.0, 16.0, [(12.0, 1.4, 0.9, 2.1)], 0.05, [0.85, 0.9, 1, 1],
                    "wallpaper")
    rooms.append({"name": "Linings", "children": linings})
    # Inside walls, with doorways.
    inner = []
    inner += wall("GalleryEast", "z", 12.0, 0.0, 16.0, [(4.0, 1.2, 0.0, 2.2), (12.0, 1.2, 0.0, 2.2)], 0.15,
                  plaster_c, "plaster")
    inner += wall("Middle", "x", 8.0, 12.0, 24.0, [(15.0, 1.2, 0.0, 2.2), (21.0, 1.2, 0.0, 2.2)], 0.15,
                  [0.95, 0.92, 0.85, 1], "wallpaper")
    inner += wall("Split", "z", 18.0, 0.0, 16.0, [(12.0, 1.2, 0.0, 2.2)], 0.15, plaster_c, "plaster")
    rooms.append({"name": "InsideWalls", "children": inner})
    windows = [window(f"WindowS{i}", "x", -0.05, c) for i, (c, *_r) in enumerate(south_windows, 1)]
    windows += [window(f"WindowN{i}", "x", 16.05, c) for i, (c, *_r) in enumerate(north_windows, 1)]
    windows += [window("WindowW1", "z", -0.05, 8.0)]
    windows += [window(f"WindowE{i}", "z", 24.05, c) for i, c in enumerate([4.0, 12.0], 1)]
    rooms.append({"name": "Windows", "children": windows})
    rooms.append({"name": "Doors", "children": [placed_prefab("door_hinged", "FrontDoor", [5.5, 0, 0])]})
    return rooms


def showroom_furniture():
    f = [placed_prefab("furniture/sofa", "Sofa", [15, 0, 15.3], 180),
         placed_prefab("furniture/armchair", "Armchair", [12.9, 0, 12.5], 90),
         placed_prefab("furniture/table", "LivingTable", [15, 0, 11.5]),
         placed_prefab("furniture/chair", "LivingChair1", [14.5, 0, 10.7]),
         placed_prefab("furniture/chair", "LivingChair2", [15.5, 0, 12.3], 180),
         placed_prefab("furniture/shelves", "Shelves", [17.6, 0, 11.5], -90),
         placed_prefab("furniture/lamp", "LivingLamp", [12.6, 0, 15.4]),
         placed_prefab("furniture/bed", "Bed", [21, 0, 14.9], 180),
         placed_prefab("furniture/wardrobe", "Wardrobe", [23.6, 0, 10], -90),
         placed_prefab("furniture/lamp", "BedroomLamp", [18.6, 0, 15.4]),
         placed_prefab("furniture/kitchen_unit", "KitchenUnit1", [13.2, 0, 0.4]),
         placed_prefab("furniture/kitchen_unit", "KitchenUnit2", [16.8, 0, 0.4]),
         placed_prefab("furniture/fridge", "Fridge", [12.5, 0, 6.5], 90),
         placed_prefab("furniture/stove", "Stove", [17.5, 0, 4], -90),
         placed_prefab("furniture/lamp", "KitchenLamp", [12.5, 0, 2.5]),
         placed_prefab("furniture/bath", "Bath", [23.5, 0, 1.5 + 0.5], -90),
         placed_prefab("furniture/lamp", "BathroomLamp", [18.6, 0, 7.4])]
    return f


def showroom_gallery():
    """Every kind of loot on its own plinth, four rows of ten, its bottom on the plinth top."""
    out = []
    for n, (item, kind, label, price, build) in enumerate(LOOT):
        row, col = divmod(n, 10)
        x, z = 1.3 + col * 1.05, 2.6 + row * 3.6
        lo, _ = bounds(build())
        out.append({"name": f"Plinth{n + 1}", "position": rounded([x, 0, z]), "children": [
            solid(strip([box("Look", [0, PLINTH_H / 2, 0], [0.42, PLINTH_H, 0.42], [0.9, 0.89, 0.86, 1], "plaster", bevel=0.02)])[0])
        ]})
        out.append(placed_prefab("valuables/" + kind, "".join(w.capitalize() for w in kind.split("_")),
                                 [x, PLINTH_H - lo[1] + 0.005, z]))
    lights = [{"name": f"GalleryLight{i}", "position": [x, 2.7, z],
               "components": [{"type": "Light", "fields": {"kind": "point", "color": [1, 0.95, 0.85, 1],
                                                           "intensity": 1.0, "range": 7}}]}
              for i, (x, z) in enumerate([(3, 4), (9, 4), (3, 12), (9, 12)], 1)]
    return out, lights


def figure(name, clip, position, yaw=0):
    o = placed_prefab("owner_figure", name, position, yaw)
    o["overrides"] = {"": {"ClipPlayer": {"clip": clip, "play_automatically": True}}}
    return o


def showroom_figures():
    """The owner in each of his moves on the lawn, facing the street, and asleep and reading
    indoors."""
    moves = ["neighbour_walk", "neighbour_run", "neighbour_kick", "neighbour_punch", "neighbour_point",
             "neighbour_phone_talk", "neighbour_fall"]
    lawn = [figure("Owner" + "".join(w.capitalize() for w in clip.split("_")[1:]), clip,
                   [0.8 + i * 1.55 + (1.0 if i >= 3 else 0), 0, -2.2], 180)
            for i, clip in enumerate(moves)]
    indoors = [figure("OwnerAsleep", "neighbour_sleep", [21, 0, 15.1], 180),
               figure("OwnerReading", "neighbour_read", [12.95, 0, 12.5], 90)]
    return [{"name": "Owners", "children": lawn + indoors}]


def showroom_outside():
    ground = [slab("Lawn", [-30, -0.2, -4], [54, -0.02, 40], [1, 1, 1, 1], "grass", tiling=[21, 11]),
              slab("Path", [5.2, -0.15, -4], [6.8, -0.01, 0], [0.75, 0.74, 0.72, 1], "tiles", tiling=[2, 4]),
              slab("Pavement", [-30, -0.2, -6], [54, 0.0, -4], [0.7, 0.7, 0.68, 1], "tiles", tiling=[84, 2]),
              slab("Road", [-30, -0.25, -13], [54, -0.05, -6], [1, 1, 1, 1], "asphalt", tiling=[21, 2]),
              slab("Kerb", [-30, -0.2, -6.1], [54, 0.05, -5.9], [0.6, 0.6, 0.6, 1], collide=False),
              slab("FarPavement", [-30, -0.2, -15], [54, 0.0, -13], [0.7, 0.7, 0.68, 1], "tiles", tiling=[84, 2]),
              slab("Opposite", [-10, 0, -24], [34, 7, -16], [1, 1, 1, 1], "brick", tiling=[22, 4])]
    for i in range(8):
        ground.append(slab(f"Line{i + 1}", [-26 + i * 10, -0.049, -9.6], [-23 + i * 10, -0.045, -9.4],
                           [0.9, 0.9, 0.85, 1], collide=False))
    for i in range(6):
        ground.append(slab(f"OppositeWindow{i + 1}", [-6 + i * 6.5, 2.5, -16.05], [-4.6 + i * 6.5, 4.2, -15.95],
                           [0.3, 0.4, 0.5, 1], collide=False))
    trees = [tree(f"Tree{i + 1}", x, -14.2) for i, x in enumerate([-4, 6, 16, 26])]
    return [{"name": "Ground", "children": ground}, {"name": "Trees", "children": trees}]


def showroom_scene():
    overlay = read_overlay(COMMON_OVERLAY)
    gallery, gallery_lights = showroom_gallery()
    player_overrides = dict(overlay["overrides"]["Player"])
    total = sum(price for _, _, _, price, _ in LOOT)
    objects = [
        {"name": "RenderSettings", "components": [{"type": "RenderSettings", "fields": {
            "ambient_color": [0.36, 0.37, 0.4, 1], "fog_color": [0.62, 0.74, 0.88, 1], "fog_density": 0.012,
            "background_color": [0.55, 0.72, 0.9, 1]}}]},
        {"name": "Sun", "rotation": [50, 30, 0],
         "components": [{"type": "Light", "fields": {"kind": "directional", "color": [1, 0.96, 0.88, 1],
                                                     "intensity": 0.75}}]},
        {"name": "House", "children": showroom_building() + [
            {"name": "Furniture", "children": showroom_furniture()},
            {"name": "GalleryLights", "children": gallery_lights}]},
        {"name": "Valuables", "children": gallery},
    ] + showroom_outside() + showroom_figures() + [
        {"prefab": "player", "name": "Player", "position": [6, 0.9, -7.5],
         "overrides": {"": player_overrides}},
        {"prefab": "hud", "name": "HUD", "overrides": {
            "": overlay["overrides"]["HUD"],
            "ObjectivePanel": {"Mission_objective": {
                "Char_array": "The kit showroom: every piece of furniture and every kind of loot. Take what you like."}}}},
    ] + overlay["objects"] + [
        {"name": "OverlaySwitch", "layer": 2, "position": [6, 1.1, -7.5],
         "components": [{"type": "BoxCollider", "fields": {"is_trigger": True, "size": [2, 2.2, 2]}},
                        {"type": "enebleHud"}]}]
    for key, value in overlay["overrides"].items():
        for o in objects:
            if o.get("name") != key or key in ("Player", "HUD"):
                continue
            if "prefab" in o:
                o.setdefault("overrides", {})[""] = value
                continue
            # A plain object takes the overlay's field values into its own components.
            for c in o.get("components", []):
                c.setdefault("fields", {}).update(value.get(c["type"], {}))
    for o in objects:
        if o.get("prefab") == "completed_panel":
            o.setdefault("overrides", {}).setdefault("", {})["CollectionManager"] = {"targetCash": total}
        if o.get("prefab") == "level_timer":
            o.setdefault("overrides", {}).setdefault("", {})["TimeManager"] = {"Timer": 900}
    return {"scene": "KitShowroom", "objects": objects}


SHOWROOM_HEADER = ("// Made by tools/make_kit.py from the kit and content/plans/house_common.overlay.json: change\n"
                   "// them and run it. The kit showroom, played with --scene content/scenes/kit_showroom.json.\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="compare, write nothing")
    args = parser.parse_args()
    files = all_files()
    differing = []
    for rel, text in files.items():
        path = os.path.normpath(os.path.join(PREFABS, rel))
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if same:
            continue
        differing.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check:
        if differing:
            print("make_kit: these files differ from what tools/make_kit.py makes (run it): "
                  + ", ".join(differing), file=sys.stderr)
            return 1
        print(f"make_kit: {len(files)} files as the tool makes them")
        return 0
    print(f"make_kit: {len(files)} files, {len(differing)} written")
    with open(SHOWROOM, "w", encoding="utf-8") as f:
        f.write(SHOWROOM_HEADER + dump(showroom_scene()) + "\n")
    print(f"make_kit: {os.path.relpath(SHOWROOM, ROOT)} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
