#!/usr/bin/env python3
"""The whole game played through as a player, from a fresh install: the splash, a new profile,
a new game, the fifteen houses in order through the menu (selling the loot, buying each
house's tool in the shop, choosing the house on the carousel, spending energy and waiting on
the settable clock when the meter is empty), "Game Completed" on the main screen, then one
street-crimes level.

Every house is its own process on ONE data folder, as a player who closes the game after
each house: the run starts where the last one's clock stopped (`--dump clock`). Between two
houses a bare run on the folder must find exactly what the last one left (nothing lost when
the process stops). After each house the saved keys are checked against the economy in
content/economy.json.

The route through each house is the house's own bot script (tests/scripts/houseNN_loot.sim,
or tests/campaign/routes/ for the houses that have none there), read at run time so a house
whose layout changes only changes its own script. A house bot sets up its own store (`pref
set`) and checks cash and loot counts from there; here its set-ups are dropped and those
checks are moved onto the campaign's wallet. Progress keys are checked as written: played in
order, the campaign is on the same house the bot assumes.

    campaign.py --housebreak build/release/housebreak [--work DIR] [--keep]

Prints one line per house and the campaign's figures at the end; exit status 0 when every
run passed and every check held.
"""
import argparse
import datetime
import json
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import make_economy  # noqa: E402  (reads a house's target from its scene as the game loads it)
SCRIPTS = ROOT / "tests" / "scripts"
ROUTES = ROOT / "tests" / "campaign" / "routes"
ECONOMY = json.loads((ROOT / "content" / "economy.json").read_text())
LOOT_PRICES = [k["price"] for k in json.loads((ROOT / "content" / "loot_kinds.json").read_text())["kinds"]]
START = "2026-05-01T18:00:00Z"
# Keys a house bot sets to the campaign's own position (a bot on house N is a player on house
# N), so its checks of them hold as written.
PROGRESS_KEYS = {"CompletedLevel", "RobbedHouses"}
DT = 1 / 60


class CampaignError(Exception):
    pass


def tool_index(word):
    for n, tool in enumerate(ECONOMY["tools"]):
        if tool["word"] == word:
            return n
    raise CampaignError(f"content/economy.json: no tool has the word {word!r}")


def route_file(house):
    for folder in (SCRIPTS, ROUTES):
        path = folder / f"house{house:02d}_loot.sim"
        if path.exists():
            return path
    raise CampaignError(f"house {house}: no route, neither tests/scripts/ nor tests/campaign/routes/ "
                        f"holds house{house:02d}_loot.sim")


def house_route(house, wallet):
    path = route_file(house)
    return [f"# ---- house {house}: {path.relative_to(ROOT)}"] + translate(path.read_text(), wallet, path.name)


def translate(text, wallet, name):
    """A house bot's lines from its first play to the completed screen, its set-ups dropped
    and its wallet checks moved onto `wallet` (the store as the house starts)."""
    base = {}
    out = []
    for number, raw in enumerate(text.splitlines(), 1):
        words = raw.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "load" or (words[0] == "press" and "CompletedScreen/" in words[1]):
            break  # the route ends where the bot leaves the house; the campaign leaves its own way
        if words[:3] == ["pref", "set", "int"]:
            base[words[3]] = int(words[4])
            continue
        if words[0] == "pref":
            continue
        if words[:3] == ["expect", "pref", "int"] and words[3] not in PROGRESS_KEYS:
            key, value = words[3], int(words[4])
            out.append(f"expect pref int {key} {wallet.get(key, 0) + value - base.get(key, 0)}  # {name}:{number}")
            continue
        if words[:3] == ["expect", "text", "LevelCompleted/CompletedScreen/XP"]:
            # The label shows the total; a text takes no comment.
            out.append(f"expect text {words[2]} {wallet.get('XP', 0) + int(words[3]) - base.get('XP', 0)}")
            continue
        out.append(raw)
    return out


