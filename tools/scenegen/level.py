"""The level scene (scene 1): the world, the bus, the ten levels' content, the HUD, and their assets."""

from . import mode_scenes, railway, roadstops, route_bus, route_levels, route_people, route_world, sky, toll_fences, vehicle
from . import assists_panel, audio_scene, colour_assist, driving_cues, help_panel, large_controls, hud, menu_choice
from . import solids, traffic, turn_cue
from .common import *  # noqa: F401,F403
from .route_geometry import yaw_of

LEVELS = route_levels.LEVELS
PASSENGERS = route_levels.PASSENGERS
BRIDGELESS_LEVEL = route_levels.BRIDGELESS_LEVEL

HEADLIGHT_SPRITES = ["headlightClosed", "headlightOpen"]
INDICATOR_SPRITES = ["indicatorRightOff", "indicatorLeftOff", "indicatorRightOn", "indicatorLeftOn"]
NOTES = ["Careful!", "Watch the road!", "Mind the bus!", "Drive safely!", "Ouch!"]

# The HUD is laid out for the narrowest screen, 4:3 (960 x 720 canvas pixels), and anchored so
# wider screens only open the gaps: the steering controls hold the bottom left (to x 330), the
# pedals the bottom right (from W - 350), the indicators sit between them, centred on the gap.
DASHBOARD_X = -10
DASHBOARD_STEP = 92
# The mini-map's camera view, the top right of the screen (normalised x, y, width, height).
MAP_VIEWPORT = (0.76, 0.6, 0.22, 0.36)
# The right-hand column under the map, from the top: the fuel, door and engine buttons.
RIGHT_COLUMN = {"fuel": -300, "door": -380, "engine": -460}
RIGHT_BUTTON = (150, 70)


def _caption(y, size, x=0):
    return rect((0.5, 1), pivot=(0.5, 1), position=(x, y), size=size)


# Where each passing text of the level stands, from the top (canvas pixels, centred): the
# start-the-engine hint in the turn cue's place under the read-outs, then the subtitles (the
# conductor, the radio's track), the driving cues beside the radio, the fine banner, the collision
# notes. Each is narrow enough to stay clear of the left column, the radio and the mini-map on a
# 4:3 screen.
CAPTIONS = {
    "hint": rect((0.5, 1), pivot=(0.5, 1), position=(-52, -94), size=(266, 40)),
    "subtitle": audio_scene.SUBTITLE,
    "fine": _caption(-272, (460, 56)),
    "note": _caption(-338, (420, 50)),
    "cue": _caption(-206, (250, 50), x=112),  # right of the radio, left of the mini-map at 4:3
}


# ---------------------------------------------------------------- the mini-map


def mini_map(start):
    # The camera rides on the bus's marker and turns with it: the way ahead is always up, and the
    # view reaches further ahead than behind.
    map_camera = obj("mapCamera", "MapCamera", [
        camera(fov=60.0, far=5000.0, viewport=MAP_VIEWPORT, depth=1.0, orthographic=True,
               orthographicSize=90.0),
    ], position=(0, 60, 35), rotation=(90, 0, 0))
    # An arrow that turns with the bus: a body and a square nose turned to a point, with a white rim.
    arrow = obj("busMarker", "Marker", [], [
        shape("busMarkerRim", "Rim", "cube", "BusMarkerRim", (0, -0.3, 2.5), (7.0, 0.4, 7.0), rotation=(0, 45, 0)),
        shape("busMarkerTail", "TailRim", "cube", "BusMarkerRim", (0, -0.3, -2.5), (8.0, 0.4, 9.0)),
        shape("busMarkerNose", "Nose", "cube", "BusMarker", (0, 0, 2.5), (5.6, 0.5, 5.6), rotation=(0, 45, 0)),
        shape("busMarkerBody", "Body", "cube", "BusMarker", (0, 0, -2.5), (6.6, 0.5, 7.6)),
    ])
    tractor = obj("tractorPoint", "TractorPoint", [{"type": "TractorPoint", "Bus": "bus"}], [arrow, map_camera],
                  position=(start[0], 3831.5, start[2]))
    return obj("map", "Map", [], [tractor])


# ---------------------------------------------------------------- the HUD


def sprite_button(id_, name, sprite, layout, on_click, active=True):
    return obj(id_, name, [layout, {"type": "Image", "sprite": sprite, "color": [255, 255, 255, 255]},
                           {"type": "Button", "onClick": list(on_click)}], active=active)


