#!/usr/bin/env python3
"""The menu scene, written out from a description of its screens: a small night street behind
the user interface (a house whose two windows flicker, an owl in a tree that blinks), the
splash, the profile creation, the main screen, the loading screen, the levels screen, the
profile, settings, new-game and quit panels, the store and inventory with the sale of loot,
the toast and the advert covers. Layout is in the canvas's reference units (1920 x 1080,
(0, 0) top-left); the canvas follows the screen's height, so a 19.5:9 phone gets the same
buttons with more room between the edges.

    python3 tools/make_menu_scene.py            writes content/scenes/main_menu.json
    python3 tools/make_menu_scene.py --check    exit 1 if the committed scene differs
    python3 tools/make_menu_scene.py --open HouseSelection --out /tmp/menu.json
                                                a copy that opens with those screens shown, for
                                                screenshots (housebreak --scene /tmp/menu.json)

The scene file is generated: change this description and run the tool again (a ctest entry
fails when the committed scene is not what the tool makes).
May touch: content/scenes/main_menu.json only.
"""

import argparse
import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from economy_data import EconomyDataError, read_economy, read_loot_kinds  # noqa: E402
from make_menu_pictures import card_picture  # noqa: E402  (the card pictures the picture tool draws)
from scene_parts import (DANGER, DIM, GOLD, INK, PANEL, PRIMARY, SECONDARY, VEIL, band, button, call,  # noqa: E402
                         fill, image, label, node, rect, text, write_or_check)

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "scenes" / "main_menu.json"
LOOT = ROOT / "content" / "loot_kinds.json"
# Prices, the tool each house needs and the rewards: the economy, kept in one file.
try:
    ECONOMY = read_economy(ROOT / "content" / "economy.json")
except EconomyDataError as e:
    sys.exit(f"make_menu_scene: {e}")
LINKS = ROOT / "content" / "settings" / "links.json"


def links():
    return json.loads(LINKS.read_text())


def bind(op, arg=None, component="MenuController", target="/Menu"):
    return call(target, component, op, arg)


def icon_button(name, sprite, box, calls):
    return node(name, [box, image(INK, sprite), {"type": "Button", "fields": {"on_click": calls}}])


def screen(name, children, active=False, veil=True):
    """A switchable screen: it fills the canvas and takes the taps under it."""
    return node(name, [fill(), image(VEIL if veil else [0, 0, 0, 0])], children, active)


def panel(name, box, children):
    return node(name, [box, image(PANEL)], children)


def close_button(calls):
    return button("Close", "X", rect(-110, 10, -10, 110, (1, 0)), calls, DANGER, 48)


# ---- the 3D night street behind the menu

def mesh(name, primitive, position, scale, colour, emissive=False, rotation=None, active=True):
    o = {"name": name, "position": position, "scale": scale}
    if rotation:
        o["rotation"] = rotation
    if not active:
        o["active"] = False
    fields = {"primitive": primitive, "color": colour}
    if emissive:
        fields["emissive"] = True
    o["components"] = [{"type": "MeshRenderer", "fields": fields}]
    return o


def backdrop():
    wall = [0.36, 0.3, 0.28, 1]
    lit = [1, 0.8, 0.45, 1]
    return [
        {"name": "RenderSettings", "components": [{"type": "RenderSettings", "fields": {
            "ambient_color": [0.22, 0.24, 0.34, 1], "background_color": [0.04, 0.06, 0.16, 1]}}]},
        {"name": "MainCamera", "position": [0, 1.7, -7], "rotation": [4, 0, 0],
         "components": [{"type": "Camera"}]},
        {"name": "Moonlight", "rotation": [35, 150, 0], "components": [{"type": "Light", "fields": {
            "kind": "directional", "color": [0.55, 0.62, 0.9, 1], "intensity": 0.7}}]},
        {"name": "PorchLamp", "position": [2.2, 2.6, 1.4], "components": [{"type": "Light", "fields": {
            "kind": "point", "color": [1, 0.78, 0.45, 1], "intensity": 1.4, "range": 5}}]},
        {"name": "Street", "children": [
            mesh("Ground", "plane", [0, 0, 4], [30, 1, 20], [0.16, 0.2, 0.14, 1]),
            mesh("Road", "plane", [0, 0.01, -3.5], [30, 1, 3], [0.12, 0.12, 0.13, 1]),
            mesh("Moon", "sphere", [-7, 7.5, 14], [1.4, 1.4, 1.4], [0.95, 0.95, 0.85, 1], True),
        ]},
        {"name": "House", "position": [1.8, 0, 4], "children": [
            mesh("Walls", "box", [0, 1.6, 0], [5, 3.2, 4], wall),
            mesh("RoofLeft", "box", [-1.3, 3.9, 0], [3.1, 0.25, 4.4], [0.3, 0.14, 0.12, 1], rotation=[0, 0, 28]),
            mesh("RoofRight", "box", [1.3, 3.9, 0], [3.1, 0.25, 4.4], [0.3, 0.14, 0.12, 1], rotation=[0, 0, -28]),
            mesh("Door", "box", [0, 1.0, -2.02], [0.9, 2.0, 0.05], [0.3, 0.18, 0.1, 1]),
            mesh("WindowFrameLeft", "box", [-1.5, 2.0, -2.01], [1.1, 1.0, 0.04], [0.1, 0.1, 0.12, 1]),
            mesh("WindowFrameRight", "box", [1.5, 2.0, -2.01], [1.1, 1.0, 0.04], [0.1, 0.1, 0.12, 1]),
            mesh("WindowLightLeft", "box", [-1.5, 2.0, -2.03], [0.9, 0.8, 0.03], lit, True),
            mesh("WindowLightRight", "box", [1.5, 2.0, -2.03], [0.9, 0.8, 0.03], lit, True, active=False),
        ]},
        {"name": "Tree", "position": [6.2, 0, 2.0], "children": [
            mesh("Trunk", "cylinder", [0, 1.5, 0], [0.35, 1.5, 0.35], [0.25, 0.17, 0.1, 1]),
            mesh("Crown", "sphere", [0, 3.6, 0], [2.6, 2.2, 2.6], [0.1, 0.22, 0.12, 1]),
            mesh("Branch", "box", [-0.6, 2.55, -0.9], [1.4, 0.14, 0.14], [0.25, 0.17, 0.1, 1]),
            {"name": "Owl", "position": [-0.9, 2.85, -1.0], "children": [
                mesh("Body", "capsule", [0, 0, 0], [0.32, 0.22, 0.3], [0.42, 0.33, 0.24, 1]),
                mesh("EyeLeft", "sphere", [-0.07, 0.1, -0.15], [0.07, 0.07, 0.04], [1, 0.85, 0.2, 1], True),
                mesh("EyeRight", "sphere", [0.07, 0.1, -0.15], [0.07, 0.07, 0.04], [1, 0.85, 0.2, 1], True),
            ]},
        ]},
    ]


# ---- screens

def splash():
    return node("Splash", [fill(), image([0.02, 0.02, 0.05, 1]),
                           {"type": "splashScript", "fields": {
                               "clip": "splash_title", "videoPlayer": "SplashCanvas/Splash/Title",
                               "ObjectsToActivate": ["Menu"]}}], [
        node("Title", [rect(-700, -260, 700, 60), {"type": "ClipPlayer", "fields": {"clip": "splash_title"}}], [
            text("Name", "HOUSEBREAK", fill(), 150, GOLD),
        ]),
        text("Tagline", "Every house has something worth taking.", rect(-700, 80, 700, 160), 44, DIM),
    ])


