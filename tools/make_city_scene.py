#!/usr/bin/env python3
"""The city scene "CityMode", written out from a description of its street: one long high
street by day (a two-lane road with its markings, pavements and kerbs, a row of shops with
signs and windows on the north side, houses and a bus stop on the south side, street lamps,
trees, parked cars), and the ten street-crime levels side by side along it, one every 16 m.
Each level root holds its victims and props, its cut-scene cameras, its opening cinematic
and the marker of its target; only the chosen level is switched on. The player, the HUD
(joystick, crime buttons, pause, cleared and fail panels), the level timer and the
level sounds are shared by all ten.

    python3 tools/make_city_scene.py            writes content/scenes/city_mode.json
    python3 tools/make_city_scene.py --check    exit 1 if the committed scene differs

The scene file is generated: change this description and run the tool again (a ctest entry
fails when the committed scene is not what the tool makes).
Coordinates: the street runs along +X; the shops stand north (+Z). Level i is centred on
x = 16 i. UI layout is in the canvas's reference units (1920 x 1080).
May touch: content/scenes/city_mode.json only.
"""

import argparse
import json
import pathlib
import sys

from scene_parts import DANGER, INK, PANEL, PRIMARY, SECONDARY, call, fill, image, node, rect, text, write_or_check
from scene_parts import button as ui_button

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "scenes" / "city_mode.json"

SPACING = 16
HIP = 0.9  # a figure's root above its feet
LEVELS = 10
TIMER = 90  # seconds for every city level

# ---- colours of the street and its people (the screens' own are in scene_parts.py)
CRIME = [0.7, 0.18, 0.16, 0.92]
ASPHALT = [0.22, 0.22, 0.24, 1]
PAVING = [0.62, 0.6, 0.56, 1]
KERB = [0.5, 0.5, 0.5, 1]
GLASS = [0.55, 0.75, 0.85, 1]
SKIN = [0.85, 0.65, 0.5, 1]

MISSIONS = [
    "A taxi is parked at the kerb and the driver has gone for a coffee. Walk up to the "
    "driver's door, look at it and press PICK LOCK. Be gone before the clock runs out.",
    "A lady is walking her dog, a gold necklace round her neck. Walk up to her, look at her "
    "and press SNATCH. Whistle, and her dog will follow you.",
    "A businessman waits by the bank with his briefcase. Walk up to him, look at him and "
    "press SNATCH to punch him and take the case.",
    "The documents lie on the desk behind the office window. Look at the window and press "
    "BREAK WINDOW. When the alarm rings, look at the papers and press TAKE DOCUMENTS.",
    "A fast bike stands locked at the rack outside the cafe. Look at its lock and press "
    "PICK LOCK, then ride off before the police arrive.",
    "A lady with a fine purse is walking her dog. Walk up to her, look at her and press "
    "SNATCH to grab the purse.",
    "A lawyer left his case papers on the desk by the window. Look at the window and press "
    "BREAK WINDOW. Once the alarm rings, take the documents.",
    "A delivery truck carries the shipping papers on its front seat. Look at the cab window "
    "and press BREAK WINDOW, then take the documents when the alarm goes off.",
    "A businessman is busy on his phone, his briefcase in his hand. Walk up to him, look at "
    "him and press SNATCH.",
    "The last job: a racing bike locked by the station. Look at its lock and press PICK "
    "LOCK, then ride away.",
]

TIPS = [
    "Look straight at your target: the crime button shows when it is within reach.",
    "The clock keeps running during the crime. Do not wait too long.",
    "Clear a level to open the next one.",
]


def bx(level):
    return SPACING * level


# ---------------------------------------------------------------- scene helpers

def mesh(name, position, scale, colour, primitive="box", emissive=False, rotation=None, collide=False,
         active=True):
    fields = {"primitive": primitive, "color": colour}
    if emissive:
        fields["emissive"] = True
    components = [{"type": "MeshRenderer", "fields": fields}]
    if collide:
        components.insert(0, {"type": "BoxCollider"})
    return node(name, components, position=position, rotation=rotation, scale=scale, active=active)


def collider(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "fields": {"size": list(size), "center": list(center)}}


def sound(name, clip, loop=False, on_enable=True, active=True, enabled=True):
    c = {"type": "AudioSource", "fields": {"clip": clip, "loop": loop, "play_on_enable": on_enable}}
    if not enabled:
        c["enabled"] = False
    return node(name, [c], active=active)


def camera_object(name, position, rotation, active=False, extra=None):
    components = [{"type": "Camera", "fields": {"main": False, "field_of_view": 55}}]
    return node(name, components, extra, active=active, position=position, rotation=rotation)


def bind(op, arg=None, component="CityModeGameController", target="/Player"):
    return call(target, component, op, arg)


# ---------------------------------------------------------------- people and things

def figure(name, position, coat, rotation=(0, 0, 0), skirt=False, extra=None, components=None, tag=None,
           active=True):
    """A standing person: Body (hips), Head, ArmL, ArmR, LegL, LegR as the figure clips expect."""
    legs = coat if skirt else [0.15, 0.15, 0.2, 1]
    # The root stands at the height of the player's centre (0.9 above the feet), so a victim
    # turned to look at the player turns level instead of leaning.
    position = [position[0], position[1] + HIP, position[2]]
    parts = [
        node("Body", children=[mesh("Torso", [0, 0.32, 0], [0.46, 0.64, 0.26], coat)], position=[0, 1.0 - HIP, 0]),
        node("Head", children=[mesh("Face", [0, 0, 0], [0.24, 0.28, 0.24], SKIN, "sphere"),
                               mesh("Hair", [0, 0.1, -0.02], [0.25, 0.12, 0.25], [0.2, 0.12, 0.08, 1], "sphere")],
             position=[0, 1.62 - HIP, 0]),
        node("ArmL", children=[mesh("Sleeve", [0, -0.3, 0], [0.12, 0.6, 0.12], coat)], position=[-0.3, 1.55 - HIP, 0]),
        node("ArmR", children=[mesh("Sleeve", [0, -0.3, 0], [0.12, 0.6, 0.12], coat)], position=[0.3, 1.55 - HIP, 0]),
        node("LegL", children=[mesh("Leg", [0, -0.5, 0], [0.16, 1.0, 0.16], legs)], position=[-0.12, 1.0 - HIP, 0]),
        node("LegR", children=[mesh("Leg", [0, -0.5, 0], [0.16, 1.0, 0.16], legs)], position=[0.12, 1.0 - HIP, 0]),
    ]
    return node(name, components, parts + (extra or []), position=position, rotation=list(rotation), tag=tag,
                active=active)


