#!/usr/bin/env python3
"""Tests of tools/floorplan.py: the committed house scenes are what the tool makes of their
plans, bad plans and overlays are refused with their file, line and column, and the pieces
it builds (merged walls, doors, lift, closers, overlay merging) stand where the game needs
them. With --housebreak EXE it also plays the house-1 bots on a scratch data folder and
checks the analytics events they leave, which the scenario runner cannot see.
May touch: a temporary folder of its own.

    python3 tests/tools/floorplan_test.py [--housebreak build/x/housebreak]
"""

import json
import os
import random
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def take_housebreak(argv):
    """Removes "--housebreak EXE" from argv (unittest would refuse it) and returns EXE."""
    if "--housebreak" not in argv:
        return None
    i = argv.index("--housebreak")
    exe = os.path.abspath(argv[i + 1])
    del argv[i:i + 2]
    return exe


HOUSEBREAK = take_housebreak(sys.argv)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "plan"))
from plan_fixture import assert_refused, build, find, fp  # noqa: E402


ROOM = """scene Room
storey Ground 3.0
|       |
| ##### |
| #.P.# |
| #...# |
| ##### |
|       |
"""


def walk_objects(node):
    """Every object of a scene file's tree (roots and children, prefab instances included)."""
    if isinstance(node, dict):
        if "name" in node or "prefab" in node:
            yield node
        for value in node.values():
            yield from walk_objects(value)
    elif isinstance(node, list):
        for value in node:
            yield from walk_objects(value)


class CommittedScenes(unittest.TestCase):
    def test_every_plan_matches_its_committed_scene(self):
        plans = sorted(f for f in os.listdir(os.path.join(ROOT, "content", "plans")) if f.endswith(".plan"))
        self.assertIn("house01.plan", plans)
        for name in plans:
            with self.subTest(plan=name):
                plan = os.path.join(ROOT, "content", "plans", name)
                overlay, out = fp.default_paths(plan, ROOT)
                made = fp.render(plan, overlay, ROOT)
                with open(out, encoding="utf-8") as f:
                    committed = f.read()
                self.assertTrue(made == committed,
                                f"{os.path.relpath(out, ROOT)} differs from what its plan makes: "
                                f"run python3 tools/floorplan.py content/plans/{name} (never edit it by hand)")

    def test_a_valuable_drawn_as_a_kind_is_that_kind_in_the_inventory(self):
        # A necklace stolen from a house must show as a necklace in the menu's inventory: an
        # overlay may set its price but not an itemNo of another kind.
        with open(os.path.join(ROOT, "content", "loot_kinds.json"), encoding="utf-8") as f:
            item_of = {k["kind"]: i for i, k in enumerate(json.load(f)["kinds"])}
        scenes = sorted(f for f in os.listdir(os.path.join(ROOT, "content", "scenes"))
                        if f.startswith("house") and f.endswith(".json"))
        self.assertIn("house15.json", scenes)
        for name in scenes:
            scene = fp.load_jsonc(os.path.join(ROOT, "content", "scenes", name)).value
            for obj in walk_objects(scene):
                prefab = obj.get("prefab", "")
                if not prefab.startswith("valuables/"):
                    continue
                kind = prefab[len("valuables/"):]
                item = obj.get("overrides", {}).get("", {}).get("CollectableScript", {}).get("itemNo")
                with self.subTest(scene=name, valuable=obj.get("name")):
                    self.assertIn(kind, item_of)
                    if item is not None:
                        self.assertEqual(item, item_of[kind], f"drawn as {kind}, stored as kind {item}")

    def test_check_mode_reports_a_stale_scene(self):
        plan = os.path.join(ROOT, "content", "plans", "test_house.plan")
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "scene.json")
            self.assertEqual(fp.main([plan, "--out", out]), 0)
            self.assertEqual(fp.main([plan, "--out", out, "--check"]), 0)
            with open(out, "a", encoding="utf-8") as f:
                f.write(" ")
            self.assertEqual(fp.main([plan, "--out", out, "--check"]), 1)

    def test_output_is_the_same_every_time(self):
        plan = os.path.join(ROOT, "content", "plans", "house01.plan")
        overlay, _ = fp.default_paths(plan, ROOT)
        self.assertEqual(fp.render(plan, overlay, ROOT), fp.render(plan, overlay, ROOT))


