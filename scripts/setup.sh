#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its tools need. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libimgui-dev libglm-dev libstb-dev nlohmann-json3-dev libfmt-dev
  libbullet-dev libopenal-dev libsndfile1-dev libcurl4-openssl-dev libsodium-dev libdbus-1-dev dbus-daemon xdg-utils fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libicu-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 clang
)
# Content tool only (regenerating the planet); pass --with-content to install them.
CONTENT_PACKAGES=(libgeos-dev librsvg2-bin iso-codes)

if [[ "${1:-}" == "--with-content" ]]; then
  PACKAGES+=("${CONTENT_PACKAGES[@]}")
  # A machine may already carry its own node and npm; Debian's would conflict with them.
  command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [[ "$(id -u)" -ne 0 ]]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
