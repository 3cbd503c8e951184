"""The plan tool's room looks on tiny plans: a room's floor and wall textures over its own cells
only, wall skins on the room's side of its walls and around its windows' glass, see-through
panes, and valuables of a kind that face the room with a body the probe can hit.
May touch: temporary folders of its own.

    python3 -m unittest discover -s tests/tools/plan
"""

import unittest

from plan_fixture import PrefabFolder, assert_each_names_its_line, build

# Two rooms side by side, a wall with a doorway between them; a window in the west room's
# south wall. Columns 2..4 are the west room, 6..8 the east one (rows 2..4).
TWO_ROOMS = """scene Rooms
storey Ground 3.0
|           |
| ######### |
| #...#...# |
| #.P.....# |
| #...#...# |
| ##W###### |
|           |
"""


def group(scene, name):
    house = next(o for o in scene["objects"] if o["name"] == "House")
    ground = next(o for o in house["children"] if o["name"] == "Ground")
    found = [o for o in ground["children"] if o["name"] == name]
    return found[0]["children"] if found else []


def renderer(o):
    return next(c for c in o["components"] if c["type"] == "MeshRenderer")["fields"]


def extent(o):
    (px, py, pz), (sx, sy, sz) = o["position"], o["scale"]
    return px - sx / 2, px + sx / 2, py - sy / 2, py + sy / 2, pz - sz / 2, pz + sz / 2


class FloorLooks(unittest.TestCase):
    def test_a_rooms_floor_texture_covers_its_cells_and_no_others(self):
        scene = build(TWO_ROOMS + "room Ground 1..4 1..5 floor materials/tiles 0.5 0.9 0.8 0.7\n")
        floors = [o for o in group(scene, "Floors") if o["name"].startswith("Room")]
        tiled = [o for o in floors if renderer(o).get("texture") == "materials/tiles"]
        plain = [o for o in floors if "texture" not in renderer(o)]
        area = lambda os_: sum(o["scale"][0] * o["scale"][2] for o in os_)  # noqa: E731
        # West room 3 x 3 cells; the doorway (column 5) and the east room stay untextured.
        self.assertEqual(area(tiled), 9)
        self.assertEqual(area(plain), 10)
        for o in tiled:
            x0, x1, _, _, _, _ = extent(o)
            self.assertTrue(2 <= x0 and x1 <= 5, o)
            self.assertEqual(renderer(o)["color"], [0.9, 0.8, 0.7, 1])
            self.assertEqual(renderer(o)["tiling"], [o["scale"][0] / 0.5, o["scale"][2] / 0.5])
        self.assertTrue(all(extent(o)[0] >= 5 for o in plain))

    def test_the_earlier_line_wins_where_two_looks_overlap(self):
        scene = build(TWO_ROOMS + "room Ground 1..9 1..5 floor materials/tiles 1\n"
                                  "room Ground 6..9 1..5 floor materials/carpet 1\n")
        textures = {renderer(o).get("texture") for o in group(scene, "Floors") if o["name"].startswith("Room")}
        self.assertEqual(textures, {"materials/tiles"})

    def test_a_plan_without_room_lines_has_no_skins(self):
        self.assertEqual(group(build(TWO_ROOMS), "Linings"), [])


class WallSkins(unittest.TestCase):
    def skins(self):
        scene = build(TWO_ROOMS + "room Ground 1..4 1..5 wall materials/wallpaper 1.5\n")
        return group(scene, "Linings")

    def test_skins_line_the_rooms_side_of_each_wall_and_stand_clear_of_the_wall_cells(self):
        skins = self.skins()
        self.assertTrue(skins)
        for o in skins:
            x0, x1, y0, y1, z0, z1 = extent(o)
            # Inside the west room's cells (x 2..5, z 2..5), never inside a wall, no collider.
            self.assertTrue(2 <= x0 and x1 <= 5 and 2 <= z0 and z1 <= 5, o)
            self.assertEqual([c["type"] for c in o["components"]], ["MeshRenderer"])
            self.assertEqual(renderer(o)["texture"], "materials/wallpaper")
        # Full-height skins run along the north wall (3 m), the west wall (3 m) and the two
        # pieces of the east wall beside the doorway (1 m each); the south wall but its window (2 m).
        full = [o for o in skins if o["scale"][1] == 3]
        along = sum(max(o["scale"][0], o["scale"][2]) for o in full)
        self.assertAlmostEqual(along, 3 + 3 + 1 + 1 + 2)

    def test_a_window_keeps_its_glass_clear(self):
        window_x = (3, 4)
        bands = []
        for o in self.skins():
            x0, x1, y0, y1, _, _ = extent(o)
            if (x0, x1) == window_x and o["scale"][1] != 3:
                bands.append((round(y0, 3), round(y1, 3)))
        self.assertEqual(sorted(bands), [(0, 0.9), (2.1, 3)])


    def test_paint_is_the_colour_alone(self):
        scene = build(TWO_ROOMS + "room Ground 1..4 1..5 wall paint 0.9 0.85 0.7\n")
        skins = group(scene, "Linings")
        self.assertTrue(skins)
        for o in skins:
            self.assertEqual(renderer(o), {"color": [0.9, 0.85, 0.7, 1]})


