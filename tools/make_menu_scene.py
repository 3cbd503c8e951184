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

The scene file is generated: change this description and run the tool again (a ctest entry
fails when the committed scene is not what the tool makes).
May touch: content/scenes/main_menu.json only.
"""

import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "scenes" / "main_menu.json"
LOOT = ROOT / "content" / "loot_kinds.json"

# ---- colours
INK = [1, 1, 1, 1]
DIM = [0.75, 0.78, 0.85, 1]
GOLD = [1, 0.82, 0.3, 1]
PANEL = [0.07, 0.08, 0.12, 0.94]
VEIL = [0, 0, 0, 0.6]
PRIMARY = [0.18, 0.55, 0.3, 1]
SECONDARY = [0.2, 0.24, 0.34, 1]
DANGER = [0.62, 0.2, 0.18, 1]


def bind(op, arg=None, component="MenuController", target="/Menu"):
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def rect(x0, y0, x1, y1, anchor=(0.5, 0.5)):
    """Edges relative to one anchor point (default the parent's centre)."""
    return {"type": "UiRect", "fields": {"anchor_min": list(anchor), "anchor_max": list(anchor),
                                         "offset_min": [x0, y0], "offset_max": [x1, y1]}}


def band(top, bottom):
    """Full width, between two distances from the top."""
    return {"type": "UiRect", "fields": {"anchor_min": [0, 0], "anchor_max": [1, 0],
                                         "offset_min": [0, top], "offset_max": [0, bottom]}}


def fill():
    return {"type": "UiRect", "fields": {"anchor_min": [0, 0], "anchor_max": [1, 1],
                                         "offset_min": [0, 0], "offset_max": [0, 0]}}


def node(name, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def image(colour, sprite=None, raycast=True, **extra):
    fields = {"color": colour}
    if sprite:
        fields["sprite"] = sprite
    if not raycast:
        fields["raycast_target"] = False
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text(name, value, box, size=40, colour=INK, align="middle_center"):
    return node(name, [box, {"type": "Text", "fields": {"text": value, "font_size": size, "color": colour,
                                                         "alignment": align}}])


def label(value, size=40, colour=INK):
    return text("Label", value, fill(), size, colour)


def button(name, caption, box, calls, colour=SECONDARY, size=40, children=None, active=True, key=None):
    components = [box, image(colour), {"type": "Button", "fields": {"on_click": calls}}]
    if key:
        components.append({"type": "KeyShortcut", "fields": {"action": key}})
    return node(name, components, [label(caption, size)] + (children or []), active)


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
    return screen("CreateProfile", [panel("Panel", rect(-700, -420, 700, 420), [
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


def main_screen():
    bar = [
        node("AvatarPicture", [rect(30, 20, 170, 160, (0, 0)), image(INK, "menu/avatar_0")]),
        text("PlayerName", "", rect(190, 20, 700, 90, (0, 0)), 44, INK, "middle_left"),
        text("RankLabel", "Rank", rect(190, 90, 330, 150, (0, 0)), 36, DIM, "middle_left"),
        text("Rank", "1", rect(330, 90, 430, 150, (0, 0)), 40, GOLD, "middle_left"),
        node("RankBar", [rect(440, 105, 740, 135, (0, 0)), image([0.2, 0.2, 0.26, 1])], [
            node("Fill", [fill(), image(GOLD, None, False, fill_method="horizontal", fill_amount=0)])]),
        text("CashLabel", "Cash", rect(-560, 30, -400, 100, (1, 0)), 36, DIM, "middle_right"),
        text("Cash", "0", rect(-390, 30, -180, 100, (1, 0)), 48, GOLD, "middle_left"),
        icon_button("SoundButton", "menu/sound_on", rect(-170, 20, -90, 100, (1, 0)), [bind("Sound_BtnClicked")]),
        icon_button("MusicButton", "menu/music_on", rect(-80, 20, 0, 100, (1, 0)), [bind("Music_BtnClicked")]),
    ]
    return screen("main_screen", [
        node("TopBar", [band(0, 180), image([0, 0, 0, 0.45])], bar),
        text("Title", "HOUSEBREAK", rect(60, 200, 860, 310, (0, 0)), 96, GOLD, "middle_left"),
        button("ContinueButton", "CONTINUE", rect(60, 340, 660, 470, (0, 0)), [bind("ContinueBtnClicked")], PRIMARY, 52, [
            text("Day", "", rect(-300, -46, 300, -6, (0.5, 1)), 32, DIM)]),
        button("NewGameButton", "NEW GAME", rect(60, 500, 660, 610, (0, 0)), [bind("Show_NewGameConfirmationMenu")], SECONDARY, 48),
        button("StoreButton", "INVENTORY", rect(60, 640, 660, 750, (0, 0)), [bind("Show_InventoryScreen")], SECONDARY, 44),
        button("ProfileButton", "PROFILE", rect(60, 780, 345, 880, (0, 0)), [bind("Show_Profile_screen"), bind("xp_fill_up_func")], SECONDARY, 38),
        button("SettingsButton", "SETTINGS", rect(375, 780, 660, 880, (0, 0)), [bind("Show_Setting_screen")], SECONDARY, 38),
        button("ExitButton", "QUIT", rect(-200, -130, -40, -30, (1, 1)), [bind("OnclickExitButton")], DANGER, 38),
    ], veil=False)


def loading_screen():
    return screen("Loading_screen", [
        text("Title", "Getting to the house...", rect(-700, -200, 700, -100), 64, GOLD),
        node("Bar", [rect(-600, 0, 600, 50), image([0.2, 0.2, 0.26, 1])], [
            node("Fill", [fill(), image(PRIMARY, None, False, fill_method="horizontal", fill_amount=0),
                          {"type": "LoadingImage", "fields": {"percentText": "Menu/Loading_screen/Percent"}}])]),
        text("Percent", "0", rect(-200, 70, 200, 140), 44, INK),
        node("Tips", [rect(-800, 200, 800, 320), {"type": "GameGuide", "enabled": False, "fields": {
            "guidText": "Menu/Loading_screen/Tips/Text",
            "guide": ["Take loot until the counter reaches the house's target.",
                      "The owner walks his rounds: watch which rooms he visits.",
                      "If he spots you he runs at you. Break his line of sight.",
                      "Doors you open make noise. Close them behind you.",
                      "Keep an eye on the clock at the top of the screen."]}}], [
            text("Text", "Tip: look at a valuable and press TAKE (E on the keyboard).", fill(), 38, DIM)]),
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
    return screen("Profile", [panel("Panel", rect(-620, -380, 620, 380), [
        close_button([bind("Hide_ProfileScree")]),
        node("Avatar", [rect(-560, -320, -340, -100), image(INK, "menu/avatar_0")]),
        text("Name", "", rect(-300, -320, 560, -220), 56, INK, "middle_left"),
        text("Rank", "Rank 1", rect(-300, -210, 560, -130), 44, GOLD, "middle_left"),
        node("XpBar", [rect(-560, -40, 560, 10), image([0.2, 0.2, 0.26, 1])], [
            node("Fill", [fill(), image(GOLD, None, False, fill_method="horizontal", fill_amount=0)])]),
        text("XpCaption", "Experience towards the next rank (25 a rank)", rect(-560, 20, 560, 80), 32, DIM),
        text("XpLabel", "Experience", rect(-560, 110, 0, 170), 40, DIM, "middle_left"),
        text("Xp", "0", rect(0, 110, 560, 170), 40, INK, "middle_right"),
        text("RobbedLabel", "Houses robbed", rect(-560, 180, 0, 240), 40, DIM, "middle_left"),
        text("Robbed", "0", rect(0, 180, 560, 240), 40, INK, "middle_right"),
        text("ItemsLabel", "Loot items kept", rect(-560, 250, 0, 310), 40, DIM, "middle_left"),
        text("Items", "0", rect(0, 250, 560, 310), 40, INK, "middle_right"),
    ])])


def settings():
    return screen("SettingScreen", [panel("Panel", rect(-560, -380, 560, 380), [
        close_button([bind("Hide_A_Screen", "SettingScreen")]),
        text("Title", "Settings", rect(-500, -350, 500, -260), 60, GOLD),
        text("SoundLabel", "Sound effects", rect(-480, -200, 100, -110), 44, INK, "middle_left"),
        icon_button("Sound", "menu/sound_on", rect(300, -200, 390, -110), [bind("Sound_BtnClicked")]),
        text("MusicLabel", "Music", rect(-480, -80, 100, 10), 44, INK, "middle_left"),
        icon_button("Music", "menu/music_on", rect(300, -80, 390, 10), [bind("Music_BtnClicked")]),
        button("RateUs", "RATE US", rect(-480, 60, -20, 160), [bind("OnclickRateUs")], SECONDARY, 38),
        button("Privacy", "PRIVACY POLICY", rect(20, 60, 480, 160),
               [bind("PrivicyPolicy", "https://housebreak.example/privacy")], SECONDARY, 34),
        button("Reset", "ERASE ALL PROGRESS", rect(-480, 220, 480, 320), [bind("Show_A_Screen_OnAnother", "ResetConfirmation")], DANGER, 38),
    ])])


def confirmation(name, question, detail, yes_calls, no_calls, yes="YES", no="NO"):
    return screen(name, [panel("Panel", rect(-640, -260, 640, 260), [
        text("Question", question, rect(-600, -230, 600, -130), 52, GOLD),
        text("Detail", detail, rect(-600, -120, 600, 40), 36, DIM),
        button("Yes", yes, rect(-560, 110, -60, 220), yes_calls, DANGER, 44),
        button("No", no, rect(60, 110, 560, 220), no_calls, SECONDARY, 44),
    ])])


def loot_kinds():
    if LOOT.exists():
        kinds = json.loads(LOOT.read_text())["kinds"]
        return [(k["name"], k["price"], k.get("colour", [0.6, 0.6, 0.6, 1])) for k in kinds]
    return [(f"Item {n + 1}", 40, [0.6, 0.6, 0.6, 1]) for n in range(40)]


def inventory():
    kinds = loot_kinds()
    entries = []
    for n, (name, _, colour) in enumerate(kinds):
        col, row = n % 10, n // 10
        x, y = -880 + col * 176, -250 + row * 150
        entries.append(node(f"Item{n}", [rect(x, y, x + 160, y + 136), image([0.16, 0.18, 0.25, 1]),
                                          {"type": "Button", "fields": {"on_click": [
                                              bind("ShowInentoryName", name), bind("OnItemClicked", n)]}},
                                          {"type": "ClipPlayer", "fields": {"clip": "inventory_pulse",
                                                                            "play_automatically": False}}], [
            node("Picture", [rect(-40, -58, 40, 22), image(colour, raycast=False)]),
            text("Count", "x 0", rect(-80, 26, 80, 66), 30, INK),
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
    return screen("InventoryScreen", [panel("Panel", rect(-920, -470, 920, 470), [
        close_button([bind("Hide_A_Screen", "InventoryScreen")]),
        text("Title", "Your loot", rect(-880, -450, 0, -360), 60, GOLD, "middle_left"),
        text("Hint", "Tap a kind to sell it for cash (18 experience for each item sold).", rect(-880, -350, 880, -290), 34, DIM, "middle_left"),
        node("Grid", [fill()], entries),
    ])]), quantity, len(kinds), [k[1] for k in kinds]


def toast():
    return node("Notification", [rect(-600, 330, 600, 430), image([0.1, 0.1, 0.14, 0.95])],
                [text("Text", "", fill(), 40, INK)], active=False)


def menu(levels_locks, kinds, prices):
    m = "Menu"
    item_paths = [f"{m}/InventoryScreen/Panel/Grid/Item{n}" for n in range(kinds)]
    fields = {
        "allScreens": [f"{m}/{s}" for s in ("CreateProfile", "main_screen", "Loading_screen", "Exit_panel", "Profile",
                                            "SettingScreen", "NewGameConfirmationMenu", "InventoryScreen",
                                            "InventoryQuantity", "ResetConfirmation")],
        "Main_screen": f"{m}/main_screen", "Levels_screen": f"{m}/Levels_screen", "Loading_screen": f"{m}/Loading_screen",
        "Quit_panel": f"{m}/Exit_panel", "Next_button": f"{m}/Levels_screen/Next",
        "Locked_Textures": levels_locks, "Filling_object": f"{m}/Loading_screen/Bar/Fill",
        "Loading_speed": 0.1, "continue_btn": f"{m}/main_screen/ContinueButton",
        "day_num_continue_btn": f"{m}/main_screen/ContinueButton/Day",
        "continue_text": f"{m}/main_screen/ContinueButton/Label",
        "gameGuide": f"{m}/Loading_screen/Tips", "loadingAds": f"{m}/LoadingAds", "rec_Box": f"{m}/RectBox",
        "notification_box": f"{m}/Notification",
        "soundBtn": f"{m}/main_screen/TopBar/SoundButton", "musicBtn": f"{m}/main_screen/TopBar/MusicButton",
        "soundOn": "menu/sound_on", "soundOff": "menu/sound_off", "musicOn": "menu/music_on", "musicOff": "menu/music_off",
        "menu_sound": f"{m}/Music", "sound_source": f"{m}/Clicks", "Button_sound": "button_click",
        "btnClickedSoundSource": f"{m}/Clicks", "backBtnClickedClip": "button_click", "plusMinusBtnClickedClip": "button_click",
        "owl_eyes": ["Tree/Owl/EyeLeft", "Tree/Owl/EyeRight"],
        "house_light_1": "House/WindowLightLeft", "house_light_2": "House/WindowLightRight",
        "rateUsLink": "https://housebreak.example/rate",
        "socialNetworkLink": "https://housebreak.example/social",
        "messagingLink": "https://housebreak.example/messages",
        "photoSharingLink": "https://housebreak.example/photos",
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
        x, y = -760 + col * 310, -220 + row * 220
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
        text("Title", "Street Crimes", rect(-800, -440, 800, -340), 60, GOLD),
        text("Hint", "Clear a level to open the next one.", rect(-800, -340, 800, -280), 36, DIM),
        node("Grid", [fill()], entries),
        button("Back", "BACK", rect(-900, 340, -600, 450), [bind("PlayBtnClickedSound")] + close, SECONDARY, 40),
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
    children = [
        node("Music", [{"type": "AudioSource", "fields": {"clip": "music_menu", "loop": True, "volume": 0.5}}]),
        node("Clicks", [{"type": "AudioSource", "fields": {"clip": "button_click"}}]),
        create_profile(), with_city_mode(main_screen(), city := city_mode_screen()), levels, city[0], loading_screen(), profile(), settings(),
        confirmation("NewGameConfirmationMenu", "Start a new game?",
                     "Your houses start again from house 1.\nCash, coins, tools and loot stay yours.",
                     [bind("Hide_A_Screen", "NewGameConfirmationMenu"), bind("NewGameBtnClicked")],
                     [bind("Hide_A_Screen", "NewGameConfirmationMenu")], "NEW GAME", "KEEP PLAYING"),
        confirmation("Exit_panel", "Leave Housebreak?", "Your progress is saved.",
                     [bind("OnclickYesButton")], [bind("OnclickNoButton")], "QUIT", "STAY"),
        confirmation("ResetConfirmation", "Erase all progress?",
                     "Profile, cash, coins, tools, loot and houses are deleted.\nThis cannot be undone.",
                     [bind("Player_Prefs_DeleteAll"), bind("Hide_A_Screen", "ResetConfirmation"),
                      bind("Hide_A_Screen", "SettingScreen"), bind("Show_CreateProfileScreen")],
                     [bind("Hide_A_Screen", "ResetConfirmation")], "ERASE", "CANCEL"),
        inv, quantity,
        node("RectBox", [rect(560, -150, 900, 150), image([0.1, 0.1, 0.14, 0.9])], active=False),
        node("LoadingAds", [fill(), image([0, 0, 0, 0.85])], [text("Text", "Loading advertisement...", fill(), 48, DIM)],
             active=False),
        toast(),
    ]
    menu_root = node("Menu", [{"type": "Canvas", "fields": {"sort_order": 0}},
                              {"type": "MenuController", "fields": menu(locks, kinds, prices)}], children, active=False)
    splash_root = node("SplashCanvas", [{"type": "Canvas", "fields": {"sort_order": 5}}], [splash()])
    return {"scene": "MainMenu", "objects": backdrop() + [menu_root, splash_root]}


def render():
    head = ("// Generated by tools/make_menu_scene.py from its description of the menu; edit that and run\n"
            "// it again.\n")
    return head + json.dumps(scene(), indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    out = render()
    if args.check:
        if not OUT.exists() or OUT.read_text() != out:
            print(f"make_menu_scene: {OUT} is not what the tool makes; run python3 tools/make_menu_scene.py",
                  file=sys.stderr)
            return 1
        return 0
    OUT.write_text(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
