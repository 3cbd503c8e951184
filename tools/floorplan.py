#!/usr/bin/env python3
"""Floor plans to house scenes: reads a house drawn as one text grid per storey, builds its
walls, floors, ceilings, furniture, lights, doors, lift, valuables, waypoints and volumes as
scene objects, merges an overlay of what a drawing cannot say (field values, bindings, extra
objects, scripts) and writes the scene file the game loads. Python standard library only.
May touch: the plan and overlay files it is given (reads) and the scene file it writes.

    python3 tools/floorplan.py content/plans/house01.plan            writes content/scenes/house01.json
    python3 tools/floorplan.py content/plans/house01.plan --check    exit 1 if the committed scene differs
    options: --overlay FILE (default: PLAN with .overlay.json), --out FILE

The scene file is generated: edit the plan or the overlay and run the tool again (a ctest
entry fails when the committed scene is not what the tool makes of its plan).

---- the plan file
    # comment (a line whose first word starts with '#'; grid rows are never comments)
    scene House01                 the scene's name (required)
    cell 1.0                      metres per grid cell (default 1.0)
    storey Ground 3.0             starts a storey: its name and height; its grid rows follow,
    |#########|                   each starting with '|' (a trailing '|' is optional). Every
    |#...P...#|                   storey is drawn on the same frame (same number of rows);
    |####D####|                   the first storey is the ground one.
    mark a valuable Necklace      a letter for a named thing (see "marks" below)
    face P east                   which way the player (P) or neighbour (N) faces at start
    ambient 0.04 0.04 0.06        scene ambient light (RGB)
    fog 0.03                      fog density per metre
    moonlight 0.2                 intensity of the moonlight through the windows
    lights 0.6                    intensity of each room's ceiling lamp; "lights off" for none
    colour wall 0.5 0.47 0.4      colours of wall, ground, ceiling, glass, threshold
    floors 0.4 0.3 0.2 / 0.5 0.5 0.45 / ...    room floor colours, used in turn

  The page is a map seen from above: columns run east (+X), rows run north (+Z) up the page,
  the grid's lower-left corner is the origin, and each storey stands on the one below.

---- the legend
    #   wall, the storey's full height          W   window (sill 0.9 m, glass to 2.1 m)
    .   indoor floor                            ' ' outdoors on the ground storey (ground,
    D   automatic sliding door (2 m run)            no roof); nothing at all upstairs
    H   hinged door (1 m run)                   G   main gate (3 m run, opens inwards)
    L   lift shaft, 2 m x 2 m, on the two storeys it joins (3 m apart), open on one side
    $   valuable on a display shelf at eye height (the probe looks straight ahead)
    1-9 waypoints of the neighbour's patrol, in walking order
    T   table   B   bed   S   sofa   C   cupboard   (solid; equal neighbours form one piece)
    E   exit in a wall line: a shut back door and the exit sign the player looks at
        (tagged "Clear_object", inactive until the house arms it)
    P   player start                            N   neighbour start
  Doors and the gate stand in a wall line; a run of equal door cells is one door, scaled to
  the run. A hinged door opens away from its front (default: the south or west side) and
  the neighbour's door ray looks north, so doors on his patrol face south.

---- marks:  mark LETTER KIND [NAME] [key=value ...]   (LETTER: a..z)
    valuable NAME                       a named valuable
    door_automatic / door_hinged / main_gate NAME [facing=south|north|east|west]
    exit NAME                           a named exit
    waypoint ORDER                      waypoints beyond 9 (ORDER is the walking order)
    lamp NAME [intensity=0.8] [range=5] an extra lamp standing at the cell

---- what the plan makes (paths for the overlay)
    RenderSettings, Moonlight
    House/<Storey>/ Walls/Wall<n>, Windows/Window<n> (Sill, Lintel, Glass), Floors (room
      floors, thresholds, upper slabs), Ceilings, Furniture (pieces and valuable shelves),
      Lights/Room<n> (one dim lamp per room), Doors/<door name> (prefab instances), Frames
      (lintels, lift jambs, exit doors); the ground storey also Ground and its Boundary hedge
    House/DoorClosers/<door name>/Door0   closing volumes behind the hinged doors, switched
                                          on as a group (the player's and neighbour's
                                          close colliders)
    House/FloorVolumes/Floor_1..Floor_4   a trigger over each whole storey, tag
                                          "Floor_Number" (no cell needed)
    Lift (prefab instance at the L block, with a closing volume before each floor's doors),
    Valuables/<name>, Waypoints/Waypoint<n>, Exit (or the exit's mark name), Player,
    Neighbour, HUD (prefab instances)
  The player gets liftCabin, UpperLiftDoors and close_colliders; the neighbour gets his
  Neighbour_Path and Close_colliders.

---- the overlay (JSON with // comments)
    { "include": ["house_common.overlay.json"],     merged first, paths relative to this file
      "objects": [ OBJECT, ... ],                   roots added after the plan's
      "overrides": { "Player": { "Game_controller": { "Pick_button": "HUD/..." } },
                     "House/Ground/Doors/Study": { "Door": { "locked": true } } } }
  An override uses the scene format's OVERRIDE form (object properties, a component type
  mapping field names to values, "components" and "children" lists to add). A path that
  reaches into a prefab instance becomes that instance's override (the properties of an
  instance root go beside its "prefab", where they outrank the root's override); paths name
  objects as the plan and the "objects" list make them. Overlay faults name the overlay's
  line and column.
"""