def light_panel():
    def scale_clip(name, a, b):
        return {"name": name, "loop": False, "tracks": [{"path": "", "scale": [[0.0] + a, [0.25] + b]}]}

    layout = rect((0.5, 0), pivot=(0.5, 0), position=(DASHBOARD_X, 120), size=(220, 80))
    return obj("lightPanel", "LightPanel", [
        layout, image((0, 0, 0, 170)),
        {"type": "Animation", "clips": [scale_clip("headlight", [0.3, 0.3, 1], [1, 1, 1]),
                                        scale_clip("headlightback", [1, 1, 1], [0.3, 0.3, 1])]},
    ], [
        # Behind the two beams: the frame of the one in force.
        chosen_mark("lowBeamMark", rect(position=(-55, 0), size=(100, 60))),
        chosen_mark("highBeamMark", rect(position=(55, 0), size=(100, 60))),
        button("lowBeamButton", "SlowLightButton", "LOW", rect(position=(-55, 0), size=(100, 60)),
               [binding("SlowLight")], color=(60, 60, 20, 230)),
        button("highBeamButton", "DarkLightButton", "HIGH", rect(position=(55, 0), size=(100, 60)),
               [binding("DarkLight")], color=(90, 90, 30, 230)),
    ], active=False)


def chosen_mark(id_, layout):
    """A bright frame round a button's edge, shown while its choice is in force."""
    border = menu_choice.MARK_BORDER
    pivot = layout["pivot"]
    x, y = layout["anchoredPosition"]
    w, h = layout["sizeDelta"]
    # Grown about the button's middle, whatever its pivot.
    layout = dict(layout, anchoredPosition=[x - border * (1 - 2 * pivot[0]), y - border * (1 - 2 * pivot[1])],
                  sizeDelta=[w + 2 * border, h + 2 * border])
    return obj(id_, "Chosen", [layout, {"type": "Image", "color": list(menu_choice.MARK), "raycastTarget": False}],
               active=False)


def dashboard():
    def at(x, size=(80, 80)):
        return rect((0.5, 0), pivot=(0.5, 0), position=(DASHBOARD_X + x, 30), size=size)

    marks = {"type": "ChosenControlMarks", "layoutMarks": ["buttonsLayoutMark", "steeringLayoutMark"],
             "lightMarks": ["lowBeamMark", "highBeamMark"], "busLights": "busLights"}
    return obj("dashboard", "Dashboard", [stretch(), marks], [
        sprite_button("leftIndicatorButton", "LeftIndicatorButton", INDICATOR_SPRITES[1], at(-DASHBOARD_STEP),
                      [binding("LeftIndicator")]),
        sprite_button("lightButton", "LightButton", HEADLIGHT_SPRITES[0], at(0), [binding("HeadLight")]),
        sprite_button("rightIndicatorButton", "RightIndicatorButton", INDICATOR_SPRITES[0], at(DASHBOARD_STEP),
                      [binding("RightIndicator")]),
        light_panel(),
        # Behind the two layout buttons: the frame of the controls in use.
        chosen_mark("steeringLayoutMark", rect((0, 1), pivot=(0, 1), position=(24, -144), size=(115, 50))),
        chosen_mark("buttonsLayoutMark", rect((0, 1), pivot=(0, 1), position=(149, -144), size=(115, 50))),
        button("steeringLayoutButton", "SteeringLayoutButton", "WHEEL",
               rect((0, 1), pivot=(0, 1), position=(24, -144), size=(115, 50)), [binding("ChangeControlSteering")],
               color=(40, 40, 40, 200)),
        button("buttonsLayoutButton", "ButtonsLayoutButton", "PEDALS",
               rect((0, 1), pivot=(0, 1), position=(149, -144), size=(115, 50)), [binding("ChangeControlbtnz")],
               color=(40, 40, 40, 200)),
    ])


def right_column(which):
    return rect((1, 1), pivot=(1, 1), position=(-30, RIGHT_COLUMN[which]), size=RIGHT_BUTTON)


