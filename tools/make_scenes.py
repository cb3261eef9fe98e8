#!/usr/bin/env python3
"""Writes the menu and level scenes, their prefabs, the shared assets and every sound.

    python3 tools/make_scenes.py            # into content/ next to this folder
    python3 tools/make_scenes.py --out DIR  # into DIR (scenes/, prefabs/, sounds/, assets.json)

Everything it writes is generated: change this script and run it again, never the output.
The output depends on nothing but this script, so two runs write the same bytes.
"""
import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from scenegen import coach, garage_items, level, menu, railway, roadstops, route_icons, route_sounds, sky, sounds, vehicle, vehicle_sounds  # noqa: E402
from scenegen import mode_scenes, profile_pictures, route_map, route_marks, route_stop_signs, route_world  # noqa: E402
from scenegen import colour_assist, driving_cues, effects, house_ads, music, traffic, traffic_sounds, voice  # noqa: E402
from scenegen.common import write_json  # noqa: E402

# Each part of the content adds its own assets; a name defined twice is a mistake.
PARTS = [coach, garage_items, level, menu, roadstops, sounds, route_sounds, route_icons, vehicle, vehicle_sounds, railway, sky, profile_pictures, mode_scenes]
PARTS += [voice, driving_cues, colour_assist, music, effects, route_marks, route_map, route_stop_signs, traffic, traffic_sounds]


def merged_assets():
    out = {}
    for part in PARTS:
        for kind, entries in part.assets().items():
            bucket = out.setdefault(kind, {})
            for name, value in entries.items():
                if name in bucket:
                    raise SystemExit(f"asset {kind}/{name} is defined twice ({part.__name__})")
                bucket[name] = value
    return {k: dict(sorted(v.items())) for k, v in sorted(out.items())}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=Path(__file__).resolve().parent.parent / "content")
    out = parser.parse_args().out

    write_json(out / "scenes" / "scenes.json",
               {"scenes": ["menu.scene.json", "level.scene.json"], "levels": level.LEVELS})
    write_json(out / "scenes" / "menu.scene.json", menu.menu_scene())
    write_json(out / "scenes" / "level.scene.json", level.level_scene())
    for name, prefab in level.prefabs().items():
        write_json(out / "prefabs" / f"{name}.prefab.json", prefab)
    write_json(out / "assets.json", merged_assets())
    sounds.write(out)
    route_sounds.write(out)
    route_icons.write(out)
    vehicle.write(out)
    garage_items.write(out)
    vehicle_sounds.write(out)
    traffic_sounds.write(out)
    railway.write(out)
    sky.write(out)
    profile_pictures.write(out)
    mode_scenes.write(out)
    route_world.write(out)
    route_map.write(out)
    for part in (voice, driving_cues, colour_assist, music, effects, house_ads):
        part.write(out)


if __name__ == "__main__":
    main()