from __future__ import annotations

import argparse
import math
import os
import sys
from dataclasses import dataclass, field

# ----------------------------------------------------------------------------- constants

EYE_HEIGHT = 1.6          # the probe's horizontal ray, above the floor
STAND_HEIGHT = 0.9        # the player's and neighbour's origins stand at mid height
SHELF_TOP = 1.45          # valuables (0.3 m boxes) rest here, centred on the eye line
WINDOW_SILL = 0.9
WINDOW_TOP = 2.1
SLAB = 0.2                # thickness of upper floors and roofs
LIFT_SIZE = 2.0           # the lift prefab's shaft, square
LIFT_RISE = 3.0           # the lift prefab's travel
LIFT_DOOR_WIDTH = 1.6
LIFT_DOOR_HEIGHT = 2.2
BOUNDARY_HEIGHT = 1.5
GROUND_MARGIN = 3.0

DOOR_PREFABS = {
    # kind: (prefab, nominal width, door height, default name)
    "door_automatic": ("door_automatic", 2.0, 2.2, "AutomaticDoor"),
    "door_hinged": ("door_hinged", 1.0, 2.2, "Door"),
    "main_gate": ("main_gate", 3.0, 2.5, "MainGate"),
}

FIXED = {
    "#": "wall", "W": "window", ".": "floor", " ": "open",
    "D": "door_automatic", "H": "door_hinged", "G": "main_gate", "L": "lift",
    "$": "valuable", "T": "table", "B": "bed", "S": "sofa", "C": "cupboard",
    "E": "exit", "P": "player", "N": "neighbour",
}
for _d in "123456789":
    FIXED[_d] = "waypoint"

MARK_KINDS = ("valuable", "door_automatic", "door_hinged", "main_gate", "exit", "waypoint", "lamp")
FURNITURE = ("table", "bed", "sofa", "cupboard")
DOORS = tuple(DOOR_PREFABS)
BLOCKING = ("wall", "window", "lift", "exit") + DOORS
FACINGS = {"north": 180.0, "south": 0.0, "west": 90.0, "east": -90.0}  # front side -> yaw
START_FACING = {"north": 0.0, "east": 90.0, "south": 180.0, "west": -90.0}

DEFAULT_COLOURS = {
    "wall": [0.52, 0.48, 0.42], "ground": [0.16, 0.22, 0.13], "ceiling": [0.6, 0.6, 0.57],
    "glass": [0.1, 0.14, 0.28], "threshold": [0.35, 0.33, 0.3], "hedge": [0.1, 0.2, 0.1],
}
DEFAULT_FLOORS = [[0.42, 0.3, 0.2], [0.55, 0.53, 0.48], [0.36, 0.18, 0.16], [0.3, 0.33, 0.38]]
FURNITURE_COLOURS = {
    "wood": [0.36, 0.23, 0.13], "dark_wood": [0.25, 0.16, 0.1], "linen": [0.85, 0.84, 0.8],
    "blanket": [0.3, 0.35, 0.55], "fabric": [0.45, 0.2, 0.18], "lamp": [1.0, 0.84, 0.45],
    "exit": [0.15, 0.9, 0.35], "door": [0.4, 0.26, 0.15],
}


class PlanError(Exception):
    """A fault in a plan or overlay, with the file, line and column it names."""

    def __init__(self, file: str, line: int, column: int, message: str):
        super().__init__(f"{file}:{line}:{column}: {message}")
        self.file, self.line, self.column, self.message = file, line, column, message


# ----------------------------------------------------------------------------- numbers

def num(x):
    """Rounds to 4 decimals and writes whole numbers without a fraction, so output is stable."""
    if isinstance(x, bool) or not isinstance(x, (int, float)):
        return x
    r = round(float(x), 4)
    if r == 0:
        return 0
    return int(r) if r == int(r) else r


def vec(*xs):
    return [num(x) for x in xs]


# ----------------------------------------------------------------------------- the plan

@dataclass
class Mark:
    kind: str
    name: str
    options: dict
    line: int


@dataclass
class Storey:
    name: str
    height: float
    line: int
    rows: list = field(default_factory=list)       # strings, padded to the plan's width
    row_lines: list = field(default_factory=list)  # file line of each row
    row_cols: list = field(default_factory=list)   # file column of each row's first cell
    base: float = 0.0


@dataclass
class Plan:
    path: str
    scene: str = ""
    cell: float = 1.0
    storeys: list = field(default_factory=list)
    marks: dict = field(default_factory=dict)
    faces: dict = field(default_factory=dict)
    ambient: list = field(default_factory=lambda: [0.04, 0.04, 0.06])
    fog: float = 0.03
    moonlight: float = 0.2
    lights: float = 0.6
    colours: dict = field(default_factory=lambda: {k: list(v) for k, v in DEFAULT_COLOURS.items()})
    floors: list = field(default_factory=lambda: [list(c) for c in DEFAULT_FLOORS])

    @property
    def rows(self):
        return len(self.storeys[0].rows)

    @property
    def cols(self):
        return len(self.storeys[0].rows[0])

    def where(self, s: int, r: int, c: int):
        st = self.storeys[s]
        return st.row_lines[r], st.row_cols[r] + c