def create_profile():
    avatars = []
    for i in range(6):
        x = -510 + i * 170
        avatars.append(node(f"Avatar{i}", [rect(x, -60, x + 150, 90), image(INK, "menu/avatar_frame_selected" if i == 0 else "menu/avatar_frame"),
                                         {"type": "Button", "fields": {"on_click": [bind("SelectAvatar", i)]}}], [
            node("Face", [rect(-66, -66, 66, 66), image(INK, f"menu/avatar_{i}", raycast=False)])]))
    # Its lower edge above the advert banner at the bottom centre.
    return screen("CreateProfile", [panel("Panel", rect(-700, -440, 700, 380), [
        text("Title", "Who are you tonight?", rect(-650, -390, 650, -300), 64, GOLD),
        text("Hint", "Type a name of two letters or more and pick a face.", rect(-650, -290, 650, -230), 36, DIM),
        node("NameField", [rect(-450, -200, 450, -110), image([0.14, 0.16, 0.22, 1]),
                           {"type": "InputField", "fields": {"character_limit": 16,
                                                             "text_component": "Menu/CreateProfile/Panel/NameField/Text",
                                                             "placeholder": "Menu/CreateProfile/Panel/NameField/Placeholder"}}], [
            text("Text", "", fill(), 44, INK),
            text("Placeholder", "Your name", fill(), 44, [1, 1, 1, 0.35]),
        ]),
        node("Avatars", [rect(-600, -40, 600, 110)], avatars),
        # The continue button's first child is a second button that follows it (the arrow).
        node("Continue", [rect(40, 220, 600, 340), image(PRIMARY),
                          {"type": "Button", "fields": {"on_click": [bind("Continue_NameAndAvatar")]}}], [
            button("Arrow", ">", rect(-110, -50, -10, 50, (1, 0.5)), [bind("Continue_NameAndAvatar")], PRIMARY, 56),
            label("CONTINUE", 48)]),
        button("Guest", "PLAY AS GUEST", rect(-600, 220, -40, 340), [bind("PlayAsGuest")], SECONDARY, 44),
    ])], active=True)


def energy_meter():
    """The play meter in the top bar: five bars, the countdown to the next one, and the way to
    more energy (the house selection, where a video buys a bar)."""
    g = "Menu/main_screen/TopBar/Energy"
    bars, slots = [], []
    for i in range(5):
        x = i * 64
        slots.append(node(f"Slot{i}", [rect(x, 52, x + 56, 100, (0, 0)), image([0.2, 0.22, 0.28, 1], raycast=False)]))
        bars.append(node(f"Bar{i}", [rect(x, 52, x + 56, 100, (0, 0)), image([0.3, 0.85, 0.4, 1], raycast=False),
                                     {"type": "Animator", "enabled": False, "fields": {"controller": "energy_bar"}}]))
    return node("Energy", [rect(780, 14, 1340, 170, (0, 0))], [
        text("Caption", "Energy", rect(0, 0, 200, 46, (0, 0)), 34, DIM, "middle_left"),
        text("Countdown", "Energy is Full ", rect(200, 0, 560, 46, (0, 0)), 32, INK, "middle_right"),
        node("Slots", [rect(0, 0, 320, 100, (0, 0))], slots),  # an empty meter still shows its five places
        node("Bars", [rect(0, 0, 320, 100, (0, 0))], bars),
        text("Full", "FULL", rect(334, 52, 440, 100, (0, 0)), 30, GOLD, "middle_left"),
        button("More", "+", rect(480, 48, 552, 104, (0, 0)),
               [bind("Show_A_Screen_OnAnother", "HouseSelection"), bind("PlayBtnClickedSound")], PRIMARY, 48),
        text("Rule", "A house costs one bar; one comes back every hour.", rect(0, 106, 560, 150, (0, 0)), 24, DIM,
             "middle_left"),
    ]), [f"{g}/Bars/Bar{i}" for i in range(5)]


def gate(op, arg=None):
    return bind(op, arg, "energyBars", "/Menu/EnergyGate")


def main_screen():
    meter, bar_paths = energy_meter()
    bar = [
        node("AvatarPicture", [rect(30, 20, 170, 160, (0, 0)), image(INK, "menu/avatar_0")]),
        text("PlayerName", "", rect(190, 20, 700, 90, (0, 0)), 44, INK, "middle_left"),
        text("RankLabel", "Rank", rect(190, 90, 330, 150, (0, 0)), 36, DIM, "middle_left"),
        text("Rank", "1", rect(330, 90, 430, 150, (0, 0)), 40, GOLD, "middle_left"),
        node("RankBar", [rect(440, 105, 740, 135, (0, 0)), image([0.2, 0.2, 0.26, 1])], [
            node("Fill", [fill(), image(GOLD, None, False, fill_method="horizontal", fill_amount=0)])]),
        meter,
        text("CashLabel", "Cash", rect(-560, 30, -400, 100, (1, 0)), 36, DIM, "middle_right"),
        text("Cash", "0", rect(-390, 30, -180, 100, (1, 0)), 48, GOLD, "middle_left"),
        # Tapping the cash opens the store, where cash is spent and made.
        node("StoreOpener", [rect(-560, 20, -180, 110, (1, 0)), image([1, 1, 1, 0]),
                             {"type": "Button", "fields": {"on_click": [bind("Show_StoreScreen"), bind("PlayBtnClickedSound")]}}]),
        icon_button("SoundButton", "menu/sound_on", rect(-170, 20, -90, 100, (1, 0)), [bind("Sound_BtnClicked")]),
        icon_button("MusicButton", "menu/music_on", rect(-80, 20, 0, 100, (1, 0)), [bind("Music_BtnClicked")]),
    ]
    return screen("main_screen", [
        node("TopBar", [band(0, 180), image([0, 0, 0, 0.45])], bar),
        text("Title", "HOUSEBREAK", rect(60, 190, 860, 290, (0, 0)), 96, GOLD, "middle_left"),
        button("ContinueButton", "CONTINUE", rect(60, 310, 660, 440, (0, 0)), [gate("Play", "old")], PRIMARY, 52, [
            text("Day", "", rect(-300, -46, 300, -6, (0.5, 1)), 32, DIM)]),
        button("NewGameButton", "NEW GAME", rect(60, 460, 660, 560, (0, 0)), [gate("NewGameBtnClicked")], SECONDARY, 48),
        button("HousesButton", "HOUSES", rect(60, 580, 345, 680, (0, 0)),
               [bind("Show_A_Screen_OnAnother", "HouseSelection"), bind("PlayBtnClickedSound")], SECONDARY, 40),
        button("ShopButton", "TOOL SHOP", rect(375, 580, 660, 680, (0, 0)), [bind("Show_ShopScreen")], SECONDARY, 40),
        button("StoreButton", "INVENTORY", rect(60, 700, 345, 800, (0, 0)), [bind("Show_InventoryScreen")], SECONDARY, 38),
        button("ProfileButton", "PROFILE", rect(375, 700, 660, 800, (0, 0)), [bind("Show_Profile_screen"), bind("xp_fill_up_func")], SECONDARY, 38),
        button("SettingsButton", "SETTINGS", rect(60, 820, 345, 920, (0, 0)), [bind("Show_Setting_screen")], SECONDARY, 38),
        *reward_buttons(),
        button("ExitButton", "QUIT", rect(-200, -130, -40, -30, (1, 1)), [bind("OnclickExitButton")], DANGER, 38),
    ], veil=False), bar_paths


# ---- the house selection

HOUSES = 15
# The tool each house needs, as its card's play button names it ("" for none: house 1 is
# where a new burglar starts, before the shop has sold anything).
EQUIPMENT = ECONOMY["house_tools"]
TOOL_NAMES = {"": "No tool needed", "lamp": "Needs the lamp", "lock": "Needs the pick lock",
              "light": "Needs the flashlight", "lighter": "Needs the lighter", "nightvision": "Needs night vision"}
THEMES = ["A family house on a quiet street", "A flat above a bakery", "A narrow townhouse", "A sculptor's loft",
          "A gardener's cottage", "A night watchman's house", "A collector's villa", "A professor's library",
          "A jeweller's bungalow", "A boxer's house", "A house with a nursery", "A chef's flat",
          "A fisherman's house", "A young family's house", "The mayor's mansion"]
CARDS = "Menu/HouseSelection/Cards"
CARD_PARK = 2000  # reference units: beyond the edge of the widest phone screen


