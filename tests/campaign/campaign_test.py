#!/usr/bin/env python3
"""Tests of the campaign driver's reading of a house bot (tests/campaign/campaign.py): which
lines it keeps, how a bot's checks from its own set-up are moved onto the campaign's wallet,
and where the route ends. The campaign itself is the ctest entry campaign.
May touch: nothing.

    python3 tests/campaign/campaign_test.py
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import campaign  # noqa: E402

BOT = """#! --scene 4
# a comment
pref set int CompletedLevel 4
pref set int XP 75
pref set int Cash 0
pref set string nameOfPlayer Bo
pref delete Item3
press HUD/ObjectivePanel/PlayButton
walk-to Spots/Study   # a trailing comment stays with its line
expect pref int Cash 70
expect pref int Item4 1
expect pref int XP 100
expect pref int RobbedHouses 4
expect pref int CompletedLevel 5
expect text LevelCompleted/CompletedScreen/XP 100
expect text LevelCompleted/LootCounter 840/800
press LevelCompleted/CompletedScreen/NextButton
expect pref int LevelNumber 3
"""


class Translate(unittest.TestCase):
    def setUp(self):
        self.lines = campaign.translate(BOT, {"Cash": 1000, "XP": 500, "Item4": 2}, "bot.sim")

    def test_set_ups_and_comments_are_dropped_play_is_kept(self):
        self.assertEqual(self.lines[:2], ["press HUD/ObjectivePanel/PlayButton",
                                          "walk-to Spots/Study   # a trailing comment stays with its line"])
        self.assertFalse([ln for ln in self.lines if ln.startswith(("pref", "#"))])

    def test_wallet_checks_move_by_what_the_bot_set_up(self):
        cases = [("Cash", "expect pref int Cash 1070  # bot.sim:10"),   # set to 0 there: +70
                 ("Item4", "expect pref int Item4 3  # bot.sim:11"),    # not set there: from 0
                 ("XP", "expect pref int XP 525  # bot.sim:12")]        # set to 75 there: +25
        for key, line in cases:
            with self.subTest(key):
                self.assertIn(line, self.lines)
        self.assertIn("expect text LevelCompleted/CompletedScreen/XP 525", self.lines)

    def test_progress_checks_and_level_labels_stay_as_written(self):
        for line in ("expect pref int RobbedHouses 4", "expect pref int CompletedLevel 5",
                     "expect text LevelCompleted/LootCounter 840/800"):
            self.assertIn(line, self.lines)

    def test_the_route_ends_where_the_bot_leaves_the_house(self):
        self.assertEqual(self.lines[-1], "expect text LevelCompleted/LootCounter 840/800")
        self.assertEqual(campaign.translate("wait 1\nload 0\nwait 2\n", {}, "b")[-1], "wait 1")


class Routes(unittest.TestCase):
    def test_every_house_has_a_route(self):
        for house in range(1, 16):
            with self.subTest(house=house):
                self.assertTrue(campaign.route_file(house).exists())

    def test_a_missing_route_says_where_it_was_looked_for(self):
        with self.assertRaisesRegex(campaign.CampaignError, r"house 16: no route.*house16_loot.sim"):
            campaign.route_file(16)


if __name__ == "__main__":
    unittest.main()