class Glass(unittest.TestCase):
    def pane(self, text):
        windows = group(build(text), "Windows")
        return next(c for c in windows[0]["children"] if c["name"] == "Glass")

    def test_a_glass_line_makes_see_through_panes(self):
        fields = renderer(self.pane(TWO_ROOMS + "glass 0.6 0.75 0.9 0.22\n"))
        self.assertEqual((fields["glass"], fields["color"], fields.get("emissive")), (True, [0.6, 0.75, 0.9, 0.22], None))

    def test_without_it_panes_stay_lit_and_opaque(self):
        fields = renderer(self.pane(TWO_ROOMS))
        self.assertEqual((fields.get("glass"), fields["emissive"], fields["color"][3]), (None, True, 1))


class RoomLineFaults(unittest.TestCase):
    CASES = [
        ("no such storey", "room Attic 1..4 1..5 floor materials/tiles 1\n", "no storey named \"Attic\""),
        ("past the drawing", "room Ground 1..40 1..5 floor materials/tiles 1\n", "reach past the drawing"),
        ("range backwards", "room Ground 4..1 1..5 floor materials/tiles 1\n", "not a range of cells"),
        ("not a range", "room Ground 1-4 1..5 floor materials/tiles 1\n", "not a range of cells"),
        ("wrong surface", "room Ground 1..4 1..5 roof materials/tiles 1\n", "room takes a storey"),
        ("no tile size", "room Ground 1..4 1..5 floor materials/tiles\n", "room takes a storey"),
        ("tile size zero", "room Ground 1..4 1..5 floor materials/tiles 0\n", "above 0"),
        ("half a tint", "room Ground 1..4 1..5 floor materials/tiles 1 0.5\n", "room takes a storey"),
        ("paint without a colour", "room Ground 1..4 1..5 wall paint 0.9 0.85\n", "room takes a storey"),
        ("glass alpha", "glass 0.6 0.75 0.9 1.5\n", "how opaque"),
        ("glass short", "glass 0.6 0.75 0.9\n", "glass"),
    ]

    def test_each_names_its_line(self):
        assert_each_names_its_line(self, TWO_ROOMS, self.CASES, 10)


class ValuableLooks(unittest.TestCase):
    def build_with(self, collider):
        root = {"prefab": "valuable", "name": "Watch"}
        if collider:
            root["overrides"] = {"": {"BoxCollider": {"center": [0, -0.04, 0.06], "size": collider}}}
        # The shelf at column 8 stands against the east wall.
        text = TWO_ROOMS.replace("| #.P.....# |", "| #.P....v# |") + "mark v valuable Watch kind=watch\n"
        with PrefabFolder({"valuables/watch": {"root": root}}) as prefabs:
            scene = build(text, prefabs)
        return next(o for o in next(o for o in scene["objects"] if o["name"] == "Valuables")["children"])

    def test_it_faces_the_room_with_a_body_no_smaller_than_the_probe_needs(self):
        watch = self.build_with([0.9, 0.1, 0.05])
        self.assertEqual(watch["rotation"], [0, 90, 0])
        self.assertEqual(watch["overrides"][""]["BoxCollider"], {"center": [0, 0, 0], "size": [0.9, 0.3, 0.3]})

    def test_a_look_without_its_own_collider_gets_the_plain_cube(self):
        watch = self.build_with(None)
        self.assertEqual(watch["overrides"][""]["BoxCollider"]["size"], [0.3, 0.3, 0.3])


if __name__ == "__main__":
    unittest.main()
