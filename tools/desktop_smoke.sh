#!/usr/bin/env bash
# Desktop smoke test: plays tools/screenshots.scn in a real window (Xvfb, or SDL's offscreen
# driver where xvfb-run is missing) and fails unless every screenshot shows a real frame.
#
#     tools/desktop_smoke.sh BUILD_DIR OUTDIR
set -uo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR OUTDIR" >&2
    exit 2
fi
build=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe="$build/coachline"
if [ ! -x "$exe" ]; then
    echo "desktop smoke: no executable at $exe" >&2
    exit 2
fi
# The output folder goes into the scenario's quoted paths; sed needs its own specials escaped.
case "$2" in
/*) out=$2 ;;
*) out=$PWD/$2 ;;
esac
case "$out" in
*'"'* | *'\'*)
    echo "desktop smoke: OUTDIR may not hold a double quote or a backslash: $out" >&2
    exit 2
    ;;
esac
mkdir -p "$out" || exit 2
escaped=$(printf '%s' "$out" | sed -e 's/[&#]/\\&/g')
scenario="$out/screenshots.scn"
sed "s#OUTDIR#$escaped#g" "$here/screenshots.scn" >"$scenario" || exit 2
shots=()
while IFS= read -r line; do shots+=("$line"); done < <(sed -n 's/^screenshot "OUTDIR\/\(.*\)"$/\1/p' "$here/screenshots.scn")
for shot in "${shots[@]}"; do rm -f "$out/$shot"; done

run=("$exe" --content "$root/content" --quiet scenario --window "$scenario")
if command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"
else
    echo "desktop smoke: xvfb-run is missing; using SDL's offscreen video driver"
    SDL_VIDEODRIVER=offscreen "${run[@]}"
fi
status=$?
if [ $status -ne 0 ]; then
    echo "desktop smoke: the scenario run failed (exit status $status)" >&2
    exit 1
fi

# Decodes a PNG with zlib alone and refuses a blank picture: too few distinct colours, one
# colour over most of it, or hardly any change in brightness.
check_png() {
    python3 - "$1" <<'PY'
import struct, sys, zlib
from collections import Counter

path = sys.argv[1]
try:
    data = open(path, "rb").read()
except OSError as e:
    sys.exit(f"{path}: cannot read: {e.strerror}")
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit(f"{path}: not a PNG file")
pos, idat, header = 8, [], None
while pos + 8 <= len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        header = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        idat.append(body)
    elif kind == b"IEND":
        break
    pos += 12 + length
if not header:
    sys.exit(f"{path}: no IHDR chunk")
width, height, depth, colour, _, _, interlace = header
channels = {2: 3, 6: 4}.get(colour)
if depth != 8 or not channels or interlace:
    sys.exit(f"{path}: expected 8-bit RGB or RGBA without interlacing")
raw = zlib.decompress(b"".join(idat))
stride = width * channels
rows, prev, at = [], bytearray(stride), 0
for _ in range(height):
    kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
    at += 1 + stride
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b = prev[i]
        c = prev[i - channels] if i >= channels else 0
        if kind == 1:
            line[i] = (line[i] + a) & 255
        elif kind == 2:
            line[i] = (line[i] + b) & 255
        elif kind == 3:
            line[i] = (line[i] + ((a + b) >> 1)) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
colours, lum, n = Counter(), [], 0
for line in rows[::2]:
    for x in range(0, stride, channels * 2):
        r, g, b = line[x], line[x + 1], line[x + 2]
        colours[(r, g, b)] += 1
        lum.append(0.299 * r + 0.587 * g + 0.114 * b)
n = len(lum)
mean = sum(lum) / n
spread = (sum((v - mean) ** 2 for v in lum) / n) ** 0.5
top = colours.most_common(1)[0][1] / n
print(f"{path}: {width}x{height}, {len(colours)} colours, top colour {top:.0%}, brightness spread {spread:.1f}")
problems = []
if len(colours) < 200:
    problems.append(f"only {len(colours)} distinct colours")
if top > 0.6:
    problems.append(f"one colour covers {top:.0%}")
if spread < 10:
    problems.append(f"brightness barely changes (spread {spread:.1f})")
if problems:
    sys.exit(f"{path}: looks blank: " + "; ".join(problems))
PY
}

failed=0
for shot in "${shots[@]}"; do
    check_png "$out/$shot" || failed=1
done
if [ $failed -ne 0 ]; then
    echo "desktop smoke: FAILED" >&2
    exit 1
fi
echo "desktop smoke: ok (${#shots[@]} screenshots in $out)"
