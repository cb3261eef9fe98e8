"""What the menu scene's panels are built from: the menu's colours, its bindings, dialogs and
popups. The panels (menu.py and the menu_* modules beside it) all take them from here."""

from .common import binding, image, label, obj, rect, stretch

MENU = "mainMenu"

ORANGE = (214, 120, 30, 235)
GREEN = (40, 140, 70, 235)
GREY = (70, 70, 80, 235)
DIM = (0, 0, 0, 170)


# ---------------------------------------------------------------- bindings


def command(cmd):
    b = binding("MenuSelection", MENU, "MainMenu")
    b["arg"] = cmd
    return b


def menu_call(method, arg=None):
    b = binding(method, MENU, "MainMenu")
    if arg is not None:
        b["arg"] = arg
    return b


def panel_call(panel_id, method):
    return binding(method, panel_id, "MenuPanel")


def hidden(o):
    o["active"] = False
    return o


def blocker():
    """A button without handlers: presses on an overlay do not reach the controls below it."""
    return {"type": "Button", "onClick": []}


# ---------------------------------------------------------------- dialogs and popups


def dialog(id_, name, title, rows, box_size=(520, 360), tab_glow=None):
    box = obj(id_ + "Box", "Box", [rect(size=box_size), image((24, 34, 54, 245))], [
        # No wider than the longest title, so the popups at the top right stay clear of it.
        label(id_ + "Title", "Title", title, rect((0.5, 1), pivot=(0.5, 1), position=(0, -16), size=(360, 60)),
              size=36, bold=True),
    ] + rows)
    # A panel a tab opens puts the tab's highlight out when it closes.
    panel = {"type": "MenuPanel", "tabGlow": tab_glow} if tab_glow else {"type": "MenuPanel"}
    return obj(id_, name, [stretch(), image(DIM), blocker(), panel], [box], active=False)


# Top right, under the top bar's buttons and the garage's wallet, right of the tab strip and
# above the panels: it covers no control, title or panel of the menu or the garage.
POPUP = rect((1, 1), pivot=(1, 1), position=(-24, -88), size=(250, 40))


def popup(id_, name, caption, color, seconds=2.0, layout=POPUP):
    # A press (or Escape) puts it away before its time.
    return obj(id_, name, [layout, image(color), {"type": "HideAfter", "seconds": seconds}, {"type": "MenuPanel"},
                           {"type": "Button", "onClick": [panel_call(id_, "Hide")]}], [
        label(id_ + "Label", "Text", caption, stretch(), size=28, bold=True),
    ], active=False)
