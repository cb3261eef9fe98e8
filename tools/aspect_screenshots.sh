#!/usr/bin/env bash
# The menu and the level at 4:3 and at 19.5:9, for docs/: each in an Xvfb screen of its size.
#
#     tools/aspect_screenshots.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$1/coachline"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for shape in "4x3 1024x768" "19.5x9 2340x1080"; do
    set -- $shape
    # A returning player (the company editor was seen), on level 4: it has the radio and a toll plaza.
    cat >"$work/shots.scn" <<SCN
set key int EditProfile 1
start
wait 1
screenshot "$work/menu-$1.png"
set static MainMenu.LevelNumber 3
load 1
wait 2
screenshot "$work/level-$1.png"
SCN
    xvfb-run -a -s "-screen 0 ${2}x24" "$exe" --content "$root/content" --quiet scenario --window --screen "$2" \
        "$work/shots.scn" >/dev/null
    mv "$work/menu-$1.png" "$work/level-$1.png" "$root/docs/"
done
