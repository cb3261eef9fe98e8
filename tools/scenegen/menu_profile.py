"""The company profile: the card on the main menu, the company panel, the editor with its two
name inputs, the logo and avatar choosers (with the gallery button), and the logo on the bus."""

from .common import binding, button, image, label, obj, rect, stretch
from . import menu_parts as m
from .profile_pictures import AVATARS, LOGOS

PROFILE = "profile"
PICKER = "picker"
NAME_LIMIT = 24
HINT = (120, 124, 132, 255)
CAPTION = (200, 205, 215, 255)


def call(method, arg=None):
    b = binding(method, PROFILE, "Profile")
    if arg is not None:
        b["arg"] = arg
    return b


def logo_image(id_, name, layout, on_click=None):
    comps = [layout, {"type": "Image", "color": [255, 255, 255, 255], "sprite": "companyLogo0"}]
    if on_click is not None:
        comps.append({"type": "Button", "onClick": on_click})
    return obj(id_, name, comps)


def avatar_frame(id_, name, layout, on_click=None, texture="avatar0"):
    """A framed avatar: the frame takes presses, its child shows the picture."""
    comps = [layout, image((255, 255, 255, 255))]
    if on_click is not None:
        comps.append({"type": "Button", "onClick": on_click})
    picture = obj(id_ + "Picture", "Picture", [rect((0, 0), (1, 1), size=(-8, -8)),
                                               {"type": "RawImage", "texture": texture}])
    return obj(id_, name, comps, [picture])


def card():
    """The main menu's profile card: the company logo and the two names; a press opens the company panel."""
    return obj("menuProfile", "MenuProfile", [
        rect((0, 1), pivot=(0, 1), position=(24, -96), size=(196, 64)), image((0, 0, 0, 150)),
        {"type": "Button", "onClick": [call("Company")]},
    ], [
        logo_image("menuCompanyLogo", "Logo", rect((0, 0.5), pivot=(0, 0.5), position=(6, 0), size=(52, 52))),
        label("menuCompanyName", "CompanyName", "", rect((0, 1), pivot=(0, 1), position=(64, -6), size=(130, 28)),
              size=20, bold=True, align="left"),
        label("menuOwnerName", "OwnerName", "", rect((0, 0), pivot=(0, 0), position=(64, 6), size=(130, 24)),
              size=17, align="left", color=CAPTION),
    ])


def bus_text():
    """The company name, written over the showroom coach's side below its windows, as the menu
    camera sees it."""
    return label("busText", "BusText", "", rect((0.5, 0), pivot=(0.5, 0), position=(-64, 334), size=(200, 30)),
                 size=19, bold=True, color=(255, 236, 170, 255))


def bus_logo():
    """On the side of the showroom bus the menu camera sees (its door side), below the windows
    and behind the garage's logo."""
    return obj("busLogo", "BusLogo", [{"type": "SpriteRenderer", "sprite": "companyLogo0"}],
               position=(-1.31, 1.45, 0.6), rotation=(0, 90, 0), scale=(0.9, 0.9, 0.9))


def company_panel():
    rows = [
        logo_image("panelCompanyLogo", "CompanyLogo", rect(position=(-150, 40), size=(150, 150))),
        avatar_frame("panelAvatar", "Avatar", rect(position=(150, 40), size=(150, 150))),
        label("panelCompanyName", "CompanyName", "", rect(position=(-150, -68), size=(260, 40)), size=26, bold=True),
        label("panelOwnerName", "OwnerName", "", rect(position=(150, -68), size=(260, 40)), size=26),
        button("companyEdit", "EditButton", "Edit", rect(position=(-110, -150), size=(180, 56)),
               [call("EditPanelButton")], color=m.ORANGE),
        button("companyClose", "CloseButton", "Close", rect(position=(110, -150), size=(180, 56)),
               [m.panel_call("companyPanel", "Hide"), m.panel_call("main", "Show")], color=m.GREY),
    ]
    return m.dialog("companyPanel", "CompanyPanel", "Your company", rows, box_size=(640, 430))


def name_input(id_, name, y, holder_id, on_select):
    hint = label(holder_id, "Placeholder", "", rect((0, 0), (1, 1), size=(-24, 0)), size=24, align="left", color=HINT)
    field = obj(id_, name, [rect(position=(90, y), size=(380, 54)), {
        "type": "InputField", "text": "", "characterLimit": NAME_LIMIT, "onSelect": [call(on_select)],
        "placeholder": holder_id}], [hint])
    return field


