#!/usr/bin/env bash
# Builds one fuzz target with clang into build-fuzz/ and runs it for SECONDS (default 60)
# under ASan and UBSan, from seeds taken from content/ and tests/scenarios/.
#   tools/fuzz.sh scene|scenario|picture|avatar [SECONDS]
# New inputs it finds stay in build-fuzz/corpus/TARGET; a crash leaves its input in
# build-fuzz/crashes/ and the script fails. COACHLINE_FUZZ_SEED fixes the random seed (CI does,
# so a run there repeats); COACHLINE_FUZZ_JOBS sets the build's parallel jobs (default up to 5).
set -euo pipefail
cd "$(dirname "$0")/.."

targets="scene scenario picture avatar"
target=${1:-}
seconds=${2:-60}
if [ -z "$target" ] || ! [[ " $targets " == *" $target "* ]]; then
  echo "usage: tools/fuzz.sh TARGET [SECONDS]   (TARGET: ${targets// /, })" >&2
  exit 2
fi
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz: SECONDS must be a whole number of 1 or more" >&2
  exit 2
fi
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing: run ./setup.sh --no-build" >&2; exit 2; }

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 5 ] && jobs=5
jobs=${COACHLINE_FUZZ_JOBS:-$jobs}
seed=()
[ -n "${COACHLINE_FUZZ_SEED:-}" ] && seed=(-seed="$COACHLINE_FUZZ_SEED")
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCOACHLINE_FUZZ=ON -DCOACHLINE_TESTS=OFF -DCOACHLINE_BENCH=OFF -DCOACHLINE_DESKTOP=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target "fuzz_$target" >/dev/null

seeds=build-fuzz/seeds/$target
rm -rf "$seeds"
mkdir -p "$seeds" "build-fuzz/corpus/$target" build-fuzz/crashes
case "$target" in
  scene)
    cp content/prefabs/*.prefab.json "$seeds"/
    cp tests/app/fixtures/content/scenes/*.scene.json "$seeds"/ ;;
  scenario)
    cp tests/scenarios/*.scn "$seeds"/ ;;
  picture)
    cp content/textures/*.png "$seeds"/ ;;
  avatar)
    for f in $(ls -S content/textures/*.png | tail -8); do
      base64 -w0 "$f" > "$seeds/$(basename "$f" .png).b64"
    done ;;
esac

# Scene files are big; inputs beyond 64 KB only slow the search.
exec "build-fuzz/fuzz/fuzz_$target" "build-fuzz/corpus/$target" "$seeds" \
  -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix=build-fuzz/crashes/"$target"- -print_final_stats=1 "${seed[@]}"
