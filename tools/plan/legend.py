"""What the plan's characters and marks mean, and the measures the game's prefabs and probe
fix (eye height, shelf height, lift size, door runs). May touch: nothing."""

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



# ---- marked things beyond the legend: what each mark kind places, and from which prefab.
# Single cells: an instance standing on the floor at the cell's centre, gathered under a root.
MARKED_PREFABS = {
    # kind: (prefab, root group)
    "food": ("food", "Food"),
    "key": ("key", "Keys"),
    "case": ("case", "Cases"),
    "throwable": ("throwable", "Throwables"),
    "banana": ("tools/banana", "Tools"),
    "oil": ("tools/oil", "Tools"),
    "dynamite": ("tools/dynamite", "Tools"),
    "rope": ("tools/rope", "Tools"),
    "peek_point": ("tools/peek_point", "PeekPoints"),
    "figure": ("figure_pose", "Figures"),
}
# Regions (every cell of the letter, one volume over their bounding rectangle).
MARKED_VOLUMES = {
    "cctv": ("watchers/cctv_volume", "Watchers"),
    "outdoor_counter": ("watchers/outdoor_counter", "Watchers"),
}
VOLUME_HEIGHT = 2.2
VEHICLES = ("bus", "tuk_tuk")
POSES = ("sleeping", "reading", "fallen")
FURNITURE_KINDS = ("sofa", "armchair", "bed", "wardrobe", "table", "chair", "kitchen_unit", "fridge", "stove",
                   "bath", "shelves", "lamp")
MATERIAL_SURFACES = ("wall", "floor", "ground", "ceiling")

MARK_KINDS = MARK_KINDS + tuple(MARKED_PREFABS) + tuple(MARKED_VOLUMES) + (
    "hidden_door", "furniture", "spot", "dog", "safe_zone", "street", "animal")
MARK_OPTIONS = {
    "door_automatic": {"facing"}, "door_hinged": {"facing"}, "main_gate": {"facing"}, "hidden_door": {"facing"},
    "lamp": {"intensity", "range"}, "valuable": {"kind"}, "figure": {"pose", "facing"}, "street": {"vehicle"},
}
MARK_REQUIRED = {"figure": ("pose", POSES), "street": ("vehicle", VEHICLES)}
# Characters a mark may use besides a..z: none of them is in the legend.
MARK_SYMBOLS = "!%&*+:;<=>@^~?-_/()[]{}"
DOORS_AND_HIDDEN = DOORS + ("hidden_door",)
BLOCKING = BLOCKING + ("hidden_door",)