def sell_everything(prefs):
    """The menu's store, then each kind of loot held, all of it, for its sale price."""
    lines = ["press Menu/main_screen/TopBar/StoreOpener", "press Menu/Store/Panel/Loot", "frames 1"]
    cash, xp = prefs.get("Cash", 0), prefs.get("XP", 0)
    for n in range(len(LOOT_PRICES)):
        count = prefs.get(f"Item{n}", 0)
        if count <= 0:
            continue
        cash += count * LOOT_PRICES[n]
        xp += count * ECONOMY["xp_per_item_sold"]
        lines += [f"press Menu/InventoryScreen/Panel/Grid/Item{n}", "frames 1",
                  f"expect text Menu/InventoryQuantity/Panel/Cash {count * LOOT_PRICES[n]}",
                  "press Menu/InventoryQuantity/Panel/Sell", "frames 1",
                  f"expect pref int Item{n} 0", f"expect pref int Cash {cash}", f"expect pref int XP {xp}",
                  "press Menu/InventoryQuantity/Panel/Close"]
        prefs[f"Item{n}"] = 0
    prefs["Cash"], prefs["XP"] = cash, xp
    lines += ["press Menu/InventoryScreen/Panel/Close", "frames 1"]
    return lines


def buy_tool(prefs, house):
    word = ECONOMY["house_tools"][house - 1]
    if not word:
        return []
    n = tool_index(word)
    if prefs.get(f"ShopItem{n}", 0) == 1:
        return [f"# house {house} needs the {word}, bought before"]
    price = ECONOMY["tools"][n]["cash"]
    if prefs.get("Cash", 0) < price:
        raise CampaignError(f"house {house}: {prefs.get('Cash', 0)} cash after selling everything, "
                            f"the {word} costs {price}")
    prefs["Cash"] -= price
    prefs[f"ShopItem{n}"] = 1
    return ["press Menu/main_screen/ShopButton", "frames 1",
            f"press Menu/ShopMenu/Panel/Tools/Tool{n}/CashButton",
            f"expect pref int ShopItem{n} 1", f"expect pref int Cash {prefs['Cash']}",
            "press Menu/ShopMenu/Panel/Close", "frames 1"]


def choose_house(prefs, house):
    """The carousel (it opens on the next house to rob) and its card's play, through the energy
    gate; with the meter empty the gate says so, and an hour on the clock brings a bar back."""
    lines = [] if house == 1 else ["press Menu/main_screen/HousesButton"]
    # The robbed cards come back 0.4 s apart before the next one slides in.
    lines += [f"wait {0.4 * house + 1:.1f}", f"expect active Menu/HouseSelection/Cards/Card{house}/Play true"]
    if house < 15:
        lines.append(f"expect active Menu/HouseSelection/Cards/Card{house + 1}/Lock true")
    waited = False
    if prefs.get("CurrentEnergy", 5) == 0:  # a first run fills the meter
        lines += [f"press Menu/HouseSelection/Cards/Card{house}/Play", "frames 1",
                  "expect active Menu/NoEnergy true", "expect pref int CurrentEnergy 0",
                  "wait 3600",
                  "expect active Menu/NoEnergy false", "expect pref int CurrentEnergy 1"]
        waited = True
    lines += [f"press Menu/HouseSelection/Cards/Card{house}/Play",
              "wait 1.1", "expect active Menu/Loading_screen true",
              "wait 4", "frames 1", f"expect scene {house}"]
    return lines, waited


def leave_house(house, completed_level):
    return ["wait 3",  # the completed screen comes 2 s after the win
            "expect active LevelCompleted/CompletedScreen true",
            "press LevelCompleted/CompletedScreen/MenuButton",
            "wait 3.5", "frames 2", "expect scene 0",
            "expect active SplashCanvas/Splash false",  # back from a house: no splash
            "expect active Menu/main_screen true",
            f"expect pref int RobbedHouses {house}",
            f"expect pref int CompletedLevel {completed_level}"]


