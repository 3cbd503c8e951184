"""The plan tool's marks on tiny plans: each marked thing lands where the game needs it, from
the prefab the contract names, wired only where that prefab carries the behaviour, and a mark
drawn wrong is refused at its line and column.
May touch: temporary folders of its own.

    python3 -m unittest discover -s tests/tools/plan
"""

import json
import os
import tempfile
import unittest

from plan_fixture import ROOT, PrefabFolder, assert_each_names_its_line, assert_refused, build, find, fp

ROOM = """scene Room
storey Ground 3.0
|         |
| ####### |
| #.....# |
| #.P...# |
| #.....# |
| ####### |
|         |
"""


def with_cells(text, *rows):
    """The room with its three inner rows replaced."""
    lines = text.split("\n")
    for i, row in enumerate(rows):
        lines[4 + i] = f"| #{row}# |"
    return "\n".join(lines)


class SingleCellThings(unittest.TestCase):
    # (mark line, cell, path of the instance, prefab)
    CASES = [
        ("mark a food Supper", "a", "Food/Supper", "food"),
        ("mark a key Brass", "a", "Keys/Brass", "key"),
        ("mark a case Jewels", "a", "Cases/Jewels", "case"),
        ("mark a throwable Vase", "a", "Throwables/Vase", "throwable"),
        ("mark ~ banana Peel", "~", "Tools/Peel", "tools/banana"),
        ("mark ? key Spare", "?", "Keys/Spare", "key"),
        ("mark a oil Spill", "a", "Tools/Spill", "tools/oil"),
        ("mark a dynamite Tnt", "a", "Tools/Tnt", "tools/dynamite"),
        ("mark a rope Coil", "a", "Tools/Coil", "tools/rope"),
        ("mark a peek_point Spy", "a", "PeekPoints/Spy", "tools/peek_point"),
    ]

    def test_each_stands_on_the_floor_of_its_cell_from_its_prefab(self):
        for line, ch, path, prefab in self.CASES:
            with self.subTest(line):
                scene = build(with_cells(ROOM, ".....", ".P...", f"...{ch}.") + line + "\n")
                thing = find(scene["objects"], path)
                # Column 5, row 4 of 7 (rows run north to south, z north): x 5.5, z 2.5, on the ground.
                self.assertEqual((thing["prefab"], thing["position"]), (prefab, [5.5, 0, 2.5]))
                self.assertTrue(os.path.isfile(os.path.join(ROOT, "content", "prefabs", prefab + ".json")))

    def test_a_single_food_key_or_case_is_what_the_buttons_act_on(self):
        scene = build(with_cells(ROOM, ".....", ".P.a.", ".....") + "mark a food Supper\n")
        fields = find(scene["objects"], "Player")["overrides"][""]["Game_controller"]
        self.assertEqual(fields["Object_ToEatOrKeyPicked"], "Food/Supper")
        # Two of them: the overlay must say which, so the tool sets none.
        scene = build(with_cells(ROOM, ".....", ".P.ab", ".....") + "mark a food Supper\nmark b key Brass\n")
        self.assertNotIn("overrides", find(scene["objects"], "Player"))

    def test_a_throwable_letter_strewn_over_cells_numbers_its_objects_in_reading_order(self):
        scene = build(with_cells(ROOM, "o...o", ".P...", "..o..") + "mark o throwable Pot\nnavigation\n")
        pots = find(scene["objects"], "Throwables")["children"]
        self.assertEqual([(p["name"], p["position"][0], p["position"][2]) for p in pots],
                         [("Pot1", 2.5, 4.5), ("Pot2", 6.5, 4.5), ("Pot3", 4.5, 2.5)])
        # A pot's body is solid: a walker goes round it.
        cells = find(scene["objects"], "Navigation")["components"][0]["fields"]["cells"]
        self.assertEqual(cells[2][2], "#")
        self.assertEqual(cells[2][3], ".")
        # One cell keeps its mark's name, as every other single-cell mark does.
        scene = build(with_cells(ROOM, ".....", ".P.o.", ".....") + "mark o throwable Pot\n")
        self.assertEqual([p["name"] for p in find(scene["objects"], "Throwables")["children"]], ["Pot"])

    def test_figure_holds_its_pose_and_faces_its_way(self):
        scene = build(with_cells(ROOM, ".....", ".P.f.", ".....") + "mark f figure Dozing pose=reading facing=east\n")
        figure = find(scene["objects"], "Figures/Dozing")
        self.assertEqual(figure["prefab"], "figure_pose")
        self.assertEqual(figure["overrides"][""]["FigurePose"]["pose"], "reading")
        self.assertEqual(figure["rotation"], [0, -90, 0])

    def test_spots_stand_where_the_player_stands(self):
        scene = build(with_cells(ROOM, "s....", ".P...", ".....") + "mark s spot Corner\n")
        spot = find(scene["objects"], "Spots/Corner")
        self.assertEqual(spot["position"], [2.5, fp.STAND_HEIGHT, 4.5])
        self.assertEqual(spot["position"][1], find(scene["objects"], "Player")["position"][1])


