#!/usr/bin/env python3
"""Tests of tools/economy_data.py: the real economy and loot kinds read, and each kind of
damage to them (truncated, a wrong kind of value deep inside, a missing or unknown field, a key
or kind name twice, a price below zero) is refused naming the file and the place.
May touch: a temporary folder of its own.

    python3 tests/tools/economy_data_test.py
"""

import copy
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import economy_data as ed  # noqa: E402

ECONOMY = os.path.join(ROOT, "content", "economy.json")
LOOT = os.path.join(ROOT, "content", "loot_kinds.json")


def real(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Refusals(unittest.TestCase):
    def refusal(self, read, text):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "data.json")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            with self.assertRaises(ed.EconomyDataError) as caught:
                read(path)
            message = str(caught.exception)
            self.assertTrue(message.startswith(path + ":"), message)
            return message[len(path):]

    def test_the_real_files_read(self):
        self.assertEqual([t["word"] for t in ed.read_economy(ECONOMY)["tools"]], ed.TOOL_WORDS)
        self.assertEqual(len(ed.read_loot_kinds(LOOT)), 40)

    def test_damaged_economy_is_refused_at_its_place(self):
        good = real(ECONOMY)

        def edit(change):
            data = copy.deepcopy(good)
            change(data)
            return json.dumps(data, indent=1)

        cases = [
            (json.dumps(good, indent=1)[:200], ":2:"),  # truncated: the line the text stops on
            (edit(lambda d: d["tools"][2].update(cash="600")), ': tools[2].cash: must be a whole number 0 or more, found "600"'),
            (edit(lambda d: d["tools"][1].update(coins=-8)), ": tools[1].coins: must be a whole number 0 or more, found -8"),
            (edit(lambda d: d["tools"][0].pop("picture")), ': tools[0]: no "picture"'),
            (edit(lambda d: d["tools"][3].update(colour="red")), ': tools[3]: unknown key "colour"'),
            (edit(lambda d: d["tools"].reverse()), ': tools[0].word: tool 0 is the game\'s "lock", found "lighter"'),
            (edit(lambda d: d["tools"].pop()), ": tools: must be a list of 5, found 4 entries"),
            (edit(lambda d: d["house_tools"].__setitem__(4, "crowbar")), ': house_tools[4]: house 5 needs "" (no tool)'),
            (edit(lambda d: d["video_rewards"].update(energy_4=9)), ": video_rewards.energy_4: must be a whole number from 0 to 5"),
            (edit(lambda d: d["video_rewards"].pop("xp_2")), ': video_rewards: no "xp_2"'),
            (edit(lambda d: d.update(xp_per_house=25.5)), ": xp_per_house: must be a whole number 0 or more, found 25.5"),
            (edit(lambda d: d.update(coins_per_video=True)), ": coins_per_video: must be a whole number 0 or more, found true"),
            (edit(lambda d: d.pop("buy_all_coins")), ': the file: no "buy_all_coins"'),
            ('{"xp_per_house": 25, "xp_per_house": 30}', ': the key "xp_per_house" is written twice'),
            ('{"xp_per_house": NaN}', ": NaN is not a number a price can be"),
        ]
        for text, says in cases:
            with self.subTest(says=says):
                self.assertIn(says, self.refusal(ed.read_economy, text))

    def test_damaged_loot_kinds_are_refused_at_their_place(self):
        good = real(LOOT)

        def edit(change):
            data = copy.deepcopy(good)
            change(data)
            return json.dumps(data, indent=1)

        cases = [
            (edit(lambda d: d["kinds"][7].update(price=-30)), ": kinds[7].price: must be a whole number 0 or more, found -30"),
            (edit(lambda d: d["kinds"][9].update(name=["Vase"])), ': kinds[9].name: must be a non-empty string, found ["Vase"]'),
            (edit(lambda d: d["kinds"][5].update(kind=d["kinds"][2]["kind"])), f': kinds[5].kind: "{good["kinds"][2]["kind"]}" is kind 2 already'),
            (edit(lambda d: d["kinds"].append(d["kinds"][0])), ": kinds: must be a list of 40, found 41 entries"),
            (edit(lambda d: d.update(kinds={})), ": kinds: must be a list of 40, found {}"),
            ('{"kinds": [', ":1:12: malformed JSON"),
        ]
        for text, says in cases:
            with self.subTest(says=says):
                self.assertIn(says, self.refusal(ed.read_loot_kinds, text))

    def test_a_file_that_is_not_there_is_named(self):
        with self.assertRaisesRegex(ed.EconomyDataError, r"no_such\.json: No such file"):
            ed.read_economy(os.path.join(ROOT, "no_such.json"))


if __name__ == "__main__":
    unittest.main()