SPLASH = ["frames 1", "expect active SplashCanvas/Splash true",  # a fresh process opens on the splash
          "wait 3.5", "expect active SplashCanvas/Splash false"]


def first_run():
    return SPLASH + ["expect active Menu/CreateProfile true",
            "type Menu/CreateProfile/Panel/NameField Robin", "frames 1",
            "press Menu/CreateProfile/Panel/Avatars/Avatar2",
            "press Menu/CreateProfile/Panel/Continue", "frames 1",
            "expect pref int FirstTime 1", "expect pref string nameOfPlayer Robin",
            "expect active Menu/main_screen true",
            "expect pref int CurrentEnergy 5",
            "press Menu/main_screen/NewGameButton", "frames 1",
            "expect pref int CompletedLevel 1", "expect pref int RobbedHouses 0",
            "expect active Menu/HouseSelection true"]  # a new game opens the carousel


def relaunch(house):
    return SPLASH + ["expect active Menu/main_screen true",
            "expect text Menu/main_screen/TopBar/PlayerName Robin",
            f"expect text Menu/main_screen/ContinueButton/Day Day # {house}"]


class Runner:
    def __init__(self, exe, work):
        self.exe, self.work = exe, work
        self.data = work / "data"
        self.data.mkdir(parents=True)
        self.clock = START
        self.game_seconds = 0.0
        self.runs = 0

    def run(self, name, lines, scene="0"):
        """One process on the data folder from where the clock stopped; returns the prefs."""
        self.runs += 1
        script = self.work / f"{self.runs:02d}_{name}.sim"
        script.write_text("\n".join(["ads network off"] + lines) + "\n")
        args = [str(self.exe), "sim", "--data-dir", str(self.data), "--now", self.clock,
                "--dump", "prefs", "--dump", "clock", "--script", str(script)]
        if scene is not None:
            args[2:2] = ["--scene", scene]
        done = subprocess.run(args, cwd=ROOT, capture_output=True, text=True, timeout=600)
        summary = re.search(r"^\d+ passed, \d+ failed$", done.stdout, re.M)
        if done.returncode != 0 or summary is None:
            bad = [ln for ln in done.stdout.splitlines() if ln.startswith(("FAIL", "error", "stopped"))]
            raise CampaignError(f"{script.name} (exit {done.returncode}):\n  " + "\n  ".join(bad or [done.stdout[-2000:]])
                                + (f"\n  stderr: {done.stderr[-2000:]}" if done.stderr.strip() else ""))
        if re.search(r"AddressSanitizer|runtime error:|LeakSanitizer", done.stderr):
            raise CampaignError(f"{script.name}: a sanitizer report\n{done.stderr[-3000:]}")
        dump = json.loads(done.stdout[summary.end():])
        started = iso(self.clock)
        self.clock = dump["clock"]
        self.game_seconds += (iso(self.clock) - started).total_seconds()
        return dump["prefs"], summary.group(0)


def iso(text):
    return datetime.datetime.fromisoformat(re.sub(r"(\.\d{6})\d+", r"\1", text.replace("Z", "+00:00")))


def expect_keys(what, prefs, expected):
    wrong = [f"{k}: saved {prefs.get(k)!r}, expected {v!r}" for k, v in expected.items() if prefs.get(k) != v]
    if wrong:
        raise CampaignError(f"{what}: " + "; ".join(wrong))