def level_ui(signal_count):
    top_left = rect((0, 1), pivot=(0, 1), position=(24, -20), size=(240, 60))
    # The gauge stays outside ControlsCanvas: the pause and the fuel panel hide that, and the tank must keep draining.
    gauge = roadstops.fuel_gauge(position=(24, -92))
    coins = obj("coinsPanel", "CoinsPanel", [top_left, image((0, 0, 0, 140))], [
        label("coinLabel", "Coins", "0", stretch(), size=34, bold=True, color=(255, 214, 64, 255)),
    ])
    # Left of the mini-map, level with its top edge.
    pause = button("pauseButton", "PauseButton", "II", rect((MAP_VIEWPORT[0], 1), pivot=(1, 1), position=(-16, -28),
                                                            size=(80, 80)), [binding("Pause")])
    # The pause and completion panels are modal: a press on them never reaches the HUD below.
    modal = {"type": "Button", "onClick": []}
    traffic_choice = button("pauseTraffic", "TrafficSetting", "Traffic: Normal", rect(position=(-210, -300),
                                                                                       size=(320, 70)),
                            [binding("NextTraffic", "pausePanel", "TrafficSetting")])
    pause_panel = obj("pausePanel", "PausePanel", [stretch(), image((0, 0, 0, 190)), modal,
                                                   {"type": "TrafficSetting", "Label": "pauseTrafficLabel"}], [
        label("pauseTitle", "Title", "Paused", rect(position=(0, 170), size=(600, 80)), size=52, bold=True),
    ] + menu_column("pause", [
        ("Resume", "ResumeButton", "Resume", "Resume"),
        ("Restart", "RestartButton", "Restart", "Restart"),
        ("Home", "HomeButton", "Home", "home"),
        ("Garage", "GarageButton", "Garage", "store"),
    ], x=-210) + [traffic_choice, assists_panel.open_button("pauseAssists", rect(position=(230, -140), size=(360, 64)))]
        + audio_scene.pause_controls(), active=False)
    # Under the three described buttons, the next level of the mode (hidden after its last one).
    next_level = button("completeNextLevel", "NextLevelButton", "Next level", rect(position=(80, 60 - 90 * 3),
                                                                                   size=(320, 70)),
                        [binding("NextLevel", "completePanel", "LevelFinish")], color=(30, 120, 60, 235))
    complete_panel = obj("completePanel", "CompletePanel", [stretch(), image((10, 40, 20, 200)), modal,
                                                            {"type": "LevelFinish", "nextButton": "completeNextLevel"}], [
        label("completeTitle", "Title", "Level complete", rect(position=(0, 170), size=(700, 80)), size=52,
              bold=True),
    ] + menu_column("complete", [
        ("Restart", "RestartButton", "Restart", "Restart"),
        ("Home", "HomeButton", "Home", "home"),
        ("Garage", "GarageButton", "Garage", "store"),
    ], x=80) + [next_level, hud.summary()], active=False)

    # Both layouts of the driving controls (touch buttons, steering wheel) and both horn buttons.
    controls = obj("controls", "ControlsCanvas", [stretch()], [
        vehicle.driving_controls(brake_parts=[{"type": "brake", "Car": "bus"}]),
        dashboard(),
    ] + hud.dashboard_readouts([f"signal{k}" for k in range(signal_count)]) + [turn_cue.turn_cue(LEVELS)])
    door = button("doorButton", "DoorButton", "DOOR", right_column("door"), [binding("BusdoorOpen")], active=False)
    engine = button("engineButton", "EngineButton", "ENGINE", right_column("engine"),
                    [binding("Engine"), binding("EngineOn")], color=hud.ENGINE_OFF)
    hud.dress_engine_button(engine)
    # The passing texts over the view, top down, each in a place of its own (CAPTIONS): the hint
    # where the turn cue will speak once the engine runs, the conductor's lines and the radio's
    # track, the fine, a collision note; all clear of the left column, the radio and the map.
    hint = label("engineHint", "turnOnEngine", "Start the engine", CAPTIONS["hint"], size=30, bold=True)
    hint["components"].append({"type": "EngineHint", "words": "engineHint", "prompt": "Start the engine"})
    chat = audio_scene.chat_panel()
    fine = label("fineValue", "FineValue", "Red light!  -200 coins", CAPTIONS["fine"], size=34, bold=True,
                 color=(255, 70, 60, 255))
    fine["active"] = False
    notes = []
    for k, words in enumerate(NOTES):
        n = label(f"note{k}", f"Note{k}", words, CAPTIONS["note"], size=30, bold=True, color=(255, 230, 120, 255))
        n["active"] = False
        notes.append(n)
    # The road-stop panels come after the controls so they draw on top; the no-coins message tops them.
    stops = [roadstops.fuel_panel(), roadstops.toll_panel(), roadstops.no_coins_popup()]
    cues = driving_cues.driving_cues(CAPTIONS["cue"])
    # The stop assist says it is braking through the turn cue, which was counting down to the bay.
    stop_assist = obj("stopAssist", "StopAssist", [stretch(), {"type": "StopAssist", "bus": "bus", "turnCue": "turnCue"}])
    return canvas([coins, gauge, roadstops.beta_version_label(), pause, controls, door, engine,
                   roadstops.fuel_button(layout=right_column("fuel")), hint, chat, fine] + notes + [cues, stop_assist] +
                  stops + [pause_panel, complete_panel, *assists_panel.panels(), help_panel.help_ui(),
                           large_controls.large_controls()])


