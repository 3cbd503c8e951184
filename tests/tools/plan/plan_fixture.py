"""What the plan tool's tests share: the tool's package (fp), building a scene from a plan's
text, finding an object in it by its path, a temporary prefab folder, and the check that a
table of bad plans is refused, each at its line. Used by the tests in this folder and by
tests/tools/floorplan_test.py.
May touch: the temporary folders PrefabFolder makes.
"""

import json
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import plan as fp  # noqa: E402,F401 (the tool's package, beside tools/floorplan.py)


def build(text, prefabs=None, path="t.plan"):
    return fp.Builder(fp.parse_plan(path, text), prefabs).build()


def find(objects, path):
    """The object at a '/' path among generated roots (prefab instances included)."""
    node, siblings = None, objects
    for part in path.split("/"):
        matches = [o for o in siblings if o.get("name") == part]
        if not matches:
            raise AssertionError(f"no {part!r} in {path!r}; have {[o.get('name') for o in siblings]}")
        node = matches[0]
        siblings = node.get("children", [])
    return node


class PrefabFolder:
    """A temporary prefab folder holding the named prefabs: each a list of its root's component
    types, or the whole prefab."""

    def __init__(self, prefabs):
        self.tmp = tempfile.TemporaryDirectory()
        for name, prefab in prefabs.items():
            if isinstance(prefab, list):
                prefab = {"root": {"name": "X", "components": [{"type": t} for t in prefab]}}
            path = os.path.join(self.tmp.name, name + ".json")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                json.dump(prefab, f)

    def __enter__(self):
        return self.tmp.name

    def __exit__(self, *exc):
        self.tmp.cleanup()


def assert_refused(test, cases, line=None):
    """cases: (what is wrong, plan text, words the message must hold); with line, each must be
    refused at that line."""
    for what, text, words in cases:
        with test.subTest(what):
            with test.assertRaises(fp.PlanError) as caught:
                build(text)
            if line is not None:
                test.assertEqual(caught.exception.line, line, str(caught.exception))
            test.assertIn(words, caught.exception.message)


def assert_each_names_its_line(test, plan, cases, line):
    """cases: (what is wrong, the line added to plan, words the message must hold)."""
    assert_refused(test, [(what, plan + added, words) for what, added, words in cases], line)
