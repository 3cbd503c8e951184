#!/usr/bin/env bash
# Our engine and the peer (Godot 3.2 headless, Debian's godot3-server) side by side on the same
# workloads: idle nodes, waiting timers, a walk, rays in one shared world, a scene build.
# Installs godot3-server when it is missing (it is a general engine, packaged by Debian), runs
# both, and prints a table of the ratios with the machine's load. The ray ratio is quoted only
# when both engines hit exactly what the shared world's exact test hit.
# Usage: scripts/bench-peer.sh [BUILD_DIR]    (default build/release; build it first)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! command -v godot3-server >/dev/null 2>&1; then
  if ! apt-cache show godot3-server >/dev/null 2>&1; then
    echo "bench-peer: godot3-server is not in this machine's Debian archive; the peer side is skipped."
    exit 0
  fi
  echo "bench-peer: installing godot3-server"
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y godot3-server >/dev/null; else sudo apt-get install -y godot3-server >/dev/null; fi
fi
[ -x "$build/hb_bench" ] || { echo "bench-peer: $build/hb_bench is missing; build the release preset first" >&2; exit 2; }

python3 "$root/bench/peer/ray_world.py" "$work/ray_world.json"
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"

HB_PEER_WORLD="$work/ray_world.json" taskset -c 2 "$build/hb_bench" \
  --benchmark_filter='BM_FrameOfEmptyUpdates|BM_FrameOfWaitingSequences|BM_WaypointWalk10000|BM_PeerWorldRays|BM_BuildObjects' \
  --benchmark_format=json --benchmark_out="$work/ours.json" --benchmark_out_format=json >/dev/null
taskset -c 2 godot3-server --path "$root/bench/peer" --fixed-fps 60 -s bench.gd --world="$work/ray_world.json" \
  2>/dev/null | grep '^{' | tail -1 >"$work/peer.json"
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"

python3 "$root/bench/peer/report.py" "$work/ours.json" "$work/peer.json" "$load_before" "$load_after"
