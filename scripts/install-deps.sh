#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Cantivo needs.
# Idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config mold libfontconfig-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev-tools libgl-dev
  libsqlite3-dev sqlite3
  python3 python3-fonttools
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # runtime
  fonts-liberation2 fonts-noto-cjk
  libfluidsynth-dev timgm6mb-soundfont libasound2-dev libgif-dev
  # test tools
  libemf2svg-dev emf2svg poppler-utils midicsv xvfb xauth imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

for p in "${missing[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    echo "install-deps: package $p could not be installed" >&2
    exit 1
  fi
done
