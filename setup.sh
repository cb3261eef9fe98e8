#!/usr/bin/env bash
# Installs what Coachline needs on Debian 12 and builds it.
#   ./setup.sh            install packages (when missing) and build into build/
#   ./setup.sh --asan     the same, into build-asan/ with address and UB sanitizers
#   ./setup.sh --arm64    the same, cross-built for 64-bit ARM Linux into build-arm64/ (headless:
#                         no window backend), with qemu-user to run its tests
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

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# Installs those of the given packages that are missing; a second run installs nothing.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
install_missing "${PACKAGES[@]}"

mode=plain
for a in "$@"; do
  case "$a" in
    --asan) mode=asan ;;
    --arm64) mode=arm64 ;;
    --no-build) exit 0 ;;
    *) echo "setup: unknown option $a" >&2; exit 2 ;;
  esac
done

# The ARM64 build: Debian's cross compiler and the arm64 -dev packages beside the host's
# (multiarch), and qemu-user to run what it builds.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user-static
  libbullet-dev:arm64 libsqlite3-dev:arm64 libstb-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)
if [ "$mode" = arm64 ]; then
  # The arm64 packages are found only once apt knows the architecture.
  dpkg --print-foreign-architectures | grep -qx arm64 || $SUDO dpkg --add-architecture arm64
  install_missing "${ARM64_PACKAGES[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
# CI sets COACHLINE_WERROR=ON: warnings in our own code fail its builds.
werror=${COACHLINE_WERROR:-OFF}
if [ "$mode" = arm64 ]; then
  cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
    -DCOACHLINE_DESKTOP=OFF -DCOACHLINE_BENCH=OFF -DCOACHLINE_WERROR="$werror" >/dev/null
  cmake --build build-arm64 -j"$jobs"
elif [ "$mode" = asan ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOACHLINE_SANITIZE=ON -DCOACHLINE_WERROR="$werror" >/dev/null
  cmake --build build-asan -j"$jobs"
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCOACHLINE_WERROR="$werror" >/dev/null
  cmake --build build -j"$jobs"
fi
