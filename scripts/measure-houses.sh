#!/usr/bin/env bash
# Window frame rate of every house, one line each: the game's --measure run at 1280x720 on two
# software-rendering threads, as the houses' target asks, with the machine's one-minute load
# average taken just before the run (figures from a busy machine are not the houses' own).
#   scripts/measure-houses.sh [SECONDS] [FIRST] [LAST]     defaults: 10 s, houses 1 to 15
# Needs xvfb-run and a release build (cmake --preset release && cmake --build --preset release).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-10}"
first="${2:-1}"
last="${3:-15}"
game=./build/release/housebreak
if [[ ! -x "$game" ]]; then
  echo "measure-houses: no $game; build the release preset first" >&2
  exit 1
fi

for ((house = first; house <= last; house++)); do
  load="$(cut -d' ' -f1 /proc/loadavg)"
  if ! line="$(LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" \
      "$game" --scene "$house" --measure "$seconds" 2>/dev/null | grep '^measured')"; then
    echo "house $house: no measurement (the run failed; run it by hand to see why)"
    continue
  fi
  fps="$(sed -E 's/.* ([0-9.]+) fps.*/\1/' <<<"$line")"
  worst="$(sed -E 's/.*mean, ([0-9.]+) ms worst.*/\1/' <<<"$line")"
  calls="$(sed -E 's/.*draw calls ([0-9.]+) scene.*/\1/' <<<"$line")"
  lights="$(sed -E 's/.* ([0-9]+) lights.*/\1/' <<<"$line")"
  echo "house $house: $fps fps (worst frame $worst ms), $calls scene draw calls, $lights lights, load $load"
done