def dog(name, position, rotation=(0, 90, 0), fur=(0.55, 0.4, 0.25, 1)):
    fur = list(fur)
    parts = [
        node("Body", children=[mesh("Trunk", [0, 0, 0], [0.3, 0.3, 0.7], fur)], position=[0, 0.45, 0]),
        node("Head", children=[mesh("Skull", [0, 0, 0.05], [0.24, 0.24, 0.3], fur),
                               mesh("Nose", [0, -0.02, 0.22], [0.08, 0.08, 0.08], [0.05, 0.05, 0.05, 1])],
             position=[0, 0.6, 0.4]),
        node("LegFL", children=[mesh("Leg", [0, -0.17, 0], [0.08, 0.34, 0.08], fur)], position=[-0.1, 0.34, 0.25]),
        node("LegFR", children=[mesh("Leg", [0, -0.17, 0], [0.08, 0.34, 0.08], fur)], position=[0.1, 0.34, 0.25]),
        node("LegBL", children=[mesh("Leg", [0, -0.17, 0], [0.08, 0.34, 0.08], fur)], position=[-0.1, 0.34, -0.25]),
        node("LegBR", children=[mesh("Leg", [0, -0.17, 0], [0.08, 0.34, 0.08], fur)], position=[0.1, 0.34, -0.25]),
        node("Tail", children=[mesh("Tip", [0, 0.1, -0.1], [0.05, 0.05, 0.25], fur)], position=[0, 0.55, -0.35]),
    ]
    components = [
        {"type": "Animator", "fields": {"controller": "city_dog", "apply_root_motion": True}},
        {"type": "AudioSource", "fields": {"clip": "dog_bark"}},
    ]
    return node(name, components, parts, position=position, rotation=list(rotation))


def car(name, position, paint, rotation=(0, 0, 0), taxi=False, active=True, extra=None, length=4.2):
    parts = [
        mesh("Chassis", [0, 0.55, 0], [length, 0.7, 1.8], paint),
        mesh("Cabin", [-0.2, 1.15, 0], [length * 0.55, 0.55, 1.6], [0.35, 0.45, 0.55, 1]),
        mesh("Roof", [-0.2, 1.45, 0], [length * 0.55, 0.06, 1.62], paint),
    ]
    for i, (x, z) in enumerate([(-1.3, 0.85), (1.3, 0.85), (-1.3, -0.85), (1.3, -0.85)]):
        parts.append(mesh(f"Wheel{i}", [x * length / 4.2, 0.32, z], [0.64, 0.25, 0.64], [0.06, 0.06, 0.06, 1],
                          "cylinder", rotation=[90, 0, 0]))
    parts.append(mesh("HeadlightL", [length / 2, 0.65, 0.6], [0.04, 0.16, 0.3], [1, 1, 0.85, 1], emissive=True))
    parts.append(mesh("HeadlightR", [length / 2, 0.65, -0.6], [0.04, 0.16, 0.3], [1, 1, 0.85, 1], emissive=True))
    if taxi:
        parts.append(mesh("TaxiSign", [-0.2, 1.6, 0], [0.6, 0.22, 0.25], [1, 0.95, 0.5, 1], emissive=True))
        parts.append(mesh("Checker", [0, 0.7, 0.91], [length * 0.9, 0.1, 0.02], [0.1, 0.1, 0.1, 1]))
    return node(name, [collider([length, 1.5, 1.8], [0, 0.75, 0])], parts + (extra or []), active=active,
                position=position, rotation=list(rotation))


def bike_parts(frame_colour):
    return [
        mesh("WheelF", [0, 0.35, 0.55], [0.7, 0.06, 0.7], [0.05, 0.05, 0.05, 1], "cylinder", rotation=[0, 0, 90]),
        mesh("WheelB", [0, 0.35, -0.55], [0.7, 0.06, 0.7], [0.05, 0.05, 0.05, 1], "cylinder", rotation=[0, 0, 90]),
        mesh("Tube", [0, 0.65, 0], [0.07, 0.07, 1.0], frame_colour),
        mesh("Seat", [0, 0.9, -0.3], [0.18, 0.06, 0.3], [0.1, 0.1, 0.1, 1]),
        mesh("Bars", [0, 1.0, 0.45], [0.6, 0.05, 0.05], [0.6, 0.6, 0.6, 1]),
    ]


def kiosk_window(prefix, position, shard_components):
    """An office front: sill, glass pane (tagged "window"), walls, roof, a desk with the papers
    (tagged "doc") behind the glass, and the shards the break animation throws down."""
    glass = node("Glass", [collider([2.2, 1.8, 0.08])], [mesh("Pane", [0, 0, 0], [2.2, 1.8, 0.04], GLASS)],
                 position=[0, 1.5, 0], tag="window")
    shards = node("Shards", shard_components, [
        mesh("ShardA", [-0.4, 1.4, 0], [0.4, 0.5, 0.02], GLASS),
        mesh("ShardB", [0.3, 1.0, 0], [0.5, 0.35, 0.02], GLASS),
        mesh("ShardC", [0, 0.6, 0], [0.3, 0.3, 0.02], GLASS),
    ])
    docs = node("Documents", [collider([0.9, 1.2, 0.6], [0, 0.35, 0])], [
        mesh("Folder", [0, 0, 0], [0.45, 0.05, 0.32], [0.85, 0.7, 0.3, 1]),
        mesh("Paper", [0.05, 0.04, 0.02], [0.38, 0.02, 0.28], [0.97, 0.97, 0.95, 1]),
        mesh("Stamp", [0.1, 0.06, 0.06], [0.08, 0.01, 0.08], [0.8, 0.1, 0.1, 1]),
    ], position=[0, 1.05, 0.7], tag="doc")
    structure = [
        mesh("Sill", [0, 0.3, 0], [2.6, 0.6, 0.3], [0.45, 0.4, 0.38, 1], collide=True),
        mesh("Lintel", [0, 2.55, 0], [2.6, 0.3, 0.3], [0.45, 0.4, 0.38, 1]),
        mesh("Roof", [0, 2.75, 1.0], [2.8, 0.1, 2.3], [0.3, 0.3, 0.33, 1]),
        mesh("WallL", [-1.3, 1.35, 1.0], [0.2, 2.7, 2.1], [0.7, 0.66, 0.58, 1], collide=True),
        mesh("WallR", [1.3, 1.35, 1.0], [0.2, 2.7, 2.1], [0.7, 0.66, 0.58, 1], collide=True),
        mesh("Back", [0, 1.35, 2.0], [2.6, 2.7, 0.2], [0.65, 0.6, 0.52, 1], collide=True),
        mesh("Desk", [0, 0.52, 0.7], [1.2, 1.0, 0.7], [0.4, 0.26, 0.15, 1], collide=True),
        mesh("Lamp", [0, 2.5, 1.0], [0.2, 0.06, 0.2], [1, 0.95, 0.8, 1], emissive=True),
        mesh("Sign", [0, 2.9, -0.05], [2.4, 0.4, 0.05], [0.15, 0.2, 0.45, 1], emissive=True),
    ]
    return node("Office", children=structure + [glass, shards, docs], position=position)


# ---------------------------------------------------------------- the street

