#!/usr/bin/env python3
"""Fails when content/ is not exactly what tools/make_scenes.py writes today.

    python3 tools/check_content.py                  # checks content/ next to this folder
    python3 tools/check_content.py --content DIR

The generator runs twice into temporary folders, under two string-hash seeds so that output
depending on set or hash order shows up, and each run is compared with the content folder byte
for byte. Every file that differs, is missing or is not generated is listed. content/config/
holds settings edited by hand and is not compared.
"""
import argparse
import os
import subprocess
import sys
import tempfile
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
HAND_KEPT = ("config",)


def files_below(root):
    out = {}
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root)
        if path.is_file() and rel.parts[0] not in HAND_KEPT:
            out[rel.as_posix()] = path.read_bytes()
    return out


def generate(into, hash_seed):
    env = dict(os.environ, PYTHONHASHSEED=str(hash_seed))
    subprocess.run([sys.executable, str(TOOLS / "make_scenes.py"), "--out", str(into)], check=True, env=env)
    return files_below(into)


def differences(content, generated):
    lines = []
    for name in sorted(set(content) | set(generated)):
        if name not in generated:
            lines.append(f"content/{name}: not written by the generator (remove it, or generate it)")
        elif name not in content:
            lines.append(f"content/{name}: missing (the generator writes it)")
        elif content[name] != generated[name]:
            lines.append(f"content/{name}: differs from what the generator writes")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", type=Path, default=TOOLS.parent / "content")
    content = files_below(parser.parse_args().content)
    problems = []
    with tempfile.TemporaryDirectory(prefix="coachline-content-") as tmp:
        for seed in (1, 2):
            for line in differences(content, generate(Path(tmp) / f"run{seed}", seed)):
                if line not in problems:
                    problems.append(line)
    if problems:
        print("\n".join(problems))
        print("content/ is stale: run python3 tools/make_scenes.py and commit the result", file=sys.stderr)
        return 1
    print(f"content ok: {len(content)} generated files match tools/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
