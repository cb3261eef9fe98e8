#!/usr/bin/env python3
"""Shows a PNG as a viewer with deuteranopia sees it (the colour assist's pictures are checked so).

    python3 tools/cvd_simulate.py IN.png OUT.png [--crop X,Y,W,H] [--zoom N] [--plain]

The simulation is Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for
Simulation of Color Vision Deficiency", severity 1.0 for deuteranopia, applied to linear RGB.
--crop and --zoom (nearest pixel) cut out and enlarge a part first; --plain only crops and zooms.
Reads and writes 8-bit RGB and RGBA PNGs without interlacing, with nothing but the standard library.
"""

import argparse
import struct
import sys
import zlib
from pathlib import Path

# Rows act on (R, G, B) in linear light.
DEUTERANOPIA = (
    (0.367322, 0.860646, -0.227968),
    (0.280085, 0.672501, 0.047413),
    (-0.011820, 0.042940, 0.968881),
)
STEPS = 4096  # linear values are looked up back to sRGB at this resolution


def _to_linear(v):
    c = v / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _to_srgb(c):
    c = min(max(c, 0.0), 1.0)
    s = c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
    return int(round(s * 255.0))


LINEAR = [_to_linear(v) for v in range(256)]
SRGB = [_to_srgb(k / (STEPS - 1)) for k in range(STEPS)]


def read_png(path):
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, header = 8, [], None
    while pos < len(data):
        (size,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + size]
        pos += 12 + size
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def write_png(path, width, height, bpp, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2 if bpp == 3 else 6, 0, 0, 0)
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                           chunk(b"IEND", b""))


def simulate(rows, bpp):
    (a, b, c), (d, e, f), (g, h, i) = DEUTERANOPIA
    top = STEPS - 1
    cache = {}
    for line in rows:
        for x in range(0, len(line), bpp):
            key = (line[x], line[x + 1], line[x + 2])
            out = cache.get(key)
            if out is None:
                r, gr, bl = LINEAR[key[0]], LINEAR[key[1]], LINEAR[key[2]]
                out = tuple(SRGB[int(min(max(v, 0.0), 1.0) * top + 0.5)]
                            for v in (a * r + b * gr + c * bl, d * r + e * gr + f * bl, g * r + h * gr + i * bl))
                cache[key] = out
            line[x], line[x + 1], line[x + 2] = out
    return rows


def crop_and_zoom(width, height, bpp, rows, crop, zoom):
    if crop:
        x0, y0, w, h = crop
        if x0 < 0 or y0 < 0 or w <= 0 or h <= 0 or x0 + w > width or y0 + h > height:
            raise SystemExit(f"--crop {x0},{y0},{w},{h} is not inside the {width}x{height} picture")
        rows = [bytearray(r[x0 * bpp:(x0 + w) * bpp]) for r in rows[y0:y0 + h]]
        width, height = w, h
    if zoom > 1:
        rows = [bytearray(b"".join(bytes(r[x * bpp:(x + 1) * bpp]) * zoom for x in range(width)))
                for r in rows for _ in range(zoom)]
        width, height = width * zoom, height * zoom
    return width, height, rows


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("--crop", help="X,Y,W,H in pixels of the source")
    parser.add_argument("--zoom", type=int, default=1)
    parser.add_argument("--plain", action="store_true", help="crop and zoom only")
    args = parser.parse_args(argv)
    crop = tuple(int(v) for v in args.crop.split(",")) if args.crop else None
    if crop and len(crop) != 4:
        raise SystemExit("--crop takes X,Y,W,H")
    width, height, bpp, rows = read_png(args.source)
    width, height, rows = crop_and_zoom(width, height, bpp, rows, crop, max(1, args.zoom))
    if not args.plain:
        rows = simulate(rows, bpp)
    write_png(args.target, width, height, bpp, rows)


if __name__ == "__main__":
    sys.exit(main())