def street():
    length = SPACING * LEVELS + 40
    x0 = -20
    cx = x0 + length / 2
    parts = [
        node("Ground", [collider([length + 40, 0.2, 80], [0, -0.1, 0]),
                        {"type": "MeshRenderer", "fields": {"primitive": "plane", "color": [0.35, 0.42, 0.3, 1]}}],
             position=[cx, -0.02, 0], scale=[1, 1, 1]),
        mesh("Road", [cx, 0.005, 0], [length, 0.01, 8], ASPHALT),
        mesh("PavementN", [cx, 0.08, 5.5], [length, 0.16, 3], PAVING, collide=True),
        mesh("PavementS", [cx, 0.08, -5.5], [length, 0.16, 3], PAVING, collide=True),
        mesh("KerbN", [cx, 0.09, 4.02], [length, 0.18, 0.08], KERB),
        mesh("KerbS", [cx, 0.09, -4.02], [length, 0.18, 0.08], KERB),
    ]
    for i in range(int(length / 6)):
        parts.append(mesh(f"Dash{i}", [x0 + 3 + 6 * i, 0.012, 0], [3, 0.01, 0.15], [0.95, 0.95, 0.9, 1]))
    # Zebra crossing at the station end.
    for i in range(6):
        parts.append(mesh(f"Zebra{i}", [x0 + 8, 0.013, -3.3 + 1.3 * i], [2.5, 0.01, 0.6], [0.95, 0.95, 0.95, 1]))
    shop_colours = [[0.75, 0.35, 0.3, 1], [0.35, 0.5, 0.7, 1], [0.8, 0.7, 0.45, 1], [0.45, 0.6, 0.45, 1],
                    [0.6, 0.45, 0.65, 1], [0.7, 0.55, 0.4, 1]]
    sign_colours = [[1, 0.85, 0.3, 1], [0.4, 0.9, 1, 1], [1, 0.45, 0.45, 1], [0.6, 1, 0.6, 1]]
    n = 0
    x = x0
    while x < x0 + length:
        w = 8 if n % 3 else 10
        colour = shop_colours[n % len(shop_colours)]
        h = 7 + (n % 4) * 2.5
        awning = [0.85, 0.85, 0.85, 1] if n % 2 else [0.7, 0.2, 0.2, 1]
        shop = [
            mesh("Block", [0, h / 2, 4.5], [w - 0.3, h, 9], colour, collide=True),
            # A canopy sloping down to the street with a valance hanging from its front edge: a
            # thin slab alone, seen from the pavement below, read as a long streak.
            mesh("Awning", [0, 2.95, -0.75], [w - 1, 0.08, 1.6], awning, rotation=[-16, 0, 0]),
            mesh("Valance", [0, 2.6, -1.52], [w - 1, 0.32, 0.04], awning),
            mesh("Sign", [0, 3.5, -0.05], [w * 0.6, 0.7, 0.1], sign_colours[n % len(sign_colours)], emissive=True),
            mesh("Door", [w / 2 - 1.4, 1.1, -0.03], [1.1, 2.2, 0.05], [0.25, 0.18, 0.12, 1]),
            mesh("ShopWindow", [-0.8, 1.4, -0.03], [w * 0.45, 1.6, 0.05], GLASS),
        ]
        for row in range(1, int(h / 2.5)):
            for col in range(int(w / 2.5)):
                shop.append(mesh(f"Window{row}_{col}", [-w / 2 + 1.4 + col * 2.5, 2.2 + row * 2.5, -0.03],
                                 [1.2, 1.4, 0.05], [0.3, 0.4, 0.5, 1] if (row + col + n) % 3 else [0.9, 0.85, 0.6, 1]))
        parts.append(node(f"Shop{n}", children=shop, position=[x + w / 2, 0.16, 7.2]))
        house = [
            mesh("Block", [0, 3.5, -4], [w - 0.5, 7, 8], [0.8, 0.76, 0.68, 1] if n % 2 else [0.6, 0.45, 0.38, 1],
                 collide=True),
            mesh("Roof", [0, 7.3, -4], [w - 0.3, 0.6, 8.2], [0.35, 0.2, 0.18, 1]),
            mesh("Door", [0, 1.1, 0.03], [1.1, 2.2, 0.05], [0.3, 0.2, 0.5, 1]),
            mesh("WindowL", [-w / 4, 4.2, 0.03], [1.3, 1.4, 0.05], [0.3, 0.4, 0.5, 1]),
            mesh("WindowR", [w / 4, 4.2, 0.03], [1.3, 1.4, 0.05], [0.3, 0.4, 0.5, 1]),
        ]
        parts.append(node(f"House{n}", children=house, position=[x + w / 2, 0.16, -7.2]))
        x += w
        n += 1
    for i in range(int(length / 12)):
        lx = x0 + 6 + 12 * i
        parts.append(node(f"Lamp{i}", children=[
            mesh("Post", [0, 2.2, 0], [0.12, 4.4, 0.12], [0.2, 0.22, 0.25, 1], "cylinder"),
            mesh("Arm", [0, 4.4, -0.4], [0.08, 0.08, 0.9], [0.2, 0.22, 0.25, 1]),
            mesh("Bulb", [0, 4.3, -0.8], [0.3, 0.15, 0.3], [1, 0.95, 0.8, 1], emissive=True),
        ], position=[lx, 0.16, 4.4]))
        parts.append(node(f"Tree{i}", children=[
            mesh("Trunk", [0, 1.2, 0], [0.25, 2.4, 0.25], [0.4, 0.28, 0.18, 1], "cylinder"),
            mesh("Crown", [0, 3.1, 0], [2.0, 2.0, 2.0], [0.25, 0.5, 0.25, 1], "sphere"),
        ], position=[lx + 6, 0.16, -4.6]))
    # Parked cars along the south kerb, a bus stop and a row of bikes.
    paints = [[0.2, 0.3, 0.7, 1], [0.7, 0.7, 0.72, 1], [0.5, 0.1, 0.1, 1], [0.1, 0.35, 0.2, 1]]
    for i in range(int(length / 22)):
        parts.append(car(f"ParkedCar{i}", [x0 + 14 + 22 * i, 0, -2.9], paints[i % len(paints)]))
    parts.append(node("BusStop", children=[
        mesh("Shelter", [0, 2.4, 0], [3, 0.1, 1.4], [0.3, 0.3, 0.35, 1]),
        mesh("Back", [0, 1.3, 0.6], [3, 2.2, 0.05], GLASS),
        mesh("Bench", [0, 0.5, 0.3], [2.4, 0.08, 0.4], [0.5, 0.3, 0.15, 1]),
        mesh("Sign", [1.7, 2.2, 0], [0.6, 0.6, 0.05], [0.1, 0.3, 0.8, 1], emissive=True),
    ], position=[bx(5) + 8, 0.16, -6]))
    for i in range(4):
        parts.append(node(f"RackBike{i}", children=bike_parts([0.3, 0.3 + 0.1 * i, 0.6, 1]),
                          position=[bx(4) + 2 + 0.7 * i, 0.16, 5.3]))
    return node("City", children=parts)


