#!/usr/bin/env python3
"""The settings panel, written out as a prefab from a description of its rows: the same panel
opens from the menu's settings screen and from the pause panel of every house. Each row is
"Rows/<Name>" with a label, its buttons bound to the panel's SettingsScreen (Raise, Lower,
Toggle, Rebind with the row's name) and a "Value" text the component keeps up to date.
Layout is in the canvas's reference units (1920 x 1080), centred, so it fits a 16:9 window
and a 19.5:9 phone alike.

    python3 tools/make_settings_panel.py          writes content/prefabs/settings_panel.json
    python3 tools/make_settings_panel.py --check  exit 1 if the committed prefab differs

May touch: content/prefabs/settings_panel.json only.
"""

import argparse
import json
import pathlib
import sys

from scene_parts import DANGER, DIM, GOLD, SECONDARY, button, fill, rect, text, write_or_check
from scene_parts import call as ui_call

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "prefabs" / "settings_panel.json"

PANEL = [0.07, 0.08, 0.12, 1]  # opaque: the pause panel under it must not show through

# (row name, label, kind): number rows have - and +, switches one button, keys a rebind.
LEFT = [
    ("Master", "Master volume", "number"),
    ("Music", "Music", "number"),
    ("Effects", "Sound effects", "number"),
    ("LookX", "Look left and right", "number"),
    ("LookY", "Look up and down", "number"),
    ("InvertY", "Up and down", "switch"),
    ("Captions", "Captions", "switch"),
    ("CaptionSize", "Caption size", "number"),
    ("TextSize", "Text size", "number"),
    ("ColourCues", "Colour cues", "switch"),
]
RIGHT = [
    ("LeftHanded", "Layout", "switch"),
    ("Joystick", "Joystick", "switch"),
    ("DeadZone", "Stick dead zone", "number"),
    ("Key_forward", "Walk forward", "key"),
    ("Key_back", "Walk back", "key"),
    ("Key_left", "Step left", "key"),
    ("Key_right", "Step right", "key"),
    ("Key_context", "Take, open, use", "key"),
    ("Key_run", "Walk or run", "key"),
    ("Key_pause", "Pause", "key"),
]

# The panel runs from 425 above the screen's middle (below a house's loot counter and clock,
# which draw over the pause panel) to 390 below it (clear of the menu's advert banner);
# inside it, y counts from the panel's own middle, 407 to each edge.
TOP = -320   # first row's top edge, below the title and the close button
STEP = 60
HEIGHT = 52


def call(op, arg=None):
    """A call of the panel's own SettingsScreen, wherever the panel is placed."""
    return ui_call("", "SettingsScreen", op, arg)


def row(name, label, kind, x, y):
    """One row at column edge x, top y: the label on the left half, the control on the right."""
    mid = x + 400
    children = [text("Label", label, rect(x, y, mid - 10, y + HEIGHT), 32, DIM, "middle_left")]
    if kind == "number":
        children += [
            button("Lower", "-", rect(mid, y, mid + 80, y + HEIGHT), [call("Lower", name)], size=44),
            text("Value", "", rect(mid + 90, y, mid + 290, y + HEIGHT), 34),
            button("Raise", "+", rect(mid + 300, y, mid + 380, y + HEIGHT), [call("Raise", name)], size=44),
        ]
    elif kind == "switch":
        children += [button("Toggle", "", rect(mid, y, mid + 380, y + HEIGHT), [call("Toggle", name)]),
                     text("Value", "", rect(mid, y, mid + 380, y + HEIGHT), 32)]
    else:
        action = name.split("_", 1)[1]
        children += [button("Rebind", "", rect(mid, y, mid + 380, y + HEIGHT), [call("Rebind", action)]),
                     text("Value", "", rect(mid, y, mid + 380, y + HEIGHT), 30)]
    return {"name": name, "components": [fill()], "children": children}


def panel():
    rows = [row(n, l, k, -880, TOP + i * STEP) for i, (n, l, k) in enumerate(LEFT)]
    rows += [row(n, l, k, 20, TOP + i * STEP) for i, (n, l, k) in enumerate(RIGHT)]
    bottom = TOP + len(RIGHT) * STEP
    # Clear of the advert banner along the bottom of the screen.
    return {"name": "Panel", "components": [rect(-910, -425, 910, 390), {"type": "Image", "fields": {"color": PANEL}}],
            "children": [
                text("Title", "Settings", rect(-600, -400, 600, -330), 54, GOLD),
                # Esc and the controller's Start close the panel before they reach what lies under it.
                button("Close", "X", rect(-100, 10, -10, 100, (1, 0)), [call("Close")], DANGER, 44, key="pause"),
                {"name": "Rows", "components": [fill()], "children": rows},
                button("ResetControls", "DEFAULT KEYS", rect(420, bottom + 14, 800, bottom + 70), [call("ResetControls")],
                       SECONDARY, 30),
                text("Hint", "Tab, the arrows or the d-pad move between buttons; Enter or A presses.",
                     rect(-880, bottom + 14, 400, bottom + 70), 28, DIM, "middle_left"),
            ]}


def prefab():
    root = {"name": "Settings", "active": False,
            "components": [fill(), {"type": "Image", "fields": {"color": [0, 0, 0, 0.6]}},
                           {"type": "SettingsScreen"}],
            "children": [panel()]}
    return {"root": root}


def render():
    head = ("// Generated by tools/make_settings_panel.py from its description of the rows; edit that and\n"
            "// run it again.\n")
    return head + json.dumps(prefab(), indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    return write_or_check(OUT, render(), args.check, "make_settings_panel")


if __name__ == "__main__":
    sys.exit(main())
