"""Reads a plan file: its settings lines, its marks and its storeys' grid rows, checked so that
every fault names its line and column. May touch: nothing (the text is given)."""

import math
from dataclasses import dataclass, field

from .errors import PlanError
from .legend import (DEFAULT_COLOURS, DEFAULT_FLOORS, FACINGS, FURNITURE_KINDS, MARK_KINDS, MARK_OPTIONS,
                     MARK_REQUIRED, MARK_SYMBOLS, MATERIAL_SURFACES, START_FACING)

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
class RoomLook:
    """A room's floor or wall look over a rectangle of one storey's cells."""
    storey: str
    r0: int
    c0: int
    r1: int
    c1: int
    surface: str
    texture: str        # None: paint, the colour alone
    tile: float
    colour: list
    line: int

    def holds(self, r, c):
        return self.r0 <= r <= self.r1 and self.c0 <= c <= self.c1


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
    materials: dict = field(default_factory=dict)  # surface -> (texture asset name, metres per tile)
    navigation: bool = False
    valuable_names: list = field(default_factory=list)  # the $ valuables' names, in build order
    valuable_names_line: int = 0
    rooms: list = field(default_factory=list)      # RoomLook per "room" line, in plan order
    glass: list = None                             # RGBA of see-through window panes, or None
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
            value = float(w)
        except ValueError:
            raise PlanError(path, line, 1, f"{what}: \"{w}\" is not a number") from None
        # float() takes "inf", "nan" and 1e999; no size, height or light in a plan is that.
        if not math.isfinite(value):
            raise PlanError(path, line, 1, f"{what}: \"{w}\" is not a finite number")
        out.append(value)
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
        elif key == "material":
            _parse_material(plan, path, index, rest)
        elif key == "room":
            plan.rooms.append(_parse_room(path, index, rest))
        elif key == "glass":
            plan.glass = _floats(rest, 4, path, index, "glass")
            if not 0 <= plan.glass[3] <= 1:
                raise PlanError(path, index, 1, "glass: the fourth number is how opaque the pane is, 0 to 1")
        elif key == "valuables":
            if plan.valuable_names:
                raise PlanError(path, index, 1, "a second valuables line")
            if not rest or not all(_is_word(w) for w in rest):
                raise PlanError(path, index, 1, "valuables takes the names of the $ valuables: valuables Clock Radio")
            plan.valuable_names, plan.valuable_names_line = rest, index
        elif key == "navigation":
            if rest:
                raise PlanError(path, index, 1, "navigation takes nothing more")
            plan.navigation = True
        else:
            raise PlanError(path, index, 1, f"unknown plan line \"{key}\"")
    _check_frame(plan)
    return plan


def _parse_material(plan, path, line, rest):
    if len(rest) not in (2, 3) or rest[0] not in MATERIAL_SURFACES:
        raise PlanError(path, line, 1, "material takes a surface (" + ", ".join(MATERIAL_SURFACES) +
                        "), a texture name and metres per tile: material floor materials/wood_floor 1.5")
    tile = _floats(rest[2:], 1, path, line, "material tile size")[0] if len(rest) == 3 else 1.0
    if tile <= 0:
        raise PlanError(path, line, 1, "a material's tile size must be above 0")
    plan.materials[rest[0]] = (rest[1], tile)


ROOM_USAGE = ("room takes a storey, its columns and rows (counted from 0 at the drawing's top-left "
              "cell), floor or wall, a texture, metres per tile and an optional tint: "
              "room Ground 3..9 2..6 floor materials/tiles 1 0.9 0.9 0.9")


def _span(text, path, line):
    parts = text.split("..")
    if len(parts) != 2 or not all(p.isdigit() for p in parts) or int(parts[0]) > int(parts[1]):
        raise PlanError(path, line, 1, f"room: \"{text}\" is not a range of cells like 3..9; " + ROOM_USAGE)
    return int(parts[0]), int(parts[1])


def _parse_room(path, line, rest):
    paint = len(rest) > 4 and rest[4] == "paint"
    if len(rest) not in ((8,) if paint else (6, 9)) or rest[3] not in ("floor", "wall"):
        raise PlanError(path, line, 1, ROOM_USAGE)
    c0, c1 = _span(rest[1], path, line)
    r0, r1 = _span(rest[2], path, line)
    if paint:
        return RoomLook(rest[0], r0, c0, r1, c1, rest[3], None, 1.0, _floats(rest[5:], 3, path, line, "paint"), line)
    tile = _floats(rest[5:6], 1, path, line, "room tile size")[0]
    if tile <= 0:
        raise PlanError(path, line, 1, "a room's tile size must be above 0")
    colour = _floats(rest[6:], 3, path, line, "room tint") if len(rest) == 9 else [1.0, 1.0, 1.0]
    return RoomLook(rest[0], r0, c0, r1, c1, rest[3], rest[4], tile, colour, line)


def _is_word(text):
    return bool(text) and all(ch.isalnum() or ch == "_" for ch in text)


def _parse_mark(plan, path, line, rest):
    if len(rest) < 2 or len(rest[0]) != 1 or not ("a" <= rest[0] <= "z" or rest[0] in MARK_SYMBOLS):
        raise PlanError(path, line, 1, f"mark takes a letter a..z (or one of {MARK_SYMBOLS}), a kind and a name: "
                                       "mark a valuable Necklace")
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
    allowed = MARK_OPTIONS.get(kind, set())
    for k, v in options.items():
        if k not in allowed:
            raise PlanError(path, line, 1, f"mark {letter}: unknown option \"{k}\"")
        if k == "facing" and v not in FACINGS:
            raise PlanError(path, line, 1, f"mark {letter}: facing is north, east, south or west, not \"{v}\"")
        if k == "kind" and not _is_word(v):
            raise PlanError(path, line, 1, f"mark {letter}: a valuable's kind is a prefab name, not \"{v}\"")
    if kind in MARK_REQUIRED:
        option, values = MARK_REQUIRED[kind]
        if options.get(option) not in values:
            raise PlanError(path, line, 1, f"mark {letter}: a {kind} takes {option}=" + "|".join(values))
    if kind == "waypoint":
        if not name.isdigit() or int(name) < 1:
            raise PlanError(path, line, 1, f"mark {letter}: a waypoint takes its walking order, a number from 1")
    elif kind == "furniture":
        if name not in FURNITURE_KINDS:
            raise PlanError(path, line, 1, f"mark {letter}: furniture is one of {', '.join(FURNITURE_KINDS)}, "
                                           f"not \"{name}\"")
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
    names = [st.name for st in plan.storeys]
    for room in plan.rooms:
        if room.storey not in names:
            raise PlanError(plan.path, room.line, 1, f"room: no storey named \"{room.storey}\" "
                                                     f"(storeys: {', '.join(names)})")
        if room.r1 >= len(first.rows) or room.c1 >= width:
            raise PlanError(plan.path, room.line, 1, f"room: the cells reach past the drawing "
                                                     f"({width} columns, {len(first.rows)} rows, counted from 0)")