class BadPlans(unittest.TestCase):
    # (what is wrong, plan text, line, column, words the message must hold)
    CASES = [
        ("unknown cell", ROOM.replace("#...#", "#.?.#"), 6, 5, "unknown cell \"?\""),
        ("gap in the walls", ROOM.replace("#...#", "#....").replace("#.P.#", "#.P..").replace(
            "| ##### |\n|       |", "| ##### |\n|       |"), 5, 7, "open to the outside"),
        ("door in no wall", ROOM.replace("#...#", "#.D.#"), 6, 5, "stands in no wall line"),
        ("waypoint gap", ROOM.replace("#...#", "#1.3#"), 6, 6, "waypoint 3 has no waypoint 2"),
        ("two players", ROOM.replace("#...#", "#..P#"), 6, 6, "a second player start"),
        ("unmarked letter", ROOM.replace("#...#", "#.q.#"), 6, 5, "not marked"),
        ("unknown line", ROOM + "colour sky 1 1 1\n", 9, 1, "colour names one of"),
        ("unknown key", "scene X\nwibble 3\n", 2, 1, "unknown plan line \"wibble\""),
        ("bad mark kind", ROOM + "mark a sofa Big\n", 9, 1, "unknown kind \"sofa\""),
        ("bad facing", ROOM + "mark a door_hinged Front facing=up\n", 9, 1, "facing is north"),
        ("low storey", "scene X\nstorey Ground 2.0\n|#|\n", 2, 1, "below 2.5 m"),
        ("no player", ROOM.replace("P", "."), 2, 1, "no player start"),
        ("grid before storey", "scene X\n|###|\n", 2, 1, "before any \"storey\""),
        ("ragged storeys", ROOM + "storey Up 3.0\n|  ##  |\n", 9, 1, "draw every storey on the same frame"),
        ("hinged door facing along its wall", ROOM.replace("| ##### |\n|       |", "| ##a## |\n|       |")
         + "mark a door_hinged Front facing=west\n", 7, 5, "cannot face west"),
    ]

    def test_each_fault_names_its_line_and_column(self):
        for what, text, line, col, words in self.CASES:
            with self.subTest(what):
                with self.assertRaises(fp.PlanError) as caught:
                    build(text, path="bad.plan")
                e = caught.exception
                self.assertEqual((e.file, e.line, e.column), ("bad.plan", line, col), str(e))
                self.assertIn(words, e.message)

    def test_the_command_line_prints_the_fault_and_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            plan = os.path.join(tmp, "room.plan")
            with open(plan, "w", encoding="utf-8") as f:
                f.write(ROOM.replace("#...#", "#.?.#"))
            out = os.path.join(tmp, "room.json")
            result = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "floorplan.py"), plan, "--out", out],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 2)
            self.assertIn(f"{plan}:6:5: unknown cell", result.stderr)
            self.assertFalse(os.path.exists(out), "a refused plan must not write a scene")


LIFT_HOUSE = """scene Lifted
storey Ground 3.0
|#######|
|#LL#..#|
|#LL#..#|
|#.P...#|
|#######|
storey Up 3.0
|#######|
|#LL#..#|
|#LL#..#|
|#.....#|
|#######|
"""


class Lift(unittest.TestCase):
    def test_lift_stands_at_the_open_edge_and_serves_both_storeys(self):
        scene = build(LIFT_HOUSE)
        lift = find(scene["objects"], "Lift")
        # Shaft columns 1-2, rows 1-2 of five: x 1..3, z 2..4, open to the south.
        self.assertEqual(lift["position"], [2, 0, 2])
        self.assertNotIn("rotation", lift)
        closers = lift["overrides"]["UpperDoors"]["children"]
        self.assertEqual(closers[0]["components"][1]["type"], "closeLiftAfterOutAndIn")
        player = find(scene["objects"], "Player")
        fields = player["overrides"][""]["Game_controller"]
        self.assertEqual((fields["liftCabin"], fields["UpperLiftDoors"]), ("Lift/Shaft", "Lift/UpperDoors"))

    def test_no_upper_floor_where_the_cabin_rises(self):
        scene = build(LIFT_HOUSE)
        slabs = find(scene["objects"], "House/Up/Floors")["children"]
        for slab in (s for s in slabs if s["name"].startswith("Slab")):
            x, _, z = slab["position"]
            sx, _, sz = slab["scale"]
            overlaps_x = x - sx / 2 < 3 and x + sx / 2 > 1
            overlaps_z = z - sz / 2 < 4 and z + sz / 2 > 2
            self.assertFalse(overlaps_x and overlaps_z, f"{slab['name']} covers the shaft")

    def test_lift_faults(self):
        cases = [
            ("one storey only", LIFT_HOUSE.split("storey Up")[0], "exactly two storeys"),
            ("too small", LIFT_HOUSE.replace("#LL#..#|\n|#.P", "#L.#..#|\n|#.P").replace(
                "#LL#..#|\n|#.....#", "#L.#..#|\n|#.....#"), "2 m square block"),
            ("different cells upstairs", LIFT_HOUSE.replace("|#LL#..#|\n|#LL#..#|\n|#.....#",
                                                           "|#.LL..#|\n|#.LL..#|\n|#.....#"), "same cells"),
            ("open on two sides", LIFT_HOUSE.replace("|#LL#..#|\n|#LL#..#|\n|#.P", "|#LL...#|\n|#LL...#|\n|#.P"),
             "open on one"),
            ("wrong storey height", LIFT_HOUSE.replace("storey Ground 3.0", "storey Ground 3.5"), "must be 3 m high"),
        ]
        assert_refused(self, cases)