def card(n):
    word = EQUIPMENT[n - 1]
    band_colour = [0.05, 0.06, 0.1, 0.85]
    return {"name": f"Card{n}", "position": [CARD_PARK, 0, 0], "components": [
        rect(-280, -300, 280, 280), image(INK, card_picture(n)),
        {"type": "Animator", "fields": {"controller": "house_card"}},
        {"type": "AnimationChecker", "fields": {"state": "rightMostState"}}], "children": [
        # The first three children are the details a locked card hides.
        node("Title", [rect(-280, -300, 280, -225), image(band_colour, raycast=False)], [label(f"HOUSE {n}", 48, GOLD)]),
        node("Needs", [rect(-280, 102, 280, 149), image(band_colour, raycast=False)], [label(TOOL_NAMES[word], 32)]),
        node("About", [rect(-280, 149, 280, 186), image(band_colour, raycast=False)], [label(THEMES[n - 1], 28, DIM)]),
        node("Robbed", [fill(), image([0, 0, 0, 0.78], raycast=False)], [
            text("Stamp", "ROBBED", rect(-260, -80, 260, 40), 96, [0.95, 0.3, 0.25, 1]),
            text("Detail", "Cleaned out. Move on to the next house." if n < HOUSES else "Cleaned out. That was the last house.",
                 rect(-260, 50, 260, 110), 28, INK),
        ], active=False),
        # Opaque: the cards dealt before it stay centred under it, and a locked card shows none
        # of them through its cover.
        node("Lock", [fill(), image([0.08, 0.09, 0.13, 1])], [
            # The card's own title is hidden while it is locked: the cover names the house.
            text("House", f"HOUSE {n}", rect(-260, -290, 260, -220), 48, DIM),
            node("Picture", [rect(-80, -190, 80, -30), image(INK, "menu/lock", raycast=False)]),
            text("Caption", "LOCKED", rect(-260, 0, 260, 80), 64, DIM),
            text("Detail", f"Rob house {n - 1} first." if n > 1 else "", rect(-260, 90, 260, 150), 34, DIM),
        ], active=False),
        button("Play", "PLAY", rect(-180, 196, 180, 270), [bind("CheckEquipment", word, "HouseSelection", "/Menu/HouseSelection/Carousel")],
               PRIMARY, 48, active=False),
    ]}


def house_selection():
    hs = "Menu/HouseSelection"
    me = "/Menu/HouseSelection/Carousel"
    cards = [card(n) for n in range(1, HOUSES + 1)]
    cards.append({"name": "LeftOff", "position": [-CARD_PARK, 0, 0]})
    panel_box = {"type": "UiRect", "fields": {"anchor_min": [0, 0], "anchor_max": [1, 1],
                                              "offset_min": [0, 180], "offset_max": [0, 0]}}
    fields = {
        "leftBtn": f"{hs}/Left", "rightBtn": f"{hs}/Right", "backBtn": f"{hs}/Back", "new_Game": f"{hs}/NewGame",
        "totalLevels": [f"{CARDS}/Card{n}" for n in range(1, HOUSES + 1)],
        "locks": [f"{CARDS}/Card{n}/Lock" for n in range(1, HOUSES + 1)],
        "robbedLevels": [f"{CARDS}/Card{n}/Robbed" for n in range(1, HOUSES + 1)],
        "continueBtns": [f"{CARDS}/Card{n}/Play" for n in range(1, HOUSES + 1)],
        "buyBtn": f"{hs}/Shop", "pointer": f"{hs}/Pointer", "leftOffPosition": f"{CARDS}/LeftOff",
        "giveEnergyButton": f"{hs}/GetEnergy", "playHint": f"{hs}/Hint", "allRobbedHint": f"{hs}/AllRobbed",
    }
    return node("HouseSelection", [panel_box, image([0.03, 0.04, 0.08, 1])], [
        text("Title", "Choose a house", rect(60, 10, 900, 90, (0, 0)), 56, GOLD, "middle_left"),
        text("Hint", "Play the next house on its card. A house that needs a tool starts once you own it.",
             rect(60, 90, 1700, 140, (0, 0)), 30, DIM, "middle_left"),
        {**text("AllRobbed", "Every house is robbed. NEW GAME starts them over from house 1; your cash, tools and loot stay.",
                rect(60, 90, 1800, 140, (0, 0)), 30, GOLD, "middle_left"), "active": False},
        node("Cards", [fill()], cards),
        button("Left", "<", rect(-460, -40, -340, 80), [bind("Left", None, "HouseSelection", me)], SECONDARY, 64),
        button("Right", ">", rect(340, -40, 460, 80), [bind("Right", None, "HouseSelection", me)], SECONDARY, 64),
        button("GetEnergy", "WATCH A VIDEO: +1 ENERGY", rect(40, -400, 440, -320, (0, 1)),
               [bind("explain_no_video"), bind("ShowEnergyRewardedVideo", None, "HouseSelection", me)], PRIMARY, 26, active=False),
        button("Back", "BACK", rect(40, -100, 440, -20, (0, 1)),
               [bind("back", None, "HouseSelection", me), bind("Show_MainScreen")], SECONDARY, 40),
        button("NewGame", "NEW GAME", rect(40, -200, 440, -120, (0, 1)), [gate("Play", "new")], SECONDARY, 40,
               active=False),
        button("Continue", "House # 1", rect(40, -300, 440, -220, (0, 1)), [gate("Play", "old")], PRIMARY, 30,
               active=False),
        node("Shop", [rect(-340, -100, -40, -20, (1, 1)), image(SECONDARY), {"type": "Button", "fields": {"on_click": [bind("Show_ShopScreen")]}},
                      {"type": "Animator", "fields": {"controller": "shop_button"}},
                      {"type": "AudioSource", "fields": {"clip": "timer_warning"}}], [label("TOOL SHOP", 40)]),
        node("Pointer", [rect(-240, -230, -140, -110, (1, 1)), image(INK, "menu/pointer", raycast=False)], active=False),
        # Last, so that the cards' animators are awake when it deals them out.
        node("Carousel", [{"type": "HouseSelection", "fields": fields}]),
    ], active=False)


# ---- the tool shop

# Catalogue order: pick lock, lamp, night vision, flashlight, lighter.
TOOLS = [(t["name"], t["picture"], t["cash"], t["coins"]) for t in ECONOMY["tools"]]
TOOL_WORDS = [t["word"] for t in ECONOMY["tools"]]
BUY_ALL_PRICE = ECONOMY["buy_all_coins"]  # coins: cheaper than the five coin prices together


def houses_needing(word):
    return ", ".join(str(n + 1) for n, w in enumerate(EQUIPMENT) if w == word)


def price_button(name, caption, box, calls, colour):
    # The price label is child 1's child 0: the shop writes prices and "PURCAHSED" there.
    return node(name, [box, image(colour), {"type": "Button", "fields": {"on_click": calls}}], [
        text("Currency", caption, rect(-140, -36, -40, 36), 26, DIM, "middle_left"),
        node("Price", [rect(-90, -36, 140, 36)], [text("Label", "0", fill(), 30, INK, "middle_right")]),
    ])


def shop_entry(n):
    name, picture, _, _ = TOOLS[n]
    x = -880 + n * 356
    me = "/Menu/ShopMenu"
    border = [1, 0.82, 0.3, 1]
    return node(f"Tool{n}", [rect(x, -290, x + 340, 320), image([0.14, 0.16, 0.22, 1]),
                             {"type": "Button", "fields": {"on_click": [bind("PlayBtnClickedSound")]}},
                             {"type": "Animator", "enabled": False, "fields": {"controller": "shop_entry"}}], [
        node("Picture", [rect(-90, -280, 90, -100), image(INK, f"menu/{picture}", raycast=False)]),
        text("Name", name, rect(-160, -95, 160, -40), 40, GOLD),
        node("Highlight", [fill()], [
            node("Top", [{"type": "UiRect", "fields": {"anchor_min": [0, 0], "anchor_max": [1, 0], "offset_min": [0, 0], "offset_max": [0, 8]}},
                  image(border, raycast=False)]),
            node("Bottom", [{"type": "UiRect", "fields": {"anchor_min": [0, 1], "anchor_max": [1, 1], "offset_min": [0, -8], "offset_max": [0, 0]}},
                            image(border, raycast=False)]),
            node("LeftEdge", [{"type": "UiRect", "fields": {"anchor_min": [0, 0], "anchor_max": [0, 1], "offset_min": [0, 0], "offset_max": [8, 0]}},
                              image(border, raycast=False)]),
            node("RightEdge", [{"type": "UiRect", "fields": {"anchor_min": [1, 0], "anchor_max": [1, 1], "offset_min": [-8, 0], "offset_max": [0, 0]}},
                               image(border, raycast=False)]),
            node("Tag", [rect(-70, -22, 70, 22, (0.5, 0)), image(border, raycast=False)], [label("NEXT", 28, [0.1, 0.1, 0.1, 1])]),
        ], active=False),
        text("Needs", "Houses " + houses_needing(TOOL_WORDS[n]), rect(-160, -35, 160, 10), 26, DIM),
        price_button("CashButton", "CASH", rect(-150, 40, 150, 130), [bind("cashPurchasedBtnClicked", n, "ShopManager", me)], PRIMARY),
        price_button("CoinButton", "COINS", rect(-150, 150, 150, 240), [bind("coinPurchasedBtnClicked", n, "ShopManager", me)],
                     [0.55, 0.42, 0.12, 1]),
        node("Pointer", [rect(-36, 246, 36, 318), image(INK, "menu/pointer", raycast=False)], active=False),
    ])


