#!/usr/bin/env bash
# Installs the Debian packages Tavlo builds and runs with. Safe to run again:
# it only asks apt-get for what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  librsvg2-dev libcairo2-dev libpng-dev libsodium-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-mplus fonts-dejavu-core xvfb xauth locales-all
  libvorbis-dev libfontconfig-dev zlib1g-dev libdeflate-dev
  libcpp-httplib-dev libssl-dev libcurl4-openssl-dev libpq-dev postgresql
  clang libclang-rt-14-dev clang-format
  dpkg-dev fakeroot appstream desktop-file-utils
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
