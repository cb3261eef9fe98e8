"""The Assists panel and its Controls list, the same in both scenes: opened by the "Assists"
button of the menu's Settings and of the level's pause panel.

Each row is a name (a press, a step or a digit chooses the row: `FocusRow`) and a value (a press
changes it; Return or the pad's A changes the chosen row through the frame that marks it,
`PressRow`). The scripts `AssistsPanel` and `ControlsList` write the values.

    from . import assists_panel
    canvas([..., assists_panel.open_button(layout), ..., *assists_panel.panels()])
"""

from .common import binding, button, image, label, obj, rect, stretch

PANEL_ID = "assistsPanel"
CONTROLS_ID = "controlsList"

DIM = (0, 0, 0, 170)
BOX = (24, 34, 54, 245)
NAME = (40, 48, 70, 235)
VALUE = (30, 60, 110, 230)
GREY = (70, 70, 80, 235)
FRAME = (255, 214, 64, 80)

# The rows of the panel, in the order AssistsPanel numbers them.
ASSIST_ROWS = ["Toggles", "Stop assist", "Driving cues", "Colour assist", "Text size", "Game speed",
               "Large controls", "Controls"]
ROW_PITCH = 60
ROW_HEIGHT = 52

# The Controls list shows this many bindings a page.
CONTROL_ROWS = 9
CONTROL_PITCH = 50
CONTROL_HEIGHT = 44


def _call(target, component, method, arg=None):
    b = binding(method, target, component)
    if arg is not None:
        b["arg"] = arg
    return b


def _panel_call(panel_id, method):
    return binding(method, panel_id, "MenuPanel")


def open_button(id_, layout):
    return button(id_, "AssistsButton", "Assists", layout, [_panel_call(PANEL_ID, "Show")])


def _frame(id_, target, component):
    # Marks the chosen row; a press on it (or Return, the pad's A) changes that row.
    return obj(id_, "Chosen", [stretch(), image(FRAME), {"type": "Button", "onClick": [
        _call(target, component, "PressRow")]}])


def _modal(id_, name, box_size, title, rows, component):
    box = obj(id_ + "Box", "Box", [rect(size=box_size), image(BOX)], [
        label(id_ + "Title", "Title", title, rect((0.5, 1), pivot=(0.5, 1), position=(0, -14), size=(420, 52)),
              size=36, bold=True),
    ] + rows)
    return obj(id_, name, [stretch(), image(DIM), {"type": "Button", "onClick": []}, {"type": "MenuPanel"},
                           component], [box], active=False)


def assists_panel():
    top = (len(ASSIST_ROWS) - 1) * ROW_PITCH / 2 + 10
    rows, values = [], []
    for i, name in enumerate(ASSIST_ROWS):
        y = top - ROW_PITCH * i
        rows.append(button(f"assistName{i}", f"Name{i}", name, rect(position=(-150, y), size=(360, ROW_HEIGHT)),
                           [_call(PANEL_ID, "AssistsPanel", "FocusRow", i)], color=NAME))
        value = button(f"assistValue{i}", f"Value{i}", "", rect(position=(190, y), size=(300, ROW_HEIGHT)),
                       [_call(PANEL_ID, "AssistsPanel", "Choose", i)])
        rows.append(value)
        values.append(f"assistValue{i}")
    rows[1]["children"].append(_frame("assistFrame", PANEL_ID, "AssistsPanel"))
    rows.append(button("assistsClose", "CloseButton", "Close",
                       rect(position=(0, top - ROW_PITCH * len(ASSIST_ROWS) - 8), size=(200, 56)),
                       [_panel_call(PANEL_ID, "Hide")], color=GREY))
    script = {"type": "AssistsPanel", "values": values, "labels": [v + "Label" for v in values],
              "frame": "assistFrame", "controls": CONTROLS_ID}
    return _modal(PANEL_ID, "AssistsPanel", (760, 660), "Assists", rows, script)


def controls_list():
    top = 200
    head = {"size": 19, "bold": True, "color": (255, 214, 64, 255)}
    rows = [
        label("controlsHeadAction", "ActionHead", "Action", rect(position=(-220, top + 34), size=(380, 26)), **head),
        label("controlsHeadKeys", "KeysHead", "Keyboard", rect(position=(120, top + 34), size=(240, 26)), **head),
        label("controlsHeadPad", "PadHead", "Pad", rect(position=(330, top + 34), size=(170, 26)), **head),
    ]
    names, cells, keys, pads = [], [], [], []
    for i in range(CONTROL_ROWS):
        y = top - CONTROL_PITCH * i
        rows.append(button(f"controlName{i}", f"Name{i}", "", rect(position=(-220, y), size=(390, CONTROL_HEIGHT)),
                           [_call(CONTROLS_ID, "ControlsList", "FocusRow", i)], color=NAME))
        cell = obj(f"controlCell{i}", f"Binding{i}", [rect(position=(225, y), size=(430, CONTROL_HEIGHT)),
                                                      image(VALUE), {"type": "Button", "onClick": [
                                                          _call(CONTROLS_ID, "ControlsList", "Listen", i)]}], [
            label(f"controlKey{i}", "Key", "", rect((0, 0), (0.56, 1), size=(-8, 0), position=(4, 0)), size=22,
                  bold=True),
            label(f"controlPad{i}", "Pad", "", rect((0.56, 0), (1, 1), size=(-8, 0), position=(-4, 0)), size=22,
                  bold=True),
        ])
        rows.append(cell)
        names.append(f"controlName{i}")
        cells.append(f"controlCell{i}")
        keys.append(f"controlKey{i}")
        pads.append(f"controlPad{i}")
    rows[4]["children"].append(_frame("controlFrame", CONTROLS_ID, "ControlsList"))
    bottom = top - CONTROL_PITCH * CONTROL_ROWS - 20
    prompt = label("controlsPrompt", "Prompt", "", rect(position=(0, bottom + 5), size=(820, 34)), size=22,
                   color=(255, 214, 64, 255))
    prompt["active"] = False
    rows += [
        prompt,
        button("controlsPrevious", "PreviousPage", "<", rect(position=(-380, bottom - 50), size=(80, 56)),
               [_call(CONTROLS_ID, "ControlsList", "PageStep", -1)], color=GREY),
        label("controlsPage", "Page", "1 / 1", rect(position=(-270, bottom - 50), size=(120, 56)), size=24),
        button("controlsNext", "NextPage", ">", rect(position=(-160, bottom - 50), size=(80, 56)),
               [_call(CONTROLS_ID, "ControlsList", "PageStep", 1)], color=GREY),
        button("controlsReset", "ResetButton", "Reset", rect(position=(60, bottom - 50), size=(200, 56)),
               [_call(CONTROLS_ID, "ControlsList", "Reset")], color=(150, 40, 40, 235)),
        button("controlsClose", "CloseButton", "Close", rect(position=(300, bottom - 50), size=(200, 56)),
               [_panel_call(CONTROLS_ID, "Hide")], color=GREY),
    ]
    script = {"type": "ControlsList", "names": [n + "Label" for n in names], "cells": cells, "keys": keys,
              "pads": pads, "rows": names, "frame": "controlFrame", "page": "controlsPage",
              "prompt": "controlsPrompt"}
    return _modal(CONTROLS_ID, "ControlsList", (900, 690), "Controls", rows, script)


def panels():
    """Both, the list after the panel so it draws over it."""
    return [assists_panel(), controls_list()]
