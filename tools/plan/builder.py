"""Builds a house scene's objects from a read plan: ground and boundary, walls, windows,
floors and ceilings, furniture, doors and their closers, the lift, valuables, waypoints, exits,
lamps, room lights, floor volumes and the player's and neighbour's instances; the marked things
of marks.py join them. May touch: nothing (returns the scene as a dict)."""

import math
import os

from .errors import PlanError
from .jsonc import load_jsonc
from .grid import Grid, components, merge_rects
from .legend import (
    MARKED_PREFABS,     BLOCKING, BOUNDARY_HEIGHT, DOORS, DOOR_PREFABS, EYE_HEIGHT, FACINGS, FURNITURE,
    FURNITURE_COLOURS, GROUND_MARGIN, LIFT_DOOR_HEIGHT, LIFT_DOOR_WIDTH, LIFT_RISE, LIFT_SIZE,
    SHELF_TOP, SLAB, STAND_HEIGHT, WINDOW_SILL, WINDOW_TOP)
from .marks import MarkedThings
from .objects import box_collider, light, mesh, num, obj, solid_box, vec
from .reading import Plan

PICK_SIZE = 0.3

DEFAULT_PREFABS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                               "content", "prefabs")

class Builder(MarkedThings):
    def __init__(self, plan: Plan, prefabs=None):
        self.plan = plan
        self.cell = plan.cell
        self.grids = [Grid(plan, s) for s in range(len(plan.storeys))]
        self.roots = []
        self.valuables = []
        self.waypoints = {}      # order -> (object, storey, r, c)
        self.exits = []
        self.closers = []        # per hinged door: a group holding its closing volume
        self.player = None
        self.neighbour = None
        self.lift = None         # (lower storey, r0, c0, r1, c1, open side)
        self.counters = {}
        self.names = {}          # group path -> set of names used
        self.init_marks(prefabs or DEFAULT_PREFABS)

    def unique(self, group, name, s, r, c):
        used = self.names.setdefault(group, set())
        if name in used:
            self.grids[s].fail(r, c, f"a second \"{name}\" in {group}")
        used.add(name)
        return name

    def count(self, key):
        self.counters[key] = self.counters.get(key, 0) + 1
        return self.counters[key]

    # -- the whole scene
    def build(self):
        plan = self.plan
        self.roots.append(obj("RenderSettings", components_=[{"type": "RenderSettings", "fields": {
            "ambient_color": vec(*plan.ambient, 1), "fog_color": vec(0.01, 0.01, 0.02, 1),
            "fog_density": num(plan.fog), "background_color": vec(0.01, 0.01, 0.02, 1)}}]))
        self.roots.append(obj("Moonlight", rotation=(40, 160, 0), components_=[
            light("directional", (0.45, 0.55, 0.8), plan.moonlight)]))
        self.find_lift()
        house = obj("House", children=[])
        for s in range(len(self.grids)):
            house["children"].append(self.build_storey(s))
        if self.closers:
            house["children"].append(obj("DoorClosers", active=False, layer=2, children=self.closers))
        house["children"].append(self.floor_volumes())
        self.roots.append(house)
        if self.lift:
            self.roots.append(self.lift_instance())
        unmarked = self.counters.get("unmarked valuable", 0)
        if len(plan.valuable_names) > unmarked:
            raise PlanError(plan.path, plan.valuable_names_line, 1,
                            f"valuables names {len(plan.valuable_names)} valuables, but the plan has {unmarked} $ cells")
        if self.valuables:
            self.roots.append(obj("Valuables", children=self.valuables))
        if self.waypoints:
            self.check_waypoints()
            self.roots.append(obj("Waypoints", children=[self.waypoints[k][0] for k in sorted(self.waypoints)]))
        self.roots.extend(self.exits)
        self.roots.extend(self.marked_roots())
        if self.player is None:
            raise PlanError(plan.path, plan.storeys[0].line, 1, "no player start (P) in any storey")
        self.roots.append(self.player_instance())
        if self.neighbour is not None:
            self.roots.append(self.neighbour_instance())
        self.roots.append({"prefab": "hud", "name": "HUD"})
        return {"scene": plan.scene, "objects": self.roots}

    # -- one storey
    def build_storey(self, s):
        g = self.grids[s]
        st = g.storey
        groups = {k: [] for k in ("Walls", "Linings", "Windows", "Floors", "Ceilings", "Furniture", "Lights", "Doors", "Frames")}
        self.walls(g, groups)
        self.linings(g, groups)
        self.windows(g, groups)
        self.floors(g, groups)
        self.ceilings(g, groups)
        self.furniture(g, groups)
        self.doors(g, groups)
        self.things(g, groups)
        self.marked_areas(g, groups)
        self.lights(g, groups)
        if self.lift and s in (self.lift[0], self.lift[0] + 1):
            self.lift_frame(g, groups)
        children = [obj(k, children=v) for k, v in groups.items() if v]
        if s == 0:
            children = self.ground(g) + children
        return obj(st.name, children=children)

    def ground(self, g):
        x1, z1 = g.cols * self.cell, g.rows * self.cell
        m = GROUND_MARGIN
        parts = [self.textured("ground", solid_box("Ground", -m, x1 + m, -0.5, 0, -m, z1 + m, self.plan.colours["ground"]))]
        hedge = self.plan.colours["hedge"]
        t = 0.3
        bound = obj("Boundary", children=[
            solid_box("South", -t, x1 + t, 0, BOUNDARY_HEIGHT, -t, 0, hedge),
            solid_box("North", -t, x1 + t, 0, BOUNDARY_HEIGHT, z1, z1 + t, hedge),
            solid_box("West", -t, 0, 0, BOUNDARY_HEIGHT, 0, z1, hedge),
            solid_box("East", x1, x1 + t, 0, BOUNDARY_HEIGHT, 0, z1, hedge),
        ])
        return parts + [bound]

    def walls(self, g, groups):
        mask = [[g.kind[r][c] == "wall" for c in range(g.cols)] for r in range(g.rows)]
        b, h = g.storey.base, g.storey.height
        for r0, c0, r1, c1 in merge_rects(mask):
            x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
            groups["Walls"].append(self.textured("wall", solid_box(f"Wall{len(groups['Walls']) + 1}", x0, x1, b, b + h,
                                                                   z0, z1, self.plan.colours["wall"])))

    # -- rooms' own looks
    def room_looks(self, s, surface):
        name = self.grids[s].storey.name
        return [look for look in self.plan.rooms if look.storey == name and look.surface == surface]

    @staticmethod
    def look_at(looks, r, c):
        """The first of a storey's room looks over the cell: earlier lines win where two overlap."""
        return next((look for look in looks if look.holds(r, c)), None)

    @staticmethod
    def with_look(o, look, across):
        # Paint is left untextured on purpose: it shares the walls' own draw, and a software
        # rasteriser shades flat colour far faster than a picture.
        if look.texture is None:
            return o
        for comp in o.get("components", []):
            if comp["type"] == "MeshRenderer":
                comp["fields"]["texture"] = look.texture
                comp["fields"]["tiling"] = vec(across[0] / look.tile, across[1] / look.tile)
        return o

    def linings(self, g, groups):
        """Each room's wall look as a thin skin on its side of the walls, so a wall between two
        rooms wears each room's paper on its own face."""
        looks = self.room_looks(g.s, "wall")
        if not looks:
            return
        b, h = g.storey.base, g.storey.height
        t, gap = 0.02, 0.004
        faces = {}   # (direction, line, look index) -> cells along the line
        for r in range(g.rows):
            for c in range(g.cols):
                look = self.look_at(looks, r, c)
                if look is None or not g.indoor[r][c]:
                    continue
                for d, (dr, dc) in enumerate(((-1, 0), (1, 0), (0, -1), (0, 1))):
                    kind = g.at(r + dr, c + dc)
                    if kind in ("wall", "window"):
                        line, along = (r, c) if dr else (c, r)
                        faces.setdefault((d, line, looks.index(look), kind), []).append(along)
        # A window's skin covers its sill and its lintel, leaving the glass clear.
        bands = {"wall": [(b, b + h)], "window": [(b, b + WINDOW_SILL), (b + WINDOW_TOP, b + h)]}
        for (d, line, k, kind), alongs in sorted(faces.items()):
            alongs.sort()
            start = prev = alongs[0]
            for a in alongs[1:] + [None]:
                if a is not None and a == prev + 1:
                    prev = a
                    continue
                if d < 2:   # a wall to the north (d 0) or south (d 1) of row `line`
                    x0, x1, z0, z1 = g.rect(line, start, line, prev)
                    zf = z1 if d == 0 else z0
                    za, zb = (zf - gap - t, zf - gap) if d == 0 else (zf + gap, zf + gap + t)
                    box, across = (x0, x1, za, zb), x1 - x0
                else:       # a wall to the west (d 2) or east (d 3) of column `line`
                    x0, x1, z0, z1 = g.rect(start, line, prev, line)
                    xf = x0 if d == 2 else x1
                    xa, xb = (xf + gap, xf + gap + t) if d == 2 else (xf - gap - t, xf - gap)
                    box, across = (xa, xb, z0, z1), z1 - z0
                look = looks[k]
                for y0, y1 in bands[kind]:
                    skin = solid_box(f"Lining{len(groups['Linings']) + 1}", box[0], box[1], y0, y1, box[2], box[3],
                                     look.colour, collide=False)
                    groups["Linings"].append(self.with_look(skin, look, (across, y1 - y0)))
                if a is not None:
                    start = prev = a

    def runs(self, g, kinds):
        """Runs of equal cells along a wall line: (r0, c0, r1, c1, along_x). A run is cut where
        the kind or the mark changes."""
        seen = [[False] * g.cols for _ in range(g.rows)]
        out = []
        for r in range(g.rows):
            for c in range(g.cols):
                k = g.kind[r][c]
                if k not in kinds or seen[r][c]:
                    continue
                def same(rr, cc, k=k, mark=g.mark[r][c]):
                    return g.at(rr, cc) == k and g.mark[rr][cc] is mark and not seen[rr][cc]
                c1 = c
                while c1 + 1 < g.cols and same(r, c1 + 1):
                    c1 += 1
                r1 = r
                while r1 + 1 < g.rows and same(r1 + 1, c):
                    r1 += 1
                if c1 > c:
                    along_x, r1 = True, r
                elif r1 > r:
                    along_x, c1 = False, c
                else:
                    along_x = self.wall_direction(g, r, c)
                for rr in range(r, r1 + 1):
                    for cc in range(c, c1 + 1):
                        seen[rr][cc] = True
                out.append((r, c, r1, c1, along_x))
        return out

    def wall_direction(self, g, r, c):
        """True when a single cell at (r, c) stands in a wall running east-west."""
        def walled(rr, cc):
            return g.at(rr, cc) in BLOCKING
        if walled(r, c - 1) and walled(r, c + 1):
            return True
        if walled(r - 1, c) and walled(r + 1, c):
            return False
        g.fail(r, c, f"\"{g.char(r, c)}\" stands in no wall line: walls must meet it on two opposite sides")

    def windows(self, g, groups):
        b, h = g.storey.base, g.storey.height
        colour = self.plan.colours["wall"]
        for r0, c0, r1, c1, along_x in self.runs(g, ("window",)):
            x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
            n = len(groups["Windows"]) + 1
            if along_x:
                zc = (z0 + z1) / 2
                gz0, gz1 = zc - 0.03, zc + 0.03
                gx0, gx1 = x0, x1
            else:
                xc = (x0 + x1) / 2
                gx0, gx1 = xc - 0.03, xc + 0.03
                gz0, gz1 = z0, z1
            groups["Windows"].append(obj(f"Window{n}", children=[
                solid_box("Sill", x0, x1, b, b + WINDOW_SILL, z0, z1, colour),
                solid_box("Lintel", x0, x1, b + WINDOW_TOP, b + h, z0, z1, colour),
                self.pane(gx0, gx1, b + WINDOW_SILL, b + WINDOW_TOP, gz0, gz1),
            ]))

    def pane(self, x0, x1, y0, y1, z0, z1):
        if self.plan.glass is None:
            return solid_box("Glass", x0, x1, y0, y1, z0, z1, self.plan.colours["glass"], emissive=True)
        # See-through: the street and the sky show behind it, and rays for the labels pass it.
        pane = solid_box("Glass", x0, x1, y0, y1, z0, z1, self.plan.glass[:3])
        fields = pane["components"][0]["fields"]
        fields["color"] = vec(*self.plan.glass)
        fields["glass"] = True
        return pane

    def floors(self, g, groups):
        b = g.storey.base
        lift_cells = self.lift_cells(g.s)
        if g.s > 0:
            # The slab under this storey: every drawn cell but the shaft the cabin rises through.
            mask = [[g.kind[r][c] != "open" and (r, c) not in lift_cells for c in range(g.cols)]
                    for r in range(g.rows)]
            for i, (r0, c0, r1, c1) in enumerate(merge_rects(mask), start=1):
                x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
                groups["Floors"].append(self.textured("ceiling", solid_box(f"Slab{i}", x0, x1, b - SLAB, b, z0, z1,
                                                                           self.plan.colours["ceiling"])))
        looks = self.room_looks(g.s, "floor")
        for i, cells in enumerate(components(g.indoor), start=1):
            colour = self.plan.floors[(i - 1 + g.s) % len(self.plan.floors)]
            j = 0
            for look in [None] + looks:
                part = {rc for rc in cells if self.look_at(looks, *rc) is look}
                mask = [[(r, c) in part for c in range(g.cols)] for r in range(g.rows)]
                for r0, c0, r1, c1 in merge_rects(mask):
                    j += 1
                    x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
                    plane = obj(f"Room{i}Floor{j}", position=((x0 + x1) / 2, b + 0.01, (z0 + z1) / 2),
                                scale=(x1 - x0, 1, z1 - z0),
                                components_=[mesh(look.colour if look else colour, "plane")])
                    groups["Floors"].append(self.with_look(plane, look, (x1 - x0, z1 - z0)) if look
                                            else self.textured("floor", plane))
        # Door and exit cells indoors get a threshold, so the ground never shows in a doorway.
        mask = [[g.kind[r][c] in DOORS + ("exit",) for c in range(g.cols)] for r in range(g.rows)]
        for j, (r0, c0, r1, c1) in enumerate(merge_rects(mask), start=1):
            x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
            groups["Floors"].append(obj(f"Threshold{j}", position=((x0 + x1) / 2, b + 0.012, (z0 + z1) / 2),
                                        scale=(x1 - x0, 1, z1 - z0),
                                        components_=[mesh(self.plan.colours["threshold"], "plane")]))

    def ceilings(self, g, groups):
        b, h = g.storey.base, g.storey.height
        above = self.grids[g.s + 1] if g.s + 1 < len(self.grids) else None
        shaft_continues = self.lift and g.s == self.lift[0]
        lift_cells = self.lift_cells(self.lift[0]) if shaft_continues else set()
        mask = [[False] * g.cols for _ in range(g.rows)]
        for r in range(g.rows):
            for c in range(g.cols):
                if not self.roofed(g, r, c):
                    continue
                if (r, c) in lift_cells:
                    continue
                if above is not None and above.kind[r][c] != "open":
                    continue  # the slab of the storey above is this storey's ceiling
                mask[r][c] = True
        for i, (r0, c0, r1, c1) in enumerate(merge_rects(mask), start=1):
            x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
            groups["Ceilings"].append(self.textured("ceiling", solid_box(f"Roof{i}", x0, x1, b + h, b + h + SLAB, z0, z1,
                                                                         self.plan.colours["ceiling"])))

    def roofed(self, g, r, c):
        if g.indoor[r][c]:
            return True
        if g.kind[r][c] not in BLOCKING:
            return False
        return any(0 <= r + dr < g.rows and 0 <= c + dc < g.cols and g.indoor[r + dr][c + dc]
                   for dr in (-1, 0, 1) for dc in (-1, 0, 1))

    # -- furniture
    def furniture(self, g, groups):
        b = g.storey.base
        for kind in FURNITURE:
            mask = [[g.kind[r][c] == kind for c in range(g.cols)] for r in range(g.rows)]
            for r0, c0, r1, c1 in merge_rects(mask):
                x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
                inset = 0.08 * self.cell
                x0, x1, z0, z1 = x0 + inset, x1 - inset, z0 + inset, z1 - inset
                n = self.count(kind)
                name = kind.capitalize() + str(n)
                against = self.against_wall(g, r0, c0, r1, c1)
                groups["Furniture"].append(getattr(self, "make_" + kind)(name, x0, x1, z0, z1, b, against))

    def against_wall(self, g, r0, c0, r1, c1):
        """The side of a footprint that touches a wall: north, east, west or south (in that
        preference), or north when it stands free."""
        def all_walled(cells):
            return all(g.at(r, c) in BLOCKING for r, c in cells)
        sides = [
            ("north", [(r0 - 1, c) for c in range(c0, c1 + 1)]),
            ("east", [(r, c1 + 1) for r in range(r0, r1 + 1)]),
            ("west", [(r, c0 - 1) for r in range(r0, r1 + 1)]),
            ("south", [(r1 + 1, c) for c in range(c0, c1 + 1)]),
        ]
        for side, cells in sides:
            if all_walled(cells):
                return side
        return "north"

    @staticmethod
    def side_strip(x0, x1, z0, z1, side, depth):
        """The strip of a footprint along one side: (x0, x1, z0, z1)."""
        if side == "north":
            return x0, x1, z1 - depth, z1
        if side == "south":
            return x0, x1, z0, z0 + depth
        if side == "east":
            return x1 - depth, x1, z0, z1
        return x0, x0 + depth, z0, z1

    def make_table(self, name, x0, x1, z0, z1, b, against):
        wood = FURNITURE_COLOURS["wood"]
        top = 0.75
        legs = []
        lx, lz = 0.05, 0.05
        for i, (px, pz) in enumerate(((x0 + lx, z0 + lz), (x1 - lx, z0 + lz), (x0 + lx, z1 - lz), (x1 - lx, z1 - lz)), 1):
            legs.append(obj(f"Leg{i}", position=(px, b + top / 2, pz), scale=(0.06, top / 2, 0.06),
                            components_=[mesh(FURNITURE_COLOURS["dark_wood"], "cylinder")]))
        return obj(name, position=((x0 + x1) / 2, b + top / 2, (z0 + z1) / 2),
                   components_=[box_collider(size=(x1 - x0, top, z1 - z0))],
                   children=[self.local(solid_box("Top", x0, x1, b + top - 0.05, b + top, z0, z1, wood, False),
                                        (x0 + x1) / 2, b + top / 2, (z0 + z1) / 2)]
                   + [self.local(leg, (x0 + x1) / 2, b + top / 2, (z0 + z1) / 2) for leg in legs])

    def make_bed(self, name, x0, x1, z0, z1, b, against):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        hx0, hx1, hz0, hz1 = self.side_strip(x0, x1, z0, z1, against, 0.4)
        parts = [
            solid_box("Frame", x0, x1, b, b + 0.35, z0, z1, FURNITURE_COLOURS["dark_wood"], False),
            solid_box("Mattress", x0 + 0.03, x1 - 0.03, b + 0.35, b + 0.55, z0 + 0.03, z1 - 0.03,
                      FURNITURE_COLOURS["blanket"], False),
            solid_box("Pillow", hx0 + 0.08, hx1 - 0.08, b + 0.55, b + 0.65, hz0 + 0.08, hz1 - 0.08,
                      FURNITURE_COLOURS["linen"], False),
        ]
        return obj(name, position=(cx, b + 0.3, cz), components_=[box_collider(size=(x1 - x0, 0.6, z1 - z0))],
                   children=[self.local(p, cx, b + 0.3, cz) for p in parts])

    def make_sofa(self, name, x0, x1, z0, z1, b, against):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        bx0, bx1, bz0, bz1 = self.side_strip(x0, x1, z0, z1, against, 0.25)
        fabric = FURNITURE_COLOURS["fabric"]
        parts = [solid_box("Seat", x0, x1, b, b + 0.45, z0, z1, fabric, False),
                 solid_box("Back", bx0, bx1, b + 0.45, b + 0.9, bz0, bz1, fabric, False)]
        return obj(name, position=(cx, b + 0.45, cz), components_=[box_collider(size=(x1 - x0, 0.9, z1 - z0))],
                   children=[self.local(p, cx, b + 0.45, cz) for p in parts])

    def make_cupboard(self, name, x0, x1, z0, z1, b, against):
        return solid_box(name, x0, x1, b, b + 2.0, z0, z1, FURNITURE_COLOURS["dark_wood"])

    @staticmethod
    def local(o, px, py, pz):
        """Moves a child built in world coordinates under a parent standing at (px, py, pz)."""
        p = o["position"]
        o["position"] = vec(p[0] - px, p[1] - py, p[2] - pz)
        return o

    # -- doors and the gate
    def doors(self, g, groups):
        b, h = g.storey.base, g.storey.height
        for r0, c0, r1, c1, along_x in self.runs(g, DOORS):
            kind = g.kind[r0][c0]
            mark = g.mark[r0][c0]
            prefab, nominal, door_h, default_name = DOOR_PREFABS[kind]
            x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
            width = (x1 - x0) if along_x else (z1 - z0)
            facing = (mark.options.get("facing") if mark else None) or ("south" if along_x else "west")
            if along_x != (facing in ("south", "north")):
                g.fail(r0, c0, f"a door in a {'east-west' if along_x else 'north-south'} wall cannot face {facing}")
            yaw = FACINGS[facing]
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
            if kind == "door_hinged":
                # The hinge stands at the leaf's local origin; the leaf reaches along local +X.
                hx = {"south": x0, "north": x1}.get(facing, cx)
                hz = {"west": z1, "east": z0}.get(facing, cz)
                px, pz = hx, hz
            else:
                px, pz = cx, cz
            name = mark.name if mark else default_name + str(self.count(kind))
            self.unique(f"{g.storey.name}/Doors", name, g.s, r0, c0)
            inst = {"prefab": prefab, "name": name, "position": vec(px, b, pz)}
            if yaw:
                inst["rotation"] = vec(0, yaw, 0)
            if abs(width - nominal) > 1e-6:
                inst["scale"] = vec(width / nominal, 1, 1)
            groups["Doors"].append(inst)
            groups["Frames"].append(solid_box(f"Lintel{len(groups['Frames']) + 1}", x0, x1, b + door_h, b + h, z0, z1,
                                              self.plan.colours["wall"]))
            if kind == "door_hinged":
                self.unique("House/DoorClosers", name, g.s, r0, c0)
                self.add_closer(g, name, facing, cx, cz, width)

    def add_closer(self, g, door_name, facing, cx, cz, width):
        # One volume behind the door and one before it, each two metres out: a door may be
        # opened from either side, and the game shuts it only when whoever opened it walks
        # into the volume across the doorway from where he stood, once he has passed through.
        back = {"south": (0, 1), "north": (0, -1), "west": (1, 0), "east": (-1, 0)}[facing]
        d = 2.0
        size = (1.2 * width, 2.2, 0.6) if back[0] == 0 else (0.6, 2.2, 1.2 * width)
        closer_name = "Door03" if door_name == "door_3" else "Door0"
        self.closers.append(obj(door_name, layer=2, children=[
            obj(side_name, layer=2, children=[
                obj(closer_name, layer=2, position=(cx + side * back[0] * d, g.storey.base + 1.1, cz + side * back[1] * d),
                    components_=[box_collider(trigger=True, size=size)])])
            for side_name, side in (("Behind", 1), ("Before", -1))]))

    # -- single-cell things: valuables, waypoints, exits, lamps, starts
    def things(self, g, groups):
        b = g.storey.base
        for r in range(g.rows):
            for c in range(g.cols):
                k, mark = g.kind[r][c], g.mark[r][c]
                x, z = g.x(c), g.z(r)
                if k == "valuable":
                    self.valuable(g, groups, r, c, mark)
                elif k == "waypoint":
                    order = int(mark.name) if mark else int(g.char(r, c))
                    if order in self.waypoints:
                        g.fail(r, c, f"waypoint {order} is drawn twice")
                    self.waypoints[order] = (obj(f"Waypoint{order}", position=(x, b + STAND_HEIGHT, z)), g.s, r, c)
                elif k == "exit":
                    self.exit(g, groups, r, c, mark)
                elif k == "lamp":
                    self.lamp(g, groups, r, c, mark)
                elif k in MARKED_PREFABS or k == "spot":
                    self.marked_cell(g, r, c, mark)
                elif k == "player":
                    if self.player is not None:
                        g.fail(r, c, "a second player start")
                    self.player = (x, b + STAND_HEIGHT, z)
                elif k == "neighbour":
                    if self.neighbour is not None:
                        g.fail(r, c, "a second neighbour start")
                    self.neighbour = (x, b + STAND_HEIGHT, z)

    def valuable(self, g, groups, r, c, mark):
        b = g.storey.base
        x0, x1, z0, z1 = g.rect(r, c, r, c)
        side = self.against_wall(g, r, c, r, c)
        depth, span = 0.45, 0.6
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        if side in ("north", "south"):
            sx0, sx1 = cx - span / 2, cx + span / 2
            sz0, sz1 = (z1 - depth, z1) if side == "north" else (z0, z0 + depth)
        else:
            sz0, sz1 = cz - span / 2, cz + span / 2
            sx0, sx1 = (x1 - depth, x1) if side == "east" else (x0, x0 + depth)
        n = self.count("valuable")
        name = mark.name if mark else self.shelf_valuable_name(n)
        self.unique("Valuables", name, g.s, r, c)
        groups["Furniture"].append(solid_box(f"Shelf{n}", sx0, sx1, b, b + SHELF_TOP, sz0, sz1,
                                             FURNITURE_COLOURS["wood"]))
        kind = mark.options.get("kind") if mark else None
        prefab = self.prefab("valuables/" + kind, mark, f"a valuable of kind {kind}") if kind else "valuable"
        inst = {"prefab": prefab, "name": name,
                "position": vec((sx0 + sx1) / 2, b + SHELF_TOP + 0.16, (sz0 + sz1) / 2)}
        if kind:
            # A look faces the room, its back to the shelf's wall, like the furniture.
            yaw = {"north": 0.0, "south": 180.0, "east": 90.0, "west": -90.0}[side]
            if yaw:
                inst["rotation"] = vec(0, yaw, 0)
            inst["overrides"] = {"": {"BoxCollider": self.pick_body(prefab)}}
        self.valuables.append(inst)

    def shelf_valuable_name(self, n):
        # The HUD shows a valuable's name as the player looks at it: "Valuable7" tells him
        # nothing, so a plan names its $ cells, in the order the tool meets them.
        names = self.plan.valuable_names
        i = self.count("unmarked valuable") - 1
        return names[i] if i < len(names) else f"Valuable{n}"

    def pick_body(self, prefab):
        """A valuable's collider is what the level probe at eye height must hit: a watch or a
        plate of spoons is smaller than a player's aim, so the body is at least the 0.3 m cube
        every valuable had, centred on the eye line, and no smaller than the look."""
        doc = load_jsonc(os.path.join(self.prefabs, prefab + ".json")).value
        own = doc.get("root", {}).get("overrides", {}).get("", {}).get("BoxCollider", {})
        size = own.get("size", [PICK_SIZE] * 3)
        return {"center": vec(0, 0, 0), "size": vec(*(max(PICK_SIZE, float(v)) for v in size))}

    def exit(self, g, groups, r, c, mark):
        b = g.storey.base
        along_x = self.wall_direction(g, r, c)
        x0, x1, z0, z1 = g.rect(r, c, r, c)
        # The sign hangs on the indoor side of the shut door.
        if along_x:
            inward = -1 if r + 1 < g.rows and g.indoor[r + 1][c] else 1
            zc = (z0 + z1) / 2 + inward * 0.12 * self.cell
            sign = (x0 + 0.05, x1 - 0.05, zc - 0.02, zc + 0.02)
            leaf = (x0, x1, (z0 + z1) / 2 - 0.05, (z0 + z1) / 2 + 0.05)
        else:
            inward = 1 if c + 1 < g.cols and g.indoor[r][c + 1] else -1
            xc = (x0 + x1) / 2 + inward * 0.12 * self.cell
            sign = (xc - 0.02, xc + 0.02, z0 + 0.05, z1 - 0.05)
            leaf = ((x0 + x1) / 2 - 0.05, (x0 + x1) / 2 + 0.05, z0, z1)
        n = self.count("exit")
        name = mark.name if mark else ("Exit" if n == 1 else f"Exit{n}")
        self.unique("/", name, g.s, r, c)
        groups["Frames"].append(solid_box(f"ExitDoor{n}", leaf[0], leaf[1], b, b + 2.2, leaf[2], leaf[3],
                                          FURNITURE_COLOURS["door"]))
        groups["Frames"].append(solid_box(f"ExitLintel{n}", x0, x1, b + 2.2, b + g.storey.height, z0, z1,
                                          self.plan.colours["wall"]))
        sx0, sx1, sz0, sz1 = sign
        self.exits.append(obj(name, tag="Clear_object", active=False,
                              position=((sx0 + sx1) / 2, b + 1.1, (sz0 + sz1) / 2),
                              scale=(sx1 - sx0, 2.2, sz1 - sz0),
                              components_=[mesh(FURNITURE_COLOURS["exit"], emissive=True),
                                           box_collider(trigger=True)]))

    def number_option(self, mark, key, default):
        """A mark's numeric option (intensity=0.8), refused on the mark's line when it is not a
        finite number."""
        text = mark.options.get(key)
        if text is None:
            return default
        try:
            value = float(text)
        except ValueError:
            value = None
        if value is None or not math.isfinite(value):
            raise PlanError(self.plan.path, mark.line, 1, f"mark {mark.name}: {key}={text} is not a number")
        return value

    def lamp(self, g, groups, r, c, mark):
        b = g.storey.base
        intensity = self.number_option(mark, "intensity", 0.8)
        range_ = self.number_option(mark, "range", 5)
        x, z = g.x(c), g.z(r)
        groups["Lights"].append(obj(mark.name, position=(x, b + 1.2, z), scale=(0.28, 0.28, 0.28), components_=[
            mesh(FURNITURE_COLOURS["lamp"], "sphere", emissive=True),
            light("point", (1, 0.8, 0.5), intensity, range_)]))
        groups["Furniture"].append(obj(f"{mark.name}Stand", position=(x, b + 0.53, z), scale=(0.06, 0.53, 0.06),
                                       components_=[mesh(FURNITURE_COLOURS["dark_wood"], "cylinder")]))

    def lights(self, g, groups):
        if self.plan.lights <= 0:
            return
        b, h = g.storey.base, g.storey.height
        for i, cells in enumerate(components(g.indoor), start=1):
            mr = sum(r for r, _ in cells) / len(cells)
            mc = sum(c for _, c in cells) / len(cells)
            r, c = min(cells, key=lambda rc: ((rc[0] - mr) ** 2 + (rc[1] - mc) ** 2, rc))
            rows = max(rr for rr, _ in cells) - min(rr for rr, _ in cells) + 1
            cols = max(cc for _, cc in cells) - min(cc for _, cc in cells) + 1
            reach = 0.75 * math.hypot(rows, cols) * self.cell + 2.0
            groups["Lights"].append(obj(f"Room{i}", position=(g.x(c), b + h - 0.35, g.z(r)),
                                        scale=(0.3, 0.12, 0.3), components_=[
                mesh(FURNITURE_COLOURS["lamp"], "sphere", emissive=True),
                light("point", (1, 0.85, 0.62), self.plan.lights, round(reach, 1))]))

    # -- the lift
    def lift_cells(self, s):
        if not self.lift or s not in (self.lift[0], self.lift[0] + 1):
            return set()
        _, r0, c0, r1, c1, _ = self.lift
        return {(r, c) for r in range(r0, r1 + 1) for c in range(c0, c1 + 1)}

    def find_lift(self):
        blocks = []
        for g in self.grids:
            mask = [[g.kind[r][c] == "lift" for c in range(g.cols)] for r in range(g.rows)]
            regions = components(mask)
            if len(regions) > 1:
                r, c = regions[1][0]
                g.fail(r, c, "a second lift shaft on this storey (one lift per house)")
            if regions:
                blocks.append((g.s, regions[0]))
        if not blocks:
            return
        if len(blocks) != 2 or blocks[1][0] != blocks[0][0] + 1:
            g = self.grids[blocks[0][0]]
            r, c = blocks[0][1][0]
            g.fail(r, c, "the lift joins exactly two storeys, one above the other: draw its shaft on both")
        (s, cells), (_, upper_cells) = blocks
        g = self.grids[s]
        r0, c0 = cells[0]
        r1, c1 = max(r for r, _ in cells), max(c for _, c in cells)
        if set(cells) != set(upper_cells):
            r, c = upper_cells[0]
            self.grids[s + 1].fail(r, c, "the lift shaft must stand on the same cells on both storeys")
        size_x, size_z = (c1 - c0 + 1) * self.cell, (r1 - r0 + 1) * self.cell
        if len(cells) != (r1 - r0 + 1) * (c1 - c0 + 1) or abs(size_x - LIFT_SIZE) > 1e-6 \
                or abs(size_z - LIFT_SIZE) > 1e-6:
            g.fail(r0, c0, f"the lift shaft must be a {LIFT_SIZE:g} m square block of L cells")
        if abs(g.storey.height - LIFT_RISE) > 1e-6:
            g.fail(r0, c0, f"the lift rises {LIFT_RISE:g} m: storey {g.storey.name} must be {LIFT_RISE:g} m high")
        side = None
        for grid in (g, self.grids[s + 1]):
            sides = self.open_sides(grid, r0, c0, r1, c1)
            if len(sides) != 1:
                grid.fail(r0, c0, "the lift shaft must be walled on three sides and open on one "
                                  f"(found open: {', '.join(sides) or 'none'})")
            if side is not None and sides[0] != side:
                grid.fail(r0, c0, "the lift opens to the same side on both storeys")
            side = sides[0]
        self.lift = (s, r0, c0, r1, c1, side)

    @staticmethod
    def open_sides(g, r0, c0, r1, c1):
        def open_(cells):
            return all(g.at(r, c) not in (None, "wall", "window", "open") for r, c in cells)
        sides = []
        for side, cells in (("north", [(r0 - 1, c) for c in range(c0, c1 + 1)]),
                            ("south", [(r1 + 1, c) for c in range(c0, c1 + 1)]),
                            ("west", [(r, c0 - 1) for r in range(r0, r1 + 1)]),
                            ("east", [(r, c1 + 1) for r in range(r0, r1 + 1)])):
            if open_(cells):
                sides.append(side)
        return sides

    def lift_front(self):
        """Where the lift's doors stand: the centre of the shaft's open edge, the yaw that
        turns the prefab's -Z front that way, and the edge's extent."""
        s, r0, c0, r1, c1, side = self.lift
        g = self.grids[s]
        x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        return {"south": ((cx, z0), 0.0), "north": ((cx, z1), 180.0),
                "west": ((x0, cz), 90.0), "east": ((x1, cz), -90.0)}[side], (x0, x1, z0, z1)

    def lift_frame(self, g, groups):
        """Jambs beside the lift doors and the lintel above them, on both storeys."""
        b, h = g.storey.base, g.storey.height
        side = self.lift[5]
        (_, _), (x0, x1, z0, z1) = self.lift_front()
        jamb = (LIFT_SIZE - LIFT_DOOR_WIDTH) / 2
        t = 0.1
        colour = self.plan.colours["wall"]
        if side in ("south", "north"):
            zf = z0 if side == "south" else z1
            za, zb = (zf, zf + t) if side == "south" else (zf - t, zf)
            pieces = [(x0, x0 + jamb, za, zb), (x1 - jamb, x1, za, zb)]
            lintel = (x0, x1, za, zb)
        else:
            xf = x0 if side == "west" else x1
            xa, xb = (xf, xf + t) if side == "west" else (xf - t, xf)
            pieces = [(xa, xb, z0, z0 + jamb), (xa, xb, z1 - jamb, z1)]
            lintel = (xa, xb, z0, z1)
        n = len([f for f in groups["Frames"] if f["name"].startswith("LiftJamb")])
        for i, (a0, a1, c0_, c1_) in enumerate(pieces, start=1):
            groups["Frames"].append(solid_box(f"LiftJamb{n + i}", a0, a1, b, b + LIFT_DOOR_HEIGHT, c0_, c1_, colour))
        groups["Frames"].append(solid_box("LiftLintel", lintel[0], lintel[1], b + LIFT_DOOR_HEIGHT, b + h,
                                          lintel[2], lintel[3], colour))

    def lift_instance(self):
        s = self.lift[0]
        (fx, fz), yaw = self.lift_front()[0]
        b = self.grids[s].storey.base
        closer = {"name": "CloseBehind", "layer": 2, "position": vec(0, 1.1, -1.9),
                  "components": [box_collider(trigger=True, size=(1.4, 2.2, 0.6)),
                                 {"type": "closeLiftAfterOutAndIn"}]}
        inst = {"prefab": "lift", "name": "Lift", "position": vec(fx, b, fz)}
        if yaw:
            inst["rotation"] = vec(0, yaw, 0)
        # The probe's ray is level: widen the cabin's button into a panel that a player
        # standing anywhere near the cabin's middle sees when facing it.
        inst["overrides"] = {
            "LowerDoors": {"children": [dict(closer)]},
            "UpperDoors": {"children": [dict(closer)]},
            "Shaft/Cabin/lift inner button": {"position": vec(0.8, EYE_HEIGHT, 0),
                                              "BoxCollider": {"size": vec(0.1, 0.3, 0.6)}},
            "Shaft/Cabin/lift inner button/Look": {"scale": vec(0.1, 0.3, 0.6)},
        }
        return inst

    # -- volumes, starts
    def floor_volumes(self):
        volumes = []
        x1, z1 = self.plan.cols * self.cell, self.plan.rows * self.cell
        for s, g in enumerate(self.grids):
            b, h = g.storey.base, g.storey.height
            y0 = b - 0.5 if s == 0 else b
            volumes.append(obj(f"Floor_{s + 1}", tag="Floor_Number", layer=2,
                               position=(x1 / 2, (y0 + b + h) / 2, z1 / 2),
                               components_=[box_collider(trigger=True, size=(x1, b + h - y0, z1))]))
        return obj("FloorVolumes", layer=2, children=volumes)

    def check_waypoints(self):
        orders = sorted(self.waypoints)
        for i, order in enumerate(orders, start=1):
            if order != i:
                _, s, r, c = self.waypoints[order]
                self.grids[s].fail(r, c, f"waypoint {order} has no waypoint {i} before it: number them 1, 2, 3, ...")

    def player_instance(self):
        inst = {"prefab": "player", "name": "Player", "position": vec(*self.player)}
        yaw = self.plan.faces.get("P", 0.0)
        if yaw:
            inst["rotation"] = vec(0, yaw, 0)
        fields = {}
        if self.lift:
            fields["liftCabin"] = "Lift/Shaft"
            fields["UpperLiftDoors"] = "Lift/UpperDoors"
        if self.closers:
            fields["close_colliders"] = "House/DoorClosers"
        target = self.eat_key_case_target()
        if target:
            fields["Object_ToEatOrKeyPicked"] = target
        if fields:
            inst["overrides"] = {"": {"Game_controller": fields}}
        return inst

    def lintel(self, g, x0, x1, z0, z1, name, door_height=2.2):
        b = g.storey.base
        return solid_box(name, x0, x1, b + door_height, b + g.storey.height, z0, z1, self.plan.colours["wall"])

    def neighbour_instance(self):
        inst = {"prefab": "neighbour", "name": "Neighbour", "position": vec(*self.neighbour)}
        yaw = self.plan.faces.get("N", 0.0)
        if yaw:
            inst["rotation"] = vec(0, yaw, 0)
        fields = {"Neighbour_Path": [f"Waypoints/Waypoint{k}" for k in sorted(self.waypoints)]}
        if self.closers:
            fields["Close_colliders"] = "House/DoorClosers"
        inst["overrides"] = {"": {"Neighbour_controller": fields}}
        return inst