def _floats(words, count, path, line, what):
    if len(words) != count:
        raise PlanError(path, line, 1, f"{what} takes {count} number(s), found {len(words)}")
    out = []
    for w in words:
        try:
            out.append(float(w))
        except ValueError:
            raise PlanError(path, line, 1, f"{what}: \"{w}\" is not a number") from None
    return out


def _colour_list(text, path, line, what):
    colours = []
    for part in text.split("/"):
        colours.append(_floats(part.split(), 3, path, line, what))
    return colours


def parse_plan(path: str, text: str) -> Plan:
    plan = Plan(path)
    storey = None
    for index, raw in enumerate(text.splitlines(), start=1):
        stripped = raw.strip()
        if stripped.startswith("|"):
            if storey is None:
                raise PlanError(path, index, raw.index("|") + 1, "a grid row before any \"storey\" line")
            body = stripped[1:]
            if body.endswith("|"):
                body = body[:-1]
            storey.rows.append(body)
            storey.row_lines.append(index)
            storey.row_cols.append(raw.index("|") + 2)
            continue
        words = stripped.split()
        if not words or words[0].startswith("#"):
            continue
        key, rest = words[0], words[1:]
        if key == "scene":
            if len(rest) != 1:
                raise PlanError(path, index, 1, "scene takes one name")
            plan.scene = rest[0]
        elif key == "cell":
            plan.cell = _floats(rest, 1, path, index, "cell")[0]
            if plan.cell <= 0:
                raise PlanError(path, index, 1, "cell must be above 0")
        elif key == "storey":
            if len(rest) != 2:
                raise PlanError(path, index, 1, "storey takes a name and a height: storey Ground 3.0")
            height = _floats(rest[1:], 1, path, index, "storey height")[0]
            if height < 2.5:
                raise PlanError(path, index, 1, f"storey height {height} is below 2.5 m: doors would not fit")
            if any(s.name == rest[0] for s in plan.storeys):
                raise PlanError(path, index, 1, f"a second storey named \"{rest[0]}\"")
            storey = Storey(rest[0], height, index)
            plan.storeys.append(storey)
        elif key == "mark":
            _parse_mark(plan, path, index, rest)
        elif key == "face":
            if len(rest) != 2 or rest[0] not in ("P", "N") or rest[1] not in START_FACING:
                raise PlanError(path, index, 1, "face takes P or N and north, east, south or west")
            plan.faces[rest[0]] = START_FACING[rest[1]]
        elif key == "ambient":
            plan.ambient = _floats(rest, 3, path, index, "ambient")
        elif key == "fog":
            plan.fog = _floats(rest, 1, path, index, "fog")[0]
        elif key == "moonlight":
            plan.moonlight = _floats(rest, 1, path, index, "moonlight")[0]
        elif key == "lights":
            plan.lights = 0.0 if rest == ["off"] else _floats(rest, 1, path, index, "lights")[0]
        elif key == "colour":
            if not rest or rest[0] not in DEFAULT_COLOURS:
                raise PlanError(path, index, 1, "colour names one of " + ", ".join(DEFAULT_COLOURS))
            plan.colours[rest[0]] = _floats(rest[1:], 3, path, index, "colour " + rest[0])
        elif key == "floors":
            plan.floors = _colour_list(" ".join(rest), path, index, "floors")
        else:
            raise PlanError(path, index, 1, f"unknown plan line \"{key}\"")
    _check_frame(plan)
    return plan


def _parse_mark(plan, path, line, rest):
    if len(rest) < 2 or len(rest[0]) != 1 or not ("a" <= rest[0] <= "z"):
        raise PlanError(path, line, 1, "mark takes a letter a..z, a kind and a name: mark a valuable Necklace")
    letter, kind = rest[0], rest[1]
    if kind not in MARK_KINDS:
        raise PlanError(path, line, 1, f"mark {letter}: unknown kind \"{kind}\" (one of {', '.join(MARK_KINDS)})")
    if letter in plan.marks:
        raise PlanError(path, line, 1, f"letter \"{letter}\" is marked twice")
    name, options = "", {}
    for word in rest[2:]:
        if "=" in word:
            k, v = word.split("=", 1)
            options[k] = v
        elif not name:
            name = word
        else:
            raise PlanError(path, line, 1, f"mark {letter}: unexpected \"{word}\"")
    allowed = {"facing"} if kind in DOORS else {"intensity", "range"} if kind == "lamp" else set()
    for k, v in options.items():
        if k not in allowed:
            raise PlanError(path, line, 1, f"mark {letter}: unknown option \"{k}\"")
        if k == "facing" and v not in FACINGS:
            raise PlanError(path, line, 1, f"mark {letter}: facing is north, east, south or west, not \"{v}\"")
    if kind == "waypoint":
        if not name.isdigit() or int(name) < 1:
            raise PlanError(path, line, 1, f"mark {letter}: a waypoint takes its walking order, a number from 1")
    elif not name:
        raise PlanError(path, line, 1, f"mark {letter}: a {kind} needs a name")
    plan.marks[letter] = Mark(kind, name, options, line)


