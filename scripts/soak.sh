#!/usr/bin/env bash
# Long runs of the reliability battery (docs/reliability.md), each part bounded in time and
# printing its figures. Every part is a function named soak_<part>; with no argument all of
# them run, in the order they are defined.
#
#   scripts/soak.sh                  # every part, SOAK_SECONDS (default 1800) each
#   SOAK_SECONDS=600 scripts/soak.sh store
#
# Uses the release build (build/release); build it first.
set -euo pipefail
cd "$(dirname "$0")/.."
SOAK_SECONDS=${SOAK_SECONDS:-1800}
BUILD=${BUILD:-build/release}

# The preference store: half the time killed with SIGKILL while it writes, half through power
# cuts of the test file layer, in batches of 200 cuts with fresh seeds until the time is spent.
soak_store() {
  local half=$((SOAK_SECONDS / 2))
  echo "== store: kill -9 for ${half} s"
  python3 scripts/prefs-kill-test.py --housebreak "$BUILD/housebreak" --seconds "$half" --seed "$RANDOM"
  echo "== store: power cuts for ${half} s"
  local start=$SECONDS end=$((SECONDS + half)) first=$((100000 + RANDOM * 1000)) batches=0 taken=0 checked=0 failures=0 line
  while ((SECONDS < end)); do
    line=$(HB_POWER_CUTS=200 HB_POWER_CUT_FIRST_SEED=$first "$BUILD/hb_tests" \
             --gtest_filter='PowerCuts.*' 2>/dev/null | tee /tmp/hb-soak-powercut.$$ | grep '^power cuts:' || true)
    if [[ -z $line ]] || grep -q '^\[  FAILED' /tmp/hb-soak-powercut.$$; then
      grep -E 'seed [0-9]+, cut' /tmp/hb-soak-powercut.$$ || true
    fi
    read -r t c f <<<"$(sed -E 's/power cuts: ([0-9]+) taken .*, ([0-9]+) synced values checked, .* ([0-9]+) failures/\1 \2 \3/' <<<"$line")"
    taken=$((taken + ${t:-0})) checked=$((checked + ${c:-0})) failures=$((failures + ${f:-1}))
    batches=$((batches + 1)) first=$((first + 200))
  done
  rm -f /tmp/hb-soak-powercut.$$
  echo "power cuts: ${taken} taken in ${batches} batches of 200, ${checked} synced values checked, ${failures} failures, $((SECONDS - start)) s"
  ((failures == 0))
}

status=0
parts=("$@")
if ((${#parts[@]} == 0)); then
  mapfile -t parts < <(declare -F | awk '$3 ~ /^soak_/ {sub(/^soak_/, "", $3); print $3}')
fi
for part in "${parts[@]}"; do
  "soak_$part" || status=1
done
exit $status