# ---------------------------------------------------------------- the controller


def gameplay():
    def each(prefix):
        return [f"{prefix}{i}" for i in range(LEVELS)]

    return obj("gameplay", "Gameplay", [
        {"type": "AudioSource", "clip": "click", "volume": 1.0, "loop": False},
        {
            "type": "Gameplay",
            "Level": each("level"),
            "PickStation": each("pick"),
            "dropStation": each("drop"),
            "position": each("start"),
            "Map": "map",
            "Bridge": "bridge",
            "CompletePanel": "completePanel",
            "PausePanel": "pausePanel",
            "ControlsCanvas": "controls",
            "Steeringhorn": "steeringHorn",
            "Buttonhorn": "buttonHorn",
            "Coins": "coinLabel",
            "Bus": "bus",
            "turnOnEngine": "engineHint",
            "lightPanal": "lightPanel",
            "Lightbtn": "lightButton",
            "LeftIndicatorbtn": "leftIndicatorButton",
            "RightIndicatorbtn": "rightIndicatorButton",
            "Buslight": "busLights",
            "Indicatorlight": "busIndicators",
            "Lights": HEADLIGHT_SPRITES,
            "IndicatorLights": INDICATOR_SPRITES,
            **roadstops.gameplay_fuel_fields(),
        },
    ])


def player_fields(routes):
    fields = route_levels.player_fields(routes)
    fields.update({
        "note": [f"note{k}" for k in range(len(NOTES))],
        "DoorOpenBtn": "doorButton",
        "door": "busDoorOpen",
        "doorclose": "busDoorClosed",
        "laugage": "busHatchOpen",
        "laugageclose": "busHatchClosed",
        "pickcam": "pickCam",
        "Mountain": "mountain",
        "dropstopcube": "busDropStop",
        "Luagagebags": "busBags",
        "chat": "chatPanel",
        "ControlerButtons": "controlerButtons",
        "Map": "map",
        "sitchar": "busSeats",
        "FineValue": "fineValue",
        "myCamera": "mainCamera",
        "Takeseats": "busTakeseats",
        "Safejorney": "busSafejorney",
    })
    return fields


def with_traffic(root, route, approaches):
    root["children"].append(traffic.level_traffic(route, approaches))
    return root


def level_scene():
    routes = route_levels.routes()
    first = routes[0]
    start = (first.start[0], 0, first.start[1])
    bus = route_bus.bus(start, yaw_of(first.start_heading), player_fields(routes))
    bus["components"].append(roadstops.tool_plaza_controller())
    approaches = route_levels.approaches(routes)
    objects = [
        obj("sun", "Directional Light", [{"type": "Light", "kind": "directional", "color": [255, 244, 214, 255],
                                          "intensity": 1.0}], rotation=(50, -30, 0)),
        route_world.world(approaches, route_levels.station_spots(routes),
                          route_levels.road_stop_spots(routes) + railway.keep_clear()),
        bus,
        obj("startPositions", "StartPositions", [], [route_levels.start_marker(rt) for rt in routes]),
        obj("levels", "Levels", [], [with_traffic(route_levels.level_root(rt), rt, approaches) for rt in routes]),
    ]
    objects += [route_levels.station_instance("pick", rt) for rt in routes]
    objects += [route_levels.station_instance("drop", rt) for rt in routes]
    objects += [route_world.bridge(), route_world.mountain(), mini_map(start), level_ui(len(approaches)), gameplay()]
    objects += [colour_assist.look([f"signal{k}" for k in range(len(approaches))])]
    objects += [railway.railway(), traffic.traffic_system()] + sky.objects()
    objects += mode_scenes.objects(start)
    objects += audio_scene.level_objects()
    return {"objects": solids.make_solid(objects, solids.LEVEL_SOLIDS)}


