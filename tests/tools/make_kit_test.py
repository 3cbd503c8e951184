#!/usr/bin/env python3
"""Tests of the furniture and valuables kit (tools/make_kit.py and what it wrote): the
committed prefabs are what the tool makes; each piece of furniture stands on the floor
centred on its footprint, front towards +Z, the size of the real thing, inside its collider;
the forty loot kinds are each one prefab nesting the valuable with its own index, price and
a collider round its look; the showroom places the whole kit.
May touch: nothing (reads the content folder).

    python3 tests/tools/make_kit_test.py
"""

import json
import os
import re
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_kit as kit  # noqa: E402  (the tool lives outside the test's folder)


def read_json(path):
    """A content file: JSON with whole-line // comments, as the game reads them."""
    with open(path, encoding="utf-8") as f:
        return json.loads("".join(line for line in f if not line.lstrip().startswith("//")))


def prefab(rel):
    return read_json(os.path.join(ROOT, "content", "prefabs", rel))


def parts_of(obj):
    """Every object with a look under obj, with its position, scale and rotation."""
    for child in obj.get("children", []):
        if any(c["type"] == "MeshRenderer" for c in child.get("components", [])):
            yield child
        yield from parts_of(child)


def look_bounds(parts):
    pts = []
    for p in parts:
        renderer = next(c for c in p["components"] if c["type"] == "MeshRenderer")
        size = list(p["scale"])
        if renderer["fields"]["primitive"] in ("cylinder", "capsule"):
            size[1] *= 2
        pts += kit.corners(p["position"], size, p.get("rotation"))
    return [min(q[i] for q in pts) for i in range(3)], [max(q[i] for q in pts) for i in range(3)]


MATERIALS = {e["name"] for e in read_json(os.path.join(ROOT, "content", "materials", "materials.json"))}


class Committed(unittest.TestCase):
    def test_the_committed_kit_is_what_the_tool_makes(self):
        sys.argv = ["make_kit.py", "--check"]
        self.assertEqual(kit.main(), 0)


class Furniture(unittest.TestCase):
    # Wide (x), tall (y), deep (z) in metres: what a real one measures, give or take.
    SIZES = {
        "sofa": ((1.6, 2.4), (0.7, 1.0), (0.75, 1.0)),
        "armchair": ((0.7, 1.1), (0.7, 1.05), (0.7, 1.0)),
        "bed": ((1.3, 1.9), (0.9, 1.2), (1.9, 2.3)),
        "wardrobe": ((0.9, 2.0), (1.8, 2.3), (0.5, 0.7)),
        "table": ((1.0, 2.0), (0.7, 0.8), (0.7, 1.1)),
        "chair": ((0.38, 0.55), (0.8, 1.05), (0.4, 0.6)),
        "kitchen_unit": ((0.6, 2.4), (0.85, 1.2), (0.55, 0.7)),
        "fridge": ((0.55, 0.9), (1.5, 2.0), (0.55, 0.8)),
        "stove": ((0.5, 0.9), (0.85, 0.95), (0.55, 0.7)),
        "bath": ((0.65, 0.9), (0.5, 0.8), (1.5, 1.9)),
        "shelves": ((0.6, 1.5), (1.5, 2.2), (0.25, 0.45)),
        "lamp": ((0.25, 0.6), (1.4, 1.9), (0.25, 0.6)),
    }
    # A part that is at the front (+Z) and one at the back of pieces with a clear front.
    FRONTS = {
        "sofa": ("Cushion2", "Back"),
        "armchair": ("Cushion", "Back"),
        "bed": ("Duvet", "Headboard"),
        "wardrobe": ("Door1", "Body"),
        "chair": ("Seat", "Back"),
        "kitchen_unit": ("Door1", "Tap"),
        "fridge": ("Handle", "Body"),
        "stove": ("OvenHandle", "Hob"),
        "bath": ("Tub", "Tap"),
        "shelves": ("Board2", "Backboard"),
    }

    def setUp(self):
        self.pieces = {name: prefab(f"furniture/{name}.json")["root"] for name in kit.FURNITURE}

    def test_every_piece_the_houses_need_is_there(self):
        self.assertEqual(set(self.pieces), set(self.SIZES))

    def test_each_stands_on_the_floor_centred_and_sized_like_the_real_thing(self):
        for name, root in self.pieces.items():
            lo, hi = look_bounds(list(parts_of(root)))
            size = [hi[i] - lo[i] for i in range(3)]
            with self.subTest(piece=name):
                self.assertAlmostEqual(lo[1], 0.0, delta=0.01)
                self.assertLess(abs(lo[0] + hi[0]) / 2, 0.06, "not centred across")
                self.assertLess(abs(lo[2] + hi[2]) / 2, 0.12, "not centred front to back")
                for axis, (low, high) in enumerate(self.SIZES[name]):
                    self.assertTrue(low <= size[axis] <= high, f"axis {axis}: {size[axis]:.2f} m")

    def test_the_front_faces_plus_z(self):
        for name, (front, back) in self.FRONTS.items():
            parts = {p["name"]: p for p in parts_of(self.pieces[name])}
            with self.subTest(piece=name):
                self.assertGreater(parts[front]["position"][2], parts[back]["position"][2])

    def test_a_solid_collider_holds_the_whole_look(self):
        for name, root in self.pieces.items():
            colliders = [c for c in root["components"] if c["type"] == "BoxCollider"]
            with self.subTest(piece=name):
                self.assertEqual(len(colliders), 1)
                fields = colliders[0]["fields"]
                self.assertFalse(fields.get("is_trigger", False))
                lo, hi = look_bounds(list(parts_of(root)))
                for axis in range(3):
                    half = fields["size"][axis] / 2
                    self.assertLessEqual(fields["center"][axis] - half, lo[axis] + 1e-3)
                    self.assertGreaterEqual(fields["center"][axis] + half, hi[axis] - 1e-3)

    def test_a_lamp_lights_its_room(self):
        lights = [c for child in self.pieces["lamp"]["children"] for c in child.get("components", [])
                  if c["type"] == "Light"]
        self.assertEqual(len(lights), 1)
        self.assertGreater(lights[0]["fields"]["range"], 3)


