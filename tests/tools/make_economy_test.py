#!/usr/bin/env python3
"""Tests of the economy tool (tools/make_economy.py): the stingiest win of a house, the walk
through the houses in order that proves every tool can be bought without adverts, and its
errors, on small made-up economies. That docs/economy.md is what the tool writes from the
real data is the ctest entry economy_doc.
May touch: nothing.

    python3 tests/tools/make_economy_test.py
"""

import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_economy as econ  # noqa: E402  (the tool lives outside the test's folder)

# Kind n sells for SALE[n].
SALE = [10, 20, 30, 40, 50]


def house(n, target, *loot):
    """loot: (price, kind) pairs."""
    return {"house": n, "targetCash": target, "xp": 25,
            "loot": [{"name": f"V{i}", "kind": kind, "price": price} for i, (price, kind) in enumerate(loot)]}


def economy(house_tools, prices):
    tools = [{"name": word.capitalize(), "word": word, "cash": price, "coins": 1} for word, price in prices]
    return {"economy": {"tools": tools, "house_tools": house_tools, "buy_all_coins": 1},
            "kinds": [{"name": f"k{n}", "price": p} for n, p in enumerate(SALE)]}


class WorstWin(unittest.TestCase):
    def test_least_cash_then_least_sale(self):
        cases = [
            # (target, loot, expected (cash, sale))
            ("exact subset", 500, [(300, 0), (200, 1), (450, 2)], (500, 30)),
            ("overshoot is the least possible", 550, [(300, 0), (300, 1), (500, 2)], (600, 30)),
            # 100 + 400 and 200 + 300 both make 500: the cheaper sale counts.
            ("tie on cash, least sale", 500, [(100, 4), (400, 4), (200, 0), (300, 0)], (500, 20)),
            ("a single valuable over the target", 100, [(250, 3), (90, 0), (20, 0)], (110, 20)),
        ]
        for name, target, loot, expected in cases:
            with self.subTest(name):
                self.assertEqual(econ.worst_win(house(1, target, *loot), SALE), expected)

    def test_loot_short_of_the_target_is_an_error_naming_the_house(self):
        with self.assertRaisesRegex(econ.EconomyError, r"house 4: its loot \(300\) cannot reach its target 301"):
            econ.worst_win(house(4, 301, (100, 0), (200, 0)), SALE)


class Campaign(unittest.TestCase):
    def test_cash_alone_buys_every_tool(self):
        data = economy(["", "lamp", "lamp"], [("lamp", 150)])
        data["houses"] = [house(1, 200, (200, 1)), house(2, 100, (100, 1)), house(3, 100, (100, 1))]
        rows = econ.walk_campaign(data)
        self.assertEqual([(r["bought"], r["sold"], r["cash_before"]) for r in rows],
                         [("", 0, 0), ("lamp", 0, 50), ("", 0, 150)])

    def test_selling_makes_up_a_short_tool_and_only_then(self):
        # After house 1: 200 cash and loot that sells for 40 (two of kind 1); the lock is 220.
        data = economy(["", "lock"], [("lock", 220)])
        data["houses"] = [house(1, 200, (100, 1), (100, 1)), house(2, 50, (50, 0))]
        rows = econ.walk_campaign(data)
        self.assertEqual((rows[1]["sold"], rows[1]["cash_before"]), (40, 20))

    def test_a_tool_out_of_reach_names_the_house_and_the_money(self):
        data = economy(["", "lock"], [("lock", 260)])
        data["houses"] = [house(1, 200, (100, 1), (100, 1)), house(2, 50, (50, 0))]
        with self.assertRaisesRegex(econ.EconomyError, r"house 2 needs the lock \(260\).*at least 240 cash"):
            econ.walk_campaign(data)

    def test_a_tool_bought_once_serves_every_later_house(self):
        data = economy(["lock", "lock"], [("lock", 0)])
        data["houses"] = [house(1, 10, (10, 0)), house(2, 10, (10, 0))]
        self.assertEqual([r["bought"] for r in econ.walk_campaign(data)], ["lock", ""])

    def test_a_house_asking_for_an_unknown_tool_is_an_error(self):
        data = economy(["", "crowbar"], [("lock", 1)])
        data["houses"] = [house(1, 10, (10, 0)), house(2, 10, (10, 0))]
        with self.assertRaisesRegex(econ.EconomyError, r"house 2 needs 'crowbar'"):
            econ.walk_campaign(data)


class RealData(unittest.TestCase):
    def test_every_house_has_a_tool_entry_and_every_word_a_tool(self):
        data = econ.read_economy(econ.ECONOMY)
        self.assertEqual(len(data["house_tools"]), 15)
        words = {t["word"] for t in data["tools"]}
        self.assertEqual(len(data["tools"]), 5)
        for n, word in enumerate(data["house_tools"], 1):
            with self.subTest(house=n):
                self.assertTrue(word == "" or word in words, word)


if __name__ == "__main__":
    unittest.main()
