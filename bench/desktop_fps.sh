#!/usr/bin/env bash
# The desktop game's frame time on Mesa's software renderer, as a small machine would draw it:
# 1280 x 720 under Xvfb, llvmpipe with two threads on two cores. Draws the level with the
# built-in driver at the wheel and the menu, each several times, and prints every run's
# median, 99th percentile, draw calls and triangles a frame, then the spread of the medians.
#
#     bench/desktop_fps.sh [BUILD_DIR]
#
# FRAMES (600), RUNS (3), SCENES ("level menu"), CORES (two cores, e.g. 0,1; by default the
# two quietest right now), SCALE (the settings' render scale in per cent, 100) and
# COACHLINE_RENDER_OFF (passes to leave out) change the run; COACHLINE_FRAME_STATS_PASSES=1 adds
# each run's pass times.
set -uo pipefail

build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe="$build/coachline"
frames=${FRAMES:-600}
runs=${RUNS:-3}
scenes=${SCENES:-level menu}
scale=${SCALE:-100}
if [ ! -x "$exe" ]; then
    echo "desktop fps: no executable at $exe" >&2
    exit 2
fi
for tool in xvfb-run taskset; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "desktop fps: $tool is missing" >&2
        exit 2
    fi
done
case "$frames$runs$scale" in
*[!0-9]*)
    echo "desktop fps: FRAMES, RUNS and SCALE are whole numbers" >&2
    exit 2
    ;;
esac

# The two cores that were the least busy over the last second, from /proc/stat.
quiet_cores() {
    local before after
    before=$(grep '^cpu[0-9]' /proc/stat)
    sleep 1
    after=$(grep '^cpu[0-9]' /proc/stat)
    paste <(echo "$before") <(echo "$after") | awk '{
        n = NF / 2; total = 0
        for (i = 2; i <= n; i++) total += $(i + n) - $i
        idle = $(5 + n) + $(6 + n) - $5 - $6
        printf "%s %d\n", substr($1, 4), (total > 0 ? 1000 * (total - idle) / total : 0)
    }' | sort -k2,2n -k1,1n | head -2 | cut -d' ' -f1 | sort -n | paste -sd,
}
cores=${CORES:-$(quiet_cores)}
echo "desktop fps: $frames frames a run, $runs runs a scene, cores $cores, LP_NUM_THREADS=2, render scale $scale %${COACHLINE_RENDER_OFF:+, without $COACHLINE_RENDER_OFF}"

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
status=0
for scene in $scenes; do
    medians=()
    for ((run = 1; run <= runs; run++)); do
        # A fresh save every run: the first-run state, with only the render scale chosen.
        rm -rf "${data:?}"/*
        if [ "$scale" != 100 ]; then
            printf 'set key int RenderScale %s\n' "$scale" >"$data/scale.scn"
            "$exe" --content "$root/content" --quiet scenario --data-dir "$data/save" "$data/scale.scn" >/dev/null ||
                { echo "desktop fps: the render scale could not be saved" >&2; exit 1; }
        fi
        line=$(COACHLINE_FRAME_STATS=$frames COACHLINE_FRAME_STATS_SCENE=$scene LP_NUM_THREADS=2 \
            taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x720x24" \
            "$exe" --content "$root/content" --data-dir "$data/save" --quiet 2>&1 | grep -E '^(frame stats|pass times)')
        if [ -z "$line" ]; then
            echo "desktop fps: the $scene run $run printed no frame stats" >&2
            status=1
            continue
        fi
        echo "$line"
        medians+=("$(sed -n 's/.*: median \([0-9.]*\) ms,.*/\1/p' <<<"$line")")
    done
    if [ ${#medians[@]} -gt 0 ]; then
        printf '%s\n' "${medians[@]}" | sort -n | awk -v scene="$scene" '
            { v[NR] = $1 }
            END {
                mid = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                printf "%s: median of %d runs %.2f ms (%.0f fps), runs from %.2f to %.2f ms\n",
                       scene, NR, mid, 1000 / mid, v[1], v[NR]
            }'
    fi
done
exit $status
