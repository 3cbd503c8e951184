"""Adding a house as CONTRIBUTING.md tells it, on a tiny plan: the plan, the plan tool, an
overlay with the house's own wiring, the scene loaded by the game and a bot that walks it with
walk-to, steps on a TriggerOperation volume, eats the food the volume offers and is placed back
with place. Needs the game: HOUSEBREAK=build/release/housebreak (the ctest entry sets it).
May touch: a temporary folder of its own.
"""

import os
import subprocess
import sys
import tempfile
import unittest

from plan_fixture import ROOT
HOUSEBREAK = os.environ.get("HOUSEBREAK")

# Two rooms joined by an automatic door; the player starts in the west one, the food waits in
# the east one, round a corner from the door.
PLAN = """scene TinyHouse
navigation
face P east
storey Ground 3.0
|            |
| ########## |
| #....#..f# |
| #.P..D...# |
| #....#..g# |
| ########## |
|            |
mark f food Supper
mark g spot Larder
mark s spot Start
"""

OVERLAY = """{
  "include": ["%s"],
  // The house's own wiring: a volume by the larder that counts the burglar's visits.
  "objects": [
    { "name": "LarderBell", "layer": 2, "position": [9.5, 1.1, 2.5],
      "components": [ { "type": "BoxCollider", "fields": { "is_trigger": true, "size": [0.8, 2.2, 0.8] } },
                      { "type": "TriggerOperation", "fields": { "tag": "Player" } } ] }
  ],
  "overrides": { "LevelTimer": { "TimeManager": { "Timer": 300 } } }
}
"""

SCRIPT = """press HUD/ObjectivePanel/PlayButton
frames 2
expect field LarderBell TriggerOperation fired 0
walk-to Spots/Larder
frames 2
expect field LarderBell TriggerOperation fired 1
walk-to Food/Supper
frames 2
expect active HUD/GameplayPanel/Controls/Context/EatButton true
press HUD/GameplayPanel/Controls/Context/EatButton
frames 2
expect field Player Game_controller Eated_objectsCounter 1
place Player AT Spots/Start
frames 2
expect field LarderBell TriggerOperation fired 1
expect event House Mode Level Started  1
"""


@unittest.skipUnless(HOUSEBREAK, "needs HOUSEBREAK=path/to/housebreak")
class AddingAHouse(unittest.TestCase):
    def test_plan_tool_scene_and_bot(self):
        with tempfile.TemporaryDirectory() as tmp:
            plan = os.path.join(tmp, "tiny.plan")
            with open(plan, "w", encoding="utf-8") as f:
                f.write(PLAN.replace("|.P..D", "|.P..D").replace("#.P..D", "#sP..D"))
            common = os.path.join(ROOT, "content", "plans", "house_common.overlay.json")
            with open(os.path.join(tmp, "tiny.overlay.json"), "w", encoding="utf-8") as f:
                f.write(OVERLAY % common)
            scene = os.path.join(tmp, "tiny.json")
            tool = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "floorplan.py"), plan, "--out", scene],
                                  capture_output=True, text=True)
            self.assertEqual(tool.returncode, 0, tool.stderr)
            script = os.path.join(tmp, "walk.sim")
            with open(script, "w", encoding="utf-8") as f:
                f.write(SCRIPT)
            sim = subprocess.run([HOUSEBREAK, "sim", "--scene", scene, "--script", script], cwd=ROOT,
                                 capture_output=True, text=True)
            self.assertEqual(sim.returncode, 0, sim.stdout + sim.stderr)
            self.assertIn("6 passed, 0 failed", sim.stdout)


if __name__ == "__main__":
    unittest.main()