class Volumes(unittest.TestCase):
    def test_a_drawn_rectangle_sizes_the_prefab_volume(self):
        text = with_cells(ROOM, "cc...", "ccP..", ".....") + "mark c cctv Gallery\n"
        cctv = find(build(text)["objects"], "Watchers/Gallery")
        self.assertEqual(cctv["prefab"], "watchers/cctv_volume")
        self.assertEqual(cctv["position"], [3, 0, 4])
        self.assertEqual(cctv["overrides"][""]["BoxCollider"], {"size": [2, 2.2, 2], "center": [0, 1.1, 0]})

    def test_the_outdoor_counter_lies_outdoors(self):
        text = ROOM.replace("|         |\n| #######", "| ooo     |\n| #######", 1) + "mark o outdoor_counter Lawn\n"
        counter = find(build(text)["objects"], "Watchers/Lawn")
        self.assertEqual((counter["prefab"], counter["position"]), ("watchers/outdoor_counter", [2.5, 0, 6.5]))

    def test_a_region_that_is_not_a_rectangle_is_refused(self):
        text = with_cells(ROOM, "cc...", ".cP..", ".....") + "mark c cctv Gallery\n"
        with self.assertRaises(fp.PlanError) as caught:
            build(text)
        self.assertEqual((caught.exception.line, caught.exception.column), (5, 4))
        self.assertIn("one filled rectangle", caught.exception.message)


class Dogs(unittest.TestCase):
    DOG = with_cells(ROOM, ".d...", ".dP..", ".dzz.") + "mark d dog Rex\nmark z safe_zone Rex\n"

    def test_the_beat_runs_north_south_with_a_turn_at_each_end(self):
        with PrefabFolder({"watchers/dog": ["Dog"]}) as prefabs:
            scene = build(self.DOG, prefabs)
        dog = find(scene["objects"], "Dogs/Rex")
        self.assertEqual(dog["position"], [3.5, 0, 3.5])
        self.assertEqual(dog["overrides"][""]["Dog"]["Dog_turners"], ["Dogs/RexBeat/TurnSouth", "Dogs/RexBeat/TurnNorth"])
        south, north = find(scene["objects"], "Dogs/RexBeat/TurnSouth"), find(scene["objects"], "Dogs/RexBeat/TurnNorth")
        # The south end turns left (to face north), the north end right.
        self.assertEqual((south["position"][2], south["components"][1]["fields"]), (2.5, {"left": True}))
        self.assertEqual((north["position"][2], north["components"][1]["fields"]), (4.5, {"left": False}))
        zone = find(scene["objects"], "Dogs/RexBeat/SafeZone1")
        self.assertEqual(zone["components"][1], {"type": "dogTriggerHandler", "fields": {"dog": "Dogs/Rex"}})

    def test_without_the_dog_behaviour_the_volumes_are_plain(self):
        with PrefabFolder({"watchers/dog": []}) as prefabs:
            scene = build(self.DOG, prefabs)
        self.assertNotIn("overrides", find(scene["objects"], "Dogs/Rex"))
        for path in ("Dogs/RexBeat/TurnSouth", "Dogs/RexBeat/SafeZone1"):
            self.assertEqual([c["type"] for c in find(scene["objects"], path)["components"]], ["BoxCollider"])

    def test_beat_faults(self):
        cases = [
            ("east-west beat", with_cells(ROOM, "dd...", "..P..", ".....") + "mark d dog Rex\n", "north-south line"),
            ("safe zone of no dog", with_cells(ROOM, "z....", "..P..", ".....") + "mark z safe_zone Rex\n",
             "no dog \"Rex\""),
        ]
        assert_refused(self, cases)


