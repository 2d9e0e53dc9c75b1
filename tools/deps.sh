#!/usr/bin/env bash
# Installs the Debian packages the build needs, skipping what is there.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev openssl libzip-dev nlohmann-json3-dev libcurl4-openssl-dev libpng-dev
  libboost-dev libboost-stacktrace-dev libgmp-dev
  libsndfile1-dev libsdl2-mixer-dev libtweeny-dev
  libfreetype-dev fonts-dejavu-core
  libsdl2-dev xvfb xauth python3
  locales nginx openbsd-inetd
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
