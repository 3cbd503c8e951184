"""The overlay: what a drawing cannot say (field values, bindings, extra objects), read from
JSON with comments and merged into the built scene as the scene format's overrides.
May touch: the overlay files it is given (reads)."""

import os

from .errors import PlanError
from .jsonc import load_jsonc

OVERRIDE_PROPS = ("name", "tag", "layer", "active", "position", "rotation", "scale")


class Overlay:
    def __init__(self):
        self.objects = []
        self.overrides = []  # (path, override, file, line, column)

    def load(self, path, seen=()):
        if os.path.abspath(path) in seen:
            raise PlanError(path, 1, 1, "the overlay includes itself")
        doc = load_jsonc(path)
        top = doc.value
        if not isinstance(top, dict):
            raise PlanError(path, 1, 1, "an overlay is a JSON object")
        def fail_at(owner, key, message):
            line, col = doc.key_pos[(id(owner), key)]
            raise PlanError(path, line, col, message)
        for key in top:
            if key not in ("include", "objects", "overrides"):
                fail_at(top, key, f"unknown overlay key \"{key}\" (include, objects, overrides)")
        includes = top.get("include", [])
        if not isinstance(includes, list) or not all(isinstance(i, str) for i in includes):
            fail_at(top, "include", "include lists file names")
        for inc in includes:
            self.load(os.path.join(os.path.dirname(path), inc), seen + (os.path.abspath(path),))
        objects = top.get("objects", [])
        if not isinstance(objects, list):
            fail_at(top, "objects", "\"objects\" is a list of objects")
        self.objects.extend(objects)
        overrides = top.get("overrides", {})
        if not isinstance(overrides, dict):
            fail_at(top, "overrides", "\"overrides\" maps object paths to overrides")
        for p, ov in overrides.items():
            if not isinstance(ov, dict):
                fail_at(overrides, p, f"the override of \"{p}\" must be an object")
            line, col = doc.key_pos[(id(overrides), p)]
            self.overrides.append((p, ov, path, line, col))


def check_override_value(key, value, path, file, line, col):
    """An override's lists must be lists and its component blocks maps of fields: anything else
    is the overlay's mistake, named where it stands, not a crash of the tool."""
    if key in ("components", "children"):
        if not isinstance(value, list):
            raise PlanError(file, line, col, f"\"{key}\" in the override of \"{path}\" must be a list")
    elif key not in OVERRIDE_PROPS and not isinstance(value, dict):
        raise PlanError(file, line, col, f"\"{key}\" in the override of \"{path}\" must be an object of fields")


def merge_override(into, ov, path, file, line, col):
    """Merges one OVERRIDE into another: lists add, component field maps merge, the rest
    replaces."""
    for key, value in ov.items():
        check_override_value(key, value, path, file, line, col)
        if key in ("components", "children"):
            into.setdefault(key, []).extend(value)
        elif key in OVERRIDE_PROPS:
            into[key] = value
        else:
            target = into.setdefault(key, {})
            target.update(value)


def apply_overlay(scene, overlay: Overlay):
    scene["objects"].extend(overlay.objects)
    for path, ov, file, line, col in overlay.overrides:
        apply_override(scene["objects"], path, ov, file, line, col)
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
                merge_override(node.setdefault("overrides", {}).setdefault(rest, {}), ov, path, file, line, col)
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
            merge_override(node.setdefault("overrides", {}).setdefault("", {}), rest, path, file, line, col)
        return
    apply_to_object(node, ov, path, file, line, col)


def apply_to_object(node, ov, path, file, line, col):
    for key, value in ov.items():
        check_override_value(key, value, path, file, line, col)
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


