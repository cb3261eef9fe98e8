"""The daily reward: its panel with seven day cards and the countdown, and its controller."""

from .common import binding, button, image, label, obj, rect, stretch
from . import menu_parts as m

DAILY_COINS = [2500, 3500, 4000, 5500, 6950, 7900, 10000]
CONTROLLER = "dailyReward"
CARD = (116, 170)
READY = (255, 214, 64, 255)


def day_card(i, coins):
    x = (i - 3) * (CARD[0] + 10)
    claim = button(f"dailyClaim{i}", "Claim", "Claim", rect((0.5, 0), pivot=(0.5, 0), position=(0, 8), size=(100, 46)),
                   [binding("ClaimReward", CONTROLLER, "Timer24hrs")], color=m.ORANGE, active=False)
    marker = m.hidden(obj(f"dailyMarker{i}", "Ready", [stretch(), image((255, 214, 64, 90))], [
        label(f"dailyMarker{i}Label", "Text", "Today", rect((0.5, 1), pivot=(0.5, 1), position=(0, -4), size=(110, 26)),
              size=18, bold=True, color=READY),
    ]))
    # A day already claimed: a green ground and the word where its claim button stood.
    claimed = m.hidden(obj(f"dailyClaimed{i}", "Claimed", [stretch(), image((60, 150, 90, 120))], [
        label(f"dailyClaimed{i}Label", "Text", "Claimed", rect((0.5, 0), pivot=(0.5, 0), position=(0, 14), size=(110, 30)),
              size=20, bold=True, color=(200, 255, 210, 255)),
    ]))
    return obj(f"dailyDay{i}", f"Day{i + 1}", [rect(position=(x, -6), size=CARD), image((40, 54, 84, 255))], [
        claimed,
        marker,
        label(f"dailyDay{i}Title", "Title", f"Day {i + 1}", rect((0.5, 1), pivot=(0.5, 1), position=(0, -30),
                                                               size=(110, 34)), size=24, bold=True),
        label(f"dailyDay{i}Coins", "Coins", f"+{coins}", rect(position=(0, 6), size=(110, 34)), size=24,
              color=(255, 214, 64, 255)),
        claim,
    ])


def daily_panel():
    rows = [
        label("dailyStatus", "Status", "No Reward Yet!!", rect(position=(0, 128), size=(600, 40)), size=28, bold=True,
              color=READY),
        label("dailyCountdown", "Countdown", "", rect(position=(0, 96), size=(300, 32)), size=26,
              color=(200, 220, 255, 255)),
    ] + [day_card(i, c) for i, c in enumerate(DAILY_COINS)] + [
        label("dailyBalance", "Balance", "", rect(position=(0, -112), size=(200, 40)), size=30, bold=True,
              color=(255, 214, 64, 255)),
        button("dailyClose", "CloseButton", "Close", rect(position=(0, -170), size=(200, 54)),
               [m.panel_call("dailyPanel", "Hide")], color=m.GREY),
        # Bottom left of the box, beside the Close button: clear of the status, the cards and the balance.
        m.popup("dailyMoney", "Money", "Reward received!", (30, 120, 40, 240),
                layout=rect((0, 0), pivot=(0, 0), position=(24, 14), size=(250, 40))),
    ]
    return m.dialog("dailyPanel", "DailyPanel", "Daily reward", rows, box_size=(900, 420), tab_glow="tabDailyGlow")


def controller():
    """On an object that is always shown, so the reward is counted on the menu's first frame."""
    return obj(CONTROLLER, "DailyReward", [{
        "type": "Timer24hrs",
        "txt_timer": "dailyStatus",
        "txt_timer1": "dailyCountdown",
        "buttons": [f"dailyMarker{i}" for i in range(len(DAILY_COINS))],
        "ClaimButton": [f"dailyClaim{i}" for i in range(len(DAILY_COINS))],
        "highscoretext": "dailyBalance",
        "Money": "dailyMoney",
    }, {"type": "DailyClaimedMarks", "marks": [f"dailyClaimed{i}" for i in range(len(DAILY_COINS))]}])
