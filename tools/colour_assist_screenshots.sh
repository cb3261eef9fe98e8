#!/usr/bin/env bash
# The colour assist's pictures for docs/: level 2 at a red light with the tank low, with the
# assist and without, each also as a viewer with deuteranopia sees it (tools/cvd_simulate.py),
# and close-ups of the traffic light's shaped lenses in its three phases, plain and simulated.
#
#     tools/colour_assist_screenshots.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$1/coachline"
cvd="$root/tools/cvd_simulate.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The bus stands 8 m behind the stop line of the junction before level 2's pick-up.
approach() {
    cat <<SCN
set key int onceOnce 1
set key int coins 1000
set key int ColourAssist 1
start
set static MainMenu.LevelNumber 1
load 1
click /Canvas/EngineButton
teleport /Levels/Level1/Route/Pick 0 0 -82
SCN
}

# The whole screen while the light is red, with the assist and then without it.
{
    approach
    cat <<SCN
wait-until text @SignalIndicator.distanceText contains "STOP" within 30
set static fuelbar.health 12
wait 0.5
screenshot "$work/on.png"
set key int ColourAssist 0
frames 1
screenshot "$work/off.png"
SCN
} >"$work/screen.scn"
xvfb-run -a -s "-screen 0 1280x720x24" "$exe" --content "$root/content" --quiet scenario --window --screen 1280x720 \
    "$work/screen.scn" >/dev/null
python3 "$cvd" --plain "$work/on.png" "$root/docs/colour-assist.png"
python3 "$cvd" "$work/on.png" "$root/docs/colour-assist-deuteranopia.png"
python3 "$cvd" "$work/off.png" "$root/docs/colour-assist-off-deuteranopia.png"

# The traffic light in each phase, on a screen twice as large, cut out beside one another.
{
    approach
    for word in STOP GO READY; do
        echo "wait-until text @SignalIndicator.distanceText contains \"$word\" within 30"
        echo "wait 0.3"
        echo "screenshot \"$work/$word.png\""
    done
} >"$work/lights.scn"
xvfb-run -a -s "-screen 0 2560x1440x24" "$exe" --content "$root/content" --quiet scenario --window --screen 2560x1440 \
    "$work/lights.scn" >/dev/null
for word in STOP READY GO; do
    python3 "$cvd" --plain --crop 1350,370,200,190 "$work/$word.png" "$work/$word-signal.png"
done
python3 - "$cvd" "$work" "$root/docs" <<'PY'
import importlib.util
import sys

found = importlib.util.spec_from_file_location("cvd", sys.argv[1])
cvd = importlib.util.module_from_spec(found)
found.loader.exec_module(cvd)
work, docs = sys.argv[2], sys.argv[3]
parts = [cvd.read_png(f"{work}/{w}-signal.png") for w in ("STOP", "READY", "GO")]
width, height, bpp = sum(p[0] for p in parts), parts[0][1], parts[0][2]
rows = [bytearray(b"".join(bytes(p[3][y]) for p in parts)) for y in range(height)]
cvd.write_png(f"{docs}/colour-assist-signal.png", width, height, bpp, rows)
cvd.write_png(f"{docs}/colour-assist-signal-deuteranopia.png", width, height, bpp, cvd.simulate(rows, bpp))
PY
