#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Cantivo needs.
# Idempotent: packages already present are left alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Written after a check that found everything installed. While it is newer than the package
# database and this list, nothing was installed or removed since: no need to ask again.
checked="$root/build/.deps-installed"
if [ -f "$checked" ] && [ "$checked" -nt /var/lib/dpkg/status ] && [ "$checked" -nt "$0" ]; then
  exit 0
fi
mark_checked() { mkdir -p "$root/build" && touch "$checked" 2>/dev/null || true; }

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config mold libfontconfig-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev-tools libgl-dev
  libsqlite3-dev sqlite3
  python3 python3-fonttools
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # runtime
  fonts-dejavu-core fonts-liberation2 fonts-noto-cjk
  libfluidsynth-dev timgm6mb-soundfont libasound2-dev libgif-dev
  # test tools
  libemf2svg-dev emf2svg poppler-utils midicsv xvfb xauth imagemagick
)

# One query for all of them: the packages not installed are the ones it does not list as such.
installed_packages() {
  dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null | awk '$4 == "installed" { print $1 }' || true
}
mapfile -t installed < <(installed_packages "${PACKAGES[@]}")
missing=()
for p in "${PACKAGES[@]}"; do
  found=0
  for i in "${installed[@]}"; do [ "$i" = "$p" ] && found=1 && break; done
  [ "$found" -eq 1 ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  mark_checked
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

mapfile -t installed < <(installed_packages "${missing[@]}")
for p in "${missing[@]}"; do
  found=0
  for i in "${installed[@]}"; do [ "$i" = "$p" ] && found=1 && break; done
  if [ "$found" -eq 0 ]; then
    echo "install-deps: package $p could not be installed" >&2
    exit 1
  fi
done
mark_checked
