"""Reads content/economy.json and content/loot_kinds.json for the tools that build from them
(make_menu_scene.py, make_economy.py), checked as a whole first: a missing field, a wrong
kind of value, a price below zero, a key written twice or one nobody reads is refused with the
file and the place (tools[2].cash), instead of a Python traceback or a menu built on garbage.
May touch: nothing (reads the file it is given). Standard library only.
"""

import json

# The shop's tools in catalogue order, as the game's code fixes them ("ShopItem"+n): the
# economy may rename and reprice them but not reorder them.
TOOL_WORDS = ["lock", "lamp", "nightvision", "light", "lighter"]
HOUSES = 15
LOOT_KINDS = 40
VIDEO_REWARDS = ["cash_1", "xp_2", "cash_3", "energy_4"]


class EconomyDataError(ValueError):
    """Bad economy data; the message names the file and the place."""


def _no_twice(pairs):
    out = {}
    for key, value in pairs:
        if key in out:
            raise EconomyDataError(f'the key "{key}" is written twice in one object')
        out[key] = value
    return out


def _finite(word):
    raise EconomyDataError(f"{word} is not a number a price can be")


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        raise EconomyDataError(f"{path}: {e.strerror}") from None
    try:
        return json.loads(text, object_pairs_hook=_no_twice, parse_constant=_finite)
    except json.JSONDecodeError as e:
        raise EconomyDataError(f"{path}:{e.lineno}:{e.colno}: malformed JSON: {e.msg}") from None
    except EconomyDataError as e:
        raise EconomyDataError(f"{path}: {e}") from None


class _Reader:
    def __init__(self, path):
        self.path = path

    def fail(self, where, what):
        raise EconomyDataError(f"{self.path}: {where}: {what}")

    def obj(self, value, where, required, optional=()):
        if not isinstance(value, dict):
            self.fail(where, f"must be an object, found {json.dumps(value)[:60]}")
        for key in value:
            if key not in required and key not in optional:
                self.fail(where, f'unknown key "{key}" (keys: {", ".join(list(required) + list(optional))})')
        for key in required:
            if key not in value:
                self.fail(where, f'no "{key}"')
        return value

    def count(self, value, where, least=0, most=None):
        whole = isinstance(value, int) and not isinstance(value, bool)
        if not whole or value < least or (most is not None and value > most):
            span = f"from {least} to {most}" if most is not None else f"{least} or more"
            self.fail(where, f"must be a whole number {span}, found {json.dumps(value)}")
        return value

    def text(self, value, where, empty=False):
        if not isinstance(value, str) or (not empty and not value):
            self.fail(where, f"must be {'a' if empty else 'a non-empty'} string, found {json.dumps(value)}")
        return value

    def array(self, value, where, length):
        if not isinstance(value, list) or len(value) != length:
            found = f"{len(value)} entries" if isinstance(value, list) else json.dumps(value)[:60]
            self.fail(where, f"must be a list of {length}, found {found}")
        return value


def read_economy(path):
    data = load(path)
    r = _Reader(path)
    r.obj(data, "the file", ["tools", "buy_all_coins", "house_tools", "video_rewards", "xp_per_house",
                             "xp_per_item_sold", "coins_per_video"], ["_about"])
    for n, tool in enumerate(r.array(data["tools"], "tools", len(TOOL_WORDS))):
        where = f"tools[{n}]"
        r.obj(tool, where, ["name", "word", "picture", "cash", "coins"])
        r.text(tool["name"], where + ".name")
        r.text(tool["picture"], where + ".picture")
        if tool["word"] != TOOL_WORDS[n]:
            r.fail(where + ".word", f'tool {n} is the game\'s "{TOOL_WORDS[n]}", found {json.dumps(tool["word"])}')
        r.count(tool["cash"], where + ".cash")
        r.count(tool["coins"], where + ".coins")
    for n, word in enumerate(r.array(data["house_tools"], "house_tools", HOUSES)):
        if word != "" and word not in TOOL_WORDS:
            r.fail(f"house_tools[{n}]", f'house {n + 1} needs "" (no tool) or one of {", ".join(TOOL_WORDS)}, '
                                        f"found {json.dumps(word)}")
    rewards = r.obj(data["video_rewards"], "video_rewards", VIDEO_REWARDS)
    for key in VIDEO_REWARDS:
        r.count(rewards[key], "video_rewards." + key, 0, 5 if key.startswith("energy") else None)
    for key in ["buy_all_coins", "xp_per_house", "xp_per_item_sold", "coins_per_video"]:
        r.count(data[key], key)
    return data


def read_loot_kinds(path):
    """The kinds, by inventory index."""
    data = load(path)
    r = _Reader(path)
    r.obj(data, "the file", ["kinds"], ["_about"])
    seen = {}
    for n, kind in enumerate(r.array(data["kinds"], "kinds", LOOT_KINDS)):
        where = f"kinds[{n}]"
        r.obj(kind, where, ["kind", "name", "price", "picture"])
        r.text(kind["kind"], where + ".kind")
        r.text(kind["name"], where + ".name")
        r.text(kind["picture"], where + ".picture")
        r.count(kind["price"], where + ".price")
        if kind["kind"] in seen:
            r.fail(where + ".kind", f'"{kind["kind"]}" is kind {seen[kind["kind"]]} already')
        seen[kind["kind"]] = n
    return data["kinds"]