# ---------------------------------------------------------------- prefabs


def station_prefab():
    """A bus stop at the kerb: its root stands on the kerb line, local -x towards the road."""
    shelter = obj("shelter", "Shelter", [], [
        shape("roof", "Roof", "cube", "ShelterRoof", (0, 2.6, 0), (2.4, 0.15, 6)),
        shape("backWall", "BackWall", "cube", "ShelterGlass", (1.1, 1.3, 0), (0.08, 2.4, 6)),
        shape("postFront", "PostFront", "cylinder", "Steel", (-1.0, 1.25, 2.8), (0.1, 1.25, 0.1)),
        shape("postRear", "PostRear", "cylinder", "Steel", (-1.0, 1.25, -2.8), (0.1, 1.25, 0.1)),
        shape("bench", "Bench", "cube", "Steel", (0.6, 0.5, 0), (0.5, 0.08, 4)),
    ], position=(3.1, 0, -3.0))
    sign = obj("sign", "Sign", [], [
        shape("signPost", "Post", "cylinder", "Steel", (0, 1.5, 0), (0.08, 1.5, 0.08)),
        shape("signBoard", "Board", "cube", "Sign", (0, 3.1, 0), (1.0, 0.6, 0.06)),
    ], position=(0.6, 0, 8.0))
    bay = shape("bay", "Bay", "cube", "PickBay", (-3.0, 0.045, 0), (3.4, 0.01, 14))
    return {"root": solids.make_solid([obj("station", "Station", [], [bay, shelter, sign])], solids.STATION_SOLIDS)[0]}


def prefabs():
    return {"station": station_prefab(), **traffic.car_prefabs(), **route_people.prefabs()}


def assets():
    materials = {
        "BusBody": mat((214, 168, 36)),
        "BusRoof": mat((236, 236, 236)),
        "BusStripe": mat((30, 90, 160)),
        "BusFloor": mat((70, 70, 74)),
        "SeatCover": mat((130, 30, 40)),
        "Glass": mat((70, 110, 140), 200, _Glossiness=0.9) | {"shader": "glass"},
        "Tyre": mat((24, 24, 24)),
        # Bags in colours that stand out from the hold's dark.
        "Luggage": mat((190, 140, 75)),
        "LuggageRed": mat((175, 45, 40)),
        "LuggageBlue": mat((45, 90, 170)),
        "LuggageDark": mat((45, 40, 36)),
        "LuggageHold": mat((22, 22, 26)),
        "LampLow": mat((255, 244, 200)),
        "LampHigh": mat((255, 255, 245)),
        "Concrete": mat((160, 156, 150)),
        "ShelterRoof": mat((40, 90, 150)),
        "ShelterGlass": mat((170, 210, 230), 140) | {"shader": "glass"},
        "Steel": mat((130, 134, 140), _Metallic=0.8),
        "Sign": mat((20, 110, 200)),
        # The bays glow a little, so their colour carries down the road and into the dusk.
        "PickBay": mat((60, 190, 80), _Emission=0.45),
        "DropBay": mat((240, 130, 30), _Emission=0.45),
        "BayMarker": mat((90, 230, 120), 150),
        "ParkGlow": mat((70, 200, 255), 80) | {"shader": "glass"},
        "ParkSign": mat((20, 90, 220)),
        "DropGlow": mat((255, 170, 40), 80) | {"shader": "glass"},
        "DropMark": mat((255, 190, 60), 160),
        "RouteMark": mat(colour_assist.plain("RouteMark")),
        "BusMarker": mat(colour_assist.plain("BusMarker"), _Emission=1.0),
        "BusMarkerRim": mat(colour_assist.plain("BusMarkerRim"), _Emission=1.0),
    }
    out = {"material": materials}
    for part in (route_world, route_people, toll_fences):
        for kind, entries in part.assets().items():
            for name, value in entries.items():
                if name in out.setdefault(kind, {}):
                    raise SystemExit(f"asset {kind}/{name} is defined twice (level, {part.__name__})")
                out[kind][name] = value
    return out