def _check_frame(plan):
    if not plan.scene:
        raise PlanError(plan.path, 1, 1, "no \"scene NAME\" line")
    if not plan.storeys:
        raise PlanError(plan.path, 1, 1, "no storey")
    if len(plan.storeys) > 4:
        raise PlanError(plan.path, plan.storeys[4].line, 1, "at most four storeys (floor volumes Floor_1..Floor_4)")
    first = plan.storeys[0]
    for st in plan.storeys:
        if not st.rows:
            raise PlanError(plan.path, st.line, 1, f"storey {st.name} has no grid rows")
        if len(st.rows) != len(first.rows):
            raise PlanError(plan.path, st.line, 1,
                            f"storey {st.name} has {len(st.rows)} rows, {first.name} has {len(first.rows)}: "
                            "draw every storey on the same frame")
    width = max(len(r) for st in plan.storeys for r in st.rows)
    base = 0.0
    for st in plan.storeys:
        st.rows = [r.ljust(width) for r in st.rows]
        st.base = base
        base += st.height


# ----------------------------------------------------------------------------- cells

class Grid:
    """One storey's cells as kinds, with the marks they name."""

    def __init__(self, plan: Plan, s: int):
        self.plan, self.s = plan, s
        self.storey = plan.storeys[s]
        self.rows, self.cols = plan.rows, plan.cols
        self.kind = [[""] * self.cols for _ in range(self.rows)]
        self.mark = [[None] * self.cols for _ in range(self.rows)]
        for r, row in enumerate(self.storey.rows):
            for c, ch in enumerate(row):
                if ch in FIXED:
                    self.kind[r][c] = FIXED[ch]
                elif ch in plan.marks:
                    self.mark[r][c] = plan.marks[ch]
                    self.kind[r][c] = plan.marks[ch].kind
                else:
                    line, col = plan.where(s, r, c)
                    raise PlanError(plan.path, line, col, f"unknown cell \"{ch}\" in storey {self.storey.name} "
                                    "(not in the legend and not marked)")
        self.outdoor = [[False] * self.cols for _ in range(self.rows)]
        self.indoor = [[False] * self.cols for _ in range(self.rows)]
        self._classify()

    def char(self, r, c):
        return self.storey.rows[r][c]

    def at(self, r, c):
        if 0 <= r < self.rows and 0 <= c < self.cols:
            return self.kind[r][c]
        return None

    def fail(self, r, c, message):
        line, col = self.plan.where(self.s, r, c)
        raise PlanError(self.plan.path, line, col, message)

    def passable(self, r, c):
        return self.kind[r][c] not in BLOCKING

    def _classify(self):
        if self.s > 0:
            for r in range(self.rows):
                for c in range(self.cols):
                    k = self.kind[r][c]
                    if k == "open":
                        continue
                    self.indoor[r][c] = self.passable(r, c)
            return
        # Outdoors is what the grid's edge reaches without crossing a wall, door or window.
        queue = [(r, c) for r in range(self.rows) for c in range(self.cols)
                 if (r in (0, self.rows - 1) or c in (0, self.cols - 1)) and self.passable(r, c)]
        for r, c in queue:
            self.outdoor[r][c] = True
        head = 0
        while head < len(queue):
            r, c = queue[head]
            head += 1
            if self.kind[r][c] == "floor":
                self.fail(r, c, "indoor floor '.' is open to the outside: close the walls around it "
                                "or draw the outdoors as spaces")
            for dr, dc in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                nr, nc = r + dr, c + dc
                if 0 <= nr < self.rows and 0 <= nc < self.cols and not self.outdoor[nr][nc] \
                        and self.passable(nr, nc):
                    self.outdoor[nr][nc] = True
                    queue.append((nr, nc))
        for r in range(self.rows):
            for c in range(self.cols):
                self.indoor[r][c] = (self.passable(r, c) and not self.outdoor[r][c]
                                     and self.kind[r][c] != "open")

    # -- positions (cell centres and rectangles in world metres)
    def x(self, c):
        return (c + 0.5) * self.plan.cell

    def z(self, r):
        return (self.rows - 1 - r + 0.5) * self.plan.cell

    def rect(self, r0, c0, r1, c1):
        """World extent of rows r0..r1, columns c0..c1 (inclusive): x0, x1, z0, z1."""
        cell = self.plan.cell
        return c0 * cell, (c1 + 1) * cell, (self.rows - 1 - r1) * cell, (self.rows - r0) * cell


def merge_rects(mask):
    """Greedy cover of a boolean grid by rectangles: runs along rows, grown down while the
    same run repeats. Returns (r0, c0, r1, c1) in reading order."""
    rows = len(mask)
    cols = len(mask[0]) if rows else 0
    used = [[False] * cols for _ in range(rows)]
    out = []
    for r in range(rows):
        c = 0
        while c < cols:
            if not mask[r][c] or used[r][c]:
                c += 1
                continue
            c1 = c
            while c1 + 1 < cols and mask[r][c1 + 1] and not used[r][c1 + 1]:
                c1 += 1
            r1 = r
            while r1 + 1 < rows and all(mask[r1 + 1][k] and not used[r1 + 1][k] for k in range(c, c1 + 1)):
                r1 += 1
            for rr in range(r, r1 + 1):
                for k in range(c, c1 + 1):
                    used[rr][k] = True
            out.append((r, c, r1, c1))
            c = c1 + 1
    return out