# ---------------------------------------------------------------- the levels

def level_common(i, look_at, spot, goal_offset):
    """The cinematic (camera move ending in the mission text), the bot's standing spot and the
    look target, and the marker on the crime's target."""
    b = bx(i)
    cinematic = node("Cinematic", [
        {"type": "Animator", "fields": {"controller": "city_cinematic"}},
        {"type": "StartAnimationTrigger", "fields": {"animationSounds": [f"Levels/Level{i}/Cinematic/Traffic"]}},
    ], [camera_object("Cam", [-9, 9, -10], [35, 40, 0], active=True),
        sound("Traffic", "car_engine", loop=True, active=False)], position=[b, 0, 5])
    return [
        cinematic,
        node("Spot", position=[spot[0], 1.06, spot[2]]),
        # At the height of the player's centre, so the start pose turns to it without tilting.
        node("Look", position=[look_at[0], 1.06, look_at[2]]),
        # Marked at about eye height, so the indicator of a target in reach sits on it, clear of
        # the clock at the top of the screen.
        node("Goal", [{"type": "Marker", "fields": {"color": [1, 0.3, 0.2, 1], "clamp_to_edges": True}}],
             position=[goal_offset[0], 1.1, goal_offset[2]]),
    ]


def level0():
    b = bx(0)
    door = node("DriverDoor", [collider([1.1, 1.6, 0.2], [0, 0, 0]), {"type": "Door", "fields": {"locked": True}}],
                [node("Leaf", children=[mesh("Panel", [0.5, 0, 0], [1.0, 0.9, 0.06], [1, 0.8, 0.1, 1])],
                      position=[-0.5, 0, 0])],
                position=[0.3, 1.0, 0.93], tag="item")
    door["components"].append({"type": "Animator", "enabled": False, "fields": {"controller": "door_open"}})
    taxi = car("Taxi", [b, 0, 2.8], [1, 0.8, 0.1, 1], taxi=True, extra=[door])
    thief = figure("Thief", [b + 1.5, 0.16, 4.6], [0.1, 0.1, 0.1, 1], rotation=(0, 180, 0), active=False)
    thief["children"][0]["active"] = False  # switched on with every child by the cut-scene
    return node("Level0", children=[
        taxi,
        thief,
        car("Taxi2", [b + 9, 0, 2.8], [1, 0.8, 0.1, 1], taxi=True, active=False),
        # From across the road: the thief at the taxi and the second car drawing up both in frame.
        camera_object("CutSceneCam1", [b + 3, 2.8, -3.6], [14, 9, 0]),
        sound("CarUnlock", "car_unlock", active=True, enabled=False),
    ] + level_common(0, [b + 0.3, 1.6, 3.7], [b + 0.3, 0.16, 5.3], [b, 1.8, 2.8]), active=False)


def lady(i, prop_name, prop):
    b = bx(i)
    return figure("Lady", [b, 0.16, 5.5], [0.8, 0.3, 0.5, 1] if i == 1 else [0.2, 0.5, 0.6, 1], rotation=(0, -90, 0),
                  skirt=True, extra=[prop], components=[collider([0.6, 1.8, 0.6], [0, 0.9 - HIP, 0])], tag="Women")


def level_dog(i):
    b = bx(i)
    if i == 1:
        prop = mesh("Necklace", [0, 1.42 - HIP, 0.12], [0.2, 0.05, 0.05], [1, 0.85, 0.2, 1], emissive=True)
    else:
        prop = mesh("Purse", [-0.35, 0.9 - HIP, 0.1], [0.3, 0.22, 0.1], [0.55, 0.1, 0.35, 1])
    return node(f"Level{i}", children=[
        lady(i, "Necklace", prop),
        # Called by the whistle, the dog runs the player's way: west, past the lady, towards the
        # camera that waits down the pavement.
        dog("Dog", [b + 1.2, 0.16, 6.4], rotation=(0, -90, 0)),
        camera_object("DogCam", [b - 6, 1.8, 4.9], [6, 80, 0]),
        sound("Whistle", "whistle", on_enable=False),
    ] + level_common(i, [b, 1.6, 5.5], [b - 1.3, 0.16, 5.5], [b, 2.1, 5.5]), active=False)


def briefcase_man(i, components):
    b = bx(i)
    case = mesh("Briefcase", [0.38, 0.75 - HIP, 0.1], [0.45, 0.32, 0.1], [0.3, 0.18, 0.08, 1])
    extra = [case]
    if i == 8:
        extra.append(mesh("Phone", [0.35, 1.65 - HIP, 0.1], [0.06, 0.12, 0.02], [0.05, 0.05, 0.05, 1]))
    return figure("Businessman", [b, 0.16, 5.5], [0.15, 0.17, 0.25, 1], rotation=(0, -90, 0), extra=extra,
                  components=[collider([0.6, 1.8, 0.6], [0, 0.9 - HIP, 0])] + components, tag="Women")


def level_briefcase(i):
    b = bx(i)
    if i == 2:
        anim = {"type": "ClipPlayer", "fields": {"clips": ["hit", "yelling"], "play_automatically": False}}
    else:
        anim = {"type": "Animator", "fields": {"controller": "city_mobile_man"}}
    voice = {"type": "AudioSource", "fields": {"clip": "scream"}}
    return node(f"Level{i}", children=[
        briefcase_man(i, [anim, voice]),
        # From behind the burglar's shoulder: the man turned to face him, shouting.
        camera_object("CutScene", [b - 3.4, 1.95, 4.5], [8, 70, 0]),
        mesh("BankSign", [b, 3.6, 7.1], [4, 0.8, 0.1], [0.9, 0.8, 0.3, 1], emissive=True),
        sound("Punch", "punch", on_enable=False),
    ] + level_common(i, [b, 1.6, 5.5], [b - 1.3, 0.16, 5.5], [b, 2.1, 5.5]), active=False)


def level_window(i):
    b = bx(i)
    if i == 3:
        shards = [{"type": "ClipPlayer", "fields": {"clip": "window_shatter", "play_automatically": False}}]
    else:
        shards = [{"type": "Animator", "enabled": False, "fields": {"controller": "window_shatter"}}]
    if i == 7:
        office = truck(b, shards)
    else:
        office = kiosk_window("", [b, 0.16, 6.4], shards)
    return node(f"Level{i}", children=[
        office,
        node("Smack", [{"type": "ParticleEffect", "fields": {"kind": "impact", "color": GLASS}}], active=False,
             position=[b, 1.5, 6.2 if i != 7 else 3.9]),
        sound("GlassBreak", "glass_break", on_enable=False),
        sound("Alarm", "theft_alarm", loop=True, on_enable=False),
        # The truck's shot stands on the pavement in front of the shops, not inside one.
        camera_object("CutScene", [b + 3.5, 2.4, 2.2] if i != 7 else [b + 3.2, 2.4, 6.6],
                      [15, -40, 0] if i != 7 else [12, -130, 0]),
    ] + level_common(i, [b, 1.6, 6.4 if i != 7 else 3.9], [b, 0.16, 5.1], [b, 2.9, 6.4 if i != 7 else 3.9]),
        active=False)


