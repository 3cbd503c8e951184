#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and runs it. Arguments go to the game,
# for example: scripts/play.sh sim --scene 1 --script my.sim
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target housebreak
exec ./build/release/housebreak "$@"
