#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the distribution packages Hibiki needs (Debian 12).
#   scripts/install-deps.sh run     what the installed program needs to run
#   scripts/install-deps.sh build   run + what building it needs
#   scripts/install-deps.sh [test]  build + what the tests, benchmarks and fuzzing need (the default)
set -euo pipefail
level=${1:-test}

# The program at run time: sound, the window, fonts, the spectrum.
run_packages=(
  libportaudio2 libasound2 libjack-jackd2-0 libfftw3-single3
  libfreetype6 libfontconfig1 fonts-ipafont-gothic zlib1g libcurl4 ca-certificates
  libqt6widgets6 libqt6network6 libqt6dbus6 libqt6svg6 qt6-wayland
  # Qt's own texts (OK, Cancel, Yes, No) in Japanese under a Japanese locale
  qt6-translations-l10n
  shared-mime-info desktop-file-utils
  libsndfile1 libmp3lame0 liblilv-0-0 libebur128-1 libflac12 libarchive13
)
# Building it.
build_packages=(
  cmake ninja-build g++ pkg-config
  portaudio19-dev libasound2-dev libjack-jackd2-dev
  zlib1g-dev libstb-dev libpng-dev libcurl4-openssl-dev
  libfftw3-dev libfreetype-dev libfontconfig-dev
  qt6-base-dev libgl-dev
  # lupdate and lrelease: the window's translations (translations/*.ts into .qm files)
  qt6-tools-dev qt6-l10n-tools
  libsndfile1-dev libmp3lame-dev liblilv-dev libebur128-dev libflac-dev libarchive-dev
)
# The tests, the benchmarks and the fuzz targets: GoogleTest and Google Benchmark,
# clang with libFuzzer, a JACK server and ALSA's tools for the device tests, libgme as
# the SPC oracle, sox for measurements, the desktop's own checkers and a session bus.
test_packages=(
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  alsa-utils jackd2 libgme-dev sox openssl
  appstream xdg-utils libglib2.0-bin libfile-mimeinfo-perl dbus playerctl reuse
  # decoders and tag readers the conversion tests check the written files with
  mpg123 opus-tools flac id3v2 python3-mutagen
  # an LV2 equaliser the DSP host's tests run (tests skip without it)
  x42-plugins
  # the JSON schema check of the song records
  python3-jsonschema
)

packages=("${run_packages[@]}")
case $level in
  run) ;;
  build) packages+=("${build_packages[@]}") ;;
  test) packages+=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|build|test]" >&2; exit 2 ;;
esac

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