def shop():
    sm = "Menu/ShopMenu"
    me = "/Menu/ShopMenu"
    entries = [shop_entry(n) for n in range(5)]
    manager = {"aMenuController": "Menu", "cashPrices": [t[2] for t in TOOLS], "coinPrices": [t[3] for t in TOOLS],
               "cashBtns": [f"{sm}/Panel/Tools/Tool{n}/CashButton" for n in range(5)],
               "coinButtons": [f"{sm}/Panel/Tools/Tool{n}/CoinButton" for n in range(5)],
               "totalCoins": f"{sm}/Panel/Coins", "totalCoinsShop": [f"Menu/AddCoins/Panel/Coins"],
               "shopCash": f"{sm}/Panel/Cash",
               "play_puchased_success_sound": f"{sm}/Success", "play_puchased_fail_sound": f"{sm}/Fail",
               "displayMsg": f"{sm}/Panel/Message", "buyAll": f"{sm}/Panel/BuyAll", "addBarPanel": "Menu/AddCoins"}
    guide = {"pointers": [f"{sm}/Panel/Tools/Tool{n}/Pointer" for n in range(5)],
             "shopPanel": [f"{sm}/Panel/GuideFirst", f"{sm}/Panel/GuideSecond"],
             "shopItems": [f"{sm}/Panel/Tools/Tool{n}" for n in range(5)]}
    return node("ShopMenu", [fill(), image(VEIL), {"type": "ShopManager", "fields": manager},
                             {"type": "ItemSelection", "fields": guide}], [
        node("Success", [{"type": "AudioSource", "fields": {"clip": "cash_register"}}]),
        node("Fail", [{"type": "AudioSource", "fields": {"clip": "timer_warning"}}]),
        panel("Panel", rect(-920, -500, 920, 500), [
            close_button([bind("Hide_A_Screen", "ShopMenu"), bind("PlayBackBtnClickedSound")]),
            text("Title", "Tool shop", rect(-880, -480, -200, -390), 64, GOLD, "middle_left"),
            text("CashLabel", "Cash", rect(100, -470, 220, -400), 34, DIM, "middle_right"),
            text("Cash", "0", rect(230, -470, 430, -400), 44, GOLD, "middle_left"),
            text("CoinsLabel", "Coins", rect(440, -470, 570, -400), 34, DIM, "middle_right"),
            text("Coins", "0", rect(580, -470, 780, -400), 44, GOLD, "middle_left"),
            node("GuideFirst", [rect(-880, -380, 880, -310), image([0.12, 0.2, 0.14, 1])], [
                label("Start your kit: buy the tool marked NEXT. Each house card says which tool it needs.", 30)]),
            node("GuideSecond", [rect(-880, -380, 880, -310), image([0.12, 0.2, 0.14, 1])], [
                label("Three tools or more: the tool marked NEXT completes your kit.", 30)], active=False),
            node("Tools", [fill()], entries),
            button("BuyAll", f"BUY ALL FIVE: {BUY_ALL_PRICE} COINS", rect(-880, 350, -500, 460),
                   [bind("BuyAll", BUY_ALL_PRICE, "ShopManager", me)], [0.55, 0.42, 0.12, 1], 28),
            node("Message", [rect(-880, -380, 880, -310), image([0.1, 0.1, 0.14, 1])],
                 [text("Text", "", fill(), 34, INK)], active=False),
            button("VideoCoins", "WATCH A VIDEO: +5 COINS", rect(500, 350, 880, 460), [bind("explain_no_video"), bind("GiveWatchVideoCoins")],
                   PRIMARY, 28),
        ]),
    ], active=False)


def add_coins():
    return screen("AddCoins", [panel("Panel", rect(-560, -240, 560, 240), [
        close_button([bind("Hide_A_Screen", "AddCoins")]),
        text("Title", "Not enough coins", rect(-500, -220, 500, -130), 56, GOLD),
        text("Detail", f"Watch a video for {ECONOMY['coins_per_video']} coins, or buy the tool with cash.", rect(-520, -110, 520, -40), 34, DIM),
        text("CoinsLabel", "Your coins", rect(-300, -20, 40, 40), 36, DIM, "middle_right"),
        text("Coins", "0", rect(60, -20, 300, 40), 40, GOLD, "middle_left"),
        button("Watch", "WATCH A VIDEO", rect(-250, 90, 250, 200), [bind("Hide_A_Screen", "AddCoins"), bind("explain_no_video"), bind("GiveWatchVideoCoins")],
               PRIMARY, 40),
    ])])


def no_energy():
    # Narrow enough to leave the house selection's energy-for-a-video button beside it.
    return node("NoEnergy", [rect(-500, -190, 500, 190), image([0.12, 0.06, 0.06, 1])], [
        text("Title", "Out of energy", rect(-470, -170, 470, -80), 60, [1, 0.55, 0.45, 1]),
        text("Detail", "Each house start costs one bar of energy.\nA bar comes back every hour: the clock in the top bar counts down.",
             rect(-470, -60, 470, 80), 30, INK),
        text("Video", "Or watch a video on the house selection for one bar now.", rect(-470, 100, 470, 160), 28, DIM),
    ], active=False)


def energy_gate(bar_paths):
    gate_fields = {"EnergyBars": bar_paths, "UnableToPlayMsg": "Menu/NoEnergy",
                   "energyBtn": "Menu/main_screen/TopBar/Energy/More", "MC": "Menu",
                   "HouseSelectionPanel": "Menu/HouseSelection", "backFromHouse": "Menu/HouseSelection/Back"}
    refill = {"Timertext": ["Menu/main_screen/TopBar/Energy/Countdown"],
              "EnergyFull": ["Menu/main_screen/TopBar/Energy/Full"]}
    return node("EnergyGate", [{"type": "energyBars", "fields": gate_fields},
                               {"type": "AudioSource", "fields": {"clip": "button_click"}},
                               {"type": "TimedRewardsEnergy", "fields": refill},
                               {"type": "DataMaster"}])


def loading_screen():
    # To the right of the top left corner, where the medium-rectangle advert shows while the
    # house loads (the advert settings place it there; RectBox frames it).
    right = (1, 0.5)
    return screen("Loading_screen", [
        node("Backdrop", [rect(-980, -250, -20, 350, right), image(PANEL)]),
        text("Title", "Getting to the house...", rect(-1000, -200, -40, -100, right), 56, GOLD),
        node("Bar", [rect(-960, 0, -80, 50, right), image([0.2, 0.2, 0.26, 1])], [
            node("Fill", [fill(), image(PRIMARY, None, False, fill_method="horizontal", fill_amount=0),
                          {"type": "LoadingImage", "fields": {"percentText": "Menu/Loading_screen/Percent"}}])]),
        text("Percent", "0", rect(-720, 70, -320, 140, right), 44, INK),
        node("Tips", [rect(-1000, 200, -40, 320, right), {"type": "GameGuide", "enabled": False, "fields": {
            "guidText": "Menu/Loading_screen/Tips/Text",
            "guide": ["Take loot until the counter reaches the house's target.",
                      "The owner walks his rounds: watch which rooms he visits.",
                      "If he spots you he runs at you. Break his line of sight.",
                      "Doors you open make noise. Close them behind you.",
                      "Keep an eye on the clock at the top of the screen."]}}], [
            text("Text", "Tip: look at a valuable and press TAKE (E on the keyboard).", fill(), 28, DIM)]),
    ], veil=False)


