"""The sound settings and the in-bus voice and radio, as scene objects for both scenes.

Menu: a Sound dialog (music and sound sliders, the engine-sound pair), the menu's music and
the scene's `AudioSystemSet`. Level: the same controls in the pause panel, the bus's chat
panel (`Conversation`: the conductor's introduction in level 1, then the radio) and the
level's `AudioSystemSet`. The scene modules call these with one line each.
"""

from . import music, voice
from .common import binding, button, image, label, obj, rect, stretch, text

# In the subtitles' place among the level's passing texts (level.CAPTIONS), above the radio.
SUBTITLE = rect((0.5, 1), pivot=(0.5, 1), position=(0, -142), size=(400, 56))

MUSIC_DEFAULT = 0.8
SOUND_DEFAULT = 1.0
MENU_MUSIC_VOLUME = 0.5
GREY = (70, 70, 80, 235)
GREEN = (40, 140, 70, 235)
RED = (150, 40, 40, 235)

# A track's name shows this long when it starts, then leaves the road clear; the conductor's lines stay while spoken.
RADIO_CAPTION_SECONDS = 4.0
TRACK_TITLES = ["Morning Route", "City Lights", "Open Road", "Rain on the Glass", "Country Mile"]


def _settings_call(settings_id, method, arg=None):
    b = binding(method, settings_id, "AudioSystem")
    if arg is not None:
        b["arg"] = arg
    return b


def _slider(id_, name, value, layout, settings_id, which):
    return obj(id_, name, [layout, {"type": "Slider", "value": value, "minValue": 0.0, "maxValue": 1.0,
                                    "onPointerDown": [_settings_call(settings_id, "Button", which)]}])


def sound_controls(prefix, settings_id, x=0, y=0):
    """Labels, the two sliders and the engine-sound pair, centred on (x, y)."""
    def at(dx, dy, size):
        return rect(position=(x + dx, y + dy), size=size)

    toggle = [_settings_call(settings_id, "CarSoundFun")]
    return [
        label(f"{prefix}MusicLabel", "MusicLabel", "Music", at(-150, 80, (120, 40)), size=26, bold=True),
        _slider(f"{prefix}MusicSlider", "MusicSlider", MUSIC_DEFAULT, at(60, 80, (280, 36)), settings_id, 1),
        label(f"{prefix}SoundLabel", "SoundLabel", "Sound", at(-150, 20, (120, 40)), size=26, bold=True),
        _slider(f"{prefix}SoundSlider", "SoundSlider", SOUND_DEFAULT, at(60, 20, (280, 36)), settings_id, 2),
        button(f"{prefix}EngineSoundOn", "EngineSoundOn", "Engine sound: on", at(0, -50, (360, 60)), toggle,
               color=GREEN),
        button(f"{prefix}EngineSoundOff", "EngineSoundOff", "Engine sound: off", at(0, -50, (360, 60)), toggle,
               color=RED, active=False),
    ]


def audio_system(id_, prefix, music_source, sound_source):
    return obj(id_, "AudioSystem", [{
        "type": "AudioSystem",
        "Music": f"{prefix}MusicSlider",
        "Sound": f"{prefix}SoundSlider",
        "MusicClip": music_source,
        "SoundClip": sound_source,
        "soundbtnz": [f"{prefix}EngineSoundOn", f"{prefix}EngineSoundOff"],
    }])


def audio_system_set(id_, music_source, sound_source, level_sources=None):
    c = {"type": "AudioSystemSet", "MusicClip": music_source, "SoundClip": sound_source,
         "Gameplay": level_sources is not None, "SoundClipS": list(level_sources or [])}
    return obj(id_, "AudioSystemSet", [c])


# ---------------------------------------------------------------- the menu


def menu_sound_button(panel_call, layout):
    """The top bar's button that opens the Sound dialog, placed by the menu's top bar."""
    return button("soundButton", "SoundButton", "Sound", layout, [panel_call("soundPanel", "Show")], color=GREY)