def edit_panel():
    rows = [
        label("editCompanyCaption", "CompanyCaption", "Company name", rect(position=(-200, 140), size=(200, 40)),
              size=24, color=CAPTION, align="right"),
        name_input("companyInput", "CompanyInput", 140, "companyNameholder", "whenComapnyNameEdit"),
        label("editOwnerCaption", "OwnerCaption", "Owner name", rect(position=(-200, 72), size=(200, 40)), size=24,
              color=CAPTION, align="right"),
        name_input("ownerInput", "OwnerInput", 72, "ownerNameholder", "whenOwnerNameEdit"),
        label("editLogoCaption", "LogoCaption", "Logo", rect(position=(-140, 16), size=(160, 30)), size=22,
              color=CAPTION),
        logo_image("editCompanyLogo", "CompanyLogo", rect(position=(-140, -62), size=(120, 120)),
                   [call("EditCompanyLogoPanel")]),
        label("editAvatarCaption", "AvatarCaption", "Avatar", rect(position=(140, 16), size=(160, 30)), size=22,
              color=CAPTION),
        avatar_frame("editAvatar", "Avatar", rect(position=(140, -62), size=(120, 120)), [call("EditAvatarLogoPanel")]),
        button("editSave", "SaveButton", "Save", rect(position=(0, -190), size=(220, 60)), [call("save")],
               color=m.ORANGE),
    ]
    return m.dialog("editPanel", "EditPanel", "Company profile", rows, box_size=(760, 520))


def grid_position(i, columns=3, step=(150, 150), top=70):
    row, col = divmod(i, columns)
    return ((col - (columns - 1) / 2) * step[0], top - row * step[1])


def logo_chooser():
    rows = [logo_image(f"chooseLogo{i}", f"Logo{i}", rect(position=grid_position(i), size=(120, 120)),
                       [call("SelectCompanyLogo", i)]) for i in range(len(LOGOS))]
    rows.append(button("logoBack", "BackButton", "Back", rect(position=(0, -190), size=(200, 54)),
                       [m.panel_call("companyLogoPanel", "Hide"), m.panel_call("editPanel", "Show")], color=m.GREY))
    for i, row in enumerate(rows[:len(LOGOS)]):
        row["components"][1]["sprite"] = f"companyLogo{i}"
    return m.dialog("companyLogoPanel", "CompanyLogoPanel", "Choose a logo", rows, box_size=(560, 520))


def avatar_chooser():
    rows = [avatar_frame(f"chooseAvatar{i}", f"Avatar{i}", rect(position=grid_position(i, columns=3, top=112,
                                                                                      step=(130, 128)),
                                                                  size=(110, 110)),
                         [call("SelectAvatarLogo", i)], texture=f"avatar{i}") for i in range(len(AVATARS))]
    rows += [
        button("pickFromGallery", "GalleryButton", "From your pictures", rect(position=(-60, -150), size=(300, 56)),
               [binding("OnPressShowPicker", PICKER, "PickerController")], color=m.GREEN),
        avatar_frame("pickedPreview", "Preview", rect(position=(170, -150), size=(64, 64)), texture="galleryIcon"),
        button("avatarBack", "BackButton", "Back", rect(position=(0, -216), size=(200, 50)),
               [m.panel_call("avatarLogoPanel", "Hide"), m.panel_call("editPanel", "Show")], color=m.GREY),
    ]
    return m.dialog("avatarLogoPanel", "AvatarLogoPanel", "Choose an avatar", rows, box_size=(560, 540))


def panels():
    return [company_panel(), edit_panel(), logo_chooser(), avatar_chooser()]


def controllers():
    profile = obj(PROFILE, "Profile", [{
        "type": "Profile",
        "OwnerNametext": "ownerInput",
        "ComapnyNametext": "companyInput",
        "CompanyNameholder": "companyNameholder",
        "AvatarNameholder": "ownerNameholder",
        "BusText": "busText",
        "MenuCompanynameholder": "menuCompanyName",
        "MenuOwnernameholder": "menuOwnerName",
        "ComapnyPanelCompanyNameholder": "panelCompanyName",
        "ComapnyPanelOwnerNameholder": "panelOwnerName",
        "editpanel": "editPanel",
        "mainpnl": "main",
        "CompanyPanel": "companyPanel",
        "CompanyLogoPanel": "companyLogoPanel",
        "AvatarLogoPanel": "avatarLogoPanel",
        "MenuProfile": "menuProfile",
        "Top": "top",
        "MenuCompanyLogo": "menuCompanyLogo",
        "CompanyPanelCompanyLogo": "panelCompanyLogo",
        "EditCompanyLogo": "editCompanyLogo",
        "BusLogo": "busLogo",
        "CompanyPicture": list(LOGOS),
        "ButtonSound": "buttonSound",
        "EditAvatarLogo": "editAvatarPicture",
        "CompanyPanelAvatarLogo": "panelAvatarPicture",
        "AvatarPicture": list(AVATARS),
    }])
    picker = obj(PICKER, "PickerController", [{
        "type": "PickerController",
        "image": "pickedPreviewPicture",
        "EditAvatarLogo": "editAvatarPicture",
        "CompanyPanelAvatarLogo": "panelAvatarPicture",
        "AvatarLogoPanel": "avatarLogoPanel",
        "editpanel": "editPanel",
    }])
    return [profile, picker]