def truck(b, shard_components):
    """A delivery truck at the kerb; its cab's side window faces the pavement, the shipping
    papers lie on the seat behind it."""
    glass = node("Glass", [collider([1.2, 0.9, 0.08])], [mesh("Pane", [0, 0, 0], [1.2, 0.9, 0.04], GLASS)],
                 position=[1.9, 1.7, 1.12], tag="window")
    shards = node("Shards", shard_components, [
        mesh("ShardA", [-0.4, 1.4, 0], [0.3, 0.3, 0.02], GLASS),
        mesh("ShardB", [0.3, 1.0, 0], [0.3, 0.25, 0.02], GLASS),
        mesh("ShardC", [0, 0.6, 0], [0.2, 0.2, 0.02], GLASS),
    ], position=[1.9, 0.4, 1.12])
    docs = node("Documents", [collider([0.8, 0.9, 0.5], [0, 0.35, 0])], [
        mesh("Folder", [0, 0, 0], [0.45, 0.05, 0.32], [0.3, 0.5, 0.85, 1]),
        mesh("Paper", [0.05, 0.04, 0.02], [0.38, 0.02, 0.28], [0.97, 0.97, 0.95, 1]),
    ], position=[1.8, 1.55, 0.5], tag="doc")
    parts = [
        mesh("Box", [-1.2, 1.7, 0], [4.6, 2.8, 2.3], [0.9, 0.9, 0.88, 1], collide=True),
        mesh("Logo", [-1.2, 1.9, 1.16], [3, 0.8, 0.02], [0.9, 0.35, 0.1, 1], emissive=True),
        mesh("CabBase", [1.9, 0.8, 0], [1.6, 1.0, 2.3], [0.85, 0.3, 0.1, 1], collide=True),
        mesh("Dashboard", [2.4, 1.35, 0], [0.4, 0.12, 2.1], [0.12, 0.12, 0.14, 1]),
        mesh("Wheel", [2.2, 1.6, -0.5], [0.4, 0.05, 0.4], [0.1, 0.1, 0.1, 1], "cylinder", rotation=[0, 0, 60]),
        mesh("CabRoof", [1.9, 2.25, 0], [1.6, 0.1, 2.3], [0.85, 0.3, 0.1, 1]),
        mesh("CabBack", [1.15, 1.7, 0], [0.1, 1.0, 2.3], [0.85, 0.3, 0.1, 1]),
        mesh("Windscreen", [2.68, 1.7, 0], [0.05, 0.9, 2.1], GLASS),
        mesh("Seat", [1.7, 1.4, 0.3], [0.7, 0.2, 1.2], [0.2, 0.2, 0.2, 1]),
        mesh("SeatBack", [1.35, 1.75, 0.3], [0.12, 0.7, 1.2], [0.2, 0.2, 0.2, 1]),
        mesh("FarSide", [1.9, 1.7, -1.12], [1.4, 0.9, 0.05], GLASS),
    ]
    for k, x in enumerate([-2.6, -0.6, 1.9]):
        for side in (1, -1):
            parts.append(mesh(f"Wheel{k}{'L' if side > 0 else 'R'}", [x, 0.45, 1.1 * side], [0.9, 0.3, 0.9],
                              [0.06, 0.06, 0.06, 1], "cylinder", rotation=[90, 0, 0]))
    return node("Truck", children=parts + [glass, shards, docs], position=[b - 1.9, 0, 2.78])


def level_bike(i):
    b = bx(i)
    frame = [0.1, 0.2, 0.8, 1] if i == 4 else [0.9, 0.1, 0.1, 1]
    # Level 10's bike rides off itself: its thief sits on it from the first frame of the ride
    # (the ride scales him up from nothing), not while it stands locked at the rack.
    rider = []
    if i == 9:
        rider = [figure("Rider", [0, 0.2, -0.2], [0.1, 0.1, 0.1, 1])]
        rider[0]["scale"] = [0, 0, 0]
    bike = node("Bike", [collider([0.6, 1.8, 1.5], [0, 0.9, 0]), {"type": "Door", "fields": {"locked": True}}]
                + ([{"type": "Animator", "enabled": False, "fields": {"controller": "city_bike_ride_away"}}] if i == 9 else []),
                [node("Frame", children=bike_parts(frame) + [
                    mesh("Lock", [0, 0.55, 0.3], [0.12, 0.12, 0.12], [0.95, 0.8, 0.2, 1], emissive=True)] + rider)],
                position=[b, 0.16, 5.6], rotation=[0, 90, 0], tag="item")
    children = [bike, mesh("Rack", [b, 0.6, 6.2], [1.6, 0.08, 0.08], [0.6, 0.6, 0.65, 1])]
    engine = {"type": "AudioSource", "fields": {"clip": "bike_engine", "play_on_enable": True}}
    if i == 4:
        ride = node("RidingBike", [{"type": "Animator", "fields": {"controller": "city_bike_ride"}}],
                    [node("Frame", children=bike_parts(frame) + [
                        figure("Rider", [0, 0.2, -0.2], [0.1, 0.1, 0.1, 1])])], position=[b - 1, 0.0, 2.0],
                    rotation=[0, 90, 0])
        # The police car waits in the far lane; the bike rides past it.
        police = car("PoliceCar", [b + 7, 0, -1.8], [0.95, 0.95, 0.97, 1], rotation=(0, 180, 0), extra=[
            mesh("Stripe", [0, 0.6, 0.91], [3.8, 0.18, 0.02], [0.1, 0.2, 0.7, 1]),
            mesh("StripeFar", [0, 0.6, -0.91], [3.8, 0.18, 0.02], [0.1, 0.2, 0.7, 1]),
            mesh("LightBlue", [-0.2, 1.56, 0.3], [0.3, 0.14, 0.5], [0.2, 0.4, 1, 1], emissive=True),
            mesh("LightRed", [-0.2, 1.56, -0.3], [0.3, 0.14, 0.5], [1, 0.2, 0.2, 1], emissive=True)])
        shots = [camera_object("Cam", [b - 5, 2.2, -1.5], [12, 55, 0], active=True), ride, police]
    else:
        shots = [camera_object("Cam", [b - 3, 2.2, 1.5], [12, 60, 0], active=True)]
    # The cut-scene is one switch: its camera, its ride and the engine go on together.
    children.append(node("CutScene", [engine], shots, active=False))
    # The bot's spot is beside the bike, off the kerb: the whole bike and its lock side-on,
    # not end-on down the row of the rack.
    return node(f"Level{i}", children=children + level_common(i, [b, 1.6, 5.6], [b, 0.16, 4.4],
                                                                 [b, 2.1, 5.6]), active=False)