def components(mask):
    """4-connected regions of a boolean grid, each a sorted list of cells, in reading order."""
    rows, cols = len(mask), len(mask[0])
    seen = [[False] * cols for _ in range(rows)]
    regions = []
    for r in range(rows):
        for c in range(cols):
            if not mask[r][c] or seen[r][c]:
                continue
            seen[r][c] = True
            stack, cells = [(r, c)], []
            while stack:
                cr, cc = stack.pop()
                cells.append((cr, cc))
                for nr, nc in ((cr - 1, cc), (cr + 1, cc), (cr, cc - 1), (cr, cc + 1)):
                    if 0 <= nr < rows and 0 <= nc < cols and mask[nr][nc] and not seen[nr][nc]:
                        seen[nr][nc] = True
                        stack.append((nr, nc))
            regions.append(sorted(cells))
    return regions


# ----------------------------------------------------------------------------- scene objects

def obj(name, position=None, scale=None, rotation=None, components_=None, children=None, **props):
    o = {"name": name}
    for k in ("tag", "layer", "active"):
        if k in props:
            o[k] = props.pop(k)
    if props:
        raise TypeError(f"unknown object properties {sorted(props)}")
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None and any(abs(a) > 1e-9 for a in rotation):
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    if components_:
        o["components"] = components_
    if children is not None:
        o["children"] = children
    return o


def mesh(colour, primitive="box", emissive=False):
    fields = {}
    if primitive != "box":
        fields["primitive"] = primitive
    fields["color"] = vec(*colour, 1)
    if emissive:
        fields["emissive"] = True
    return {"type": "MeshRenderer", "fields": fields}


def box_collider(trigger=False, size=None, center=None):
    fields = {}
    if trigger:
        fields["is_trigger"] = True
    if size is not None:
        fields["size"] = vec(*size)
    if center is not None:
        fields["center"] = vec(*center)
    c = {"type": "BoxCollider"}
    if fields:
        c["fields"] = fields
    return c


def solid_box(name, x0, x1, y0, y1, z0, z1, colour, collide=True, emissive=False):
    """An axis-aligned box from its extents: a scaled unit box with a matching collider."""
    comps = [mesh(colour, emissive=emissive)]
    if collide:
        comps.append(box_collider())
    return obj(name, position=((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
               scale=(x1 - x0, y1 - y0, z1 - z0), components_=comps)


def light(kind, colour, intensity, range_=None):
    fields = {"kind": kind, "color": vec(*colour, 1), "intensity": num(intensity)}
    if range_ is not None:
        fields["range"] = num(range_)
    return {"type": "Light", "fields": fields}


# ----------------------------------------------------------------------------- the builder

class Builder:
    def __init__(self, plan: Plan):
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
        if self.valuables:
            self.roots.append(obj("Valuables", children=self.valuables))
        if self.waypoints:
            self.check_waypoints()
            self.roots.append(obj("Waypoints", children=[self.waypoints[k][0] for k in sorted(self.waypoints)]))
        self.roots.extend(self.exits)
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
        groups = {k: [] for k in ("Walls", "Windows", "Floors", "Ceilings", "Furniture", "Lights", "Doors", "Frames")}
        self.walls(g, groups)
        self.windows(g, groups)
        self.floors(g, groups)
        self.ceilings(g, groups)
        self.furniture(g, groups)
        self.doors(g, groups)
        self.things(g, groups)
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
        parts = [solid_box("Ground", -m, x1 + m, -0.5, 0, -m, z1 + m, self.plan.colours["ground"])]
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
            groups["Walls"].append(solid_box(f"Wall{len(groups['Walls']) + 1}", x0, x1, b, b + h, z0, z1,
                                             self.plan.colours["wall"]))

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
                solid_box("Glass", gx0, gx1, b + WINDOW_SILL, b + WINDOW_TOP, gz0, gz1,
                          self.plan.colours["glass"], emissive=True),
            ]))

    def floors(self, g, groups):
        b = g.storey.base
        lift_cells = self.lift_cells(g.s)
        if g.s > 0:
            # The slab under this storey: every drawn cell but the shaft the cabin rises through.
            mask = [[g.kind[r][c] != "open" and (r, c) not in lift_cells for c in range(g.cols)]
                    for r in range(g.rows)]
            for i, (r0, c0, r1, c1) in enumerate(merge_rects(mask), start=1):
                x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
                groups["Floors"].append(solid_box(f"Slab{i}", x0, x1, b - SLAB, b, z0, z1,
                                                  self.plan.colours["ceiling"]))
        for i, cells in enumerate(components(g.indoor), start=1):
            colour = self.plan.floors[(i - 1 + g.s) % len(self.plan.floors)]
            cellset = set(cells)
            mask = [[(r, c) in cellset for c in range(g.cols)] for r in range(g.rows)]
            for j, (r0, c0, r1, c1) in enumerate(merge_rects(mask), start=1):
                x0, x1, z0, z1 = g.rect(r0, c0, r1, c1)
                groups["Floors"].append(obj(f"Room{i}Floor{j}", position=((x0 + x1) / 2, b + 0.01, (z0 + z1) / 2),
                                            scale=(x1 - x0, 1, z1 - z0), components_=[mesh(colour, "plane")]))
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
            groups["Ceilings"].append(solid_box(f"Roof{i}", x0, x1, b + h, b + h + SLAB, z0, z1,
                                                self.plan.colours["ceiling"]))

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
        # Behind the door, seen from its front: where whoever opened it has passed through.
        back = {"south": (0, 1), "north": (0, -1), "west": (1, 0), "east": (-1, 0)}[facing]
        d = 2.0
        px, pz = cx + back[0] * d, cz + back[1] * d
        size = (1.2 * width, 2.2, 0.6) if back[0] == 0 else (0.6, 2.2, 1.2 * width)
        closer_name = "Door03" if door_name == "door_3" else "Door0"
        self.closers.append(obj(door_name, layer=2, children=[
            obj(closer_name, layer=2, position=(px, g.storey.base + 1.1, pz),
                components_=[box_collider(trigger=True, size=size)])]))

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
        name = mark.name if mark else f"Valuable{n}"
        self.unique("Valuables", name, g.s, r, c)
        groups["Furniture"].append(solid_box(f"Shelf{n}", sx0, sx1, b, b + SHELF_TOP, sz0, sz1,
                                             FURNITURE_COLOURS["wood"]))
        self.valuables.append({"prefab": "valuable", "name": name,
                               "position": vec((sx0 + sx1) / 2, b + SHELF_TOP + 0.16, (sz0 + sz1) / 2)})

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

    def lamp(self, g, groups, r, c, mark):
        b = g.storey.base
        intensity = float(mark.options.get("intensity", 0.8))
        range_ = float(mark.options.get("range", 5))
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
        if fields:
            inst["overrides"] = {"": {"Game_controller": fields}}
        return inst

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