def levels_screen():
    entries, locks = [], []
    for i in range(15):
        col, row = i % 5, i // 5
        x, y = -760 + col * 310, -260 + row * 200
        entries.append(button(f"Level{i + 1}", f"HOUSE {i + 1}", rect(x, y, x + 280, y + 170),
                              [bind("OnclickLevelsButton", i + 1)], SECONDARY, 38, [
            node("Lock", [rect(-60, -80, 60, 40, (0.5, 1)), image(INK, "menu/lock", raycast=False)])]))
        locks.append(f"Menu/Levels_screen/Grid/Level{i + 1}/Lock")
    return screen("Levels_screen", [
        text("Title", "Choose a house you have reached", rect(-800, -440, 800, -340), 60, GOLD),
        node("Grid", [fill()], entries),
        button("Back", "BACK", rect(-900, 340, -600, 450), [bind("OnclickBackButton")], SECONDARY, 40),
        button("Next", "PLAY", rect(600, 340, 900, 450), [bind("OnclickNextButton")], PRIMARY, 44, active=False),
    ]), locks


def profile():
    tools = []
    for n, (name, picture, _, _) in enumerate(TOOLS):
        x = -560 + n * 226
        tools.append(node(f"Tool{n}", [rect(x, 245, x + 210, 345)], [
            node("Picture", [rect(-105, -50, -45, 10), image(INK, f"menu/{picture}", raycast=False)]),
            text("Name", name, rect(-40, -50, 105, 10), 24, INK, "middle_left"),
            text("State", "", rect(-105, 14, 105, 50), 24, [0.4, 0.9, 0.5, 1], "middle_left"),
        ]))
    rested = [node(f"Segment{i}", [rect(-240 + i * 64, -20, -184 + i * 64, 20), image([0.4, 0.6, 1, 1], raycast=False)])
              for i in range(5)]
    return screen("Profile", [panel("Panel", rect(-620, -520, 620, 370), [
        close_button([bind("Hide_ProfileScree")]),
        node("Avatar", [rect(-560, -415, -340, -195), image(INK, "menu/avatar_0")]),
        text("Name", "", rect(-300, -415, 480, -315), 56, INK, "middle_left"),
        text("Rank", "Rank 1", rect(-300, -305, 560, -225), 44, GOLD, "middle_left"),
        node("XpBar", [rect(-560, -135, 560, -85), image([0.2, 0.2, 0.26, 1])], [
            node("Fill", [fill(), image(GOLD, None, False, fill_method="horizontal", fill_amount=0)])]),
        text("XpCaption", "Experience towards the next rank (25 a rank)", rect(-560, -75, 560, -15), 32, DIM),
        text("XpLabel", "Experience", rect(-560, 15, 0, 75), 40, DIM, "middle_left"),
        text("Xp", "0", rect(0, 15, 560, 75), 40, INK, "middle_right"),
        text("RobbedLabel", "Houses robbed", rect(-560, 85, 0, 145), 40, DIM, "middle_left"),
        text("Robbed", "0", rect(0, 85, 560, 145), 40, INK, "middle_right"),
        text("ItemsLabel", "Loot items kept", rect(-560, 155, 0, 215), 40, DIM, "middle_left"),
        text("Items", "0", rect(0, 155, 560, 215), 40, INK, "middle_right"),
        text("ToolsLabel", "Your tools", rect(-560, 221, 560, 245), 28, DIM, "middle_left"),
        node("Tools", [fill(), {"type": "itemPurchased", "fields": {
            "purchasedItemText": [f"Menu/Profile/Panel/Tools/Tool{n}/State" for n in range(5)]}}], tools),
        text("RestedLabel", "Rested (fills while you are away)", rect(-560, 355, 40, 405), 28, DIM, "middle_left"),
        node("Rested", [rect(140, 360, 560, 400), {"type": "EnergyBar", "fields": {
            "Energyfiller": [f"Menu/Profile/Panel/Rested/Segment{i}" for i in range(5)]}}], rested),
    ])])


def settings():
    return screen("SettingScreen", [panel("Panel", rect(-560, -380, 560, 380), [
        close_button([bind("Hide_A_Screen", "SettingScreen")]),
        text("Title", "Settings", rect(-500, -350, 500, -260), 60, GOLD),
        text("SoundLabel", "Sound effects", rect(-480, -240, 100, -160), 44, INK, "middle_left"),
        icon_button("Sound", "menu/sound_on", rect(300, -240, 380, -160), [bind("Sound_BtnClicked")]),
        text("MusicLabel", "Music", rect(-480, -150, 100, -70), 44, INK, "middle_left"),
        icon_button("Music", "menu/music_on", rect(300, -150, 380, -70), [bind("Music_BtnClicked")]),
        button("AllSettings", "VOLUMES, CONTROLS, CAPTIONS", rect(-480, -50, 480, 30),
               [bind("Open", None, "SettingsScreen", "/Menu/Settings")], PRIMARY, 34),
        button("RateUs", "RATE US", rect(-480, 50, -20, 130), [bind("OnclickRateUs")], SECONDARY, 38),
        button("Privacy", "PRIVACY POLICY", rect(20, 50, 480, 130),
               [bind("PrivicyPolicy", links()["privacy_policy"])], SECONDARY, 34),
        button("Follow", "FOLLOW US", rect(-480, 150, -250, 240), [bind("OnclickSocial_networks", 1)], SECONDARY, 28),
        button("Message", "MESSAGES", rect(-235, 150, -5, 240), [bind("OnclickSocial_networks", 2)], SECONDARY, 28),
        button("Photos", "PHOTOS", rect(10, 150, 240, 240), [bind("OnclickSocial_networks", 3)], SECONDARY, 28),
        button("MoreGames", "MORE GAMES", rect(255, 150, 480, 240), [bind("crossPromo", links()["cross_promotion"])], SECONDARY, 28),
        button("Reset", "ERASE ALL PROGRESS", rect(-480, 265, 480, 350), [bind("Show_A_Screen_OnAnother", "ResetConfirmation")], DANGER, 36),
    ])])


def confirmation(name, question, detail, yes_calls, no_calls, yes="YES", no="NO"):
    return screen(name, [panel("Panel", rect(-640, -260, 640, 260), [
        text("Question", question, rect(-600, -230, 600, -130), 52, GOLD),
        text("Detail", detail, rect(-600, -120, 600, 40), 36, DIM),
        button("Yes", yes, rect(-560, 110, -60, 220), yes_calls, DANGER, 44),
        button("No", no, rect(60, 110, 560, 220), no_calls, SECONDARY, 44),
    ])])


def loot_kinds():
    """(name, sale price, picture or None) of each kind; a kind whose picture the picture tool
    could not draw keeps a plain swatch."""
    try:
        kinds = read_loot_kinds(LOOT)
    except EconomyDataError as e:
        sys.exit(f"make_menu_scene: {e}")
    pictures = ROOT / "content" / "pictures"
    return [(k["name"], k["price"], k["picture"] if (pictures / (k["picture"] + ".png")).exists() else None)
            for k in kinds]