class Geometry(unittest.TestCase):
    def test_a_closed_room_is_four_wall_boxes(self):
        walls = find(build(ROOM)["objects"], "House/Ground/Walls")["children"]
        self.assertEqual(len(walls), 4)
        extents = sorted((w["position"][0], w["position"][2], w["scale"][0], w["scale"][2]) for w in walls)
        # x 1..6, z 1..5 on a 7 x 6 grid: the north wall's run takes both corners, the side
        # walls grow down to take the southern ones, the south wall is what is left between.
        self.assertEqual(extents, [(1.5, 2.5, 1, 3), (3.5, 1.5, 3, 1), (3.5, 4.5, 5, 1), (5.5, 2.5, 1, 3)])
        self.assertTrue(all(w["scale"][1] == 3 for w in walls))

    def test_merged_rectangles_cover_the_mask_exactly_once(self):
        rng = random.Random(7)
        for _ in range(200):
            rows, cols = rng.randint(1, 9), rng.randint(1, 9)
            mask = [[rng.random() < 0.6 for _ in range(cols)] for _ in range(rows)]
            covered = [[0] * cols for _ in range(rows)]
            for r0, c0, r1, c1 in fp.merge_rects(mask):
                for r in range(r0, r1 + 1):
                    for c in range(c0, c1 + 1):
                        covered[r][c] += 1
            self.assertEqual(covered, [[1 if m else 0 for m in row] for row in mask])

    def test_hinged_doors_hang_on_the_side_they_open_from(self):
        def door(facing, vertical=False):
            text = ROOM.replace("| ##### |\n|       |", "| ##a## |\n|       |") if not vertical else \
                ROOM.replace("| #...# |", "| a...# |")
            text += "mark a door_hinged Front" + (f" facing={facing}" if facing else "") + "\n"
            scene = build(text)
            sides = find(scene["objects"], "House/DoorClosers/Front")["children"]
            self.assertEqual([s["name"] for s in sides], ["Behind", "Before"])
            self.assertEqual([[c["name"] for c in s["children"]] for s in sides], [["Door0"], ["Door0"]])
            return find(scene["objects"], "House/Ground/Doors/Front"), [s["children"][0]["position"] for s in sides]
        # The south wall's door at column 3: x 3..4, z 1..2 (centre line z 1.5). Its closers
        # stand two metres behind it (inside) and two before it, whichever way it faces.
        d, closers = door(None)
        self.assertEqual((d["position"], d.get("rotation")), ([3, 0, 1.5], None))
        self.assertEqual(closers, [[3.5, 1.1, 3.5], [3.5, 1.1, -0.5]])
        d, closers = door("north")
        self.assertEqual((d["position"], d["rotation"]), ([4, 0, 1.5], [0, 180, 0]))
        self.assertEqual(closers, [[3.5, 1.1, -0.5], [3.5, 1.1, 3.5]])
        # The west wall's door at row 3: x 1..2, z 2..3, front to the west by default.
        d, closers = door(None, vertical=True)
        self.assertEqual((d["position"], d["rotation"]), ([1.5, 0, 3], [0, 90, 0]))
        self.assertEqual(closers, [[3.5, 1.1, 2.5], [-0.5, 1.1, 2.5]])

    def test_a_wide_run_scales_its_door(self):
        text = ROOM.replace("| ##### |\n|       |", "| #DDD# |\n|       |")
        door = find(build(text)["objects"], "House/Ground/Doors/AutomaticDoor1")
        self.assertEqual(door["position"], [3.5, 0, 1.5])
        self.assertEqual(door["scale"], [1.5, 1, 1])

    def test_valuables_sit_on_shelves_at_eye_height(self):
        text = ROOM.replace("#...#", "#$..#")
        scene = build(text)
        valuable = find(scene["objects"], "Valuables/Valuable1")
        shelf = find(scene["objects"], "House/Ground/Furniture/Shelf1")
        self.assertEqual(valuable["prefab"], "valuable")
        top = shelf["position"][1] + shelf["scale"][1] / 2
        self.assertAlmostEqual(top, fp.SHELF_TOP)
        # A 0.3 m box resting on the shelf spans the probe's line at eye height.
        self.assertLess(valuable["position"][1] - 0.15, fp.EYE_HEIGHT)
        self.assertGreater(valuable["position"][1] + 0.15, fp.EYE_HEIGHT)
        # Pushed against the west wall (x 1..2): the shelf's back touches x 2.
        self.assertAlmostEqual(shelf["position"][0] - shelf["scale"][0] / 2, 2)

    def test_a_valuables_line_names_the_shelf_valuables_in_build_order(self):
        # Three $ cells and a marked valuable between them: the names go to the $ cells alone,
        # row by row, and a $ cell beyond the names keeps its number.
        text = ROOM.replace("#.P.#", "#$Pa#").replace("#...#", "#$.$#") + "mark a valuable Necklace\n"
        names = [v["name"] for v in find(build(text.replace("storey", "valuables Clock Radio\nstorey", 1))["objects"], "Valuables")["children"]]
        self.assertEqual(names, ["Clock", "Necklace", "Radio", "Valuable4"])
        for line, case in [
            (2, ("more names than $ cells", text.replace("storey", "valuables A B C D\nstorey", 1),
                 "4 valuables, but the plan has 3")),
            (2, ("a name that is not a word", text.replace("storey", "valuables Gold-Watch\nstorey", 1),
                 "valuables takes the names")),
            (3, ("two valuables lines", text.replace("storey", "valuables A\nvaluables B\nstorey", 1),
                 "a second valuables line")),
            (7, ("a name twice: at the second $ cell", text.replace("storey", "valuables A A\nstorey", 1),
                 "a second \"A\"")),
        ]:
            assert_refused(self, [case], line=line)

    def test_patrol_in_waypoint_order_and_floor_volumes_per_storey(self):
        text = ROOM.replace("#.P.#", "#2P1#").replace("#...#", "#3N.#")
        scene = build(text)
        path = find(scene["objects"], "Neighbour")["overrides"][""]["Neighbour_controller"]["Neighbour_Path"]
        self.assertEqual(path, ["Waypoints/Waypoint1", "Waypoints/Waypoint2", "Waypoints/Waypoint3"])
        self.assertEqual(find(scene["objects"], "Waypoints/Waypoint1")["position"], [4.5, 0.9, 3.5])
        volume = find(scene["objects"], "House/FloorVolumes/Floor_1")
        self.assertEqual((volume["tag"], volume["layer"]), ("Floor_Number", 2))

    def test_the_exit_hangs_inside_and_starts_dark(self):
        text = ROOM.replace("| ##### |\n| #.P.# |", "| ##E## |\n| #.P.# |")
        scene = build(text)
        exit_ = find(scene["objects"], "Exit")
        self.assertEqual((exit_["tag"], exit_["active"]), ("Clear_object", False))
        self.assertLess(exit_["position"][2], 4.5)  # the wall's centre line; indoors is south of it


