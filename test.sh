#!/usr/bin/env bash
# Sets up, then runs every test: unit tests and scenarios, in the plain build
# (and with --asan, in the sanitizer build).
set -euo pipefail
cd "$(dirname "$0")"
dir=build
[ "${1:-}" = "--asan" ] && dir=build-asan
./setup.sh "$@"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
ctest --test-dir "$dir" --output-on-failure -j"$(nproc 2>/dev/null || echo 2)"