class LampOptions(unittest.TestCase):
    def test_a_lamp_option_that_is_not_a_number_is_refused_on_its_mark_line(self):
        for value in ("1..", "bright", "nan", "inf"):
            with self.subTest(value):
                text = with_cells(ROOM, "l....", "..P..", ".....") + f"mark l lamp Hall intensity={value}\n"
                with self.assertRaises(fp.PlanError) as caught:
                    build(text)
                self.assertEqual(caught.exception.line, 10)
                self.assertIn(f"intensity={value} is not a number", caught.exception.message)

    def test_a_lamp_takes_its_numbers(self):
        text = with_cells(ROOM, "l....", "..P..", ".....") + "mark l lamp Hall intensity=1.5 range=7\n"
        lamp = find(build(text)["objects"], "House/Ground/Lights/Hall")
        light = [c["fields"] for c in lamp["components"] if c["type"] == "Light"][0]
        self.assertEqual((light["intensity"], light["range"]), (1.5, 7))




class SettingNumbers(unittest.TestCase):
    def test_a_setting_that_is_not_a_finite_number_is_refused_on_its_line(self):
        cases = [(f"moonlight {word}", ROOM.replace("storey Ground 3.0", f"moonlight {word}\nstorey Ground 3.0"),
                  "not a finite number") for word in ("inf", "-inf", "nan", "0.9e999")]
        assert_refused(self, cases, line=2)


class OverlayOverrides(unittest.TestCase):
    """An override whose parts are of the wrong kind is the overlay's mistake, named on its
    line, wherever it lands: on a prefab instance (an override of the prefab) or on an object
    the plan built."""

    def test_an_override_of_the_wrong_kind_is_refused_on_its_line(self):
        from plan.overlay import Overlay, apply_overlay
        scene = {"objects": [{"name": "Door", "prefab": "door"},
                             {"name": "Lamp", "components": [{"type": "Light", "fields": {}}]}]}
        cases = [("Door", '{ "Door": 2.5 }'), ("Door/Leaf", '{ "Door": 2.5 }'),
                 ("Door", '{ "components": {} }'), ("Lamp", '{ "Light": 7 }'),
                 ("Lamp", '{ "children": "Bulb" }')]
        for path, override in cases:
            with self.subTest(path=path, override=override), tempfile.TemporaryDirectory() as tmp:
                file = os.path.join(tmp, "o.overlay.json")
                with open(file, "w") as out:
                    out.write('{\n  "overrides": {\n    "%s": %s\n  }\n}\n' % (path, override))
                overlay = Overlay()
                overlay.load(file)
                with self.assertRaises(fp.PlanError) as caught:
                    apply_overlay(json.loads(json.dumps(scene)), overlay)
                self.assertIn("o.overlay.json:3", str(caught.exception))


class Movers(unittest.TestCase):
    STREET = ROOM.replace("|         |\n| #######", "|  vvvvvv |\n| #######", 1)

    def test_a_vehicle_drives_its_drawn_street_from_the_first_end(self):
        with PrefabFolder({"watchers/bus": ["Vehicle"]}) as prefabs:
            scene = build(self.STREET + "mark v street Route9 vehicle=bus\n", prefabs)
        bus = find(scene["objects"], "Streets/Route9")
        self.assertEqual((bus["prefab"], bus["position"], bus["rotation"]), ("watchers/bus", [2.5, 0, 6.5], [0, 90, 0]))
        points = [p["position"] for p in find(scene["objects"], "Streets/Route9Path")["children"]]
        self.assertEqual(points, [[2.5, 0, 6.5], [7.5, 0, 6.5]])
        # A vehicle's path is positions (an animal's loop names its waypoints).
        self.assertEqual(bus["overrides"][""]["Vehicle"]["Dino_Path"], [[2.5, 0, 6.5], [7.5, 0, 6.5]])

    def test_an_animal_loop_keeps_its_corners_in_walking_order(self):
        text = with_cells(ROOM, "aaa..", "a.aP.", "aaa..") + "mark a animal Tom\n"
        points = [p["position"] for p in find(build(text)["objects"], "Animals/TomPath")["children"]]
        # A ring from its first cell: east along the top, down, back west, up to the start.
        self.assertEqual(points, [[2.5, 0, 4.5], [4.5, 0, 4.5], [4.5, 0, 2.5], [2.5, 0, 2.5], [2.5, 0, 3.5]])

    def test_a_branching_path_is_refused(self):
        text = with_cells(ROOM, "aaa..", ".a.P.", ".a...") + "mark a animal Tom\n"
        with self.assertRaises(fp.PlanError) as caught:
            build(text)
        self.assertIn("one cell wide", caught.exception.message)