class Overlays(unittest.TestCase):
    def overlay(self, text, plan=ROOM):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "o.overlay.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            scene = build(plan)
            ov = fp.Overlay()
            ov.load(path)
            fp.apply_overlay(scene, ov)
            return scene

    def test_overrides_reach_plain_objects_and_prefab_instances(self):
        scene = self.overlay("""{
          // comments are allowed
          "objects": [ { "name": "Extra" } ],
          "overrides": {
            "House/Ground/Walls/Wall1": { "MeshRenderer": { "color": [1, 0, 0, 1] }, "tag": "Wall" },
            "Player": { "Game_controller": { "run": true }, "position": [2, 0.9, 2] },
            "Player/MainCamera": { "components": [ { "type": "Light" } ] },
            "Extra": { "components": [ { "type": "Door" } ] }
          } }""")
        wall = find(scene["objects"], "House/Ground/Walls/Wall1")
        self.assertEqual((wall["tag"], wall["components"][0]["fields"]["color"]), ("Wall", [1, 0, 0, 1]))
        player = find(scene["objects"], "Player")
        self.assertEqual(player["position"], [2, 0.9, 2])  # beside "prefab": it outranks the root override
        self.assertEqual(player["overrides"][""]["Game_controller"], {"run": True})
        self.assertEqual(player["overrides"]["MainCamera"]["components"], [{"type": "Light"}])
        self.assertEqual(find(scene["objects"], "Extra")["components"], [{"type": "Door"}])

    def test_fields_of_a_component_added_by_another_overlay_go_into_it(self):
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, "common.json"), "w", encoding="utf-8") as f:
                f.write('{ "overrides": { "Player": { "components": [ { "type": "Level_cleared" } ] } } }')
            path = os.path.join(tmp, "o.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write('{ "include": ["common.json"], '
                        '"overrides": { "Player": { "Level_cleared": { "clear_collider": "Exit" } } } }')
            scene = build(ROOM)
            ov = fp.Overlay()
            ov.load(path)
            fp.apply_overlay(scene, ov)
        block = find(scene["objects"], "Player")["overrides"][""]
        self.assertNotIn("Level_cleared", block)
        self.assertEqual(block["components"], [{"type": "Level_cleared", "fields": {"clear_collider": "Exit"}}])

    def test_overlay_faults_name_the_overlay_line_and_column(self):
        cases = [
            ('{\n  "overrides": {\n    "House/Nowhere": { "tag": "X" } } }', 3, 5, "no object \"Nowhere\""),
            ('{\n  "overrides": {\n    "House/Ground/Walls/Wall1": { "Door": { "locked": true } } } }', 3, 5,
             "has no Door component"),
            ('{ "overides": {} }', 1, 3, "unknown overlay key \"overides\""),
            ('{\n  "objects": [ { "name": "A" }\n  "x" ] }', 3, 3, "',' or the end of the list or object expected"),
            ('{ "objects": [], "objects": [] }', 1, 18, "appears twice"),
            # The standard reader takes these for infinity and NaN; the writer then crashed.
            ('{\n  "overrides": { "House": { "position": [0, 1e999, 0] } } }', 2, 45, "the number 1e999 is not a finite"),
            ('{ "overrides": { "House": { "CollectableScript": { "itemNo": NaN } } } }', 1, 62, "the number NaN is not"),
            ('{ "objects": [ { "name": "A", "position": [-Infinity, 0, 0] } ] }', 1, 44, "the number -Infinity"),
        ]
        for text, line, col, words in cases:
            with self.subTest(words):
                with self.assertRaises(fp.PlanError) as caught:
                    self.overlay(text)
                e = caught.exception
                self.assertTrue(e.file.endswith("o.overlay.json"))
                self.assertEqual((e.line, e.column), (line, col), str(e))
                self.assertIn(words, e.message)