def play(exe, work, log):
    runner = Runner(exe, work)
    wall = time.monotonic()
    prefs = {}
    energy_waits = 0
    xp_per_house = ECONOMY["xp_per_house"]
    for house in range(1, 16):
        lines = first_run() if house == 1 else relaunch(house)
        lines += sell_everything(prefs) if house > 1 else []
        lines += buy_tool(prefs, house)
        carousel, waited = choose_house(prefs, house)
        energy_waits += waited
        lines += carousel
        wallet = dict(prefs)
        lines += house_route(house, wallet)
        lines += leave_house(house, house + 1)
        after, summary = runner.run(f"house{house:02d}", lines)
        # The saved keys after the house: progress, experience, tools and the wallet's floor.
        expected = {"RobbedHouses": house, "CompletedLevel": house + 1, "FirstTime": 1,
                    "nameOfPlayer": "Robin", "SelectedAvatar": 2,
                    "XP": prefs.get("XP", 0) + xp_per_house}
        expected.update({f"ShopItem{n}": 1 for n in range(5) if prefs.get(f"ShopItem{n}")})
        expect_keys(f"after house {house}", after, expected)
        target = make_economy.read_house(exe, house)["targetCash"]
        take = after.get("Cash", 0) - prefs.get("Cash", 0)
        if take < target:
            raise CampaignError(f"after house {house}: took {take}, the target is {target}")
        loot = sum(after.get(f"Item{n}", 0) - prefs.get(f"Item{n}", 0) for n in range(len(LOOT_PRICES)))
        if loot <= 0:
            raise CampaignError(f"after house {house}: no loot in the inventory")
        log(f"house {house:2d} won: took {take} (target {target}), {loot} items, cash {after.get('Cash', 0)}, "
            f"XP {after.get('XP', 0)}, energy {after.get('CurrentEnergy')}, clock {runner.clock[:19]}  [{summary}]")
        # A new process on the folder finds what the last one left.
        again, _ = runner.run(f"relaunch{house:02d}", [], scene=None)
        if again != after:
            lost = {k: (after.get(k), again.get(k)) for k in set(after) | set(again) if after.get(k) != again.get(k)}
            raise CampaignError(f"restart after house {house} changed the store: {lost}")
        prefs = after
    # The main screen after the last house, then one street-crimes level.
    final = relaunch(16)[:len(SPLASH) + 2] + ["expect text Menu/main_screen/ContinueButton/Day Game Completed",
                                "expect text Menu/main_screen/ContinueButton/Label Start New Game",
                                "expect field Menu/main_screen/ContinueButton Button interactable false"]
    final += city_route()
    after, summary = runner.run("city", final, scene="MainMenu")
    expect_keys("after the city level", after, {"RobbedHouses": 15, "CityModeLevelsUnlocked": 1})
    log(f"city level 1 won  [{summary}]")
    return {"houses won": after["RobbedHouses"], "cash": after.get("Cash", 0), "coins": after.get("Coins", 0),
            "xp": after.get("XP", 0), "rank": min(after.get("XP", 0) // 25 + 1, 100),
            "energy waits": energy_waits, "processes": runner.runs,
            "game time": str(datetime.timedelta(seconds=round(runner.game_seconds))),
            "wall time": f"{time.monotonic() - wall:.1f} s"}


def city_route():
    """tests/scripts/city_level01.sim from the menu on, its set-ups dropped."""
    path = SCRIPTS / "city_level01.sim"
    out = [f"# ---- {path.relative_to(ROOT)}"]
    for raw in path.read_text().splitlines():
        words = raw.split()
        if not words or words[0].startswith("#") or words[0] == "pref" or words[:2] == ["ads", "network"]:
            continue
        if words[:2] == ["wait", "8"] and len(out) == 1:
            continue  # the campaign's own relaunch has waited out the splash
        out.append(raw)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--housebreak", required=True, type=Path)
    parser.add_argument("--work", type=Path, help="folder for the data and the scripts (default: a new temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()
    work = args.work or Path(tempfile.mkdtemp(prefix="hb-campaign-"))
    if args.work and work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True, exist_ok=True)
    try:
        figures = play(args.housebreak.resolve(), work, lambda line: print(line, flush=True))
    except CampaignError as e:
        print(f"campaign stopped: {e}\n(scripts and data in {work})", file=sys.stderr)
        return 1
    print("campaign: " + ", ".join(f"{k} {v}" for k, v in figures.items()))
    if not args.keep and not args.work:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