# ----------------------------------------------------------------------------- JSON with positions

class JsonReader:
    """A small JSON reader that allows // and /* */ comments and remembers where every object
    key stands, so that overlay faults can name their line and column."""

    def __init__(self, path, text):
        self.path, self.text, self.i = path, text, 0
        self.key_pos = {}  # (id(dict), key) -> (line, column)

    def where(self, i=None):
        i = self.i if i is None else i
        line = self.text.count("\n", 0, i) + 1
        col = i - (self.text.rfind("\n", 0, i) + 1) + 1
        return line, col

    def fail(self, message, i=None):
        line, col = self.where(i)
        raise PlanError(self.path, line, col, message)

    def skip(self):
        t = self.text
        while self.i < len(t):
            ch = t[self.i]
            if ch in " \t\r\n":
                self.i += 1
            elif t.startswith("//", self.i):
                j = t.find("\n", self.i)
                self.i = len(t) if j < 0 else j
            elif t.startswith("/*", self.i):
                j = t.find("*/", self.i + 2)
                if j < 0:
                    self.fail("a /* comment that never ends")
                self.i = j + 2
            else:
                break

    def parse(self):
        self.skip()
        value = self.value()
        self.skip()
        if self.i != len(self.text):
            self.fail("text after the end of the JSON value")
        return value

    def value(self):
        self.skip()
        if self.i >= len(self.text):
            self.fail("the file ends where a value should be")
        ch = self.text[self.i]
        if ch == "{":
            return self.object()
        if ch == "[":
            return self.array()
        if ch == '"':
            return self.string()
        for word, val in (("true", True), ("false", False), ("null", None)):
            if self.text.startswith(word, self.i):
                self.i += len(word)
                return val
        return self.number()

    def object(self):
        out = {}
        self.i += 1
        self.skip()
        if self.text.startswith("}", self.i):
            self.i += 1
            return out
        while True:
            self.skip()
            if not self.text.startswith('"', self.i):
                self.fail("an object key must be a string in double quotes")
            start = self.i
            key = self.string()
            if key in out:
                self.fail(f"the key \"{key}\" appears twice", start)
            self.skip()
            if not self.text.startswith(":", self.i):
                self.fail("':' expected after an object key")
            self.i += 1
            out[key] = self.value()
            self.key_pos[(id(out), key)] = self.where(start)
            self.skip()
            if self.text.startswith(",", self.i):
                self.i += 1
                continue
            if self.text.startswith("}", self.i):
                self.i += 1
                return out
            self.fail("',' or '}' expected")

    def array(self):
        out = []
        self.i += 1
        self.skip()
        if self.text.startswith("]", self.i):
            self.i += 1
            return out
        while True:
            out.append(self.value())
            self.skip()
            if self.text.startswith(",", self.i):
                self.i += 1
                continue
            if self.text.startswith("]", self.i):
                self.i += 1
                return out
            self.fail("',' or ']' expected")

    def string(self):
        t = self.text
        self.i += 1
        out = []
        while True:
            if self.i >= len(t):
                self.fail("a string that never ends")
            ch = t[self.i]
            if ch == '"':
                self.i += 1
                return "".join(out)
            if ch == "\n":
                self.fail("a line break inside a string")
            if ch == "\\":
                esc = t[self.i + 1:self.i + 2]
                simple = {'"': '"', "\\": "\\", "/": "/", "b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t"}
                if esc in simple:
                    out.append(simple[esc])
                    self.i += 2
                    continue
                if esc == "u":
                    try:
                        out.append(chr(int(t[self.i + 2:self.i + 6], 16)))
                    except ValueError:
                        self.fail("a bad \\u escape")
                    self.i += 6
                    continue
                self.fail(f"an unknown escape \\{esc}")
            out.append(ch)
            self.i += 1

    def number(self):
        t = self.text
        start = self.i
        while self.i < len(t) and t[self.i] in "+-0123456789.eE":
            self.i += 1
        word = t[start:self.i]
        try:
            if any(ch in word for ch in ".eE"):
                return float(word)
            return int(word)
        except ValueError:
            self.fail(f"\"{word or t[start:start + 1]}\" is not a JSON value", start)


