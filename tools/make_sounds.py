#!/usr/bin/env python3
"""Makes the game's sounds from content/sounds/sounds.json at build time.

Effects are synthesised with sox, voice lines spoken by espeak-ng; every file comes out as
22050 Hz mono 16-bit PCM WAV named <name>.wav. The same list always gives the same bytes
(sox runs in repeatable mode without dither), and a file is only rewritten when its bytes
change, so running it again touches nothing and triggers no rebuild.

A sound that cannot be made stops the run with its name and the tool's own message; a
recipe that clips is refused too, since it would sound broken.

Usage: make_sounds.py --list content/sounds/sounds.json --out build/content/sounds [--only NAME ...]
Touches: the output folder only. Standard library only.
"""

import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

RATE = 22050
FORMAT = ["-r", str(RATE), "-c", "1", "-b", "16", "-e", "signed-integer"]
SOX = ["sox", "-R", "-D", "-V2"]  # repeatable, no dither, warnings on
NAME = re.compile(r"^[a-z0-9_]+$")


class SoundError(Exception):
    """A sound that could not be made; the message names it."""


KEYS = ("name", "kind", "caption", "source", "warning", "music", "text", "voice", "pitch", "speed", "sox", "mix",
        "post")


def fail(name, message):
    raise SoundError(f"sound '{name}': {message}")


def check_entry(index, entry, seen):
    label = entry.get("name") if isinstance(entry, dict) else None
    name = label if isinstance(label, str) else f"#{index}"
    if not isinstance(entry, dict):
        fail(name, "an entry must be an object")
    for key in ("name", "kind", "caption"):
        if not isinstance(entry.get(key), str) or not entry[key]:
            fail(name, f'"{key}" must be a non-empty string')
    if not NAME.match(entry["name"]):
        fail(name, "the name may use only a-z, 0-9 and _")
    if entry["name"] in seen:
        fail(name, "the name is used twice")
    seen.add(entry["name"])
    if entry["kind"] == "effect":
        if ("sox" in entry) == ("mix" in entry):
            fail(name, 'an effect needs exactly one of "sox" or "mix"')
    elif entry["kind"] == "voice":
        if not isinstance(entry.get("text"), str) or not entry["text"]:
            fail(name, 'a voice needs "text"')
    else:
        fail(name, f'kind "{entry["kind"]}" is neither "effect" nor "voice"')
    # The game's reader refuses any other key; refused here first, before minutes of making.
    for key in entry:
        if key not in KEYS:
            fail(name, f'unknown key "{key}" (keys: {", ".join(KEYS)})')
    for key in ("post", "voice"):
        if key in entry and not isinstance(entry[key], str):
            fail(name, f'"{key}" must be a string, found {json.dumps(entry[key])}')
    for key, (least, most) in (("pitch", (0, 99)), ("speed", (80, 450))):
        v = entry.get(key, least)
        if not isinstance(v, int) or isinstance(v, bool) or not least <= v <= most:
            fail(name, f'"{key}" must be a whole number from {least} to {most}, found {json.dumps(v)}')


def run(name, command):
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    printable = " ".join(shlex.quote(part) for part in command)
    if result.returncode != 0:
        fail(name, f"{printable}\n  exited with {result.returncode}: {result.stderr.strip()}")
    if "clipped" in result.stderr:
        fail(name, f"{printable}\n  clips: {result.stderr.strip()} (lower its gain)")


def segments_of(name, layer):
    if not isinstance(layer, list) or not layer or not all(isinstance(s, str) and s for s in layer):
        fail(name, "a layer must be a non-empty list of sox effect strings")
    return layer


def make_layer(name, layer, work, tag):
    parts = []
    for i, segment in enumerate(segments_of(name, layer)):
        part = os.path.join(work, f"{tag}_{i}.wav")
        run(name, SOX + ["-n"] + FORMAT + [part] + shlex.split(segment))
        parts.append(part)
    if len(parts) == 1:
        return parts[0]
    joined = os.path.join(work, f"{tag}.wav")
    run(name, SOX + parts + [joined])
    return joined


def make_effect(name, entry, work):
    if "sox" in entry:
        return make_layer(name, entry["sox"], work, "layer0")
    mix = entry["mix"]
    if not isinstance(mix, list) or len(mix) < 2:
        fail(name, '"mix" needs at least two layers')
    layers = [make_layer(name, layer, work, f"layer{i}") for i, layer in enumerate(mix)]
    mixed = os.path.join(work, "mixed.wav")
    run(name, SOX + ["-m"] + layers + [mixed])
    return mixed


def make_voice(name, entry, work):
    spoken = os.path.join(work, "spoken.wav")
    command = ["espeak-ng", "-v", str(entry.get("voice", "en")), "-p", str(entry.get("pitch", 50)),
               "-s", str(entry.get("speed", 160)), "-w", spoken, entry["text"]]
    run(name, command)
    return spoken


def make_sound(entry, out_dir):
    name = entry["name"]
    with tempfile.TemporaryDirectory(prefix=f"hb-sound-{name}-") as work:
        raw = make_voice(name, entry, work) if entry["kind"] == "voice" else make_effect(name, entry, work)
        final = os.path.join(work, "final.wav")
        post = shlex.split(entry.get("post", ""))
        run(name, SOX + [raw] + FORMAT + [final] + post)
        target = os.path.join(out_dir, f"{name}.wav")
        with open(final, "rb") as f:
            made = f.read()
        if os.path.exists(target):
            with open(target, "rb") as f:
                if f.read() == made:
                    return False
        staged = os.path.join(out_dir, f".{name}.wav.tmp")
        shutil.copyfile(final, staged)
        os.replace(staged, target)
        return True


def load_list(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, json.JSONDecodeError) as e:
        raise SoundError(f"{path}: {e}") from e
    sounds = data.get("sounds") if isinstance(data, dict) else None
    if not isinstance(sounds, list):
        raise SoundError(f'{path}: expected an object with a "sounds" array')
    seen = set()
    for index, entry in enumerate(sounds):
        check_entry(index, entry, seen)
    return sounds


def check_tools(sounds):
    needed = {"sox": [s["name"] for s in sounds]}
    voices = [s["name"] for s in sounds if s["kind"] == "voice"]
    if voices:
        needed["espeak-ng"] = voices
    for tool, users in needed.items():
        if shutil.which(tool) is None:
            raise SoundError(f"{tool} is not installed; it makes {', '.join(users[:3])}"
                             + (" and more" if len(users) > 3 else ""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", required=True, help="the sound list (sounds.json)")
    parser.add_argument("--out", required=True, help="folder for the WAV files")
    parser.add_argument("--only", nargs="*", default=None, help="make only these sounds")
    args = parser.parse_args()
    try:
        sounds = load_list(args.list)
        if args.only is not None:
            unknown = sorted(set(args.only) - {s["name"] for s in sounds})
            if unknown:
                raise SoundError(f"not in the list: {', '.join(unknown)}")
            sounds = [s for s in sounds if s["name"] in args.only]
        check_tools(sounds)
        os.makedirs(args.out, exist_ok=True)
        written = sum(1 for entry in sounds if make_sound(entry, args.out))
    except SoundError as e:
        print(f"make_sounds: FAILED: {e}", file=sys.stderr)
        return 1
    print(f"make_sounds: {len(sounds)} sounds in {args.out}: {written} written, {len(sounds) - written} unchanged")
    return 0


if __name__ == "__main__":
    sys.exit(main())
