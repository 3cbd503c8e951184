#!/usr/bin/env bash
# Builds the game for the browser and serves it on this machine:
#   bash scripts/web.sh              build, then serve on http://localhost:8000/housebreak.html
#   bash scripts/web.sh --port 8080  another port
#   bash scripts/web.sh --build-only build and stop (the browser test's way)
# The first run builds the libraries from Debian's source packages (scripts/web-deps.sh,
# several minutes); later runs rebuild only what changed. Needs scripts/install-deps.sh --web.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
port=8000
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] ||
        { echo "web.sh: --port needs a number from 1 to 65535" >&2; exit 2; }
      port="$2"
      shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "web.sh: unknown option '$1' (known: --port N, --build-only)" >&2; exit 2 ;;
  esac
done

cd "$root"
bash scripts/web-deps.sh
export CCACHE_BASEDIR="$root"
cmake --preset web >/dev/null
cmake --build --preset web -j "${HB_WEB_JOBS:-5}"
out="$root/build/web"
size() { du -k "$out/housebreak.$1" | cut -f1; }
echo "web.sh: built $out/housebreak.html: wasm $(size wasm) KiB, js $(size js) KiB, content $(size data) KiB"
[ "$serve" -eq 1 ] || exit 0
echo "web.sh: open http://localhost:$port/housebreak.html (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
