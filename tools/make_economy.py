#!/usr/bin/env python3
"""Writes docs/economy.md, the whole economy in one table set, from the data the game runs on:
content/economy.json (tool prices, the buy-everything price, the tool each house needs, the
free video rewards, experience per house and per sale), each house scene as the engine loads
it (every valuable's price and kind, the target, the experience it pays; read with
`housebreak sim --scene N --dump tree`) and content/loot_kinds.json (what each kind sells for).

It also proves the rule the economy is balanced by: a player who wins the houses in order,
taking no more than the target and selling loot only when short, can always buy the tool the
next house needs with cash alone, no adverts and no coins. It fails, naming the house, when
that does not hold, or when a house's scene disagrees with the economy (a house asking for a
tool its card does not name, loot that cannot reach the target).

    make_economy.py --housebreak EXE           write docs/economy.md
    make_economy.py --housebreak EXE --check   exit 1 when docs/economy.md is not what it would write
"""
import argparse
import itertools
import json
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from economy_data import EconomyDataError, read_economy, read_loot_kinds  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
ECONOMY = ROOT / "content" / "economy.json"
LOOT = ROOT / "content" / "loot_kinds.json"
DOC = ROOT / "docs" / "economy.md"
HOUSES = range(1, 16)


class EconomyError(Exception):
    pass


