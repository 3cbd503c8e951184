#!/usr/bin/env bash
# Brings a fresh Debian 12 machine (root, or a user with sudo) to one that builds, tests and
# runs Housebreak. It installs only what is missing, so a second run does nothing.
# --web adds the browser build's tools: Debian's emscripten, the tools and the deb-src entry
# that scripts/web-deps.sh needs to build the libraries from Debian's source packages, and
# Chromium for the browser test.
set -euo pipefail

web=0
for arg in "$@"; do
  case "$arg" in
    --web) web=1 ;;
    *) echo "install-deps: unknown option '$arg' (known: --web)" >&2; exit 2 ;;
  esac
done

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
if [ "$web" -eq 1 ]; then
  # the browser build (emscripten), its libraries' sources (dpkg-dev unpacks them, tcl makes
  # SQLite's single-file source), and the browser that tests it (Node drives it)
  packages+=(emscripten dpkg-dev tcl chromium nodejs)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sources_entry=/etc/apt/sources.list.d/housebreak-src.sources
need_sources=0
if [ "$web" -eq 1 ] && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_sources=1
fi

if [ ${#missing[@]} -eq 0 ] && [ "$need_sources" -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

if [ "$need_sources" -eq 1 ]; then
  # Debian's own archive, source packages only, for `apt-get source` in scripts/web-deps.sh.
  echo "install-deps: adding $sources_entry (deb-src for bookworm)"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${sudo_cmd[@]}" tee "$sources_entry" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
  [ ${#missing[@]} -eq 0 ] && exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