def levels():
    roots = [level0(), level_dog(1), level_briefcase(2), level_window(3), level_bike(4), level_dog(5),
             level_window(6), level_window(7), level_briefcase(8), level_bike(9)]
    return node("Levels", children=roots)


def poses():
    out = []
    for i in range(LEVELS):
        b = bx(i)
        # The window levels start square to their window, at the kerb (or the shop fronts for the
        # truck), so walking straight ahead brings the glass into reach.
        if i in (3, 6):
            where = [b, 1.06, 4.3]
        elif i == 7:
            where = [b, 1.06, 6.7]
        else:
            where = [b - 4.5, 1.06, 5.4]
        out.append(node(f"Pose{i}", position=where))
    return node("Poses", children=out)


# ---------------------------------------------------------------- the player

def arm(name, x):
    return node(name, children=[
        mesh("Sleeve", [0, 0, -0.12], [0.09, 0.09, 0.3], [0.14, 0.15, 0.2, 1]),
        mesh("Cuff", [0, 0, 0.045], [0.095, 0.095, 0.05], [0.3, 0.3, 0.34, 1]),
        mesh("Palm", [0, 0, 0.11], [0.085, 0.03, 0.09], SKIN),
        mesh("Thumb", [0.05 if x < 0 else -0.05, 0.012, 0.12], [0.02, 0.02, 0.05], [0.78, 0.57, 0.43, 1]),
    ], position=[x, -0.3, 0.45])


def player():
    hands = node("Hands", [{"type": "Animator", "fields": {"controller": "hands"}}], [
        arm("ArmL", -0.25),
        arm("ArmR", 0.25),
        mesh("PlayerNecklace", [0.22, -0.25, 0.55], [0.2, 0.04, 0.04], [1, 0.85, 0.2, 1], emissive=True, active=False),
        mesh("PlayerPurse", [0.22, -0.3, 0.55], [0.2, 0.15, 0.08], [0.55, 0.1, 0.35, 1], active=False),
    ])
    # The hands and the arrow are drawn only in the player's own view, not by a cut-scene camera
    # that films the street with the player standing in it.
    camera = node("MainCamera", [{"type": "Camera", "fields": {"field_of_view": 62}}, {"type": "FirstPersonView"}], [
        hands,
        # Shown by every punch: a chevron just above the middle of the view pointing down at what
        # the player looks at (the papers behind a broken window), clear of the target's marker.
        node("Arrow", children=[
            mesh("Left", [-0.016, 0, 0], [0.01, 0.045, 0.01], [1, 0.3, 0.2, 1], emissive=True, rotation=[0, 0, 40]),
            mesh("Right", [0.016, 0, 0], [0.01, 0.045, 0.01], [1, 0.3, 0.2, 1], emissive=True, rotation=[0, 0, -40]),
        ], active=False, position=[0, 0.1, 0.7]),
    ], position=[0, 0.7, 0])
    steps = node("Footsteps", children=[
        node("Walk", [{"type": "AudioSource", "enabled": False,
                       "fields": {"clip": "footsteps_walk", "loop": True, "play_on_enable": True}}]),
        node("Run", [{"type": "AudioSource", "enabled": False,
                      "fields": {"clip": "footsteps_run", "loop": True, "play_on_enable": True}}]),
    ])
    level_path = lambda i: f"Levels/Level{i}"  # noqa: E731
    fields = {
        "levels": [level_path(i) for i in range(LEVELS)],
        "poses": [f"Poses/Pose{i}" for i in range(LEVELS)],
        "target": [f"{level_path(i)}/Look" for i in range(LEVELS)],
        "startCinematic": [f"{level_path(i)}/Cinematic" for i in range(LEVELS)],
        "LevelNo": ["CityHUD/Controls/LevelBadge/Number", "CityHUD/ClearPanel/Number"],
        "_player": "Player",
        "hands": "Player/MainCamera/Hands",
        "runImg": "CityHUD/Controls/RunToggle/Icon",
        "runSprites": ["hud/walk", "hud/run"],
        "pickLock": "CityHUD/Controls/Crimes/PickLockButton",
        "snatch": "CityHUD/Controls/Crimes/SnatchButton",
        "windowBreak": "CityHUD/Controls/Crimes/BreakWindowButton",
        "pickDocs": "CityHUD/Controls/Crimes/TakeDocumentsButton",
        # The compass goes with the controls: it has nothing to point at in a cut-scene, on the
        # pause panel or on the fail screen.
        "objectsShowAndHide": ["CityHUD/Controls", "LevelTimer/TimerText", "CompassMarkerCanvas"],
        "skip_StartCinematic": "CityHUD/SkipButton",
        "Mission_objective": "CityHUD/MissionPanel",
        "M_objectiveScript": "CityHUD/MissionPanel",
        "timeManager": "LevelTimer",
        "gameGuide": "CityHUD/LoadingPanel",
        "ClearPanel": "CityHUD/ClearPanel",
        "ClearPanel_NextBtn": "CityHUD/ClearPanel/NextButton",
        "ClearPanel_ComingSoonBtn": "CityHUD/ClearPanel/ComingSoon",
        "PausePanel": "CityHUD/PausePanel",
        "LoadingAdPanel": "CityHUD/LoadingAds",
        "LoadingPanel": "CityHUD/LoadingPanel",
        "FadeInPanel": "CityHUD/FadeIn",
        "AccomplishedPanel": "CityHUD/Accomplished",
        "BtnClickedSound": "Sounds/Click",
        "gameplayMusic": "Sounds/Music",
        "movingSfxs": ["Player/Footsteps/Walk", "Player/Footsteps/Run"],
        "male_PleaseStop": "Sounds/MalePleaseStop",
        "female_PleaseStop": "Sounds/FemalePleaseStop",
        "policeSiren": "Sounds/PoliceSiren",
        # the crimes
        "picklockAnim": "hands_picklock",
        "carDoor": "Levels/Level0/Taxi/DriverDoor",
        "bike": "Levels/Level4/Bike",
        "bike_10": "Levels/Level9/Bike",
        "ladyNecklace": "Levels/Level1/Lady/Necklace",
        "playerNecklace": "Player/MainCamera/Hands/PlayerNecklace",
        "whistle": "Levels/Level1/Whistle",
        "dog": "Levels/Level1/Dog",
        "dogCam": "Levels/Level1/DogCam",
        "ladyPurse": "Levels/Level5/Lady/Purse",
        "playerPurse": "Player/MainCamera/Hands/PlayerPurse",
        "whistle6": "Levels/Level5/Whistle",
        "dog6": "Levels/Level5/Dog",
        "dogCam6": "Levels/Level5/DogCam",
        "businessmanBriefcase": "Levels/Level2/Businessman/Briefcase",
        "briefcaseMan": "Levels/Level2/Businessman",
        "punchSfx": "Levels/Level2/Punch",
        "cutSceneLevel3": "Levels/Level2/CutScene",
        "businessmanBriefcase9": "Levels/Level8/Businessman/Briefcase",
        "mobileMan": "Levels/Level8/Businessman",
        "punchSfx9": "Levels/Level8/Punch",
        "cutSceneLevel39": "Levels/Level8/CutScene",
        "windowBreaker": "Levels/Level3/Office/Glass",
        "windowAnim": "Levels/Level3/Office/Shards",
        "windowBreakSfx": "Levels/Level3/GlassBreak",
        "smackEffect": "Levels/Level3/Smack",
        "theftAlarm": "Levels/Level3/Alarm",
        "docsObj": "Levels/Level3/Office/Documents",
        "cutSceneLevel4": "Levels/Level3/CutScene",
        "arrowPointer": "Player/MainCamera/Arrow",
        "windowBreaker7": "Levels/Level6/Office/Glass",
        "windowAnim7": "Levels/Level6/Office/Shards",
        "windowBreakSfx7": "Levels/Level6/GlassBreak",
        "smackEffect7": "Levels/Level6/Smack",
        "theftAlarm7": "Levels/Level6/Alarm",
        "docsObj7": "Levels/Level6/Office/Documents",
        "cutSceneLevel47": "Levels/Level6/CutScene",
        "windowBreaker8": "Levels/Level7/Truck/Glass",
        "truck_Anim": "Levels/Level7/Truck/Shards",
        "windowBreakSfx8": "Levels/Level7/GlassBreak",
        "smackEffect8": "Levels/Level7/Smack",
        "theftAlarm8": "Levels/Level7/Alarm",
        "docsObj8": "Levels/Level7/Truck/Documents",
        "cutSceneLevel48": "Levels/Level7/CutScene",
        # the lock levels' cut-scenes
        "cutSceneCamLevel1": "Levels/Level0/CutSceneCam1",
        "taxiDoor": "Levels/Level0/Taxi/DriverDoor",
        "carUnlockSfx": "Levels/Level0/CarUnlock",
        "thief": "Levels/Level0/Thief",
        "taxi2": "Levels/Level0/Taxi2",
        "cutSceneLevel5": "Levels/Level4/CutScene",
        "bikeSfx": "Levels/Level4/CutScene",
        "cutSceneLevel5_10": "Levels/Level9/CutScene",
        "bikeSfx_10": "Levels/Level9/CutScene",
    }
    return node("Player", [
        {"type": "CharacterMover", "fields": {"radius": 0.35, "height": 1.8, "step_offset": 0.3}},
        {"type": "RigidBody", "fields": {"mass": 27, "constraints": 112}},
        {"type": "CityModeGameController", "fields": fields},
    ], [camera, steps], position=[-4.5, 1.06, 5.4], rotation=[0, 90, 0], tag="Player")


