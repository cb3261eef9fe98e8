"""Building blocks of the scene files: objects, components, UI controls, output."""

import json
import struct
import zlib

# ---------------------------------------------------------------- scene objects


def obj(id_, name, components=(), children=(), position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1),
        active=True, tag="Untagged"):
    return {
        "id": id_,
        "name": name,
        "tag": tag,
        "active": active,
        "position": list(position),
        "rotation": list(rotation),
        "scale": list(scale),
        "dontDestroyOnLoad": False,
        "components": list(components),
        "children": list(children),
    }


def mesh(kind, material):
    return {"type": "MeshRenderer", "mesh": kind, "material": material}


def shape(id_, name, kind, material, position, scale, rotation=(0, 0, 0)):
    return obj(id_, name, [mesh(kind, material)], position=position, scale=scale, rotation=rotation)


def box_collider(size, center=(0, 0, 0), trigger=False):
    return {"type": "BoxCollider", "center": list(center), "size": list(size), "isTrigger": trigger}


def camera(fov=60.0, far=1000.0, viewport=(0, 0, 1, 1), depth=0.0, **extra):
    c = {"type": "Camera", "fieldOfView": fov, "farClipPlane": far, "viewport": list(viewport), "depth": depth}
    c.update(extra)
    return c


def binding(method, target="gameplay", component="Gameplay"):
    return {"target": target, "component": component, "method": method}


# ---------------------------------------------------------------- UI


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), position=(0, 0), size=(100, 100)):
    return {
        "type": "RectTransform",
        "anchorMin": list(anchor_min),
        "anchorMax": list(anchor_max if anchor_max is not None else anchor_min),
        "pivot": list(pivot),
        "anchoredPosition": list(position),
        "sizeDelta": list(size),
    }


def stretch():
    return rect((0, 0), (1, 1), size=(0, 0))


def text(content, size=28, color=(255, 255, 255, 255), bold=False, align="center"):
    return {"type": "Text", "text": content, "fontSize": size, "color": list(color), "alignment": align, "bold": bold}


def image(color):
    return {"type": "Image", "color": list(color)}


def label(id_, name, content, layout, size=28, **style):
    return obj(id_, name, [layout, text(content, size, **style)])


def button(id_, name, caption, layout, on_click=(), color=(30, 60, 110, 230), active=True):
    caption_obj = label(id_ + "Label", "Text", caption, stretch(), size=26, bold=True)
    return obj(id_, name, [layout, image(color), {"type": "Button", "onClick": list(on_click)}], [caption_obj],
               active=active)


def canvas(children):
    return obj("canvas", "Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720]}, stretch()], children)


def menu_column(prefix, entries, x=0):
    """Buttons stacked down a panel, `x` right of its middle: (id suffix, name, caption, operation)."""
    out = []
    for i, (suffix, name, caption, method) in enumerate(entries):
        layout = rect(position=(x, 60 - 90 * i), size=(320, 70))
        out.append(button(prefix + suffix, name, caption, layout, [binding(method)]))
    return out


def png(width, height, pixel, channels=4):
    """An 8-bit PNG of pixel(x, y), a tuple of `channels` values: 4 for RGBA, 3 for RGB."""
    rows = b"".join(b"\x00" + bytes(v for x in range(width) for v in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if channels == 4 else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def write_pngs(folder, pictures, width, height):
    """Writes each picture of {name: pixel} as folder/name.png, making the folder."""
    folder.mkdir(parents=True, exist_ok=True)
    for name, pixel in pictures.items():
        (folder / f"{name}.png").write_bytes(png(width, height, pixel))


def write_json(path, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, indent=2) + "\n", encoding="utf-8")


def mat(rgb, alpha=255, **floats):
    m = {"color": list(rgb) + [alpha]}
    if floats:
        m["floats"] = floats
    return m
