"""The level scene (scene 1), its station prefab and its materials."""

from .common import *  # noqa: F401,F403

LEVELS = 10

# The route of every level runs north (+z) from its start marker; levels sit side by side.
LEVEL_SPACING = 40.0
FIRST_LEVEL_X = -180.0
START_Z = -200.0
PICK_Z = -100.0
DROP_Z = 150.0
ROAD_WIDTH = 8.0
# Stations stand beside the road, on the bus's right; their bay meets the road's edge.
STATION_OFFSET = ROAD_WIDTH
# The bridge's middle pillar stands on this level's road, so that level runs without it;
# its outer pillars stand between the neighbouring roads.
BRIDGELESS_LEVEL = 7


# ---------------------------------------------------------------- the level scene


def level_x(i):
    return FIRST_LEVEL_X + LEVEL_SPACING * i


def station_instance(kind, i, z):
    inst = {
        "prefab": "station",
        "id": f"{kind}{i}",
        "name": f"{'PickStation' if kind == 'pick' else 'DropStation'}{i}",
        "position": [level_x(i) + STATION_OFFSET, 0, z],
        "rotation": [0, 0, 0],
        "active": False,
    }
    if kind == "drop":
        inst["override"] = {"bay:MeshRenderer.material": "DropBay"}
    return inst


def bus():
    wheels = []
    for side, x in (("L", -1.15), ("R", 1.15)):
        for axle, z in (("Front", 3.9), ("Rear", -3.6)):
            wheels.append(shape(f"wheel{axle}{side}", f"Wheel{axle}{side}", "cylinder", "Tyre", (x, 0.55, z),
                                (1.1, 0.15, 1.1), rotation=(0, 0, 90)))
    parts = [
        shape("busBody", "Body", "cube", "BusBody", (0, 1.75, 0), (2.5, 2.5, 12)),
        shape("busRoof", "Roof", "cube", "BusRoof", (0, 3.08, 0), (2.4, 0.16, 11.6)),
        shape("busWindowsL", "WindowsLeft", "cube", "Glass", (-1.26, 2.35, -0.4), (0.04, 0.9, 9.6)),
        shape("busWindowsR", "WindowsRight", "cube", "Glass", (1.26, 2.35, -0.4), (0.04, 0.9, 9.6)),
        shape("busWindscreen", "Windscreen", "cube", "Glass", (0, 2.2, 6.01), (2.3, 1.4, 0.04)),
        shape("busDoor", "Door", "cube", "Glass", (1.26, 1.55, 4.6), (0.05, 2.1, 1.1)),
    ] + wheels
    return obj("bus", "Bus", [
        {"type": "Rigidbody", "mass": 8000, "drag": 0.01, "isKinematic": True},
        box_collider((2.5, 3.2, 12), center=(0, 1.6, 0)),
        {"type": "PlayerScript"},
    ], parts, position=(level_x(0), 0, START_Z), tag="Player")


def level_root(i):
    length = DROP_Z - START_Z + 40
    road = shape(f"road{i}", "Road", "cube", "Road", (0, 0.02, length / 2 - 20), (ROAD_WIDTH, 0.04, length))
    line = shape(f"roadLine{i}", "CentreLine", "cube", "RoadLine", (0, 0.05, length / 2 - 20), (0.2, 0.02, length))
    return obj(f"level{i}", f"Level{i}", [], [road, line], position=(level_x(i), 0, START_Z), active=False)


def bridge():
    span = LEVEL_SPACING
    pillars = [shape(f"bridgePillar{k}", f"Pillar{k}", "cube", "Concrete", (dx, 3, 0), (1.5, 6, 1.5))
               for k, dx in enumerate((-span / 2, 0, span / 2))]
    deck = shape("bridgeDeck", "Deck", "cube", "Concrete", (0, 6.5, 0), (span + 4, 1, 10))
    colliders = [box_collider((1.5, 6, 1.5), center=(dx, 3, 0)) for dx in (-span / 2, 0, span / 2)]
    return obj("bridge", "Bridge", colliders, [deck] + pillars, position=(level_x(BRIDGELESS_LEVEL), 0, 0))