@unittest.skipUnless(HOUSEBREAK, "needs --housebreak EXE")
class HouseOneEvents(unittest.TestCase):
    """The analytics events of the house-1 bots: the completed event counts the house done,
    the capture reports the stored "CompletedLevel" as it is, the clock replaces 0 by 1."""

    def events_after(self, script):
        exe = HOUSEBREAK
        with tempfile.TemporaryDirectory() as data:
            sim = subprocess.run([exe, "sim", "--scene", "1", "--script", os.path.join(ROOT, "tests", "scripts", script),
                                  "--data-dir", data], cwd=ROOT, capture_output=True, text=True)
            self.assertEqual(sim.returncode, 0, sim.stdout + sim.stderr)
            log = subprocess.run([exe, "events", "--data-dir", data], capture_output=True, text=True)
            self.assertEqual(log.returncode, 0, log.stderr)
            return [line.split("  ", 1)[1] for line in log.stdout.splitlines() if "  " in line]

    def test_loot_win_sends_the_completed_event(self):
        events = self.events_after("house01_loot.sim")
        self.assertEqual(events, ["House Mode Level Started  1", "House Mode Level Completed  1"])

    def test_capture_sends_the_raw_completed_level(self):
        events = self.events_after("house01_caught.sim")
        self.assertEqual(events, ["House Mode Level Started  1", "House Mode Level Failed  0"])

    def test_timeout_sends_completed_level_or_one(self):
        events = self.events_after("house01_timeout.sim")
        self.assertEqual(events, ["House Mode Level Started  1", "House Mode Level Failed  1"])


if __name__ == "__main__":
    unittest.main()
