#!/usr/bin/env bash
# Sets up, then runs every test: unit tests and scenarios, in the plain build
# (and with --asan, in the sanitizer build).
set -euo pipefail
cd "$(dirname "$0")"
dir=build
[ "${1:-}" = "--asan" ] && dir=build-asan
[ "${1:-}" = "--arm64" ] && dir=build-arm64
./setup.sh "$@"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
jobs="$(nproc 2>/dev/null || echo 2)"
if [ "$dir" = build-arm64 ]; then
  # Under qemu-user (7.2): every unit test but those a forked child cannot run there (a child
  # that starts a thread hangs in qemu: the death tests, the kill tests and the scenario
  # runner's workers; a child that runs another program, which needs binfmt_misc), then the
  # content check and the built-in driver playing level 1 to its end, in one process.
  ctest --test-dir build-arm64 --output-on-failure -j"$jobs" -E \
    'DeathTest|KillTest|^StoreFaultTest\.|^Trouble/|^ScenarioFiles\.|^ScenarioWorker\.|^Determinism\.|^CommandLine|^ScenarioSave|^ValidateCommand|^DesktopOpenerTest\.|^PickerServicesTest\.(SystemChooser|ChosenFiles)|^scenario\.|^layers\.|^content\.'
  qemu=(qemu-aarch64-static -L /usr/aarch64-linux-gnu)
  out=$("${qemu[@]}" build-arm64/coachline --content content --quiet demo --level 0)
  echo "$out" | tail -3
  echo "$out" | grep -q "level complete" || { echo "arm64: the built-in driver did not finish level 1" >&2; exit 1; }
  exit 0
fi
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
