#!/usr/bin/env python3
"""Tests of the entry checks of tools/make_sounds.py: the game's own list passes, and a bad
entry is refused by name before any sound is made (a "post" that is not a string used to end
in a traceback from shlex).
May touch: nothing (no sound is made).

    python3 tests/tools/make_sounds_test.py
"""

import json
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_sounds as ms  # noqa: E402

VOICE = {"name": "x", "kind": "voice", "source": "s", "caption": "c", "text": "Hey"}
EFFECT = {"name": "x", "kind": "effect", "source": "s", "caption": "c", "sox": ["synth 0.1 sine 440"]}


class EntryChecks(unittest.TestCase):
    def test_the_games_list_passes(self):
        with open(os.path.join(ROOT, "content", "sounds", "sounds.json"), encoding="utf-8") as f:
            sounds = json.load(f)["sounds"]
        seen = set()
        for i, entry in enumerate(sounds):
            ms.check_entry(i, entry, seen)
        self.assertEqual(len(seen), len(sounds))

    def test_bad_entries_are_refused_by_name(self):
        cases = [
            (dict(EFFECT, post=-5), "sound 'x': \"post\" must be a string, found -5"),
            (dict(EFFECT, post=["gain -3"]), "\"post\" must be a string"),
            (dict(VOICE, voice=7), "\"voice\" must be a string, found 7"),
            (dict(VOICE, pitch=150), "\"pitch\" must be a whole number from 0 to 99, found 150"),
            (dict(VOICE, speed="fast"), "\"speed\" must be a whole number from 80 to 450, found \"fast\""),
            (dict(VOICE, warnign=True), "unknown key \"warnign\""),
            (dict(EFFECT, mix=[["a"], ["b"]]), "exactly one of \"sox\" or \"mix\""),
        ]
        for entry, says in cases:
            with self.subTest(says=says):
                with self.assertRaises(ms.SoundError) as caught:
                    ms.check_entry(0, entry, set())
                self.assertIn(says, str(caught.exception))
        ms.check_entry(0, dict(VOICE, pitch=0, speed=450, voice="en", post="gain -3"), set())


if __name__ == "__main__":
    unittest.main()