def menu_sound_dialog(panel_call):
    box = obj("soundPanelBox", "Box", [rect(size=(560, 330)), image((24, 34, 54, 245))], [
        label("soundPanelTitle", "Title", "Sound", rect((0.5, 1), pivot=(0.5, 1), position=(0, -16),
                                                        size=(480, 60)), size=36, bold=True),
    ] + sound_controls("menu", "menuAudio", y=-10) + [
        button("soundClose", "CloseButton", "Close", rect(position=(0, -125), size=(200, 56)),
               [_settings_call("menuAudio", "Button", 0), panel_call("soundPanel", "Hide")], color=GREY),
    ])
    blocker = {"type": "Button", "onClick": []}
    return obj("soundPanel", "SoundPanel", [stretch(), image((0, 0, 0, 170)), blocker, {"type": "MenuPanel"}],
               [box], active=False)


def menu_objects():
    """Roots of the menu scene: its music, the settings script and the volumes at start."""
    first = music.clip_names()[0]
    return [
        obj("menuMusic", "MenuMusic", [{"type": "AudioSource", "clip": first, "volume": MENU_MUSIC_VOLUME,
                                        "loop": True, "playOnAwake": True}]),
        audio_system("menuAudio", "menu", "menuMusic", "buttonSound"),
        audio_system_set("menuAudioSet", "menuMusic", "buttonSound"),
    ]


# ---------------------------------------------------------------- the level


def pause_controls():
    """The sound controls on the right of the pause panel."""
    return sound_controls("pause", "levelAudio", x=230, y=0)


def _radio_button(id_, name, caption, method, x):
    return button(id_, name, caption, rect(position=(x, 0), size=(62, 52)),
                  [binding(method, "chatPanel", "Conversation")], color=GREY)


def chat_panel():
    """The bus's chat panel: the conductor's subtitles, the radio's button and its panel."""
    # The subtitles run across the top, under the read-outs and the hint (the level's CAPTIONS);
    # the radio sits in the top-left column.
    subtitle = obj("chatSubtitle", "Subtitle", [SUBTITLE, image((10, 14, 30, 190)), text("", 20)], active=False)
    radio = obj("musicPanel", "MusicPanel", [rect((0, 1), pivot=(0, 1), position=(164, -206), size=(290, 56)),
                                              image((10, 14, 30, 200))], [
        _radio_button("musicPrevious", "PreviousButton", "<<", "PreviousMusic", -108),
        _radio_button("musicResume", "PlayButton", ">", "ResumeMusic", -36),
        _radio_button("musicPause", "PauseButton", "II", "PauseMusic", 36),
        _radio_button("musicNext", "NextButton", ">>", "NextMusic", 108),
    ], active=False)
    radio_button = button("musicButton", "MusicBtn", "Radio", rect((0, 1), pivot=(0, 1), position=(24, -206),
                                                                    size=(130, 56)),
                          [binding("PlayMusic", "chatPanel", "Conversation")], color=(40, 70, 130, 235),
                          active=False)
    names = voice.clip_names()
    tracks = music.clip_names()
    captions = [f"Conductor: {line}" for line in [voice.START_LINE] + voice.LINES]
    captions += [f"Radio: {title}" for title in TRACK_TITLES]
    return obj("chatPanel", "ChatPanel", [
        stretch(),
        {"type": "AudioSource", "clip": None, "volume": MUSIC_DEFAULT, "loop": False, "playOnAwake": False},
        {"type": "Conversation", "MusicPanel": "musicPanel", "MusicBtn": "musicButton", "StartClip": names[0],
         "otherClip": names[1:] + tracks, "Music": "pauseMusicSlider"},
        {"type": "ClipCaption", "source": "chatPanel", "clips": names + tracks, "captions": captions,
         "holdSeconds": [0.0] * len(names) + [RADIO_CAPTION_SECONDS] * len(tracks), "label": "chatSubtitle"},
    ], [subtitle, radio_button, radio], active=False)


def level_objects():
    """Roots of the level scene: the settings script and the volumes at start."""
    return [
        audio_system("levelAudio", "pause", "chatPanel", "gameplay"),
        audio_system_set("levelAudioSet", "chatPanel", "gameplay",
                         ["busTakeseats", "busSafejorney", "busHorn", "gameplay", "drivingCues"]),
        obj("levelWorldSounds", "WorldSounds", [{"type": "WorldSoundVolume", "Sound": "pauseSoundSlider"}]),
    ]
