#!/usr/bin/env python3
"""Tests of tools/scene_parts.py where the generators' own checks cannot see it: the check of
a generated file fails on a stale or missing file and writes nothing (every *_generated test
leans on it), and a button keeps its caption out only when it has none.
May touch: a temporary folder of its own.

    python3 tests/tools/scene_parts_test.py
"""

import contextlib
import io
import os
import pathlib
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import scene_parts  # noqa: E402


class WriteOrCheck(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.path = pathlib.Path(tmp.name) / "scene.json"

    def run_it(self, check):
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            rc = scene_parts.write_or_check(self.path, "made\n", check, "make_thing")
        return rc, err.getvalue()

    def test_check_passes_only_on_the_same_text(self):
        # (committed file or None for none, exit code)
        for committed, code in [("made\n", 0), ("made by hand\n", 1), (None, 1)]:
            with self.subTest(committed=committed):
                if committed is None:
                    self.path.unlink(missing_ok=True)
                else:
                    self.path.write_text(committed)
                rc, err = self.run_it(check=True)
                self.assertEqual(rc, code)
                self.assertEqual(self.path.read_text() if self.path.exists() else None, committed)
                if code:
                    self.assertIn(f"make_thing: {self.path} is not what the tool makes", err)
                    self.assertIn("run python3 tools/make_thing.py", err)

    def test_without_check_it_writes_the_text(self):
        self.path.write_text("stale\n")
        self.assertEqual(self.run_it(check=False), (0, ""))
        self.assertEqual(self.path.read_text(), "made\n")


class Buttons(unittest.TestCase):
    def test_a_caption_becomes_a_label_and_an_empty_one_none(self):
        box = scene_parts.fill()
        named = scene_parts.button("Go", "GO", box, [], size=30, key="context")
        self.assertEqual([c["name"] for c in named["children"]], ["Label"])
        self.assertEqual(named["children"][0]["components"][1]["fields"]["text"], "GO")
        self.assertEqual(named["children"][0]["components"][1]["fields"]["font_size"], 30)
        self.assertEqual([c["type"] for c in named["components"]], ["UiRect", "Image", "Button", "KeyShortcut"])
        bare = scene_parts.button("Toggle", "", box, [])
        self.assertNotIn("children", bare)


if __name__ == "__main__":
    unittest.main()
