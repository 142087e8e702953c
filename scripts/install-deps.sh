#!/usr/bin/env bash
# Installs the distribution packages the build, the player and the tests need (Debian 12).
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  portaudio19-dev libasound2-dev alsa-utils jackd2 libjack-jackd2-dev
  zlib1g-dev libgme-dev sox
  libstb-dev
  libfftw3-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic libpng-dev
  qt6-base-dev libgl-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