def mini_map():
    # The camera rides on the bus's marker but keeps north up.
    map_camera = obj("mapCamera", "MapCamera", [
        camera(fov=60.0, far=5000.0, viewport=(0.76, 0.6, 0.22, 0.36), depth=1.0, orthographic=True,
               orthographicSize=90.0),
        {"type": "LockRotation", "rotation": [90, 0, 0]},
    ], position=(0, 60, 0), rotation=(90, 0, 0))
    arrow = shape("busMarker", "Marker", "cube", "BusMarker", (0, 0, 0), (6, 0.5, 12))
    tractor = obj("tractorPoint", "TractorPoint", [{"type": "TractorPoint", "Bus": "bus"}], [arrow, map_camera],
                  position=(level_x(0), 3831.5, START_Z))
    return obj("map", "Map", [], [tractor])


def level_ui():
    top_left = rect((0, 1), pivot=(0, 1), position=(24, -20), size=(240, 60))
    coins = obj("coinsPanel", "CoinsPanel", [top_left, image((0, 0, 0, 140))], [
        label("coinLabel", "Coins", "0", stretch(), size=34, bold=True, color=(255, 214, 64, 255)),
    ])
    pause = button("pauseButton", "PauseButton", "II", rect((1, 1), pivot=(1, 1), position=(-24, -20), size=(80, 80)),
                   [binding("Pause")])
    pause_panel = obj("pausePanel", "PausePanel", [stretch(), image((0, 0, 0, 190))], [
        label("pauseTitle", "Title", "Paused", rect(position=(0, 170), size=(600, 80)), size=52, bold=True),
    ] + menu_column("pause", [
        ("Resume", "ResumeButton", "Resume", "Resume"),
        ("Restart", "RestartButton", "Restart", "Restart"),
        ("Home", "HomeButton", "Home", "home"),
        ("Garage", "GarageButton", "Garage", "store"),
    ]), active=False)
    complete_panel = obj("completePanel", "CompletePanel", [stretch(), image((10, 40, 20, 200))], [
        label("completeTitle", "Title", "Level complete", rect(position=(0, 170), size=(700, 80)), size=52,
              bold=True),
    ] + menu_column("complete", [
        ("Restart", "RestartButton", "Restart", "Restart"),
        ("Home", "HomeButton", "Home", "home"),
        ("Garage", "GarageButton", "Garage", "store"),
    ]), active=False)

    def pedal(id_, name, caption, anchor, position, size=(150, 150)):
        return button(id_, name, caption, rect(anchor, pivot=anchor, position=position, size=size),
                      color=(40, 40, 40, 200))

    controls = obj("controls", "ControlsCanvas", [stretch()], [
        pedal("throttleButton", "Throttle", "GO", (1, 0), (-30, 30)),
        pedal("brakeButton", "Brake", "STOP", (1, 0), (-200, 30)),
        pedal("steerLeftButton", "SteerLeft", "<", (0, 0), (30, 30), (140, 140)),
        pedal("steerRightButton", "SteerRight", ">", (0, 0), (190, 30), (140, 140)),
        pedal("steeringHorn", "Steeringhorn", "HORN", (0, 0), (110, 190), (120, 80)),
        pedal("buttonHorn", "Buttonhorn", "HORN", (1, 0), (-115, 200), (120, 80)),
    ])
    door = button("doorButton", "DoorButton", "DOOR", rect((1, 0.5), pivot=(1, 0.5), position=(-30, 40),
                                                           size=(150, 80)), [binding("BusdoorOpen")], active=False)
    engine = button("engineButton", "EngineButton", "ENGINE", rect((1, 0.5), pivot=(1, 0.5), position=(-30, -60),
                                                                   size=(150, 80)),
                    [binding("Engine"), binding("EngineOn")], color=(150, 30, 30, 230))
    hint = label("engineHint", "turnOnEngine", "Start the engine", rect((0.5, 1), pivot=(0.5, 1), position=(0, -40),
                                                                        size=(600, 60)), size=36, bold=True)
    return canvas([coins, pause, controls, door, engine, hint, pause_panel, complete_panel])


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
        },
    ])


