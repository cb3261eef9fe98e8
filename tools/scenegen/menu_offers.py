"""The menu's tab strip (drivers, free coins, daily reward) and the free-coins panel."""

from .common import binding, button, obj, rect
from . import menu_parts as m

FREE_MONEY = 3000
SHARE = "shareAndRate"

# Offer index as MainMenu.FreeMoney takes it: (id, caption).
OFFERS = [
    ("offerVideoChannel", "Our video channel"),
    ("offerSocial", "Our social page"),
    ("offerMoreGames", "Our other games"),
    ("offerShare", "Share Coachline"),
]

# Tab index as MainMenu.Topbtn takes it: (id, caption, panel it opens, MainMenu operations it runs first).
TABS = [
    ("tabDrivers", "Drivers", "driversPanel", ["Driver"]),
    ("tabFreeCoins", "Free coins", "freeMoneyPanel", ["FreeMoneyButton"]),
    ("tabDaily", "Daily", "dailyPanel", []),
]
TAB_SIZE = (140, 46)
# The strip runs along the second row, right of the profile card (which ends at x 220).
STRIP_LEFT = 232
GLOW = (255, 214, 64, 255)


def glow_ids():
    return [f"{id_}Glow" for id_, *_ in TABS]


def offer_ids():
    return [id_ for id_, _ in OFFERS]


def tab_strip():
    """The top bar: three tabs across the showroom view, each with the highlight Topbtn shows."""
    tabs = []
    width = TAB_SIZE[0] + 8
    for i, (id_, caption, panel, extra) in enumerate(TABS):
        x = STRIP_LEFT + i * width
        b = button(id_, id_[3:] + "Tab", caption, rect((0, 1), pivot=(0, 1), position=(x, -103),
                                                                 size=TAB_SIZE),
                   [m.menu_call("Topbtn", i)] + [m.menu_call(op) for op in extra] + [m.panel_call(panel, "Show")],
                   color=m.GREY)
        b["children"].append(m.hidden(obj(f"{id_}Glow", "Glow", [
            rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 6)), {"type": "Image", "color": list(GLOW)}])))
        tabs.append(b)
    return obj("top", "Top", [rect((0, 0), (1, 1), size=(0, 0))], tabs)


def share_call(method):
    return binding(method, SHARE, "ShareAndRate")


def share_and_rate():
    """Shares the game's page and opens its rating page; the addresses are in content/config/links.json."""
    return obj(SHARE, "ShareAndRate", [{"type": "ShareAndRate", "subject": "Coachline", "body": ""}])


def free_money_panel():
    rows = [button("watchVideo", "WatchVideo", f"Watch a video: +{FREE_MONEY}", rect(position=(0, 140), size=(440, 58)),
                   [m.menu_call("ShowRewarded")], color=m.ORANGE)]
    for i, (id_, caption) in enumerate(OFFERS):
        calls = [m.menu_call("FreeMoney", i)]
        if id_ == "offerShare":
            calls.append(share_call("OnAndroidTextSharingClick"))
        rows.append(button(id_, id_[0].upper() + id_[1:], f"{caption}: +{FREE_MONEY}",
                           rect(position=(0, 72 - 62 * i), size=(440, 54)), calls, color=m.GREEN))
    rows.append(button("shareCoachline", "ShareButton", "Share", rect(position=(-115, -172), size=(210, 46)),
                       [share_call("OnAndroidTextSharingClick")], color=m.GREY))
    rows.append(button("rateCoachline", "RateButton", "Rate Coachline", rect(position=(115, -172), size=(210, 46)),
                       [share_call("RateUs")], color=m.GREY))
    rows.append(button("freeMoneyClose", "CloseButton", "Close", rect(position=(0, -240), size=(200, 54)),
                       [m.panel_call("freeMoneyPanel", "Hide")], color=m.GREY))
    return m.dialog("freeMoneyPanel", "FreeMoneyPanel", "Free coins", rows, box_size=(560, 560),
                    tab_glow="tabFreeCoinsGlow")
