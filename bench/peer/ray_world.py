#!/usr/bin/env python3
"""The ray world both engines cast in: a 50 m square floor, 499 boxes of furniture and wall and
4,096 rays of 8 m starting outside every box, from a fixed seed. Writes them as JSON together with the hits an exact
slab test finds, so each engine's hit count can be checked against the same truth before its
time is compared. A ray that starts within CLEARANCE of a box, passes that close to a box's edge or
ends that close to a box, is drawn again: engines round such grazes differently (collision margins, edge tests), and
a graze says nothing about speed. Usage: ray_world.py OUT.json"""
import json
import math
import random
import sys

HALF_AREA = 25.0
RAY_LENGTH = 8.0
BOXES = 500
RAYS = 4096
CLEARANCE = 0.12


def inside(point, box, grow=0.0):
    return all(abs(point[i] - box["at"][i]) < box["size"][i] / 2 + grow for i in range(3))


def slab_hit(origin, direction, box, grow=0.0, length=RAY_LENGTH):
    """Distance to the box (grown by `grow` on every side) along the ray, or None; a ray
    starting inside a box does not hit it."""
    lo = [box["at"][i] - box["size"][i] / 2 - grow for i in range(3)]
    hi = [box["at"][i] + box["size"][i] / 2 + grow for i in range(3)]
    near, far = -math.inf, math.inf
    for i in range(3):
        if abs(direction[i]) < 1e-12:
            if not lo[i] <= origin[i] <= hi[i]:
                return None
            continue
        a = (lo[i] - origin[i]) / direction[i]
        b = (hi[i] - origin[i]) / direction[i]
        near, far = max(near, min(a, b)), min(far, max(a, b))
    if near > far or far < 0 or near > length:
        return None
    return max(near, 0.0)


def grazes(origin, direction, box):
    """Whether the answer would change with the box or the ray a few centimetres longer or shorter."""
    wide = slab_hit(origin, direction, box, CLEARANCE, RAY_LENGTH + CLEARANCE) is not None
    narrow = slab_hit(origin, direction, box, -CLEARANCE, RAY_LENGTH - CLEARANCE) is not None
    return wide != narrow


def main():
    rng = random.Random(7)
    boxes = [{"at": [0.0, -0.5, 0.0], "size": [2 * HALF_AREA, 1.0, 2 * HALF_AREA]}]
    for _ in range(1, BOXES):
        size = [rng.uniform(0.3, 2.5) for _ in range(3)]
        boxes.append({"at": [rng.uniform(-HALF_AREA, HALF_AREA), size[1] / 2, rng.uniform(-HALF_AREA, HALF_AREA)],
                      "size": size})
    rays = []
    hits = 0
    for _ in range(RAYS):
        yaw = rng.uniform(0, 2 * math.pi)
        pitch = rng.uniform(-0.3, 0.3)
        d = [math.sin(yaw), pitch, math.cos(yaw)]
        n = math.sqrt(sum(c * c for c in d))
        d = [c / n for c in d]
        # Origins inside a box, and grazing rays, are drawn again: engines differ on what such a
        # ray hits.
        while True:
            o = [rng.uniform(-HALF_AREA, HALF_AREA), rng.uniform(0.2, 2.0), rng.uniform(-HALF_AREA, HALF_AREA)]
            if not any(inside(o, b, CLEARANCE) or grazes(o, d, b) for b in boxes):
                break
        rays.append({"origin": o, "direction": d})
        if any(slab_hit(o, d, b) is not None for b in boxes):
            hits += 1
    with open(sys.argv[1], "w") as out:
        json.dump({"ray_length": RAY_LENGTH, "boxes": boxes, "rays": rays, "exact_hits": hits}, out)
    print(f"{len(boxes)} boxes, {len(rays)} rays, {hits} hit exactly")


if __name__ == "__main__":
    main()
