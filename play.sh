#!/usr/bin/env bash
# Sets up, then plays: a window where a display exists, the headless demo where none does.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
exec ./build/coachline "$@"
