#!/usr/bin/env bash
# Installs what Cantivo needs, builds the program (and only what it runs with) and starts it.
# Without a desktop session the window opens on a virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
program="$build/stage/bin/cantivo"
# Marks a build through this script that succeeded: its time is that of the build's start.
built="$build/.run-built"
bash "$root/scripts/install-deps.sh"

# Up to date when that build left the program and nothing of the source tree changed since it
# began: no file written, added, removed or renamed (a folder's entries changing counts too).
# Other build folders, git's own and Python's caches are not sources.
up_to_date() {
  [ -x "$program" ] && [ -f "$build/build.ninja" ] && [ -f "$built" ] || return 1
  local changed
  changed=$(find "$root" \( -path "$root/build*" -o -path "$root/.git" -o -name __pycache__ \) -prune \
    -o -cnewer "$built" -print -quit)
  [ -z "$changed" ]
}

if ! up_to_date; then
  # Configured once; later builds configure again themselves when a list changes.
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -Wno-dev >/dev/null
  fi
  touch "$built.next"
  cmake --build "$build" --parallel "$(nproc)" --target cantivo
  mv -f "$built.next" "$built"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x900x24" "$program" "$@"
fi
exec "$program" "$@"
