#!/usr/bin/env bash
# Long runs of the reliability battery, each bounded in time, each printing its figures.
#   scripts/soak.sh [SECTION...]        sections: store fuzz monkey (default: all of them)
#   SOAK_STORE_SECONDS  the store's budget, half kill -9, half power cuts (default 1800; uses build/release)
#   SOAK_FUZZ_SECONDS   seconds per fuzz target (default 600)
#   SOAK_MONKEY_SEEDS   seeds per scene (default 20), SOAK_MONKEY_ACTIONS actions a run (default 5000)
#   SOAK_MONKEY_SECONDS the monkey's whole budget (default 3600)
# A section that finds a fault says where the input is and the script exits non-zero after
# every section asked for has run.
set -uo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
jobs=${SOAK_JOBS:-5}
status=0

# The preference store: half the time killed with SIGKILL while it writes, half through power
# cuts of the test file layer, in batches of 200 cuts with fresh seeds until the time is spent.
soak_store() {
  local half=$((${SOAK_STORE_SECONDS:-1800} / 2)) BUILD=${BUILD:-build/release}
  echo "== store: kill -9 for ${half} s"
  python3 scripts/prefs-kill-test.py --housebreak "$BUILD/housebreak" --seconds "$half" --seed "$RANDOM" || status=1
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
  ((failures == 0)) || status=1
}

# libFuzzer on each target of the fuzz preset, then the plan reader's Python harness. New
# inputs go to build/fuzz/soak/NAME/found, crashes beside them; the committed corpus is read only.
soak_fuzz() {
  local seconds=${SOAK_FUZZ_SECONDS:-600}
  echo "== fuzz: ${seconds} s per target"
  cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$jobs" >/dev/null || { echo "fuzz: build failed"; return 1; }
  local target name work log runs
  for target in build/fuzz/fuzz_*; do
    [[ -x $target ]] || continue
    name=${target##*/fuzz_}
    work=build/fuzz/soak/$name
    mkdir -p "$work/found"
    log=$work/run.log
    if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/" "$work/found" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
      runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
      echo "fuzz $name: ${runs:-?} inputs in $seconds s, no crash (corpus grew to $(ls "$work/found" | wc -l) new inputs)"
    else
      echo "fuzz $name: FAILED; see $log and the crash-* input under $work/"
      status=1
    fi
  done
  if ! python3 tests/fuzz/fuzz_plan.py --seconds "$seconds" --seed "$RANDOM" --crashes build/fuzz/soak/plan; then
    echo "fuzz plan: FAILED; the input is under build/fuzz/soak/plan/"
    status=1
  fi
}

# The monkey over the menu, every house and the city, on many seeds, in the release build.
soak_monkey() {
  local seeds=${SOAK_MONKEY_SEEDS:-20} actions=${SOAK_MONKEY_ACTIONS:-5000} budget=${SOAK_MONKEY_SECONDS:-3600}
  echo "== monkey: $seeds seeds x $actions actions per scene, at most $budget s"
  cmake --preset release >/dev/null && cmake --build --preset release -j "$jobs" --target hb_tests >/dev/null \
    || { echo "monkey: build failed"; return 1; }
  local log=build/release/soak-monkey.log start=$SECONDS
  if HB_MONKEY_SEEDS=$seeds HB_MONKEY_ACTIONS=$actions timeout "$budget" \
      build/release/hb_tests --gtest_filter='monkey/MonkeyRun.*' >"$log" 2>&1; then
    grep '^monkey ' "$log"
    echo "monkey: $(grep -c '^monkey ' "$log") scenes, $(grep -o '[0-9]* frames' "$log" | awk '{s+=$1} END {print s}') frames in $((SECONDS - start)) s, no rule broken"
  else
    grep -A8 'Failure' "$log" | head -40
    echo "monkey: FAILED (or ran out of its $budget s); see $log"
    status=1
  fi
}

sections=("$@")
[[ ${#sections[@]} -eq 0 ]] && sections=(store fuzz monkey)
for section in "${sections[@]}"; do
  if declare -F "soak_$section" >/dev/null; then
    "soak_$section"
  else
    echo "soak.sh: no section \"$section\" (there are: $(declare -F | awk '/soak_/ {sub("soak_", "", $3); printf "%s ", $3}'))"
    status=2
  fi
done
exit $status