def inventory():
    kinds = loot_kinds()
    entries = []
    for n, (name, _, picture) in enumerate(kinds):
        col, row = n % 10, n // 10
        x, y = -880 + col * 176, -250 + row * 152
        entries.append(node(f"Item{n}", [rect(x, y, x + 160, y + 144), image([0.16, 0.18, 0.25, 1]),
                                          {"type": "Button", "fields": {"on_click": [
                                              bind("ShowInentoryName", name), bind("OnItemClicked", n)]}},
                                          {"type": "ClipPlayer", "fields": {"clip": "inventory_pulse",
                                                                            "play_automatically": False}}], [
            node("Picture", [rect(-40, -70, 40, 6), image(INK if picture else [0.45, 0.45, 0.5, 1], picture, raycast=False)]),
            text("Count", "x 0", rect(-80, 6, 80, 38), 26, INK),
            text("Name", name, rect(-80, 38, 80, 68), 20, DIM),
        ]))
    quantity = screen("InventoryQuantity", [panel("Panel", rect(-520, -330, 520, 330), [
        close_button([bind("Hide_A_Screen", "InventoryQuantity")]),
        text("Heading", "", rect(-480, -300, 480, -220), 52, GOLD),
        node("Picture", [rect(-90, -200, 90, -40), image(INK)]),
        button("Minus", "-", rect(-330, 0, -210, 110), [bind("Minu_BtnClicked"), bind("PlayPlusMinusBtnClickedSound")], SECONDARY, 64),
        text("Quantity", "0 / 0", rect(-200, 0, 200, 110), 52, INK),
        button("Plus", "+", rect(210, 0, 330, 110), [bind("Plus_BtnClicked"), bind("PlayPlusMinusBtnClickedSound")], SECONDARY, 64),
        text("CashLabel", "You get", rect(-330, 130, 0, 200), 40, DIM, "middle_right"),
        text("Cash", "0", rect(20, 130, 330, 200), 48, GOLD, "middle_left"),
        button("Sell", "SELL", rect(-200, 220, 200, 310), [bind("sellBtnClicked")], PRIMARY, 48),
    ])])
    return screen("InventoryScreen", [panel("Panel", rect(-920, -470, 920, 390), [
        close_button([bind("Hide_A_Screen", "InventoryScreen")]),
        text("Title", "Your loot", rect(-880, -450, 0, -360), 60, GOLD, "middle_left"),
        text("Hint", f"Tap a kind to sell it for cash ({ECONOMY['xp_per_item_sold']} experience for each item sold).", rect(-880, -350, 880, -290), 34, DIM, "middle_left"),
        node("Grid", [fill()], entries),
    ])]), quantity, len(kinds), [k[1] for k in kinds]


# ---- daily reward, the video reward set and the reward box

VR = "Menu/Rewarded_Videos"
REWARD_QUANTITY = list(ECONOMY["video_rewards"].values())  # cash, experience, cash, energy bars (the box has no number)
REWARD_PICTURES = ["cash", "xp", "cash", "energy", "box"]
REWARD_NAMES = ["CASH", "EXPERIENCE", "CASH", "ENERGY", "REWARD BOX"]


def daily(op):
    return bind(op, None, "DailyRewardScript", "/Menu/DailyReward")


def videos(op, arg=None):
    return bind(op, arg, "VideoReward", "/Menu/VideoRewards")


def reward_buttons():
    """The daily reward (its clock on it) and the way to the free video rewards, on the main
    screen's right."""
    day_calls = [daily("Show_Reward_Box"), daily("Start_Timer")] + \
        [bind("Refresh", None, "DailyRewardUI", f"/Menu/BoxReward/Panel/Days/Day{d}") for d in range(1, 8)]
    return [
        node("DailyButton", [rect(-560, 200, -40, 330, (1, 0)), image(PRIMARY), {"type": "Button", "fields": {"on_click": day_calls}},
                             {"type": "Animator", "fields": {"controller": "daily_reward_btn"}}], [
            text("Label", "DAILY REWARD", rect(-250, -60, 250, -4), 40, INK),
            text("Clock", "Claim Now", rect(-250, 0, 250, 56), 36, GOLD),
        ]),
        node("RewardsButton", [rect(-560, 350, -40, 480, (1, 0)), image(SECONDARY), {"type": "Button", "fields": {"on_click": [
            bind("Show_Reward_VideoScreen"), bind("PlayBtnClickedSound"),
            bind("Start_Timer", None, "DailyRewardEnergyBars", "/Menu/HourlyCheckIn")]}}], [
            text("Label", "REWARDS", rect(-250, -60, 250, -4), 40, INK),
            text("Detail", "Five free videos", rect(-250, 0, 250, 56), 30, DIM),
        ]),
    ]


def passive_button(name, caption, box, colour, size, children=None):
    components = [box, image(colour, raycast=False), {"type": "Button", "fields": {"on_click": []}}]
    return node(name, components, ([label(caption, size)] if caption else []) + (children or []))


def reward_card(i):
    x = -860 + i * 348
    me = f"{VR}/Panel/Cards/Card{i}"
    watch = [videos("Reward_Button_Clicked", i)]
    amount = "" if i == 4 else str(REWARD_QUANTITY[i])
    return node(f"Card{i}", [rect(x, -250, x + 328, 250), image([0.14, 0.16, 0.22, 1]),
                             {"type": "Button", "fields": {"on_click": watch}}], [
        # child 0: the face (picture, status icon, highlight of the current card)
        node("Face", [fill()], [
            node("Picture", [rect(-90, -200, 90, -20), image(INK, f"menu/reward_{REWARD_PICTURES[i]}_locked", raycast=False)]),
            node("Status", [rect(84, -236, 150, -170), image(INK, "menu/reward_active", raycast=False)], active=False),
            node("Highlight", [rect(-164, -250, 164, -242), image(GOLD, raycast=False)], [
                # The gold bar alone tells the current card by colour.
                node("Cue", [rect(-100, 8, 100, 44, (0.5, 1)), {"type": "Text", "fields": {
                    "text": "", "font_size": 28, "color": GOLD}}, {"type": "ColourCue", "fields": {"cue": "NEXT"}}]),
            ], active=False),
        ]),
        # children 1..3: the buttons the set paints; they let taps through to the card, which
        # asks the set for this card (a locked card answers "Reward Not Ready!")
        passive_button("Again", "", rect(-150, -200, 150, -20), [0, 0, 0, 0], 30),
        passive_button("Amount", amount, rect(-150, 20, 150, 80), [0, 0, 0, 0], 40, [
            text("Name", REWARD_NAMES[i], rect(-150, 30, 150, 70), 26, DIM)]),
        passive_button("Watch", "WATCH", rect(-150, 150, 150, 230), PRIMARY, 34),
        node("NoVideo", [rect(-164, -20, 164, 40), image([0.5, 0.15, 0.12, 0.95], raycast=False)],
             [label("No video yet", 28)], active=False),
    ]), me


def rewarded_videos():
    cards, paths = zip(*(reward_card(i) for i in range(5)))
    return screen("Rewarded_Videos", [panel("Panel", rect(-900, -440, 900, 440), [
        close_button([bind("Hide_A_Screen", "Rewarded_Videos"), bind("PlayBackBtnClickedSound")]),
        text("Title", "Free rewards", rect(-860, -420, 0, -330), 64, GOLD, "middle_left"),
        text("Hint", "Watch one video for each reward, in order.", rect(-860, -320, 700, -270), 34, DIM, "middle_left"),
        text("Cooling", "All five taken. A new set in", rect(-860, -320, 160, -270), 34, DIM, "middle_left", ),
        text("Timer", "23:59:59", rect(170, -320, 560, -270), 40, GOLD, "middle_left"),
        node("Cards", [fill()], list(cards)),
        text("HourlyLabel", "Hourly check-in", rect(-860, 300, -400, 360), 30, DIM, "middle_left"),
        text("Hourly", "Claim Now", rect(-390, 300, 0, 360), 30, INK, "middle_left"),
        node("PopUp", [rect(200, 290, 860, 370), image([0.1, 0.1, 0.14, 0.95])], [label("Come back when the clock runs out", 28)],
             active=False),
    ])]), list(paths)


def no_internet():
    return screen("NoInternet", [panel("Panel", rect(-560, -220, 560, 220), [
        close_button([bind("Hide_A_Screen", "NoInternet")]),
        text("Title", "No video right now", rect(-500, -200, 500, -110), 56, GOLD),
        text("Detail", "Check your internet connection and try again in a moment.", rect(-520, -80, 520, 0), 34, DIM),
        button("Ok", "OK", rect(-150, 80, 150, 180), [bind("Hide_A_Screen", "NoInternet")], PRIMARY, 44),
    ])])


def day_card(d):
    x = -840 + (d - 1) * 242
    me = f"Menu/BoxReward/Panel/Days/Day{d}"
    return node(f"Day{d}", [rect(x, 0, x + 226, 140), image([0.16, 0.18, 0.25, 1], raycast=False),
                            {"type": "DailyRewardUI", "fields": {
                                "txtDay": f"{me}/Day", "txtReward": f"{me}/Reward", "imgBackground": me,
                                "day": d, "reward": 1, "isAvailable": d == 1, "isClaimed": False,
                                "availableColor": [0.2, 0.45, 0.28, 1], "claimedColor": [0.3, 0.3, 0.34, 1]}}], [
        text("Day", f"Day {d}", rect(-110, -64, 110, -10), 34, INK),
        text("Reward", "1", rect(-60, 0, 40, 56), 40, GOLD, "middle_right"),
        text("Box", "box", rect(44, 0, 110, 56), 28, DIM, "middle_left"),
    ])


