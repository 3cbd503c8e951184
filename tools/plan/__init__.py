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
    valuable NAME kind=KIND             a valuable drawn by prefabs/valuables/KIND.json
    food / key / case / throwable / banana / oil / dynamite / rope / peek_point NAME
                                        one cell: the prefab (food.json, ..., tools/NAME.json)
                                        on the floor, under Food/, Keys/, Cases/, Throwables/,
                                        Tools/, PeekPoints/; a house with one food, key or case
                                        points Object_ToEatOrKeyPicked at it; a throwable
                                        letter drawn in several cells makes NAME1, NAME2, ...
    figure NAME pose=sleeping|reading|fallen [facing=...]   figure_pose.json under Figures/
    hidden_door NAME [facing=...]       a wall-coloured door in a wall line (hidden_door.json)
    cctv / outdoor_counter NAME         a filled rectangle: the watchers' volume, sized to it
    dog NAME                            a north-south line: the dog at its middle, turning
                                        points at its ends (Dogs/NAMEBeat/TurnSouth, TurnNorth)
    safe_zone DOG                       a filled rectangle: a safe zone of that dog
    street NAME vehicle=bus|tuk_tuk     a line or ring: the vehicle and its path's corners
    animal NAME                         a line or ring: the cat and its loop (Animals/)
    furniture KIND                      a filled rectangle: prefabs/furniture/KIND.json, its
                                        back to the wall it stands against
    spot NAME                           Spots/NAME at standing height, for place and walk-to
  Letters a..z and the symbols !%&*+:;<=>@^~?-_/()[]{} can be marked. Dogs, vehicles and animals are
  wired (Dog_turners, turnDog, dogTriggerHandler, Dino_Path) only when their prefab's root
  carries Dog, Vehicle or Cat; --prefabs DIR names another prefab folder.
    navigation                          (a plan line) writes the walkable cells (Navigation)
    valuables NAME NAME ...             (a plan line) names the $ valuables in the order the
                                        tool meets them (storey by storey, each row west to
                                        east, the north row first); the rest stay Valuable<n>
    material wall|floor|ground|ceiling TEXTURE [METRES]     textures, tiled every METRES
    room STOREY C0..C1 R0..R1 floor|wall TEXTURE METRES [R G B]    (or: ... paint R G B)
                                        a room's own floor or wall look over the indoor cells
                                        of columns C0..C1 and rows R0..R1 (counted from 0 at
                                        the drawing's top-left cell), tinted (default white);
                                        paint is the colour alone, no picture (cheaper);
                                        walls get a thin skin on the room's side (around a
                                        window's glass, not over it), under House/<Storey>/
                                        Linings; where two lines cover a cell the first wins
    glass R G B A                       see-through window panes (A: how opaque); without it
                                        panes are lit, opaque colour
  A valuable of a kind faces the room (its back to the shelf's wall) and its collider is at
  least the 0.3 m cube the level probe is aimed at, centred on the eye line.

---- what the plan makes (paths for the overlay)
    RenderSettings, Moonlight
    House/<Storey>/ Walls/Wall<n>, Windows/Window<n> (Sill, Lintel, Glass), Floors (room
      floors, thresholds, upper slabs), Ceilings, Furniture (pieces and valuable shelves),
      Lights/Room<n> (one dim lamp per room), Doors/<door name> (prefab instances), Frames
      (lintels, lift jambs, exit doors); the ground storey also Ground and its Boundary hedge
    House/DoorClosers/<door name>/Behind/Door0, .../Before/Door0   closing volumes 2 m
                                          behind and 2 m before each hinged door, switched on
                                          as a group (the player's and neighbour's close
                                          colliders); the one across the doorway from the
                                          opener shuts the door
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

from .builder import Builder
from .cli import main
from .errors import PlanError
from .grid import Grid, components, merge_rects
from .jsonc import load_jsonc, read_jsonc
from .legend import EYE_HEIGHT, SHELF_TOP, STAND_HEIGHT
from .overlay import Overlay, apply_overlay
from .reading import parse_plan
from .writer import default_paths, dumps, render

__all__ = ["Builder", "main", "PlanError", "Grid", "components", "merge_rects", "load_jsonc", "read_jsonc",
           "EYE_HEIGHT", "SHELF_TOP", "STAND_HEIGHT", "Overlay", "apply_overlay", "parse_plan", "default_paths",
           "dumps", "render"]