# ----------------------------------------------------------------------------- the overlay

OVERRIDE_PROPS = ("name", "tag", "layer", "active", "position", "rotation", "scale")


class Overlay:
    def __init__(self):
        self.objects = []
        self.overrides = []  # (path, override, reader, owner dict)

    def load(self, path, seen=()):
        if os.path.abspath(path) in seen:
            raise PlanError(path, 1, 1, "the overlay includes itself")
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError as e:
            raise PlanError(path, 1, 1, f"cannot read the overlay: {e.strerror}") from None
        reader = JsonReader(path, text)
        doc = reader.parse()
        if not isinstance(doc, dict):
            reader.fail("an overlay is a JSON object", 0)
        for key in doc:
            if key not in ("include", "objects", "overrides"):
                line, col = reader.key_pos[(id(doc), key)]
                raise PlanError(path, line, col, f"unknown overlay key \"{key}\" (include, objects, overrides)")
        for inc in doc.get("include", []):
            if not isinstance(inc, str):
                reader.fail("include lists file names", 0)
            self.load(os.path.join(os.path.dirname(path), inc), seen + (os.path.abspath(path),))
        objects = doc.get("objects", [])
        if not isinstance(objects, list):
            line, col = reader.key_pos[(id(doc), "objects")]
            raise PlanError(path, line, col, "\"objects\" is a list of objects")
        self.objects.extend(objects)
        overrides = doc.get("overrides", {})
        if not isinstance(overrides, dict):
            line, col = reader.key_pos[(id(doc), "overrides")]
            raise PlanError(path, line, col, "\"overrides\" maps object paths to overrides")
        for p, ov in overrides.items():
            if not isinstance(ov, dict):
                line, col = reader.key_pos[(id(overrides), p)]
                raise PlanError(path, line, col, f"the override of \"{p}\" must be an object")
            self.overrides.append((p, ov, reader, overrides))


def merge_override(into, ov):
    """Merges one OVERRIDE into another: lists add, component field maps merge, the rest
    replaces."""
    for key, value in ov.items():
        if key in ("components", "children"):
            into.setdefault(key, []).extend(value)
        elif key in OVERRIDE_PROPS:
            into[key] = value
        else:
            target = into.setdefault(key, {})
            target.update(value)


def apply_overlay(scene, overlay: Overlay):
    scene["objects"].extend(overlay.objects)
    for path, ov, reader, owner in overlay.overrides:
        line, col = reader.key_pos[(id(owner), path)]
        apply_override(scene["objects"], path, ov, reader.path, line, col)
    for root in scene["objects"]:
        fold_added_components(root)


def fold_added_components(node):
    """An override block's type keys see only the prefab's own components, so a field set on a
    component the same block adds (one overlay adds it, another sets its fields) goes into
    that component's description instead."""
    for block in node.get("overrides", {}).values():
        added = block.get("components", [])
        for key in [k for k in block if k not in OVERRIDE_PROPS + ("components", "children")]:
            mine = [c for c in added if c.get("type") == key]
            if len(mine) != 1:
                continue
            for fname, fvalue in block.pop(key).items():
                if fname == "enabled":
                    mine[0]["enabled"] = fvalue
                else:
                    mine[0].setdefault("fields", {})[fname] = fvalue
    for child in node.get("children", []):
        fold_added_components(child)


def apply_override(roots, path, ov, file, line, col):
    parts = [p for p in path.split("/")] if path else []
    if not parts or any(not p for p in parts):
        raise PlanError(file, line, col, f"\"{path}\" is not an object path (names joined by '/')")
    siblings, node = roots, None
    for i, part in enumerate(parts):
        found = [o for o in siblings if o.get("name") == part]
        if not found:
            if node is not None and "prefab" in node:
                rest = "/".join(parts[i:])
                merge_override(node.setdefault("overrides", {}).setdefault(rest, {}), ov)
                return
            where = "the scene's roots" if node is None else f"\"{'/'.join(parts[:i])}\""
            raise PlanError(file, line, col, f"no object \"{part}\" under {where} (path \"{path}\")")
        node = found[0]
        siblings = node.get("children", [])
    if "prefab" in node:
        # The instance's own properties stand beside "prefab" (they outrank an override of
        # the root); the rest overrides the instance root.
        rest = {k: v for k, v in ov.items() if k not in OVERRIDE_PROPS}
        for k in OVERRIDE_PROPS:
            if k in ov:
                node[k] = ov[k]
        if rest:
            merge_override(node.setdefault("overrides", {}).setdefault("", {}), rest)
        return
    apply_to_object(node, ov, path, file, line, col)


