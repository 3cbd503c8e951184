#!/usr/bin/env bash
# Window frame rate of every house along a route a player walks: each house's loot bot
# (tests/scripts/houseNN_loot.sim, which visits every valuable and so most rooms) played in the
# window with --measure-route at 1280x720 on two software-rendering threads, as the houses'
# target asks, one frame drawn per fixed game step. One line a house: mean fps, 5th-percentile
# fps, worst frame, processor time per frame (all threads), the slowest second and where the
# camera was, and the machine's one-minute load average taken just before the run (figures
# from a busy machine are not the houses' own; compare processor time per frame there).
#   scripts/measure-houses.sh [FIRST] [LAST]        defaults: houses 1 to 15
#   HOUSEBREAK=path/to/housebreak scripts/measure-houses.sh 1 1    another build (A/B runs)
# Needs xvfb-run and a release build (cmake --preset release && cmake --build --preset release).
# Pin it to two cores for figures like the target's: taskset -c 3,4 scripts/measure-houses.sh
set -euo pipefail
cd "$(dirname "$0")/.."

first="${1:-1}"
last="${2:-15}"
game="${HOUSEBREAK:-./build/release/housebreak}"
if [[ ! "$first" =~ ^[0-9]+$ || ! "$last" =~ ^[0-9]+$ || "$first" -lt 1 || "$last" -gt 15 || "$first" -gt "$last" ]]; then
  echo "usage: scripts/measure-houses.sh [FIRST] [LAST]   (houses 1 to 15, FIRST <= LAST)" >&2
  exit 2
fi
if [[ ! -x "$game" ]]; then
  echo "measure-houses: no $game; build the release preset first" >&2
  exit 1
fi

for ((house = first; house <= last; house++)); do
  route="tests/scripts/$(printf 'house%02d_loot.sim' "$house")"
  load="$(cut -d' ' -f1 /proc/loadavg)"
  if ! out="$(LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
      "$game" --scene "$house" --measure-route "$route" 2>&1)" || ! grep -q '^measured' <<<"$out"; then
    echo "house $house: no measurement ($route did not play to its end; run it by hand to see why)"
    continue
  fi
  line="$(grep '^measured' <<<"$out")"
  slow="$(grep '^slowest' <<<"$out" | sed -E 's/^slowest [0-9]+ frames: //')"
  fps="$(sed -E 's/.* ([0-9.]+) fps, frame time.*/\1/' <<<"$line")"
  low="$(sed -E 's/.*\(([0-9.]+) fps 5th percentile\).*/\1/' <<<"$line")"
  worst="$(sed -E 's/.* ([0-9.]+) ms worst.*/\1/' <<<"$line")"
  cpu="$(sed -E 's/.*processor ([0-9.]+) ms per frame.*/\1/' <<<"$line")"
  echo "house $house: $fps fps mean, $low fps 5th percentile, $worst ms worst frame," \
    "processor $cpu ms a frame; slowest second $slow; load $load"
done
