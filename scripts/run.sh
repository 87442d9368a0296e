#!/usr/bin/env bash
# Installs what Cantivo needs, builds the program (and only what it runs with) and starts it.
# Without a desktop session the window opens on a virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
bash "$root/scripts/install-deps.sh"
# Configured once; later starts leave it to the build, which configures again when a list changes.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -Wno-dev >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)" --target cantivo
program="$build/stage/bin/cantivo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" "$program" "$@"
fi
exec "$program" "$@"
