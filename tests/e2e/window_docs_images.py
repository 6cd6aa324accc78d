#!/usr/bin/env python3
"""Takes the screenshots of the user's guide from the running program, so that the pictures
follow the program.

Starts tralm on a new drawing and draws a small plan on its sheet through the script commands
(a room, a red table, a blue round table, a dimension, a leader note and a text); lays the
document window and its panels side by side; then takes, each once the screen has stopped
changing:

    window.png       the document window with the plan, and the tool panel beside it
    layout.png       the layout sheet, which places the plan's sheet on the paper
    selection-panel.png  the inspector, showing the selected red table
    layers.png       the layer panel
    palette.png      the palette of "Rectangle by Numbers" ("5"), opened under the pointer
    preferences.png  the Preferences window

Each picture must hold a picture: more than a handful of colours and no large unpainted
(black) area; the drawing's red and blue in the window, and the table's red in the inspector.
With TRALM_DOCS_IMAGES naming a folder (the source tree's docs/images, to renew the guide's
pictures) the pictures are written there as PNG; without it nothing is written.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import sys
import tempfile

import screen_pictures as pictures
import window_session as ws
from window_values_preferences import geometry

SHEET = 'documents[1]/sections["section1"]'
# The plan, in the sheet's millimetres about its origin, the middle of the paper.
PLAN = [
    ("rect", "{xOrigin = -120; yOrigin = -80; widthOfRectangle = 240; heightOfRectangle = 150;}"),
    ("rect", "{xOrigin = -95; yOrigin = -50; widthOfRectangle = 80; heightOfRectangle = 45;}"),
    ("circle", "{xCenter = 55; yCenter = 10; scriptingRadius = 28;}"),
    ('"straight dim"', "{xFirst = -120; yFirst = -80; xSecond = 120; ySecond = -80; "
                       "xThird = -120; yThird = -92; scriptingDistance = 240;}"),
    ("label", "{xCoordinate = (-40, -10, 10); yCoordinate = (-20, 25, 25); "
              "scriptingContent = Table;}"),
    ("string", '{scriptingContent = "Ground floor"; xOrigin = -110; yOrigin = 55; '
               'scriptingFont = "Osaka 16";}'),
]
FILLS = [("rects[2]", "rgb(65535, 19000, 19000)"), ("circles[1]", "rgb(19000, 38000, 65535)")]
# Where the windows go on the 1280 × 1024 screen, as no window manager places them: the panels
# beside the document window, which is as high as the tool panel. (A window that has not
# painted yet stays unpainted when moved over another window.)
DOCUMENT_WIDTH = 900
PLACES = {"Tools": (905, 0), "Inspector": (1015, 0), "Layers": (1015, 380)}


def is_red(r, g, b):
    return r > 200 and g < 110 and b < 110


def is_blue(r, g, b):
    return b > 200 and r < 110 and g < 180


def place(window, x, y):
    """Moves the window and waits until it is there. No --sync: a panel that has not painted
    yet never reports the move it waits for."""
    ws.xdotool("windowmove", window, x, y)
    ws.wait_for("a window to move", lambda: geometry(window)[:2] == (x, y))
    ws.xdotool("windowraise", window)


def steady(what, region, wanted):
    """The region of the screen once it passes wanted in every look while the screen holds
    still (window_session.still). The looks are compared by wanted's answer, not by their
    pixels: the palette opens with a field's text cursor blinking every half second, and on a
    busy machine the looks take longer than that, so that its pixels would never hold still."""
    left, top, width, height = region
    last = []

    def region_of(picture):
        return pictures.cut(picture, left, top, left + width, top + height)

    def look():
        found = ws.still(lambda picture: wanted(region_of(picture)), pictures.from_xwd)
        if found is None:
            return None
        last[:] = [region_of(found[1])]
        return last[0] if found[0] else None

    try:
        return ws.wait_for(what, look)
    except SystemExit:
        # The last look, as a PNG picture, where TRALM_E2E_SHOT says.
        if os.environ.get("TRALM_E2E_SHOT") and last:
            with open(os.environ["TRALM_E2E_SHOT"], "wb") as f:
                f.write(pictures.png(last[0]))
        raise


def painted(picture, least_colours=8):
    """A picture of something: several colours, and nothing left unpainted."""
    return pictures.colours(picture) >= least_colours and not pictures.unpainted(picture)


def keep(shots, name, picture):
    shots[name] = picture
    width, height, _ = picture
    print(f"{name}: {width} x {height}, {pictures.colours(picture)} colours")


def draw_plan(tool):
    ws.script(tool, "set", "documents[1]/scriptingCurrentSection", f"to=ref({SHEET})")
    for kind, values in PLAN:
        made = ws.script(tool, "make", f"new={kind}", f"at=ref({SHEET})",
                         f"withProperties={values}")
        assert made.startswith("ref("), made
    for shape, colour in FILLS:
        ws.script(tool, "set", f"{SHEET}/{shape}/scriptingFillColor", f"to={colour}")
    ws.script(tool, "addToSelectedShapes", f"{SHEET}/rects[2]")


def lay_out_windows(app, document):
    """Places the panels and sizes the document window; answers the panels by title and the
    region of the document window with the tool panel."""
    panels = {}
    for title, (x, y) in PLACES.items():
        panels[title] = ws.wait_for(f"the {title} panel",
                                    lambda t=title: ws.shown_window(app.pid, t))
        place(panels[title], x, y)
    tools_x, _, tools_width, tools_height = geometry(panels["Tools"])
    ws.xdotool("windowsize", "--sync", document, DOCUMENT_WIDTH, tools_height)
    ws.xdotool("windowraise", document)
    return panels, (0, 0, tools_x + tools_width, tools_height)


def take_shots(app, tool, document, panels, window):
    shots = {}
    keep(shots, "window.png", steady(
        "the plan in the window", window,
        lambda p: painted(p) and pictures.count(p, is_red) > 500 and
        pictures.count(p, is_blue) > 500))
    # The inspector follows the selection: its fill well shows the table's red.
    keep(shots, "selection-panel.png", steady(
        "the inspector", geometry(panels["Inspector"]),
        lambda p: painted(p) and pictures.count(p, is_red) > 20))
    keep(shots, "layers.png", steady("the layer panel", geometry(panels["Layers"]), painted))

    ws.script(tool, "set", "documents[1]/scriptingCurrentSection",
              "to=ref(documents[1]/sections[1])")
    keep(shots, "layout.png", steady(
        "the layout sheet", window,
        lambda p: painted(p) and pictures.count(p, is_red) > 500 and p != shots["window.png"]))
    ws.script(tool, "set", "documents[1]/scriptingCurrentSection", f"to=ref({SHEET})")

    # The palette opens with its OK button under the pointer, here over the sheet.
    before = ws.shown_windows(app.pid)
    ws.xdotool("windowfocus", "--sync", document)
    pointer = (600, 500)
    ws.xdotool("mousemove", "--sync", *pointer)
    ws.xdotool("key", "5")
    palette = ws.wait_for("the palette", lambda: next(iter(ws.shown_windows(app.pid) - before),
                                                      None))
    x, y, width, height = ws.wait_for("the palette's place", lambda: geometry(palette))
    assert x <= pointer[0] < x + width and y <= pointer[1] < y + height, (pointer, x, y)
    # Off the document window, where it paints.
    place(palette, 20, 700)
    keep(shots, "palette.png", steady("the palette painted", geometry(palette), painted))
    ws.xdotool("key", "Escape")
    ws.wait_for("the palette closed", lambda: palette not in ws.shown_windows(app.pid))

    ws.xdotool("windowfocus", "--sync", document)
    ws.xdotool("key", "ctrl+comma")
    preferences = ws.wait_for("the Preferences window",
                              lambda: ws.shown_window(app.pid, "Preferences"))
    place(preferences, 300, 120)
    keep(shots, "preferences.png", steady("the preferences painted", geometry(preferences),
                                          painted))
    ws.xdotool("windowfocus", "--sync", preferences)
    ws.xdotool("key", "Escape")
    ws.wait_for("the Preferences closed", lambda: ws.shown_window(app.pid, "Preferences") is None)
    return shots


def main():
    args = ws.script_arguments()
    tool = args.tralm_script
    folder = os.environ.get("TRALM_DOCS_IMAGES")
    with tempfile.TemporaryDirectory() as work:
        with ws.tralm_untitled(args, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            document = ws.wait_for("the new document's window",
                                   lambda: ws.xdotool_search(app.pid, "Untitled"))
            panels, window = lay_out_windows(app, document)
            draw_plan(tool)
            shots = take_shots(app, tool, document, panels, window)
            ws.script(tool, "quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"
    if folder:
        os.makedirs(folder, exist_ok=True)
        for name, picture in shots.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(pictures.png(picture))
        print(f"pictures written to {folder}")
    print("docs images passed")


if __name__ == "__main__":
    sys.exit(main())
