#!/usr/bin/env bash
# Installs what Coachline needs on Debian 12 and builds it.
#   ./setup.sh            install packages (when missing) and build into build/
#   ./setup.sh --asan     the same, into build-asan/ with address and UB sanitizers
#   ./setup.sh --no-build install only
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(g++ cmake make pkg-config
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl-dev libgl1-mesa-dri libegl-mesa0
  libimgui-dev libstb-dev fonts-dejavu-core libbullet-dev libsqlite3-dev
  nlohmann-json3-dev libglm-dev libpng-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth
  python3 espeak-ng sox vorbis-tools
  clang libclang-rt-14-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mode=plain
for a in "$@"; do
  case "$a" in
    --asan) mode=asan ;;
    --no-build) exit 0 ;;
    *) echo "setup: unknown option $a" >&2; exit 2 ;;
  esac
done

jobs=$(nproc 2>/dev/null || echo 2)
# CI sets COACHLINE_WERROR=ON: warnings in our own code fail its builds.
werror=${COACHLINE_WERROR:-OFF}
if [ "$mode" = asan ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOACHLINE_SANITIZE=ON -DCOACHLINE_WERROR="$werror" >/dev/null
  cmake --build build-asan -j"$jobs"
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCOACHLINE_WERROR="$werror" >/dev/null
  cmake --build build -j"$jobs"
fi