def box_reward():
    # Everything stays above the banner advert along the bottom edge.
    return screen("BoxReward", [panel("Panel", rect(-900, -440, 900, 370), [
        close_button([bind("Hide_A_Screen", "BoxReward"), bind("PlayBackBtnClickedSound")]),
        text("Title", "A reward box for you", rect(-860, -420, 700, -330), 64, GOLD, "middle_left"),
        node("Box", [rect(-100, -310, 100, -110), {"type": "Button", "fields": {"on_click": [videos("Change_ImageSprites")]}}], [
            node("Shut", [fill(), image(INK, "menu/reward_box", raycast=False)]),
            node("Open", [fill(), image(INK, "menu/reward_box_open", raycast=False)], active=False),
        ]),
        text("Hint", "One box a day. Open it for a piece of loot.", rect(-860, -90, 860, -30), 34, DIM),
        node("Days", [fill()], [day_card(d) for d in range(1, 8)]),
        button("OpenBox", "OPEN THE BOX", rect(-250, 190, 250, 290), [bind("Asign_RandomReward")], PRIMARY, 44),
    ])])


def box_reward_random():
    return screen("BoxRewardRandomeMenu", [panel("Panel", rect(-560, -300, 560, 300), [
        close_button([bind("Hide_A_Screen", "BoxRewardRandomeMenu"), bind("PlayBackBtnClickedSound")]),
        text("Title", "You found", rect(-500, -280, 500, -190), 56, GOLD),
        node("Picture", [rect(-100, -160, 100, 40), image(INK, raycast=False)]),
        text("Detail", "It is in your inventory: sell it for cash.", rect(-520, 70, 520, 140), 34, DIM),
        button("Ok", "OK", rect(-150, 170, 150, 270), [bind("Hide_A_Screen", "BoxRewardRandomeMenu")], PRIMARY, 44),
    ])])


def reward_clocks(card_paths):
    vr = {"rewardQuantity": REWARD_QUANTITY, "aMenuController": "Menu", "rewardBtns": card_paths,
          "claimed": [f"menu/reward_{k}" for k in REWARD_PICTURES],
          "notClaimed": [f"menu/reward_{k}_locked" for k in REWARD_PICTURES],
          "tick": "menu/reward_tick", "active": "menu/reward_active",
          "videoNoAvailable": [f"{p}/NoVideo" for p in card_paths], "no_Internet_Panel": "Menu/NoInternet",
          "videoRewardMenu": VR, "timer": f"{VR}/Panel/Timer", "objectShowWithTimer": [f"{VR}/Panel/Cooling"],
          "objectsShowAndHidWithTimer": [f"{VR}/Panel/Cooling"], "objectsShow_ifTimerHide": [f"{VR}/Panel/Hint"],
          "animatedObjectsOnOnlyRewardAvailable": ["Menu/main_screen/DailyButton"],
          "rewardBoxesSprites": ["Menu/BoxReward/Panel/Box/Shut", "Menu/BoxReward/Panel/Box/Open"],
          "popUp": f"{VR}/Panel/PopUp"}
    return [
        node("DailyReward", [{"type": "DailyRewardScript", "fields": {
            "timer": "Menu/main_screen/DailyButton/Clock", "Reward_Btn": "Menu/main_screen/DailyButton",
            "Box_reward_Panel": "Menu/BoxReward"}}]),
        node("HourlyCheckIn", [{"type": "DailyRewardEnergyBars", "fields": {"timer": f"{VR}/Panel/Hourly"}}]),
        node("VideoRewards", [{"type": "VideoReward", "fields": vr}]),
    ]


def store():
    """The store: the tool shop and the sale of loot, opened by tapping the cash."""
    return screen("Store", [panel("Panel", rect(-520, -260, 520, 260), [
        close_button([bind("Hide_A_Screen", "Store"), bind("PlayBackBtnClickedSound")]),
        text("Title", "Store", rect(-480, -230, 480, -140), 60, GOLD),
        text("Hint", "Buy the tools the houses need, or sell what you took for cash.", rect(-480, -130, 480, -60), 32, DIM),
        button("Tools", "TOOL SHOP", rect(-460, 0, -20, 160), [bind("Show_ShopScreen")], PRIMARY, 44),
        button("Loot", "SELL LOOT", rect(20, 0, 460, 160), [bind("Show_InventoryScreen")], SECONDARY, 44),
    ])])


def toast():
    return node("Notification", [rect(-600, 250, 600, 350), image([0.1, 0.1, 0.14, 0.95])],
                [text("Text", "", fill(), 40, INK)], active=False)


def menu(levels_locks, kinds, prices):
    m = "Menu"
    item_paths = [f"{m}/InventoryScreen/Panel/Grid/Item{n}" for n in range(kinds)]
    fields = {
        "allScreens": [f"{m}/{s}" for s in ("CreateProfile", "main_screen", "Loading_screen", "Exit_panel", "Profile",
                                            "SettingScreen", "NewGameConfirmationMenu", "InventoryScreen",
                                            "InventoryQuantity", "ResetConfirmation", "HouseSelection", "ShopMenu",
                                            "AddCoins", "Rewarded_Videos", "BoxReward", "BoxRewardRandomeMenu",
                                            "NoInternet", "Store")],
        "Main_screen": f"{m}/main_screen", "Levels_screen": f"{m}/Levels_screen", "Loading_screen": f"{m}/Loading_screen",
        "Quit_panel": f"{m}/Exit_panel", "Next_button": f"{m}/Levels_screen/Next",
        "Locked_Textures": levels_locks, "Filling_object": f"{m}/Loading_screen/Bar/Fill",
        "Loading_speed": 0.1, "continue_btn": f"{m}/main_screen/ContinueButton",
        "day_num_continue_btn": f"{m}/main_screen/ContinueButton/Day",
        "continue_text": f"{m}/main_screen/ContinueButton/Label",
        "levelPanel": f"{m}/HouseSelection", "continueGameBtn": f"{m}/HouseSelection/Continue",
        "houseNum": f"{m}/HouseSelection/Continue/Label",
        "gameGuide": f"{m}/Loading_screen/Tips", "loadingAds": f"{m}/LoadingAds", "rec_Box": f"{m}/RectBox",
        "notification_box": f"{m}/Notification",
        "soundBtn": f"{m}/main_screen/TopBar/SoundButton", "musicBtn": f"{m}/main_screen/TopBar/MusicButton",
        "soundOn": "menu/sound_on", "soundOff": "menu/sound_off", "musicOn": "menu/music_on", "musicOff": "menu/music_off",
        "menu_sound": f"{m}/Music", "sound_source": f"{m}/Clicks", "Button_sound": "button_click",
        "btnClickedSoundSource": f"{m}/Clicks", "backBtnClickedClip": "button_click", "plusMinusBtnClickedClip": "button_click",
        "owl_eyes": ["Tree/Owl/EyeLeft", "Tree/Owl/EyeRight"],
        "house_light_1": "House/WindowLightLeft", "house_light_2": "House/WindowLightRight",
        "rateUsLink": links()["rate_us"],
        "socialNetworkLink": links()["social_network"],
        "messagingLink": links()["messaging"],
        "photoSharingLink": links()["photo_sharing"],
        "nameText": f"{m}/CreateProfile/Panel/NameField/Text",
        "GuestBtn": f"{m}/CreateProfile/Panel/Guest", "avatarContinueBtn": f"{m}/CreateProfile/Panel/Continue",
        "avatarSelectionBtns": [f"{m}/CreateProfile/Panel/Avatars/Avatar{i}" for i in range(6)],
        "avatarSelectedSprite": "menu/avatar_frame_selected", "avatarNotSelectedSprite": "menu/avatar_frame",
        "avatarSprites": [f"menu/avatar_{i}" for i in range(6)],
        "mainMenuAvatarDisplay": [f"{m}/main_screen/TopBar/AvatarPicture", f"{m}/Profile/Panel/Avatar"],
        "mainMenuName": [f"{m}/main_screen/TopBar/PlayerName", f"{m}/Profile/Panel/Name"],
        "rankText": [f"{m}/main_screen/TopBar/Rank"],
        "xpTexts": [f"{m}/Profile/Panel/Xp"], "robbedHouses": [f"{m}/Profile/Panel/Robbed"],
        "totalItemsCollected": [f"{m}/Profile/Panel/Items"], "cashes": [f"{m}/main_screen/TopBar/Cash"],
        "rankBar": f"{m}/main_screen/TopBar/RankBar/Fill", "xp_fill_up": f"{m}/Profile/Panel/XpBar/Fill",
        "allInventries": item_paths, "priceOfItems": prices,
        "inventoryItemImage": f"{m}/InventoryQuantity/Panel/Picture",
        "quantityText": f"{m}/InventoryQuantity/Panel/Quantity",
        "totalCashToAddText": f"{m}/InventoryQuantity/Panel/Cash",
        "inventory_item_selling_heading": f"{m}/InventoryQuantity/Panel/Heading",
        "sellBtn": f"{m}/InventoryQuantity/Panel/Sell",
        "rewardImage": f"{m}/BoxRewardRandomeMenu/Panel/Picture",
    }
    return fields


