#!/usr/bin/env python3
"""Tests of tools/make_materials.py: the pictures repeat without a seam, the same list gives
the same bytes and a second run rewrites nothing, and bad entries are refused by name.
May touch: a temporary folder of its own.

    python3 tests/tools/make_materials_test.py
"""

import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIST = os.path.join(ROOT, "content", "materials", "materials.json")

sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_materials as mm  # noqa: E402
import png  # noqa: E402


def decode(data):
    """(size, rows of (r, g, b) tuples) of a square RGBA picture the tool wrote."""
    width, height, channels, rows = png.decode(data)
    assert (width, channels) == (height, 4)
    return width, [[tuple(line[x * 4:x * 4 + 3]) for x in range(width)] for line in rows]


def step(a, b):
    return sum(abs(p - q) for p, q in zip(a, b))


class Pictures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.entries = mm.load_list(LIST)
        cls.pictures = {e["name"]: decode(mm.render(e)) for e in cls.entries}

    def test_the_kinds_houses_need_are_listed(self):
        for name in ("wood_floor", "tiles", "carpet", "wallpaper", "brick", "plaster", "grass", "asphalt",
                     "door_panel"):
            self.assertIn(name, self.pictures)

    def test_tiling_pictures_have_no_seam(self):
        # Across the wrap (last column to the first, last row to the first) a picture changes
        # no more than between neighbours inside it: no more than the mean step of a plain
        # surface, nor than its sharpest regular edge (a joint or a grout line). The door leaf
        # is drawn whole and does not tile.
        for name, (size, rows) in self.pictures.items():
            if name == "door_panel":
                continue
            cols = [[rows[y][x] for y in range(size)] for x in range(size)]
            for label, lines in (("columns", cols), ("rows", rows)):
                # lines[i][j]: the j-th pixel of line i; steps run from line i to line i + 1.
                def mean_step(a, b):
                    return sum(step(p, q) for p, q in zip(a, b)) / size
                inside = [mean_step(lines[i], lines[i + 1]) for i in range(size - 1)]
                across = mean_step(lines[size - 1], lines[0])
                limit = max(1.5 * sum(inside) / len(inside) + 6, 1.05 * max(inside))
                with self.subTest(name=name, across=label):
                    self.assertLessEqual(across, limit)

    def test_pictures_vary_like_real_surfaces(self):
        # Not one flat colour: the spread of brightness shows grain, joints or noise.
        for name, (size, rows) in self.pictures.items():
            light = [sum(p) for row in rows for p in row]
            with self.subTest(name=name):
                self.assertGreater(max(light) - min(light), 40)

    def test_the_set_fits_the_picture_budget(self):
        self.assertLessEqual(sum(mm.gpu_bytes(e["size"]) for e in self.entries), mm.BUDGET_BYTES)


class Runs(unittest.TestCase):
    def test_same_list_same_bytes_and_a_second_run_writes_nothing(self):
        with tempfile.TemporaryDirectory() as out:
            argv = ["make_materials.py", "--list", LIST, "--out", out, "--only", "brick", "carpet"]
            sys.argv = argv
            self.assertEqual(mm.main(), 0)
            first = {n: open(os.path.join(out, n), "rb").read() for n in os.listdir(out)}
            self.assertEqual(sorted(first), ["brick.png", "carpet.png"])
            stamps = {n: os.stat(os.path.join(out, n)).st_mtime_ns for n in first}
            self.assertEqual(mm.main(), 0)
            for n, data in first.items():
                self.assertEqual(open(os.path.join(out, n), "rb").read(), data)
                self.assertEqual(os.stat(os.path.join(out, n)).st_mtime_ns, stamps[n])


class Refusals(unittest.TestCase):
    GOOD = {"name": "x", "pattern": "noise", "size": 32, "colors": [[0, 0, 0], [1, 1, 1]], "caption": "c"}

    def refusal(self, entries):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "list.json")
            with open(path, "w") as f:
                json.dump(entries, f)
            with self.assertRaises(mm.MaterialError) as caught:
                mm.load_list(path)
            return str(caught.exception)

    def test_bad_entries_are_refused_by_name(self):
        cases = [
            (dict(GOOD, pattern="marble"), "'x': \"pattern\" must be one of"),
            (dict(GOOD, size=100), "'x': \"size\" must be one of"),
            (dict(GOOD, colors=[[0, 0, 0]]), "'x': the noise pattern needs 2 colours"),
            (dict(GOOD, pattern="bricks"), "'x': the bricks pattern needs 3 colours"),
            (dict(GOOD, colors=[[0, 0, 0], [1, 2, 1]]), "'x': a colour must be"),
            (dict(GOOD, name="Bad Name"), "\"name\" must use only"),
            (dict(GOOD, caption=""), "'x': \"caption\""),
            (dict(GOOD, pattern=["noise"]), "'x': \"pattern\" must be one of"),
            # Each pattern's own settings: a count that does not divide the size once put the
            # last row outside the picture (IndexError), 0 divided by zero, a text multiplied.
            (dict(GOOD, pattern="planks", rows=3), "'x': \"rows\" must be a whole number that divides the size 32"),
            (dict(GOOD, pattern="tiles", count=0), "'x': \"count\" must be a whole number that divides"),
            (dict(GOOD, pattern="bricks", colors=[[0, 0, 0]] * 3, per_row=16), "found 16"),
            (dict(GOOD, pattern="weave", thread="4"), "'x': \"thread\" must be a whole number"),
            (dict(GOOD, scale=0), "'x': \"scale\" must be a whole number from 1 to 512, found 0"),
            (dict(GOOD, speckle="lots"), "'x': \"speckle\" must be a number from 0.0 to 1.0, found \"lots\""),
            (dict(GOOD, colour=[0, 0, 0]), "'x': unknown setting \"colour\" for the noise pattern"),
            (dict(GOOD, pattern="grain", rows=4), "unknown setting \"rows\" for the grain pattern (its settings: none)"),
        ]
        for entry, says in cases:
            with self.subTest(says=says):
                self.assertIn(says, self.refusal([entry]))

    def test_the_refusal_names_the_file_and_the_entry(self):
        says = self.refusal([self.GOOD, dict(self.GOOD, name="y", size=7)])
        self.assertRegex(says, r"list\.json: entry 1: material 'y': \"size\"")

    def test_a_name_twice_and_a_set_over_budget_are_refused(self):
        self.assertIn("'x': the name is used twice", self.refusal([self.GOOD, self.GOOD]))
        big = [dict(self.GOOD, name=f"m{i}", size=512) for i in range(25)]
        self.assertIn("over the budget", self.refusal(big))


GOOD = Refusals.GOOD

if __name__ == "__main__":
    unittest.main()
