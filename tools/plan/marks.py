"""The marked things of houses 2 to 15, each backed by a prefab: food, keys, cases, loose
throwables, the special tools, peek points, the owner's posed figures, CCTV and outdoor
counting volumes, dogs with their beats and safe zones, vehicles on their streets, animals on
their loops, furniture and valuable looks, hidden doors, named spots for the bots, surface
materials and the walkable cells the scenario runner's walk-to finds its way over. A mixin of
the Builder. May touch: the prefab folder (reads, to check a prefab exists and which
components its root carries)."""

import math
import os

from .errors import PlanError
from .grid import components
from .jsonc import load_jsonc
from .legend import (BLOCKING, DOORS, FACINGS, FURNITURE, MARKED_PREFABS, MARKED_VOLUMES, STAND_HEIGHT, VOLUME_HEIGHT)
from .objects import box_collider, obj, vec

# The order the marked roots follow the plan's own roots in.
MARKED_ROOTS = ("Food", "Keys", "Cases", "Throwables", "Tools", "PeekPoints", "Figures", "Watchers", "Dogs",
                "Streets", "Animals", "Spots", "Navigation")
# Objects whose HUD button the player controller acts on through Object_ToEatOrKeyPicked.
EAT_KEY_CASE = ("Food", "Keys", "Cases")
# Doors are walked through (automatic ones open as the walker looks at them); the rest stops a
# walker, a loose pot on the floor and a locked case too (their bodies are solid).
NOT_WALKABLE = tuple(k for k in BLOCKING if k not in DOORS) + FURNITURE + ("furniture", "valuable", "open_upstairs",
                                                                          "throwable", "case")