class LooksAndDoors(unittest.TestCase):
    def test_furniture_and_valuable_kinds_come_from_their_prefab_folders(self):
        text = with_cells(ROOM, "ss...", "..P..", "....v") + "mark s furniture sofa\nmark v valuable Telly kind=tv\n"
        with PrefabFolder({"furniture/sofa": [], "valuables/tv": []}) as prefabs:
            scene = build(text, prefabs)
        sofa = find(scene["objects"], "House/Ground/Furniture/Sofa1")
        # Against the north wall: no turn, centred on its two cells.
        self.assertEqual((sofa["prefab"], sofa["position"], sofa.get("rotation")), ("furniture/sofa", [3, 0, 4.5], None))
        self.assertEqual(find(scene["objects"], "Valuables/Telly")["prefab"], "valuables/tv")

    def test_a_look_whose_prefab_is_missing_names_the_mark_line(self):
        text = with_cells(ROOM, "ss...", "..P..", ".....") + "mark s furniture sofa\n"
        with PrefabFolder({}) as prefabs, self.assertRaises(fp.PlanError) as caught:
            build(text, prefabs)
        self.assertEqual(caught.exception.line, 10)
        self.assertIn("furniture/sofa.json", caught.exception.message)

    def test_materials_tile_by_size_and_only_when_named(self):
        plain = find(build(ROOM)["objects"], "House/Ground/Walls/Wall1")
        self.assertNotIn("texture", plain["components"][0]["fields"])
        scene = build(ROOM + "material wall materials/brick 0.5\nmaterial floor materials/wood_floor 2\n")
        wall = find(scene["objects"], "House/Ground/Walls/Wall1")
        self.assertEqual(wall["components"][0]["fields"]["texture"], "materials/brick")
        sx, sy, sz = wall["scale"]
        self.assertEqual(wall["components"][0]["fields"]["tiling"], [max(sx, sz) / 0.5, sy / 0.5])
        floor = find(scene["objects"], "House/Ground/Floors/Room1Floor1")
        self.assertEqual(floor["components"][0]["fields"]["tiling"], [floor["scale"][0] / 2, floor["scale"][2] / 2])

    def test_a_hidden_door_stands_in_its_wall_like_a_door(self):
        text = ROOM.replace("| #######", "| ###h###", 1) + "mark h hidden_door Secret\n"
        scene = build(text)
        door = find(scene["objects"], "House/Ground/Doors/Secret")
        self.assertEqual((door["prefab"], door["position"]), ("hidden_door", [4.5, 0, 5.5]))


class MarkLineFaults(unittest.TestCase):
    CASES = [
        ("figure without a pose", "mark f figure Sleepy\n", "pose=sleeping|reading|fallen"),
        ("unknown vehicle", "mark v street Road vehicle=tram\n", "vehicle=bus|tuk_tuk"),
        ("unknown furniture", "mark s furniture piano\n", "furniture is one of"),
        ("option on a food", "mark a food Pie facing=north\n", "unknown option \"facing\""),
        ("legend character as a mark", "mark # food Pie\n", "mark takes a letter"),
        ("bad material surface", "material roof x 1\n", "material takes a surface"),
    ]

    def test_each_names_its_line(self):
        assert_each_names_its_line(self, ROOM, self.CASES, 10)


class Navigation(unittest.TestCase):
    def test_walkable_cells_leave_out_walls_furniture_and_shelves(self):
        scene = build(with_cells(ROOM, "TT...", ".P..$", ".....") + "navigation\n")
        grid = find(scene["objects"], "Navigation")["components"][0]
        self.assertEqual(grid["type"], "NavigationGrid")
        cells = grid["fields"]["cells"]
        self.assertEqual(grid["fields"]["rows"], 7)
        self.assertEqual(cells[1], ".#######.")
        self.assertEqual(cells[2], ".###...#.")  # the table's two cells
        self.assertEqual(cells[3], ".#....##.")  # the valuable's shelf
        self.assertEqual(cells[0], ".........")  # outdoors is walkable
        self.assertNotIn("Navigation", [o["name"] for o in build(ROOM)["objects"]])

    def test_a_locked_case_is_walked_round_while_food_and_keys_are_walked_to(self):
        scene = build(with_cells(ROOM, "a.f..", ".P.k.", ".....") +
                      "mark a case Jewels\nmark f food Supper\nmark k key Brass\nnavigation\n")
        cells = find(scene["objects"], "Navigation")["components"][0]["fields"]["cells"]
        self.assertEqual(cells[2], ".##....#.")  # the case's cell is solid, the food's is not
        self.assertEqual(cells[3][5], ".")  # the key's cell


if __name__ == "__main__":
    unittest.main()