def level_scene():
    markers = [obj(f"start{i}", f"Start{i}", position=(level_x(i), 0, START_Z)) for i in range(LEVELS)]
    objects = [
        obj("sun", "Directional Light", [{"type": "Light", "kind": "directional", "color": [255, 244, 214, 255],
                                          "intensity": 1.0}], rotation=(50, -30, 0)),
        obj("mainCamera", "Main Camera", [camera(fov=60.0, far=1500.0)], position=(0, 30, -280),
            rotation=(15, 0, 0), tag="MainCamera"),
        obj("ground", "Ground", [mesh("cube", "Ground"), box_collider((1, 1, 1))], position=(0, -0.5, 0),
            scale=(1200, 1, 1200)),
        bus(),
        obj("startPositions", "StartPositions", [], markers),
        obj("levels", "Levels", [], [level_root(i) for i in range(LEVELS)]),
    ]
    objects += [station_instance("pick", i, PICK_Z) for i in range(LEVELS)]
    objects += [station_instance("drop", i, DROP_Z) for i in range(LEVELS)]
    objects += [bridge(), mini_map(), level_ui(), gameplay()]
    return {"objects": objects}


def station_prefab():
    shelter = obj("shelter", "Shelter", [], [
        shape("roof", "Roof", "cube", "ShelterRoof", (0, 2.6, 0), (3, 0.2, 6)),
        shape("backWall", "BackWall", "cube", "ShelterGlass", (1.4, 1.3, 0), (0.1, 2.4, 6)),
        shape("postFront", "PostFront", "cylinder", "Steel", (-1.3, 1.25, 2.8), (0.12, 1.25, 0.12)),
        shape("postRear", "PostRear", "cylinder", "Steel", (-1.3, 1.25, -2.8), (0.12, 1.25, 0.12)),
        shape("bench", "Bench", "cube", "Steel", (0.8, 0.5, 0), (0.6, 0.1, 4)),
    ], position=(1.5, 0, 0))
    sign = obj("sign", "Sign", [], [
        shape("signPost", "Post", "cylinder", "Steel", (0, 1.5, 0), (0.1, 1.5, 0.1)),
        shape("signBoard", "Board", "cube", "Sign", (0, 3.2, 0), (1.2, 0.7, 0.08)),
    ], position=(0.3, 0, 4.5))
    bay = shape("bay", "Bay", "cube", "PickBay", (-2, 0.05, 0), (4, 0.04, 14))
    return {"root": obj("station", "Station", [], [bay, shelter, sign])}


def assets():
    return {
        "material": {
            "Ground": mat((96, 140, 72)),
            "Road": mat((58, 58, 62)),
            "RoadLine": mat((236, 236, 220)),
            "BusBody": mat((214, 168, 36)),
            "BusRoof": mat((236, 236, 236)),
            "Glass": mat((70, 110, 140), 200, _Glossiness=0.9),
            "Tyre": mat((24, 24, 24)),
            "Concrete": mat((160, 156, 150)),
            "ShelterRoof": mat((40, 90, 150)),
            "ShelterGlass": mat((170, 210, 230), 140),
            "Steel": mat((130, 134, 140), _Metallic=0.8),
            "Sign": mat((20, 110, 200)),
            "PickBay": mat((60, 170, 80)),
            "DropBay": mat((220, 120, 30)),
            "BusMarker": mat((230, 40, 40)),
        },
    }
