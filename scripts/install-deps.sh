#!/usr/bin/env bash
# Brings a fresh Debian 12 machine (root, or a user with sudo) to one that builds, tests and
# runs Housebreak. It installs only what is missing, so a second run does nothing.
set -euo pipefail

packages=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config git ccache
  # engine libraries
  libsdl2-dev libsdl2-mixer-dev libbullet-dev libimgui-dev libstb-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev libgl-dev libegl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # window tests: a virtual display and Mesa's software OpenGL
  xvfb xauth libgl1-mesa-dri mesa-utils
  # build-time asset synthesis: sounds and fonts
  python3 sox espeak-ng fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