class MarkedThings:
    def init_marks(self, prefabs):
        self.prefabs = prefabs
        self.marked = {k: [] for k in MARKED_ROOTS}
        self.dogs = {}           # dog name -> (beat object, wired?)
        self._prefab_roots = {}

    # -- prefabs
    def prefab(self, name, mark, what=None):
        """The prefab's name for an instance, once its file is known to exist."""
        path = os.path.join(self.prefabs, name + ".json")
        if not os.path.isfile(path):
            raise PlanError(self.plan.path, mark.line, 1,
                            f"{what or 'mark ' + mark.kind} needs the prefab {name}.json in {self.prefabs}")
        return name

    def prefab_has(self, name, component):
        """Whether the prefab's root carries a component of that type: the wiring of dogs,
        vehicles and animals is written only where their behaviour exists."""
        if name not in self._prefab_roots:
            doc = load_jsonc(os.path.join(self.prefabs, name + ".json")).value
            root = doc.get("root", {}) if isinstance(doc, dict) else {}
            self._prefab_roots[name] = [c.get("type") for c in root.get("components", []) if isinstance(c, dict)]
        return component in self._prefab_roots[name]

    def add(self, root, thing, g, r, c):
        self.unique(root, thing["name"], g.s, r, c)
        self.marked[root].append(thing)

    # -- single cells
    def marked_cell(self, g, r, c, mark):
        x, z, b = g.x(c), g.z(r), g.storey.base
        if mark.kind == "spot":
            self.add("Spots", obj(mark.name, position=(x, b + STAND_HEIGHT, z)), g, r, c)
            return
        prefab, root = MARKED_PREFABS[mark.kind]
        inst = {"prefab": self.prefab(prefab, mark), "name": self.cell_name(mark), "position": vec(x, b, z)}
        yaw = FACINGS.get(mark.options.get("facing"), 0.0)
        if yaw:
            inst["rotation"] = vec(0, yaw, 0)
        if mark.kind == "figure":
            inst["overrides"] = {"": {"FigurePose": {"pose": mark.options["pose"]}}}
        self.add(root, inst, g, r, c)

    def cell_name(self, mark):
        """A throwable letter may be strewn over many cells (a loft full of pots): each cell is
        then its own object, numbered in reading order, storey by storey (Pot1, Pot2, ...)."""
        if mark.kind != "throwable":
            return mark.name
        cells = sum(1 for g in self.grids for row in g.mark for m in row if m is mark)
        return mark.name if cells == 1 else f"{mark.name}{self.count('throwable ' + mark.name)}"

    # -- whole marks: every cell of a letter on this storey
    def marked_areas(self, g, groups):
        by_mark = {}
        for r in range(g.rows):
            for c in range(g.cols):
                mark = g.mark[r][c]
                if mark is not None:
                    by_mark.setdefault(id(mark), (mark, []))[1].append((r, c))
        ordered = sorted(by_mark.values(), key=lambda mc: (mc[0].kind == "safe_zone", mc[1][0]))
        for mark, cells in ordered:
            if mark.kind in MARKED_VOLUMES:
                self.volume(g, mark, cells)
            elif mark.kind == "furniture":
                self.furniture_piece(g, groups, mark, cells)
            elif mark.kind == "dog":
                self.dog(g, mark, cells)
            elif mark.kind == "safe_zone":
                self.safe_zone(g, mark, cells)
            elif mark.kind in ("street", "animal"):
                self.mover(g, mark, cells)
            elif mark.kind == "hidden_door":
                self.hidden_doors(g, groups, mark)

    def rectangle(self, g, mark, cells):
        """The world extent of a mark drawn as one filled rectangle of cells."""
        r0, r1 = min(r for r, _ in cells), max(r for r, _ in cells)
        c0, c1 = min(c for _, c in cells), max(c for _, c in cells)
        if len(cells) != (r1 - r0 + 1) * (c1 - c0 + 1):
            g.fail(cells[0][0], cells[0][1], f"a {mark.kind} is drawn as one filled rectangle of \"{g.char(*cells[0])}\"")
        return (r0, c0, r1, c1), g.rect(r0, c0, r1, c1)

    def volume_fields(self, x0, x1, z0, z1):
        return {"size": vec(x1 - x0, VOLUME_HEIGHT, z1 - z0), "center": vec(0, VOLUME_HEIGHT / 2, 0)}

    def volume(self, g, mark, cells):
        _, (x0, x1, z0, z1) = self.rectangle(g, mark, cells)
        prefab, root = MARKED_VOLUMES[mark.kind]
        inst = {"prefab": self.prefab(prefab, mark), "name": mark.name,
                "position": vec((x0 + x1) / 2, g.storey.base, (z0 + z1) / 2),
                "overrides": {"": {"BoxCollider": self.volume_fields(x0, x1, z0, z1)}}}
        self.add(root, inst, g, *cells[0])

    def furniture_piece(self, g, groups, mark, cells):
        (r0, c0, r1, c1), (x0, x1, z0, z1) = self.rectangle(g, mark, cells)
        prefab = self.prefab("furniture/" + mark.name, mark, f"furniture {mark.name}")
        back = self.against_wall(g, r0, c0, r1, c1)
        # The piece's back (its local +Z) goes to the wall it stands against.
        yaw = {"north": 0.0, "south": 180.0, "east": 90.0, "west": -90.0}[back]
        name = mark.name.capitalize() + str(self.count("furniture " + mark.name))
        inst = {"prefab": prefab, "name": name, "position": vec((x0 + x1) / 2, g.storey.base, (z0 + z1) / 2)}
        if yaw:
            inst["rotation"] = vec(0, yaw, 0)
        groups["Furniture"].append(inst)

    def hidden_doors(self, g, groups, mark):
        b = g.storey.base
        for r0, c0, r1, c1, along_x in self.runs(g, ("hidden_door",)):
            if g.mark[r0][c0] is not mark:
                continue
            x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
            facing = mark.options.get("facing") or ("south" if along_x else "west")
            if along_x != (facing in ("south", "north")):
                g.fail(r0, c0, f"a door in a {'east-west' if along_x else 'north-south'} wall cannot face {facing}")
            self.unique(f"{g.storey.name}/Doors", mark.name, g.s, r0, c0)
            inst = {"prefab": self.prefab("hidden_door", mark), "name": mark.name,
                    "position": vec((x0 + x1) / 2, b, (z0 + z1) / 2)}
            if FACINGS[facing]:
                inst["rotation"] = vec(0, FACINGS[facing], 0)
            width = (x1 - x0) if along_x else (z1 - z0)
            if abs(width - 1.0) > 1e-6:
                inst["scale"] = vec(width, 1, 1)
            groups["Doors"].append(inst)
            groups["Frames"].append(self.lintel(g, x0, x1, z0, z1, f"Lintel{len(groups['Frames']) + 1}"))

    # -- the dog, its beat and its safe zones
    def dog(self, g, mark, cells):
        rows = sorted(r for r, _ in cells)
        cols = {c for _, c in cells}
        if len(cols) != 1 or len(cells) < 2 or rows != list(range(rows[0], rows[-1] + 1)):
            g.fail(cells[0][0], cells[0][1], f"the dog {mark.name}'s beat is one north-south line of "
                                             f"\"{g.char(*cells[0])}\" cells (its turns face north and south)")
        c, b = cols.pop(), g.storey.base
        prefab = self.prefab("watchers/dog", mark)
        wired = self.prefab_has(prefab, "Dog")
        north, south = rows[0], rows[-1]
        beat = mark.name + "Beat"
        # The south end turns the dog left, to face north (yaw 0); the north end right, to face south.
        turns = []
        for name, r, left in (("TurnSouth", south, True), ("TurnNorth", north, False)):
            comps = [box_collider(trigger=True, size=(self.cell, VOLUME_HEIGHT, self.cell),
                                  center=(0, VOLUME_HEIGHT / 2, 0))]
            if wired:
                comps.append({"type": "turnDog", "fields": {"left": left}})
            turns.append(obj(name, layer=2, position=(g.x(c), b, g.z(r)), components_=comps))
        middle = (g.z(north) + g.z(south)) / 2
        inst = {"prefab": prefab, "name": mark.name, "position": vec(g.x(c), b, middle)}
        if wired:
            inst["overrides"] = {"": {"Dog": {"Dog_turners": [f"Dogs/{beat}/{t['name']}" for t in turns]}}}
        self.add("Dogs", inst, g, south, c)
        beat_obj = obj(beat, children=turns)
        self.add("Dogs", beat_obj, g, south, c)
        self.dogs[mark.name] = (beat_obj, wired)

    def safe_zone(self, g, mark, cells):
        if mark.name not in self.dogs:
            g.fail(cells[0][0], cells[0][1], f"a safe zone names its dog: no dog \"{mark.name}\" on this storey")
        beat, wired = self.dogs[mark.name]
        _, (x0, x1, z0, z1) = self.rectangle(g, mark, cells)
        f = self.volume_fields(x0, x1, z0, z1)
        comps = [box_collider(trigger=True, size=f["size"], center=f["center"])]
        if wired:
            comps.append({"type": "dogTriggerHandler", "fields": {"dog": f"Dogs/{mark.name}"}})
        n = sum(1 for ch in beat["children"] if ch["name"].startswith("SafeZone")) + 1
        beat["children"].append(obj(f"SafeZone{n}", layer=2, position=((x0 + x1) / 2, g.storey.base, (z0 + z1) / 2),
                                    components_=comps))

    # -- movers on a drawn line or ring: vehicles on their street, animals on their loop
    def mover(self, g, mark, cells):
        points = self.chain_corners(g, mark, cells)
        b = g.storey.base
        if mark.kind == "street":
            prefab, root, behaviour = "watchers/" + mark.options["vehicle"], "Streets", "Vehicle"
        else:
            prefab, root, behaviour = "watchers/cat", "Animals", "Cat"
        prefab = self.prefab(prefab, mark)
        path_name = mark.name + "Path"
        path = obj(path_name, children=[obj(f"Point{i}", position=(g.x(c), b, g.z(r)))
                                        for i, (r, c) in enumerate(points, start=1)])
        (r0, c0), (r1, c1) = points[0], points[1]
        yaw = math.degrees(math.atan2(g.x(c1) - g.x(c0), g.z(r1) - g.z(r0)))
        inst = {"prefab": prefab, "name": mark.name, "position": vec(g.x(c0), b, g.z(r0))}
        if abs(yaw) > 1e-9:
            inst["rotation"] = vec(0, yaw, 0)
        if self.prefab_has(prefab, behaviour):
            # A vehicle's path is a list of positions; an animal's loop names its waypoints.
            if behaviour == "Vehicle":
                dino_path = [p["position"] for p in path["children"]]
            else:
                dino_path = [f"{root}/{path_name}/{p['name']}" for p in path["children"]]
            inst["overrides"] = {"": {behaviour: {"Dino_Path": dino_path}}}
        self.add(root, inst, g, r0, c0)
        self.add(root, path, g, r0, c0)

    @staticmethod
    def chain_corners(g, mark, cells):
        """A line or a ring of cells, one wide, walked from its first end in reading order (a
        ring from its first cell): the cells where it starts, turns and ends."""
        cellset = set(cells)

        def around(rc):
            r, c = rc
            return [n for n in ((r - 1, c), (r, c - 1), (r, c + 1), (r + 1, c)) if n in cellset]
        if len(components([[(r, c) in cellset for c in range(g.cols)] for r in range(g.rows)])) != 1 \
                or any(len(around(rc)) > 2 for rc in cells) or len(cells) < 2:
            g.fail(cells[0][0], cells[0][1], f"a {mark.kind} is one connected line or ring of "
                                             f"\"{g.char(*cells[0])}\" cells, one cell wide")
        ends = sorted(rc for rc in cells if len(around(rc)) == 1)
        walk, seen = [ends[0] if ends else min(cells)], set()
        seen.add(walk[0])
        while True:
            nxt = [n for n in around(walk[-1]) if n not in seen]
            if not nxt:
                break
            walk.append(nxt[0])
            seen.add(nxt[0])
        corners = [walk[0]]
        for prev, cur, nxt in zip(walk, walk[1:], walk[2:]):
            if (cur[0] - prev[0], cur[1] - prev[1]) != (nxt[0] - cur[0], nxt[1] - cur[1]):
                corners.append(cur)
        corners.append(walk[-1])
        return corners

    # -- materials
    def textured(self, surface, o, across=None):
        """Gives a built box or plane its surface's texture, tiled by its size, when the plan
        names one."""
        if surface not in self.plan.materials:
            return o
        name, tile = self.plan.materials[surface]
        sx, sy, sz = o.get("scale", [1, 1, 1])
        along = across if across is not None else (sx, sz) if surface != "wall" else (max(sx, sz), sy)
        for comp in o.get("components", []):
            if comp["type"] == "MeshRenderer":
                comp["fields"]["texture"] = name
                comp["fields"]["tiling"] = vec(along[0] / tile, along[1] / tile)
        return o

    # -- what the player controller's eat, key and case buttons act on
    def eat_key_case_target(self):
        things = [(root, t) for root in EAT_KEY_CASE for t in self.marked[root]]
        return f"{things[0][0]}/{things[0][1]['name']}" if len(things) == 1 else None

    # -- walkable cells for the scenario runner
    def navigation(self):
        cells = []
        for g in self.grids:
            for r in range(g.rows):
                row = ""
                for c in range(g.cols):
                    k = g.kind[r][c]
                    if k == "open" and g.s > 0:
                        k = "open_upstairs"
                    row += "#" if k in NOT_WALKABLE or (r, c) in self.lift_cells(g.s) else "."
                cells.append(row)
        return obj("Navigation", components_=[{"type": "NavigationGrid", "fields": {
            "cell": self.cell, "rows": self.plan.rows,
            "bases": [g.storey.base for g in self.grids], "cells": cells}}])

    def marked_roots(self):
        if self.plan.navigation:
            self.marked["Navigation"] = [self.navigation()]
        out = []
        for root in MARKED_ROOTS:
            if root == "Navigation":
                out.extend(self.marked[root])
            elif self.marked[root]:
                out.append(obj(root, children=self.marked[root]))
        return out