# ---- the street-crimes level selection (city mode)

def city_mode_screen():
    """The ten city levels, each button under its lock; an ActiveSwitch opens and closes it, so
    it needs no entry in the menu's screen list. Returns the screen and the main screen's
    button that opens it."""
    entries, locks = [], []
    for i in range(10):
        col, row = i % 5, i // 5
        x, y = -760 + col * 310, -155 + row * 220
        entries.append(button(f"Level{i + 1}", f"LEVEL {i + 1}", rect(x, y, x + 280, y + 170),
                              [bind("PlayBtnClickedSound"),
                               bind("LoadLevel", i, "CityModeLevelSelection", "/Menu/CityModeScreen")],
                              DANGER, 38, [
            node("Lock", [rect(-60, -80, 60, 40, (0.5, 1)), image(INK, "menu/lock", raycast=False)])]))
        locks.append(f"Menu/CityModeScreen/Grid/Level{i + 1}/Lock")
    close = [{"target": "/Menu/CityModeScreen", "component": "ActiveSwitch", "op": "SetActive", "arg": False}]
    panel_root = node("CityModeScreen", [fill(), image(VEIL), {"type": "ActiveSwitch"},
                                         {"type": "CityModeLevelSelection", "fields": {
                                             "loadingAdPanel": "Menu/LoadingAds", "locks": locks}}], [
        # A panel of its own under the top bar, as the other screens have: the main screen's
        # buttons must not show through between the levels.
        node("Backdrop", [rect(-880, -350, 880, 380), image(PANEL)]),
        text("Title", "Street Crimes", rect(-800, -330, 800, -250), 60, GOLD),
        text("Hint", "Clear a level to open the next one.", rect(-800, -250, 800, -195), 36, DIM),
        node("Grid", [fill()], entries),
        button("Back", "BACK", rect(-840, 265, -540, 360), [bind("PlayBtnClickedSound")] + close, SECONDARY, 40),
    ], active=False)
    opener = button("StreetCrimesButton", "STREET CRIMES", rect(-660, -300, -60, -190, (1, 1)),
                    [bind("PlayBtnClickedSound"),
                     {"target": "/Menu/CityModeScreen", "component": "ActiveSwitch", "op": "SetActive", "arg": True}],
                    DANGER, 44)
    return panel_root, opener


def with_city_mode(main, city):
    main["children"].append(city[1])
    return main


def scene():
    levels, locks = levels_screen()
    inv, quantity, kinds, prices = inventory()
    main, bar_paths = main_screen()
    videos_screen, card_paths = rewarded_videos()
    selection = "/Menu/HouseSelection/Carousel"
    children = [
        node("Music", [{"type": "AudioSource", "fields": {"clip": "music_menu", "loop": True, "volume": 0.5}}]),
        node("Clicks", [{"type": "AudioSource", "fields": {"clip": "button_click"}}]),
        energy_gate(bar_paths),
        create_profile(), with_city_mode(main, city := city_mode_screen()), levels, city[0], loading_screen(), profile(), settings(),
        # Every setting of the player's, the same panel as the pause panel's.
        {"prefab": "settings_panel", "name": "Settings"}, house_selection(), shop(), add_coins(),
        # Yes starts afresh on the house selection, centred on house 1.
        confirmation("NewGameConfirmationMenu", "Start a new game?",
                     "Your houses start again from house 1.\nCash, coins, tools and loot stay yours.",
                     [bind("Hide_A_Screen", "NewGameConfirmationMenu"), gate("NewGameConfirmationYes"),
                      bind("back", None, "HouseSelection", selection), bind("Hide_A_Screen", "HouseSelection"),
                      bind("Show_A_Screen_OnAnother", "HouseSelection")],
                     [bind("Hide_A_Screen", "NewGameConfirmationMenu")], "NEW GAME", "KEEP PLAYING"),
        confirmation("Exit_panel", "Leave Housebreak?", "Your progress is saved.",
                     [bind("OnclickYesButton")], [bind("OnclickNoButton")], "QUIT", "STAY"),
        confirmation("ResetConfirmation", "Erase all progress?",
                     "Profile, cash, coins, tools, loot and houses are deleted.\nThis cannot be undone.",
                     # The menu starts over on the empty store, as on a fresh install: every
                     # screen and meter reads it afresh (the energy is filled, the profile
                     # rules apply to the new name).
                     [bind("Player_Prefs_DeleteAll"), bind("Load_Level", 0)],
                     [bind("Hide_A_Screen", "ResetConfirmation")], "ERASE", "CANCEL"),
        inv, quantity, store(), videos_screen, box_reward(), box_reward_random(), no_internet(),
        *reward_clocks(card_paths),
        # Behind the medium-rectangle advert at the top left (300 x 250 points: 900 x 750 units).
        node("RectBox", [rect(0, 0, 920, 770, (0, 0)), image([0.1, 0.1, 0.14, 0.9])], active=False),
        node("LoadingAds", [fill(), image([0, 0, 0, 0.85])], [text("Text", "Loading advertisement...", fill(), 48, DIM)],
             active=False),
        no_energy(),
        toast(),
    ]
    menu_root = node("Menu", [{"type": "Canvas", "fields": {"sort_order": 0}},
                              {"type": "MenuController", "fields": menu(locks, kinds, prices)}], children, active=False)
    splash_root = node("SplashCanvas", [{"type": "Canvas", "fields": {"sort_order": 5}}], [splash()])
    # The advert controller of the process: the first scene it starts in keeps it for every
    # later scene (a second one destroys itself).
    ads = {"prefab": "ads_controller", "name": "AdsController"}
    return {"scene": "MainMenu", "objects": backdrop() + [menu_root, splash_root, ads]}


def opened(objects, names):
    for o in objects:
        if o.get("name") in names:
            o.pop("active", None)
            if "prefab" in o:
                o["active"] = True  # a prefab's root may start switched off
        for c in o.get("components", []):
            # The menu hides its other screens as it opens: these stay out of its reach.
            screens = c.get("fields", {}).get("allScreens")
            if c["type"] == "MenuController" and screens:
                c["fields"]["allScreens"] = [p for p in screens if p.rsplit("/", 1)[-1] not in names]
        opened(o.get("children", []), names)


def render(open_screens=()):
    head = ("// Generated by tools/make_menu_scene.py from its description of the menu; edit that and run\n"
            "// it again.\n")
    made = scene()
    opened(made["objects"], set(open_screens))
    return head + json.dumps(made, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--open", action="append", default=[], metavar="SCREEN")
    parser.add_argument("--out", type=pathlib.Path)
    args = parser.parse_args()
    if args.open:
        if not args.out:
            parser.error("--open needs --out FILE: the committed scene always opens as it ships")
        args.out.write_text(render(args.open))
        return 0
    return write_or_check(OUT, render(), args.check, "make_menu_scene")


if __name__ == "__main__":
    sys.exit(main())