def scene_tree(exe, scene):
    done = subprocess.run([str(exe), "sim", "--scene", str(scene), "--dump", "tree"], cwd=ROOT,
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0 or "{" not in done.stdout:
        raise EconomyError(f"scene {scene}: housebreak sim exited {done.returncode}: {done.stderr.strip()[:500]}")
    return json.loads(done.stdout[done.stdout.index("{"):])["tree"]


def components(tree, kind):
    """(path, fields) of every component of that type, in tree order."""
    found = []

    def walk(node, parent):
        path = f"{parent}/{node['name']}" if parent else node["name"]
        for c in node.get("components", []):
            if c["type"] == kind:
                found.append((path, c["fields"]))
        for child in node.get("children", []):
            walk(child, path)

    for root in tree:
        walk(root, "")
    return found


def read_house(exe, house):
    tree = scene_tree(exe, house)
    managers = components(tree, "CollectionManager")
    if len(managers) != 1:
        raise EconomyError(f"house {house}: {len(managers)} CollectionManager components, expected one")
    fields = managers[0][1]
    loot = [{"name": path.split("/")[-1], "kind": f["itemNo"], "price": f["priceReward"]}
            for path, f in components(tree, "CollectableScript")]
    return {"house": house, "targetCash": fields["targetCash"], "xp": fields["addXpOnLevelCompleted"], "loot": loot}


def gather(exe):
    try:
        economy, kinds = read_economy(ECONOMY), read_loot_kinds(LOOT)
    except EconomyDataError as e:
        raise EconomyError(str(e)) from None
    data = {"economy": economy, "kinds": kinds,
            "houses": [read_house(exe, h) for h in HOUSES]}
    for h in data["houses"]:
        if h["xp"] != data["economy"]["xp_per_house"]:
            raise EconomyError(f"house {h['house']} pays {h['xp']} experience (addXpOnLevelCompleted), "
                               f"content/economy.json says {data['economy']['xp_per_house']}")
        for v in h["loot"]:
            if not 0 <= v["kind"] < len(data["kinds"]):
                raise EconomyError(f"house {h['house']}: valuable {v['name']} is of kind {v['kind']}, "
                                   f"which content/loot_kinds.json does not have")
    return data


def worst_win(house, sale_prices):
    """What the stingiest win of a house leaves the player: the least cash (the take stops at
    the valuable that reaches the target) and, among takes of that cash, the least the loot
    then sells for. Brute force: a house holds a dozen valuables at most."""
    loot, target = house["loot"], house["targetCash"]
    best = None
    for size in range(1, len(loot) + 1):
        for take in itertools.combinations(loot, size):
            cash = sum(v["price"] for v in take)
            # A win ends at the valuable that reaches the target: every other one came before it.
            if cash < target or cash - max(v["price"] for v in take) >= target:
                continue
            sale = sum(sale_prices[v["kind"]] for v in take)
            if best is None or (cash, sale) < best:
                best = (cash, sale)
    if best is None:
        raise EconomyError(f"house {house['house']}: its loot ({sum(v['price'] for v in loot)}) "
                           f"cannot reach its target {target}")
    return best


def walk_campaign(data):
    """The houses in order on the stingiest wins: cash banked, loot kept until the next tool
    is short, then sold. Returns one row per house; raises at the first house whose tool
    cannot be bought."""
    economy, sale_prices = data["economy"], [k["price"] for k in data["kinds"]]
    words = {t["word"]: n for n, t in enumerate(economy["tools"])}
    cash, unsold, owned, rows = 0, 0, set(), []
    for house in data["houses"]:
        n = house["house"]
        word = economy["house_tools"][n - 1]
        sold, bought = 0, ""
        if word:
            if word not in words:
                raise EconomyError(f"house {n} needs {word!r}, which no tool in content/economy.json is")
            price = economy["tools"][words[word]]["cash"]
            if word not in owned:
                if cash < price:
                    cash, sold, unsold = cash + unsold, unsold, 0
                if cash < price:
                    raise EconomyError(f"house {n} needs the {economy['tools'][words[word]]['name'].lower()} "
                                       f"({price}); a player who won houses 1 to {n - 1} has at least {cash} "
                                       f"cash after selling everything")
                cash -= price
                owned.add(word)
                bought = word
        take, sale = worst_win(house, sale_prices)
        rows.append({"house": n, "tool": word, "bought": bought, "sold": sold, "cash_before": cash, "take": take, "sale": sale})
        cash += take
        unsold += sale
    return rows


def table(head, rows):
    lines = ["| " + " | ".join(head) + " |", "|" + "|".join("---" for _ in head) + "|"]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(lines)


def render(data):
    economy, kinds = data["economy"], data["kinds"]
    tools = economy["tools"]
    by_word = {t["word"]: t for t in tools}
    walk = walk_campaign(data)
    rewards = economy["video_rewards"]
    out = ["# The economy",
           "",
           "Every price, target and reward in the game, in one place. Written by `tools/make_economy.py` from",
           "`content/economy.json` (the menu's figures), the house scenes (each valuable's price, the",
           "target, the experience paid) and `content/loot_kinds.json` (sale prices); a test fails when this",
           "file is not what the tool writes. Edit the data, then run",
           "`python3 tools/make_economy.py --housebreak build/release/housebreak`.",
           "",
           "## Houses",
           "",
           "A house is won when the loot taken reaches its target: the loot is banked as it is taken, and",
           f"the win pays {economy['xp_per_house']} experience. The worst win is the least a win can leave: the",
           "cheapest take that reaches the target, and what that take sells for in the menu.",
           "",
           table(["house", "tool needed", "tool's cash price", "targetCash", "loot in the house", "valuables",
                  "experience", "worst win: cash", "worst win: sells for"],
                 [[h["house"], by_word[economy["house_tools"][h["house"] - 1]]["name"]
                   if economy["house_tools"][h["house"] - 1] else "none",
                   by_word[economy["house_tools"][h["house"] - 1]]["cash"] if economy["house_tools"][h["house"] - 1] else "",
                   h["targetCash"], sum(v["price"] for v in h["loot"]), len(h["loot"]), h["xp"], w["take"], w["sale"]]
                  for h, w in zip(data["houses"], walk)]),
           "",
           "## Every valuable",
           "",
           table(["house", "valuable", "kind", "price in the house", "sells for"],
                 [[h["house"], v["name"], kinds[v["kind"]]["name"], v["price"], kinds[v["kind"]]["price"]]
                  for h in data["houses"] for v in h["loot"]]),
           "",
           "## Tools",
           "",
           "Each tool is bought once, with cash or with coins; buying all five at once costs "
           f"{economy['buy_all_coins']} coins.",
           "",
           table(["n", "tool", "equipment word", "cash", "coins", "houses that need it"],
                 [[n, t["name"], f"`{t['word']}`", t["cash"], t["coins"],
                   ", ".join(str(i + 1) for i, w in enumerate(economy["house_tools"]) if w == t["word"])]
                  for n, t in enumerate(tools)]),
           "",
           "## Loot kinds",
           "",
           f"What one item of each kind sells for in the inventory, with {economy['xp_per_item_sold']} experience per item sold.",
           "",
           table(["n", "kind", "sells for"], [[n, k["name"], k["price"]] for n, k in enumerate(kinds)]),
           "",
           "## Rewards",
           "",
           table(["reward", "pays"], [
               ["free video reward 1", f"{rewards['cash_1']} cash"],
               ["free video reward 2", f"{rewards['xp_2']} experience"],
               ["free video reward 3", f"{rewards['cash_3']} cash"],
               ["free video reward 4", f"{rewards['energy_4']} energy bar"],
               ["free video reward 5", "the reward box: one item of a random kind"],
               ["the menu's coin video", f"{economy['coins_per_video']} coins"],
               ["a house won", f"{economy['xp_per_house']} experience"],
               ["an item sold", f"{economy['xp_per_item_sold']} experience and its sale price"]]),
           "",
           "## The houses in order, without adverts",
           "",
           "A player who wins each house with its worst win and sells loot only when the next tool is",
           "short. Cash is what is left after buying the house's tool (and selling, where it says so).",
           "",
           table(["house", "tool bought", "loot sold for", "cash on entering", "cash after the win"],
                 [[r["house"], by_word[r["bought"]]["name"] if r["bought"] else ("owned" if r["tool"] else ""), r["sold"] or "", r["cash_before"],
                   r["cash_before"] + r["take"]] for r in walk]),
           ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--housebreak", required=True, type=Path)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    try:
        text = render(gather(args.housebreak))
    except EconomyError as e:
        print(f"make_economy: {e}", file=sys.stderr)
        return 1
    if args.check:
        if not DOC.exists() or DOC.read_text() != text:
            print(f"make_economy: {DOC.relative_to(ROOT)} is not what the data gives; run "
                  f"tools/make_economy.py --housebreak {args.housebreak}", file=sys.stderr)
            return 1
        return 0
    DOC.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
