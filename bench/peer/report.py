#!/usr/bin/env python3
"""Prints the side-by-side table of scripts/bench-peer.sh: our Google Benchmark JSON against the
peer's one JSON line, in microseconds, with peer / ours (above 1: we are faster).
Usage: report.py OURS.json PEER.json LOAD_BEFORE LOAD_AFTER"""
import json
import sys

SCALE = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def main():
    ours_doc = json.load(open(sys.argv[1]))
    peer_line = open(sys.argv[2]).read().strip()
    if not peer_line:
        print("bench-peer: the peer printed no results; run godot3-server by hand to see why")
        sys.exit(1)
    peer = json.loads(peer_line)
    ours = {}
    counters = {}
    for b in ours_doc["benchmarks"]:
        if b.get("error_occurred"):
            continue
        ours[b["name"]] = b["real_time"] * SCALE[b["time_unit"]]
        counters[b["name"]] = b
    rows = []
    for n in (1000, 10000, 100000):
        rows.append((f"idle nodes, {n:,} (a frame)", f"BM_FrameOfEmptyUpdates/{n}", f"idle_nodes_{n}", ""))
    for n in (1000, 10000, 100000):
        rows.append((f"waiting timers, {n:,} (a frame)", f"BM_FrameOfWaitingSequences/{n}", f"timers_{n}", ""))
    rows.append(("walk, 10,000 walkers (a frame)", "BM_WaypointWalk10000", "walk_10000", "ours: the batch step"))
    rows.append(("walk, 10,000 walkers (a frame)", "BM_WaypointWalk10000OneByOne", "walk_10000", "ours: one by one"))
    ray = counters.get("BM_PeerWorldRays")
    rays_match = (ray is not None and "rays_hits" in peer and
                  int(ray["hits"]) == int(ray["exact_hits"]) == int(peer["rays_hits"]) == int(peer["rays_exact_hits"]))
    ray_note = (f"hits: ours {int(ray['hits'])}, peer {peer.get('rays_hits')}, exact {int(ray['exact_hits'])}"
                if ray else "ours did not run")
    rows.append((f"rays, {int(ray['rays']) if ray else 4096} in the shared world (all once)", "BM_PeerWorldRays",
                 "rays_all" if rays_match else None, ray_note + ("" if rays_match else "; worlds differ, no ratio")))
    for n in (1000, 10000, 100000):
        rows.append((f"scene build, {n:,} objects", f"BM_BuildObjects/{n}", f"scene_build_{n}",
                     "ours: from a description, two components each; peer: bare nodes"))
    print(f"load average (1, 5, 15 min): {sys.argv[3]} before, {sys.argv[4]} after")
    print()
    print("| workload | ours (us) | peer (us) | peer / ours | note |")
    print("|---|---:|---:|---:|---|")
    for label, ours_name, peer_name, note in rows:
        a = ours.get(ours_name)
        b = peer.get(peer_name) if peer_name else None
        ratio = f"{b / a:.1f}" if a and b and a > 0 else "-"
        a_text = f"{a:,.1f}" if a is not None else "-"
        b_text = f"{b:,.1f}" if isinstance(b, (int, float)) else "-"
        print(f"| {label} | {a_text} | {b_text} | {ratio} | {note} |")
    print()
    print(f"peer empty frame: {peer.get('empty_frame', 0):.1f} us (subtracted from its frame figures)")


if __name__ == "__main__":
    main()
