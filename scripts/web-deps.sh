#!/usr/bin/env bash
# Builds the game's C and C++ libraries for the browser (WebAssembly, Debian's emscripten) from
# their Debian source packages, so the web build needs nothing from anywhere but the Debian
# archive: emscripten's own ports would fetch SDL2 from the internet, which this machine and
# our rules do not allow. Everything lands under build/web-deps/ (sources, builds, prefix);
# a second run only rebuilds what is missing. Header-only libraries (nlohmann-json, glm, stb)
# are the installed Debian headers, linked into the prefix.
# Needs: emscripten, dpkg-dev, tcl and a deb-src entry (scripts/install-deps.sh --web).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
work="${HB_WEB_DEPS:-$root/build/web-deps}"
src="$work/src"
prefix="$work/prefix"
jobs="${HB_WEB_JOBS:-5}"
mkdir -p "$src" "$prefix/include" "$prefix/lib"

command -v emcmake >/dev/null || { echo "web-deps: emcmake not found; run: bash scripts/install-deps.sh --web" >&2; exit 1; }

# Unpacks one Debian source package into $src/<dir> and prints the directory.
fetch() {
  local package="$1"
  local found
  found="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2" | head -n 1)"
  if [ -z "$found" ]; then
    (cd "$src" && apt-get source -qq "$package" >&2) || {
      echo "web-deps: 'apt-get source $package' failed; is there a deb-src entry? (scripts/install-deps.sh --web adds one)" >&2
      exit 1
    }
    found="$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2" | head -n 1)"
  fi
  [ -n "$found" ] || { echo "web-deps: no source directory $2 after fetching $package" >&2; exit 1; }
  echo "$found"
}

cmake_build() {
  local name="$1" dir="$2"
  shift 2
  emcmake cmake -S "$dir" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$work/build/$name.log" 2>&1 \
    || { echo "web-deps: configuring $name failed; see $work/build/$name.log" >&2; exit 1; }
  cmake --build "$work/build/$name" -j "$jobs" >>"$work/build/$name.log" 2>&1 \
    && cmake --install "$work/build/$name" >>"$work/build/$name.log" 2>&1 \
    || { echo "web-deps: building $name failed; see $work/build/$name.log" >&2; exit 1; }
}

mkdir -p "$work/build"

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  echo "web-deps: SDL2"
  cmake_build sdl2 "$(fetch libsdl2 'libsdl2-*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
fi

if [ ! -f "$prefix/lib/libSDL2_mixer.a" ]; then
  echo "web-deps: SDL2_mixer (WAV and Ogg Vorbis through stb_vorbis only)"
  cmake_build sdl2_mixer "$(fetch libsdl2-mixer 'libsdl2-mixer-*')" -DBUILD_SHARED_LIBS=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
fi

if [ ! -f "$prefix/lib/libBulletDynamics.a" ]; then
  echo "web-deps: Bullet"
  # The same precision as Debian's libbullet-dev, so the web game moves like the desktop one.
  cmake_build bullet "$(fetch bullet 'bullet-*')" -DBUILD_SHARED_LIBS=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF
fi

if [ ! -f "$prefix/lib/libimgui.a" ]; then
  echo "web-deps: Dear ImGui (with its SDL and OpenGL 3 / WebGL2 backends)"
  imgui="$(fetch imgui 'imgui-*')"
  out="$work/build/imgui"
  mkdir -p "$out" "$prefix/include/imgui/backends"
  objects=()
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
    em++ -O2 -std=c++17 -I"$imgui" -I"$prefix/include/SDL2" -c "$imgui/$f.cpp" -o "$out/$(basename "$f").o"
    objects+=("$out/$(basename "$f").o")
  done
  emar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
  cp "$imgui"/*.h "$prefix/include/imgui/"
  cp "$imgui"/backends/imgui_impl_sdl.h "$imgui"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"
fi

if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  echo "web-deps: SQLite (the amalgamation made by its own tools on the host)"
  sqlite="$(fetch sqlite3 'sqlite3-*')"
  host="$work/build/sqlite-host"
  mkdir -p "$host"
  if [ ! -f "$host/sqlite3.c" ]; then
    (cd "$host" && "$sqlite/configure" --disable-tcl >"$host.log" 2>&1 && make -j "$jobs" sqlite3.c >>"$host.log" 2>&1) \
      || { echo "web-deps: making sqlite3.c failed; see $host.log" >&2; exit 1; }
  fi
  # No threads in the browser build, and no memory-mapped files in emscripten's file system.
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_MAX_MMAP_SIZE=0 \
    -c "$host/sqlite3.c" -o "$host/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$host/sqlite3.o"
  cp "$host/sqlite3.h" "$prefix/include/"
fi

for header in nlohmann glm; do
  [ -e "$prefix/include/$header" ] || ln -s "/usr/include/$header" "$prefix/include/$header"
done
mkdir -p "$prefix/include/stb"
for h in stb_image.h stb_image_write.h stb_truetype.h stb_rect_pack.h; do
  [ -e "/usr/include/stb/$h" ] && [ ! -e "$prefix/include/stb/$h" ] && ln -s "/usr/include/stb/$h" "$prefix/include/stb/$h"
done
# Debian's libstb carries the stb implementations in a shared library; the browser needs them
# compiled in.
if [ ! -f "$prefix/lib/libstb.a" ]; then
  echo "web-deps: stb (image load and PNG write)"
  mkdir -p "$work/build/stb"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
    >"$work/build/stb/stb.c"
  emcc -O2 -I"$prefix/include/stb" -c "$work/build/stb/stb.c" -o "$work/build/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$work/build/stb/stb.o"
fi
echo "web-deps: ready in $prefix"
