#!/bin/sh
# The built-in driver through the traffic of every level of every mode, over several seeds, with
# normal traffic, and levels 3 and 5 with heavy traffic; prints a table of what each run counted
# (contacts between the bus and a car, between two cars, red lights and lowered arms run by a car)
# and exits non-zero when any run failed. Usage: tools/traffic_sweep.sh [BUILD_DIR] [SEEDS...]
# (default build/ and seeds 1 to 5). Each run is about a second.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
[ $# -gt 0 ] && shift
seeds=${*:-1 2 3 4 5}
exe=$build/coachline
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0

run() {  # traffic mode level seed
    scn=$tmp/run.scn
    cat > "$scn" <<SCN
start
set static MainMenu.LevelNumber $3
set static MainMenu.mode $2
set key int coins 1000
set key float fuelValue 100
set key int Traffic $1
load 1
autopilot on
wait-until active @Gameplay.CompletePanel true within 900
expect collisions == 0
expect crashes == 0
expect red-runs == 0
expect barrier-runs == 0
SCN
    out=$("$exe" --content "$here/content" --quiet scenario --seed "$4" "$scn" 2>&1)
    cell=$(printf '%s\n' "$out" | sed -n 's/^FAIL [0-9]*: expect \([a-z-]*\) == 0 -- .* \/ \([0-9]*\)$/\1 \2/p;
                                          s/^FAIL [0-9]*: wait-until .*/not complete/p' | paste -sd, -)
    if [ -n "$cell" ]; then failed=1; else cell=ok; fi
    printf ' | %s' "$cell"
}

printf '| traffic | mode | level |'
for s in $seeds; do printf ' seed %s |' "$s"; done
printf '\n|---|---|---|'
for s in $seeds; do printf -- '---|'; done
printf '\n'
for mode in 0 1 2; do
    for level in 0 1 2 3 4 5 6 7 8 9; do
        printf '| normal | %s | %s' "$mode" "$level"
        for s in $seeds; do run 2 "$mode" "$level" "$s"; done
        printf ' |\n'
    done
done
for level in 3 5; do
    printf '| heavy | 0 | %s' "$level"
    for s in $seeds; do run 3 0 "$level" "$s"; done
    printf ' |\n'
done
exit $failed