def apply_to_object(node, ov, path, file, line, col):
    for key, value in ov.items():
        if key in ("components", "children"):
            node.setdefault(key, []).extend(value)
        elif key in OVERRIDE_PROPS:
            node[key] = value
        else:
            matches = [c for c in node.get("components", []) if c.get("type") == key]
            if len(matches) != 1:
                what = "no" if not matches else "two"
                raise PlanError(file, line, col, f"\"{path}\" has {what} {key} component"
                                                 f"{'' if not matches else 's'} to override")
            comp = matches[0]
            for fname, fvalue in value.items():
                if fname == "enabled":
                    comp["enabled"] = fvalue
                else:
                    comp.setdefault("fields", {})[fname] = fvalue


# ----------------------------------------------------------------------------- writing

WIDTH = 120
OBJECT_TAILS = ("components", "overrides", "children")


def dumps(value, indent=0, lead=0):
    """Stable, readable JSON: a value goes on one line when it fits (after `lead` characters
    of its line), else one item a line; scene objects keep their properties on one line."""
    flat = _flat(value)
    if indent + lead + len(flat) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return flat
    if isinstance(value, dict) and ("name" in value or "prefab" in value):
        return dump_object(value, indent)
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = []
        for k, v in value.items():
            key = _flat(k) + ": "
            items.append(pad + key + dumps(v, indent + 2, len(key)))
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def dump_object(o, indent):
    head = ", ".join(f"{_flat(k)}: {_flat(v)}" for k, v in o.items() if k not in OBJECT_TAILS)
    parts = ["{ " + head]
    pad = " " * (indent + 2)
    for key in OBJECT_TAILS:
        if key not in o:
            continue
        value = o[key]
        if key == "overrides" or not value or (key == "components" and
                                                 indent + len(key) + 6 + len(_flat(value)) <= WIDTH):
            parts.append(pad + f"\"{key}\": " + dumps(value, indent + 2, len(key) + 4))
            continue
        items = [" " * (indent + 4) + dumps(v, indent + 4) for v in value]
        parts.append(pad + f"\"{key}\": [\n" + ",\n".join(items) + " ]")
    return ",\n".join(parts) + " }"


def _flat(value):
    if isinstance(value, dict):
        return "{ " + ", ".join(f"{_flat(k)}: {_flat(v)}" for k, v in value.items()) + " }" if value else "{}"
    if isinstance(value, list):
        return "[" + ", ".join(_flat(v) for v in value) + "]"
    if isinstance(value, bool) or value is None:
        return {True: "true", False: "false", None: "null"}[value]
    if isinstance(value, (int, float)):
        v = num(value)
        return repr(v) if isinstance(v, float) else str(v)
    if isinstance(value, str):
        out = ['"']
        for ch in value:
            if ch in '"\\':
                out.append("\\" + ch)
            elif ord(ch) < 0x20:
                out.append(f"\\u{ord(ch):04x}")
            else:
                out.append(ch)
        out.append('"')
        return "".join(out)
    raise TypeError(f"cannot write {type(value).__name__}")


def header(plan_rel, overlay_rel):
    return (f"// Generated by tools/floorplan.py from {plan_rel} and {overlay_rel}: do not edit.\n"
            f"// Change the plan or the overlay and run: python3 tools/floorplan.py {plan_rel}\n")


def render(plan_path, overlay_path, root):
    with open(plan_path, encoding="utf-8") as f:
        plan = parse_plan(plan_path, f.read())
    scene = Builder(plan).build()
    if os.path.exists(overlay_path):
        overlay = Overlay()
        overlay.load(overlay_path)
        apply_overlay(scene, overlay)
    def rel(p):
        return os.path.relpath(p, root).replace(os.sep, "/")
    return header(rel(plan_path), rel(overlay_path)) + dumps(scene) + "\n"


def default_paths(plan_path, root):
    stem = os.path.basename(plan_path)
    if stem.endswith(".plan"):
        stem = stem[:-len(".plan")]
    overlay = os.path.join(os.path.dirname(plan_path), stem + ".overlay.json")
    out = os.path.join(root, "content", "scenes", stem + ".json")
    return overlay, out


def main(argv=None):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description="Turns a house's floor plan into its scene file.")
    ap.add_argument("plan")
    ap.add_argument("--overlay")
    ap.add_argument("--out")
    ap.add_argument("--check", action="store_true", help="compare with the written scene instead of writing it")
    args = ap.parse_args(argv)
    overlay, out = default_paths(args.plan, root)
    overlay = args.overlay or overlay
    out = args.out or out
    try:
        text = render(args.plan, overlay, root)
    except PlanError as e:
        print(str(e), file=sys.stderr)
        return 2
    except OSError as e:
        print(f"{e.filename}: {e.strerror}", file=sys.stderr)
        return 2
    if args.check:
        try:
            with open(out, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print(f"{out}: not what {args.plan} makes; run python3 tools/floorplan.py {args.plan}", file=sys.stderr)
            return 1
        return 0
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
