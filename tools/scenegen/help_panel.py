"""The level's help: a small "?" button beside the pause button and the panel it opens, which
lists every key and pad button. `ControlsHelp` writes the lists from the game's own bindings
table when the level starts; the panel holds only the places for them.

    from . import help_panel
    canvas([..., pause, help_panel.help_ui(), ...])   # after the panels, so it draws on top
"""

from .common import binding, button, image, label, obj, rect, stretch

HELP_ID = "controlsHelp"


def _toggle():
    return binding("ToggleHelp", target=HELP_ID, component="ControlsHelp")


# On the pause button's top line, left of it; the pause button stands left of the mini-map,
# whose view starts at 76 % of the width.
LEVEL_ASK = rect((0.76, 1), pivot=(1, 1), position=(-108, -28), size=(56, 56))


def help_ui(ask_layout=LEVEL_ASK, menu=False):
    ask = button("helpButton", "HelpButton", "?", ask_layout, [_toggle()], color=(40, 40, 40, 200))
    column = {"size": 16, "color": (235, 238, 245, 255)}
    # Modal, as the pause panel: a press on it never reaches the driving controls below.
    box = obj("helpBox", "Box", [rect(position=(0, 0), size=(920, 680)), image((12, 18, 32, 235))], [
        label("helpTitle", "Title", "Keys and pad", rect((0.5, 1), pivot=(0.5, 1), position=(0, -14), size=(600, 50)),
              size=32, bold=True),
        label("helpHeadAction", "ActionHead", "Action", rect((0, 1), pivot=(0, 1), position=(30, -62), size=(400, 26)),
              size=19, bold=True, align="left", color=(255, 214, 64, 255)),
        label("helpHeadKeys", "KeysHead", "Keyboard", rect((0, 1), pivot=(0, 1), position=(410, -62), size=(260, 26)),
              size=19, bold=True, align="left", color=(255, 214, 64, 255)),
        label("helpHeadPad", "PadHead", "Pad", rect((0, 1), pivot=(0, 1), position=(670, -62), size=(230, 26)),
              size=19, bold=True, align="left", color=(255, 214, 64, 255)),
        label("helpActions", "Actions", "", rect((0, 1), pivot=(0, 1), position=(30, -90), size=(370, 510)),
              align="left", **column),
        label("helpKeys", "Keys", "", rect((0, 1), pivot=(0, 1), position=(410, -90), size=(250, 510)),
              align="left", **column),
        label("helpPad", "Pad", "", rect((0, 1), pivot=(0, 1), position=(670, -90), size=(230, 510)),
              align="left", **column),
        button("helpClose", "Close", "Close", rect((0.5, 0), pivot=(0.5, 0), position=(0, 12), size=(180, 50)),
               [_toggle()]),
    ])
    panel = obj("helpPanel", "HelpPanel", [stretch(), image((0, 0, 0, 120)), {"type": "Button", "onClick": []}], [box],
                active=False)
    helper = {"type": "ControlsHelp", "panel": "helpPanel", "actions": "helpActions", "keys": "helpKeys",
              "pad": "helpPad", "menu": menu}
    return obj(HELP_ID, "Help", [stretch(), helper], [ask, panel])