# ---------------------------------------------------------------- the HUD

def button(name, caption, box, calls, colour=SECONDARY, size=36, **options):
    """The HUD's buttons carry smaller captions than the menu's."""
    return ui_button(name, caption, box, calls, colour, size, **options)


def panel(name, box, children, active=False, colour=PANEL):
    return node(name, [box, image(colour)], children, active)


def crime_button(name, caption, op, y, extra=None):
    return button(name, caption, rect(-520, y, -120, y + 120, (1, 1)), [bind(op)], CRIME, 36, active=False,
                  key="context", extra=extra)


def hud():
    controls = node("Controls", children=[
        node("Joystick", [rect(80, -420, 400, -100, (0, 1)), image([1, 1, 1, 0.18]),
                          {"type": "Joystick", "fields": {
                              "forward_speed": 2.2, "character": "/Player",
                              "on_move": [bind("RunAndWalk", True)],
                              "on_move_end": [bind("RunAndWalk", False)]}}],
             [node("Knob", [rect(-60, -60, 60, 60), image([1, 1, 1, 0.4], raycast=False)])]),
        # Its picture says which way the player goes now: walking or running.
        button("RunToggle", None, rect(-340, -260, -80, -160, (1, 1)), [bind("Run")], key="run", children=[
            node("Icon", [rect(8, -42, 92, 42, (0, 0.5)), image([1, 1, 1, 1], "hud/walk", raycast=False)]),
            text("Label", "WALK / RUN", rect(92, -50, 256, 50, (0, 0.5)), 28),
        ]),
        button("PauseButton", "PAUSE", rect(-220, 24, -24, 104, (1, 0)), [bind("PauseGame")], key="pause"),
        node("LevelBadge", [rect(24, 24, 224, 124, (0, 0)), image([0, 0, 0, 0.45])], [
            text("Caption", "LEVEL", rect(0, 0, 200, 40, (0, 0)), 26),
            text("Number", "1", rect(0, 36, 200, 100, (0, 0)), 52),
        ]),
        node("Crimes", children=[
            crime_button("PickLockButton", "PICK LOCK", "PickLockFunc", -420,
                         extra=[{"type": "AudioSource", "enabled": False,
                                 "fields": {"clip": "lock_picking", "loop": True, "play_on_enable": True}}]),
            crime_button("SnatchButton", "SNATCH", "SnatchFunc", -420),
            crime_button("BreakWindowButton", "BREAK WINDOW", "WindowBreak", -420),
            crime_button("TakeDocumentsButton", "TAKE DOCUMENTS", "PickTheDocs", -420),
        ]),
    ], active=False)
    mission = node("MissionPanel", [
        rect(-640, -300, 640, 300), image(PANEL),
        {"type": "AudioSource", "fields": {"clip": "typewriter"}},
        {"type": "LevelInstruction", "fields": {
            "text_tobeDisplayed": "CityHUD/MissionPanel/Body", "Char_array": MISSIONS, "speed": 0.03,
            "day_num": "CityHUD/MissionPanel/Title"}},
    ], [
        text("Title", "", rect(-600, -280, 600, -200), 52, [1, 0.82, 0.3, 1]),
        text("Body", "", rect(-580, -190, 580, 150), 36, INK, "upper_left"),
        button("ContinueButton", "START", rect(-180, 180, 180, 270), [
            bind("OnClickSkip_Instruction"), bind("PlayGameplayMusic", "/Sounds/Music")], PRIMARY, 40, key="context"),
    ], active=False)
    pause = node("PausePanel", [rect(-420, -300, 420, 300), image(PANEL), {"type": "ActiveSwitch"}], [
        text("Title", "PAUSED", rect(-400, -280, 400, -180), 60),
        button("ResumeButton", "RESUME", rect(-220, -140, 220, -40), [
            {"target": "/CityHUD/PausePanel", "component": "ActiveSwitch", "op": "SetActive", "arg": False},
            bind("NavigationDisplay", True), bind("HideRecBanner"), bind("PlayGameplayMusic", "/Sounds/Music")],
            PRIMARY, key="pause"),
        button("RestartButton", "RESTART", rect(-220, 0, 220, 100), [bind("btnClickedSound"), bind("Restart")]),
        button("MenuButton", "MENU", rect(-220, 140, 220, 240), [bind("btnClickedSound"), bind("Menu")], DANGER),
    ], active=False)
    cleared = node("ClearPanel", [rect(-520, -330, 520, 330), image(PANEL)], [
        text("Title", "LEVEL CLEARED", rect(-500, -310, 500, -210), 64, [0.5, 1, 0.55, 1]),
        text("Caption", "Street crime number", rect(-500, -200, 200, -130), 34),
        text("Number", "1", rect(200, -200, 320, -130), 40, [1, 0.82, 0.3, 1]),
        text("Message", "You got away with it. Each level cleared opens the next one.", rect(-480, -110, 480, -30), 30),
        button("NextButton", "NEXT LEVEL", rect(-220, 10, 220, 110), [bind("btnClickedSound"), bind("Next")],
               PRIMARY, key="context"),
        node("ComingSoon", [rect(-300, 10, 300, 110), image([0.3, 0.3, 0.15, 1])],
             [text("Label", "MORE CRIMES COMING SOON", fill(), 30)], active=False),
        button("RestartButton", "PLAY AGAIN", rect(-460, 160, -20, 260), [bind("btnClickedSound"), bind("Restart")]),
        button("MenuButton", "MENU", rect(20, 160, 460, 260), [bind("btnClickedSound"), bind("Menu")], DANGER),
    ], active=False)
    return node("CityHUD", [{"type": "Canvas", "fields": {"sort_order": 10}}], [
        controls,
        button("SkipButton", "SKIP", rect(-260, 24, -24, 110, (1, 0)), [bind("SkipStartCinematic")], key="context"),
        mission,
        pause,
        cleared,
        panel("FadeIn", fill(), [], colour=[0, 0, 0, 0.75]),
        panel("Accomplished", rect(-600, -90, 600, 90), [
            text("Label", "MISSION ACCOMPLISHED", fill(), 72, [1, 0.82, 0.3, 1])]),
        node("RectBox", [rect(-320, -270, 320, 270, (0.5, 0.5)), image([1, 1, 1, 0.9])], active=False),
        panel("LoadingAds", fill(), [text("Label", "Advert loading...", fill(), 48)], colour=[0, 0, 0, 0.85]),
        node("LoadingPanel", [fill(), image([0.05, 0.05, 0.08, 1]),
                              {"type": "GameGuide", "enabled": False,
                               "fields": {"guide": TIPS, "guidText": "CityHUD/LoadingPanel/Tip"}}], [
            text("Label", "LOADING...", rect(-400, -120, 400, -20), 64),
            text("Tip", "", rect(-800, 40, 800, 160), 34),
        ], active=False),
    ])