class Valuables(unittest.TestCase):
    def setUp(self):
        self.kinds = {kind: prefab(f"valuables/{kind}.json")["root"] for _, kind, _, _, _ in kit.LOOT}

    def test_forty_kinds_each_with_its_own_inventory_index(self):
        indexes = [root["overrides"][""]["CollectableScript"]["itemNo"] for root in self.kinds.values()]
        self.assertEqual(sorted(indexes), list(range(40)))
        on_disk = {f[:-5] for f in os.listdir(os.path.join(ROOT, "content", "prefabs", "valuables"))}
        self.assertEqual(on_disk, set(self.kinds), "a valuable prefab no kind lists, or the other way round")

    def test_the_houses_kinds_keep_their_indexes(self):
        # House 1 and the test house already store these indexes in saves ("Item"+n).
        for kind, item in {"silverware": 0, "coffee_machine": 1, "vase": 2, "television": 3, "gold_watch": 4,
                           "laptop": 5, "drill": 6, "painting": 7, "jewellery_box": 8}.items():
            self.assertEqual(self.kinds[kind]["overrides"][""]["CollectableScript"]["itemNo"], item, kind)

    def test_each_nests_the_valuable_and_shows_its_own_look_instead(self):
        for kind, root in self.kinds.items():
            with self.subTest(kind=kind):
                self.assertEqual(root["prefab"], "valuable")
                self.assertEqual(root["overrides"]["Look"], {"active": False})
                model = next(c for c in root["children"] if c["name"] == "Model")
                self.assertEqual(model["layer"], 18)
                self.assertGreaterEqual(len(list(parts_of(model))), 3, "a look of a few parts")

    def test_collider_and_label_follow_the_look(self):
        for kind, root in self.kinds.items():
            fields = root["overrides"][""]
            lo, hi = look_bounds(list(parts_of(next(c for c in root["children"] if c["name"] == "Model"))))
            with self.subTest(kind=kind):
                box = fields["BoxCollider"]
                for axis in range(3):
                    self.assertLessEqual(box["center"][axis] - box["size"][axis] / 2, lo[axis] + 1e-3)
                    self.assertGreaterEqual(box["center"][axis] + box["size"][axis] / 2, hi[axis] - 1e-3)
                self.assertLessEqual(max(hi[i] - lo[i] for i in range(3)), 1.0, "too big to carry off")
                self.assertGreater(fields["Marker"]["offset"][1], hi[1], "the price must sit over the thing")

    def test_the_loot_list_for_the_menu_matches_the_prefabs(self):
        with open(os.path.join(ROOT, "docs", "loot-kinds.md"), encoding="utf-8") as f:
            rows = re.findall(r"^\| (\d+) \| `(\w+)` \| [^|]+ \| `valuables/(\w+)` \| (\d+) \|$", f.read(), re.M)
        self.assertEqual(len(rows), 40)
        for item, kind, prefab_kind, price in rows:
            with self.subTest(kind=kind):
                self.assertEqual(kind, prefab_kind)
                script = self.kinds[kind]["overrides"][""]["CollectableScript"]
                self.assertEqual((script["itemNo"], script["priceReward"]), (int(item), int(price)))


class Materials(unittest.TestCase):
    def test_every_picture_the_kit_names_is_a_made_material(self):
        def textures(obj):
            for c in obj.get("components", []):
                t = c.get("fields", {}).get("texture")
                if t:
                    yield t
            for child in obj.get("children", []):
                yield from textures(child)
        names = set()
        for sub in ("furniture", "valuables"):
            for f in os.listdir(os.path.join(ROOT, "content", "prefabs", sub)):
                names |= set(textures(prefab(f"{sub}/{f}")["root"]))
        self.assertTrue(names)
        for name in names:
            self.assertTrue(name.startswith("materials/") and name[len("materials/"):] in MATERIALS, name)


class Showroom(unittest.TestCase):
    def test_the_showroom_places_the_whole_kit_and_glass_windows(self):
        scene = read_json(os.path.join(ROOT, "content", "scenes", "kit_showroom.json"))
        placed, glass = set(), 0

        def walk(obj):
            nonlocal glass
            if "prefab" in obj:
                placed.add(obj["prefab"])
            for c in obj.get("components", []):
                glass += bool(c.get("fields", {}).get("glass"))
            for child in obj.get("children", []):
                walk(child)
        for o in scene["objects"]:
            walk(o)
        for name in kit.FURNITURE:
            self.assertIn(f"furniture/{name}", placed)
        for _, kind, _, _, _ in kit.LOOT:
            self.assertIn(f"valuables/{kind}", placed)
        self.assertIn("owner_figure", placed)
        self.assertGreaterEqual(glass, 5)


if __name__ == "__main__":
    unittest.main()
