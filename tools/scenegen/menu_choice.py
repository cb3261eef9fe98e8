"""The menu's answers to a choice: marks on the chosen mode and level, the note a locked mode
gives when pressed, and the balance as the drivers dialog shows it."""

from .common import *  # noqa: F401,F403

MARK = (255, 214, 64, 255)
MARK_BORDER = 5
NOTE_SECONDS = 3.0


def mark(id_, position, size):
    """A bright frame behind a button: it shows round the button's edge while its choice is the chosen one."""
    frame = rect(position=position, size=(size[0] + 2 * MARK_BORDER, size[1] + 2 * MARK_BORDER))
    return obj(id_, "Chosen", [frame, {"type": "Image", "color": list(MARK), "raycastTarget": False}], active=False)


def controller(modes, levels, mode_names, menu):
    return obj("choiceHighlight", "ChoiceHighlight", [
        {"type": "ChoiceHighlight", "modeMarks": [f"modeMark{i}" for i in range(modes)],
         "levelMarks": [f"levelMark{i}" for i in range(levels)],
         "controlMarks": ["controlMark0", "controlMark1"],
         "descriptionShelves": [f"levelDescriptions{'' if m == 0 else m}" for m in range(modes)],
         "modeLocks": [None] + [f"modeLock{i}" for i in range(1, modes)],
         "menu": menu},
        {"type": "LockedModeNote", "note": "lockNote", "priceText": "lockNotePrice", "neededText": "lockNoteNeeded",
         "modeNames": list(mode_names)},
        {"type": "FinishedMarks", "ticks": [f"levelTick{i}" for i in range(levels)]},
    ])


def finished_tick(id_):
    """A green tick in the top right corner of a level button, shown once that level is completed."""
    return obj(id_, "Finished", [rect((1, 1), pivot=(1, 1), position=(0, 0), size=(24, 24)),
                                 text("\u2713", size=24, color=(110, 255, 140, 255), bold=True)], active=False)


def steps(prefix, method, half_width):
    """The "<" and ">" either side of a panel's title: they step the choice, for the keys and the pad."""
    out = []
    for caption, step, x in (("<", -1, -half_width), (">", 1, half_width)):
        b = binding(method, "choiceHighlight", "ChoiceHighlight")
        b["arg"] = step
        out.append(button(f"{prefix}{'Previous' if step < 0 else 'Next'}", "Previous" if step < 0 else "Next", caption,
                          rect((0.5, 1), pivot=(0.5, 1), position=(x, -12), size=(40, 40)), [b],
                          color=(60, 60, 70, 235)))
    return out


def explain_lock(mode):
    b = binding("Explain", "choiceHighlight", "LockedModeNote")
    b["arg"] = mode
    return b


def lock_note():
    """Under the mode buttons, at the foot of the mode panel: what the pressed mode costs and how
    many coins are still missing."""
    return obj("lockNote", "LockNote", [
        rect((0.5, 0), pivot=(0.5, 0), position=(0, 8), size=(220, 88)),
        {"type": "Image", "color": [120, 30, 30, 235], "raycastTarget": False},
        {"type": "HideAfter", "seconds": NOTE_SECONDS},
        # A press (or Escape) puts it away before its time.
        {"type": "MenuPanel"}, {"type": "Button", "onClick": [binding("Hide", "lockNote", "MenuPanel")]},
    ], [
        label("lockNotePrice", "Price", "", rect((0, 0.5), (1, 1), size=(-16, 0)), size=26, bold=True),
        label("lockNoteNeeded", "Needed", "", rect((0, 0), (1, 0.5), size=(-16, 0)), size=22,
              color=(255, 220, 200, 255)),
    ], active=False)


def wallet():
    """The drivers dialog's balance, top right of its box, captioned so it reads as what the player has."""
    return obj("totalmoneyBox", "totalmoneyBox", [
        rect((1, 1), pivot=(1, 1), position=(-20, -30), size=(270, 56)), image((0, 0, 0, 150)),
    ], [
        label("totalmoneyCaption", "Caption", "You have", rect((0, 0), (0.5, 1), position=(12, 0), size=(0, 0)),
              size=22, align="left", color=(220, 220, 220, 255)),
        label("totalmoney", "totalmoney", "0", rect((0.5, 0), (1, 1), position=(-12, 0), size=(0, 0)), size=30,
              bold=True, align="right", color=(255, 214, 64, 255)),
    ])