def level_timer():
    timer_text = text("TimerText", "", rect(-160, 24, 160, 104, (0.5, 0)), 56)
    timer_text["active"] = False  # shown with the controls when play starts
    fail = node("FailScreen", [fill(), image([0.1, 0.02, 0.02, 0.9])], [
        text("Title", "TIME'S UP", rect(-600, -300, 600, -180), 80, [1, 0.4, 0.35, 1]),
        text("Message", "The police are on their way. Try the crime again, or go back to the menu.",
             rect(-700, -150, 700, -50), 34),
        button("RestartButton", "TRY AGAIN", rect(-460, 40, -20, 150), [bind("btnClickedSound"), bind("Restart")],
               PRIMARY, key="context"),
        button("MenuButton", "MENU", rect(20, 40, 460, 150), [bind("btnClickedSound"), bind("Menu")], DANGER),
    ], active=False)
    luck = node("LuckChancePanel", [rect(-460, -200, 460, 200), image(PANEL)], [
        text("Title", "OUT OF TIME!", rect(-440, -180, 440, -90), 56, [1, 0.82, 0.3, 1]),
        text("Message", "Watch a video for 40 more seconds", rect(-440, -80, 440, 0), 34),
        button("VideoButton", "WATCH VIDEO", rect(-200, 40, 200, 140),
               [{"target": "/LevelTimer", "component": "TimeManager", "op": "ShowRewardedVideo"}], PRIMARY),
    ], active=False)
    no_net = node("NoInternetPanel", [rect(-360, 220, 360, 300), image(PANEL), {"type": "disableMe"}],
                  [text("Message", "No internet connection", fill(), 34)], active=False)
    return node("LevelTimer", [
        {"type": "Canvas", "fields": {"sort_order": 12}},
        {"type": "AudioSource", "fields": {"clip": "level_failed"}},
        {"type": "TimeManager", "enabled": False, "fields": {
            "objectsHideWhenOver": ["LevelTimer/TimerText"], "failScreen": "LevelTimer/FailScreen",
            "warning_source": "LevelTimer/Warning", "rewardedVideoPanel": "LevelTimer/LuckChancePanel",
            "no_Internet_Panel": "LevelTimer/NoInternetPanel", "Timer": TIMER, "TimerText": "LevelTimer/TimerText"}},
    ], [
        timer_text,
        sound("Warning", "timer_warning", loop=True, active=False),
        luck,
        no_net,
        fail,
    ])


def sounds():
    return node("Sounds", children=[
        node("Click", [{"type": "AudioSource", "fields": {"clip": "button_click"}}]),
        node("Music", [{"type": "AudioSource", "fields": {"clip": "music_gameplay", "loop": True,
                                                          "play_on_enable": True, "volume": 0.5}}]),
        sound("FemalePleaseStop", "lady_please_stop", active=False),
        sound("MalePleaseStop", "man_please_stop", active=False),
        sound("PoliceSiren", "police_siren", loop=True, active=False),
    ])


def scene():
    objects = [
        node("RenderSettings", [{"type": "RenderSettings", "fields": {
            "ambient_color": [0.55, 0.55, 0.6, 1], "background_color": [0.55, 0.72, 0.92, 1],
            "fog_color": [0.7, 0.78, 0.88, 1], "fog_density": 0.008}}]),
        node("Sun", [{"type": "Light", "fields": {"kind": "directional", "color": [1, 0.96, 0.88, 1],
                                                  "intensity": 1.0}}], rotation=[50, 30, 0]),
        street(),
        levels(),
        poses(),
        player(),
        node("CompassMarkerCanvas", [
            {"type": "Canvas", "fields": {"sort_order": 8}},
            {"type": "CompassMarkerOverlay", "fields": {"compass_bar": "CompassMarkerCanvas/CompassBar"}}],
            [node("CompassBar", [rect(-380, 120, 380, 160, (0.5, 0)), image([0, 0, 0, 0.35], raycast=False)])]),
        hud(),
        level_timer(),
        sounds(),
        {"prefab": "ads_controller", "name": "AdsController"},
    ]
    return {"scene": "CityMode", "objects": objects}


HEADER = ("// Generated by tools/make_city_scene.py from its description of the high street and the\n"
          "// ten street-crime levels; edit the tool and run it again, never this file.\n")


def render():
    return HEADER + json.dumps(scene(), indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 if the committed scene differs")
    args = parser.parse_args()
    return write_or_check(OUT, render(), args.check, "make_city_scene")


if __name__ == "__main__":
    sys.exit(main())
