#!/usr/bin/env python3
"""Tests of tools/make_city_scene.py: no camera of the city scene (the cinematics, the
cut-scenes) stands inside a solid block (a shop, a house, a kiosk wall, a car), where its shot
would show the inside of a wall.
May touch: nothing (the scene is built in memory).

    python3 tests/tools/make_city_scene_test.py
"""

import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_city_scene as city  # noqa: E402


def walk(node, offset=(0.0, 0.0, 0.0), turned=False, path=""):
    """(path, world position, turned by an ancestor or itself, node) of every object; only
    unturned objects get an exact position, which is all the checks below use."""
    if "prefab" in node:
        return
    pos = node.get("position", [0, 0, 0])
    here = tuple(o + p for o, p in zip(offset, pos))
    path = f"{path}/{node['name']}" if path else node["name"]
    yield path, here, turned, node
    turns = turned or any(node.get("rotation", [0, 0, 0])) or node.get("scale", [1, 1, 1]) != [1, 1, 1]
    for child in node.get("children", []):
        yield from walk(child, here, turns, path)


def has(node, kind):
    return any(c.get("type") == kind for c in node.get("components", []))


def solid_boxes(objects):
    """(path, low corner, high corner) of every mesh that is its own box collider."""
    for root in objects:
        for path, centre, turned, node in walk(root):
            if turned or any(node.get("rotation", [0, 0, 0])) or not has(node, "MeshRenderer"):
                continue
            box = [c for c in node.get("components", []) if c.get("type") == "BoxCollider"]
            if not box or box[0].get("fields"):
                continue
            half = [s / 2 for s in node.get("scale", [1, 1, 1])]
            yield path, [c - h for c, h in zip(centre, half)], [c + h for c, h in zip(centre, half)]


class CamerasStandInTheOpen(unittest.TestCase):
    def test_no_camera_is_inside_a_solid_block(self):
        objects = city.scene()["objects"]
        boxes = list(solid_boxes(objects))
        self.assertTrue(any("Shop" in p for p, _, _ in boxes), "the shops are solid blocks")
        cameras = [(p, at) for root in objects for p, at, turned, n in walk(root) if has(n, "Camera") and not turned]
        self.assertGreater(len(cameras), 10, "every level's cinematic and cut-scene cameras are checked")
        for path, at in cameras:
            for box_path, low, high in boxes:
                inside = all(lo < a < hi for a, lo, hi in zip(at, low, high))
                self.assertFalse(inside, f"{path} at {at} stands inside {box_path}")


if __name__ == "__main__":
    unittest.main()
