"""The pieces the scene and prefab generators build their user interfaces from: objects,
anchored rectangles, images, texts and buttons in the canvas's reference units (1920 x
1080), the colours the screens share, and the writing (or checking) of a generated file.
Used by make_menu_scene.py, make_city_scene.py and make_settings_panel.py; each keeps its
own layout and the target of its buttons' calls.
Touches: only the file a generator asks write_or_check to write.
"""

import sys

# ---- colours
INK = [1, 1, 1, 1]
DIM = [0.75, 0.78, 0.85, 1]
GOLD = [1, 0.82, 0.3, 1]
PANEL = [0.07, 0.08, 0.12, 0.94]
VEIL = [0, 0, 0, 0.6]
PRIMARY = [0.18, 0.55, 0.3, 1]
SECONDARY = [0.2, 0.24, 0.34, 1]
DANGER = [0.62, 0.2, 0.18, 1]


def call(target, component, op, arg=None):
    """One call a button or a trigger makes: the operation op of that component on target."""
    b = {"target": target, "component": component, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def node(name, components=None, children=None, active=True, position=None, rotation=None, scale=None,
         tag=None, layer=None):
    """An object; what is left at its default is left out of the file."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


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


def button(name, caption, box, calls, colour=SECONDARY, size=40, children=None, active=True, key=None,
           extra=None):
    """A tappable image with its caption (none for an empty one: the component writes it);
    key is the input action that presses it too, extra more components of its own."""
    components = [box, image(colour), {"type": "Button", "fields": {"on_click": calls}}]
    if key:
        components.append({"type": "KeyShortcut", "fields": {"action": key}})
    captions = [label(caption, size)] if caption else []
    return node(name, components + (extra or []), captions + (children or []), active)


def write_or_check(path, made, check, tool):
    """Writes the generated text; with check, writes nothing and returns 1 when the committed
    file is not that text, so that nobody edits a generated file by hand."""
    if check:
        if not path.exists() or path.read_text() != made:
            print(f"{tool}: {path} is not what the tool makes; run python3 tools/{tool}.py", file=sys.stderr)
            return 1
        return 0
    path.write_text(made)
    return 0
