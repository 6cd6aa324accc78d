#!/usr/bin/env python3
"""Saves drawings as SFC and opens them again as a user did, in a real window on the X server
in DISPLAY: what comes back means what went out.

Figures placed on no layer: opens an SFC drawing typed by hand
(tests/exchange/sxf/fixtures/symbols_on_no_layer.sfc: two lines on the layers BASE and ROAD,
three symbol figures placed with layer code 0), adds a layer with the layer panel's + button
(it goes to the top of the list), saves as SFC through Save As… typing a ".sfc" name (the
panel shows the SFC kind for it), quits, and opens the saved file. Every layer holds as many shapes, by name, as the fixture's own
features on it (the placements on no layer are shown on "untitled"), the new layer none; the
written placements keep code 0, and the layer table gains nothing but the new layer.

A drawing made in the program (the fixture program's "write-plate"): an unfilled plate with a
bore and four bolt holes, a square hatched "Cross-hatch", and the texts "Ø60", "4× Ø12 THRU"
and "≒ 5 €". Saved as SFC the same way (the panel, which offers the drawing's own kind, shows
the SFC kind once the ".sfc" name is typed) and opened again: as many closed outlines (outlines and
holes), the hatch under its name, Ø as φ. The save's alert lists "€", which has no Shift-JIS
form, and nothing about holes or Ø.

A new drawing with a text, as a user made it: the drawing the program starts with (File ▸
New's), "S" and a click open the text palette, "ABC" typed over its text and Return, a click
places the text. Save As… with a ".sfc" name: the palette "Font names to write into the file"
asks for the font of the text before the save, and the file defines that font before the text,
which names it 1.

What the program holds is asked over its scripting bus (the layer panel's counts, the shapes'
outlines, hatches and texts), what the file panel and the alert show over the accessibility
bus (only the first window is painted on this bare X server); the
written files are read by a reader of the form's own.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import collections
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "exchange", "sxf"))
import window_session as ws  # noqa: E402
from accessible_tree import TRALM_ACCESSIBLE, Tree, keep_in  # noqa: E402
from independent_sfc_reader import font_and_layer_faults, read  # noqa: E402
from sfc_kept_fields import placements, table, texts, values  # noqa: E402
from window_draw_basic import click_at, move_to, waited  # noqa: E402
from window_exchange import quit_saving_the_drawing, save_as  # noqa: E402
from window_exchange_sxf import confirm, font_palettes  # noqa: E402
from window_letters_markers import in_palette  # noqa: E402
from window_values_preferences import geometry  # noqa: E402

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "exchange", "sxf",
                       "fixtures", "symbols_on_no_layer.sfc")
# Where the layer panel is put: its + button is the first of the row along its bottom edge,
# 4 pixels in from the panel's edges.
PANEL = (820, 60, 340, 240)
# The features of a sheet that are no shape: the tables and the sheet itself.
NO_SHAPE = ("layer_feature", "pre_defined_colour_feature", "user_defined_colour_feature",
            "pre_defined_font_feature", "user_defined_font_feature", "width_feature",
            "text_font_feature", "drawing_sheet_feature", "drawing_attribute_feature")


SFC_KIND = "SXF (SFC) (*.sfc)"


def shows_sfc_kind():
    """Waits for the Save panel to show the SFC kind in its list of file kinds, the combo box
    whose entries read "Name (*.extension)"."""
    tree = Tree()

    def kind():
        panel = tree.window("Save")
        kinds = [name for name in tree.names(panel, "combo box", depth=1) if "(*." in name] \
            if panel else []
        return kinds[0] if kinds else None
    waited(f"the Save panel to show {SFC_KIND}", lambda: kind() == SFC_KIND)


def sheet_layers(blocks):
    """The shapes the sheet of an SFC file draws, counted by the name of their layer; features
    on no layer (code 0) under None. A figure's features come before its sfig_org_feature, the
    sheet's last, before the drawing_sheet_feature."""
    names = [name for name in table(blocks, "layer_feature")]
    pending = []
    for _, _, keyword, params, _ in blocks:
        if keyword.endswith("_org_feature"):
            pending = []
        elif keyword == "drawing_sheet_feature":
            break
        elif keyword not in NO_SHAPE:
            pending.append(int(values(params)[0]))
    return collections.Counter(names[code - 1] if code else None for code in pending)


class Bus:
    """The program as a script sees it, through tralm-script."""

    def __init__(self, tool):
        self.tool = tool

    def get(self, path):
        reply = ws.script(self.tool, "get", path)
        return reply[1:-1].replace('\\"', '"').replace("\\\\", "\\") \
            if reply.startswith('"') and reply.endswith('"') else reply

    def count(self, path):
        return int(ws.script(self.tool, "count", path))

    def layer_counts(self):
        """Each layer's name and the shapes on it, as the layer panel counts them."""
        layers = "documents[1]/layers"
        return {self.get(f"{layers}[{i}]/layerName"): int(self.get(f"{layers}[{i}]/scriptingCountOfShapes"))
                for i in range(1, self.count(layers) + 1)}

    def shapes(self):
        """Every shape of every sheet as (class, path)."""
        sheets = "documents[1]/sections"
        for i in range(1, self.count(sheets) + 1):
            shapes = f"{sheets}[{i}]/shapes"
            for j in range(1, self.count(shapes) + 1):
                yield self.get(f"{shapes}[{j}]/scriptingClassName"), f"{shapes}[{j}]"

    def drawn(self):
        """What the drawing draws: its closed outlines (each closed outline and each hole),
        the hatches of its shapes and its texts, sorted."""
        closed, hatches, lines = 0, [], []
        for kind, path in self.shapes():
            if kind in ("polygon", "spline"):
                closed += self.get(f"{path}/scriptingClosedPath") == "true"
                closed += int(self.get(f"{path}/scriptingCountOfInsides"))
            elif kind in ("circle", "ellipse", "rect"):
                closed += 1
            if kind == "string":
                lines.append(self.get(f"{path}/scriptingContent"))
            hatch = self.get(f"{path}/scriptingHatchName")
            if hatch:
                hatches.append(hatch)
        return closed, sorted(hatches), sorted(lines)


def opened(app, name, bus):
    """The document window of the file, the fonts confirmed on the way, once scripts reach the
    program."""
    def document():
        palettes = font_palettes(app)
        confirm(palettes)
        return None if palettes else ws.xdotool_search(app.pid, name)
    window = waited(f"the window of {name}", document)
    xdotool = ws.xdotool
    xdotool("windowsize", "--sync", window, 1200, 900)
    xdotool("windowmove", "--sync", window, 0, 0)
    xdotool("windowfocus", "--sync", window)
    waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
    waited(f"{name} on the bus", lambda: bus.count("documents") == 1)
    return window


def quit_program(app, window):
    ws.xdotool("windowfocus", "--sync", window)
    ws.xdotool("key", "ctrl+q")
    assert ws.wait_to_end(app, "Ctrl+Q") == 0, f"ended with {app.returncode}"


def add_layer_with_the_plus_button(app, bus, name):
    """Layers ▸ +: the new layer's sheet, its name typed over the proposed one and confirmed."""
    before = bus.count("documents[1]/layers")
    panel = waited("the layer panel", lambda: ws.shown_window(app.pid, "Layers"))
    x, y, width, height = PANEL
    ws.xdotool("windowmove", "--sync", panel, x, y)
    ws.xdotool("windowsize", "--sync", panel, width, height)
    ws.xdotool("windowraise", panel)
    ws.xdotool("mousemove", "--sync", x + 4 + 16, y + height - 4 - 12)
    ws.xdotool("click", 1)
    sheet = waited("the new layer's sheet", lambda: ws.shown_window(app.pid, "Layer"))
    ws.xdotool("windowfocus", "--sync", sheet)
    # The name field has the focus with the proposed name selected: typing replaces it.
    ws.xdotool("type", name)
    ws.xdotool("key", "Return")
    waited("the sheet to close", lambda: ws.shown_window(app.pid, "Layer") is None)
    waited("the new layer", lambda: bus.count("documents[1]/layers") == before + 1)


def figures_on_no_layer(args, bus, work):
    source = os.path.join(work, "survey.sfc")
    shutil.copyfile(FIXTURE, source)
    theirs = read(source)
    by_layer = sheet_layers(theirs)
    assert by_layer == {"BASE": 1, "ROAD": 1, None: 3}, by_layer
    # What the program shows for features on no layer.
    expected = {("untitled" if name is None else name): count for name, count in by_layer.items()}

    saved = os.path.join(work, "saved.sfc")
    with ws.tralm_running(args, source, work, **TRALM_ACCESSIBLE) as app:
        window = opened(app, "survey.sfc", bus)
        assert bus.layer_counts() == expected, bus.layer_counts()
        add_layer_with_the_plus_button(app, bus, "NEW")
        assert bus.get("documents[1]/layers[1]/layerName") == "NEW", "the new layer is not on top"
        save_as(app, window, saved, palette=True, typed=shows_sfc_kind)
        # The new layer is in the SFC file, not yet in a drawing file: quitting asks.
        quit_saving_the_drawing(app, window)

    ours = read(saved)
    places = placements(ours)
    for figure in ("SYM1", "SYM2", "SYM3"):
        assert [layer for layer, _, _ in places.get(figure, [])] == [0], places
    layers = table(ours, "layer_feature")
    assert layers == ["NEW", "BASE", "ROAD"], f"layer table written: {layers}"

    with ws.tralm_running(args, saved, work) as app:
        window = opened(app, "saved.sfc", bus)
        got = bus.layer_counts()
        assert got == dict(expected, NEW=0), f"after a save and reopen {got}, read {expected}"
        quit_program(app, window)
    print(f"figures on no layer passed: {got}")


def plate_hatch_and_texts(args, bus, work):
    document = os.path.join(work, "plate.vexo")
    ws.run([args.fixture, "write-plate", document])
    saved = os.path.join(work, "plate.sfc")
    with ws.tralm_running(args, document, work, **TRALM_ACCESSIBLE) as app:
        window = opened(app, "plate.vexo", bus)
        closed, hatches, lines = bus.drawn()
        assert (closed, hatches, lines) == (7, ["Cross-hatch"], ["4× Ø12 THRU", "Ø60", "≒ 5 €"]), \
            (closed, hatches, lines)
        before, told = ws.shown_windows(app.pid), []

        def read_alert(shown):
            tree = Tree()
            told.append(waited("the alert's text", lambda: tree.alert_texts()))
        save_as(app, window, saved, palette=True, on_alert=read_alert, typed=shows_sfc_kind)
        # An alert shown with the window's new title, after the save stopped waiting.
        for late in ws.shown_windows(app.pid) - before:
            read_alert(late)
            ws.xdotool("windowfocus", "--sync", late)
            ws.xdotool("key", "Return")
        quit_program(app, window)

    assert len(told) == 1 and len(told[0]) == 1, f"the save told {told}"
    alert = told[0][0]
    print(f"the save's alert: {alert!r}")
    assert '1 text with characters a file cannot hold written as "?": €' in alert, alert
    assert not re.search(r"\bholes?\b", alert) and "Ø" not in alert, alert

    ours = read(saved)
    written, _ = texts(ours)
    assert sorted(t for k, t in written if k == "text_string_feature") == \
        ["4× φ12 THRU", "φ60", "≒ 5 ?"], written
    # Each hole a closed curve of its own: a spline closed, or a polyline ending where it
    # starts.
    outlines = 0
    for _, _, keyword, params, _ in ours:
        v = values(params)
        if keyword == "spline_feature":
            outlines += int(v[4]) == 0
        elif keyword == "polyline_feature":
            outlines += (v[5][0], v[6][0]) == (v[5][-1], v[6][-1])
    assert outlines >= 6, f"{outlines} closed curves written for the plate and its holes"

    with ws.tralm_running(args, saved, work) as app:
        window = opened(app, "plate.sfc", bus)
        after = bus.drawn()
        assert after == (closed, hatches, ["4× φ12 THRU", "φ60", "≒ 5 ?"]), \
            f"reopened {after}, saved {closed, hatches, lines}"
        quit_program(app, window)
    print(f"plate, hatch and texts passed: {after}")


def new_drawing_text_fonts(args, bus, work):
    saved = os.path.join(work, "letters.sfc")
    with ws.tralm_untitled(args, work) as app:
        waited("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
        window = waited("the new drawing's window", lambda: ws.xdotool_search(app.pid, "Untitled"))
        ws.xdotool("windowraise", window)
        ws.xdotool("windowfocus", "--sync", window)
        x, y, width, height = geometry(window)
        # On the paper, which fills the middle of the window.
        start = (x + width // 2 - 100, y + height // 2)
        place = (start[0] + 60, start[1] + 30)
        ws.xdotool("key", "s")
        in_palette(app, window, start, lambda: (
            ws.xdotool("key", "ctrl+a"), ws.xdotool("type", "ABC"), ws.xdotool("key", "Return")))
        move_to(place[0] - 10, place[1])
        click_at(*place)
        waited("the text on the sheet", lambda: bus.drawn()[2] == ["ABC"])

        asked = []
        save_as(app, window, saved, palette=True,
                on_fonts=lambda shown, title: asked.append(title))
        assert asked == ["Font names to write into the file"], f"the save showed {asked}"
        quit_saving_the_drawing(app, window)

    faults = font_and_layer_faults(saved)
    assert not faults, faults
    blocks = read(saved)
    fonts = table(blocks, "text_font_feature")
    assert fonts == ["Osaka"], f"text fonts written: {fonts}"
    written = [(values(p)[3], int(values(p)[2])) for _, _, k, p, _ in blocks
               if k == "text_string_feature"]
    assert written == [("ABC", 1)], f"texts written (text, font): {written}"
    print(f"a new drawing's text passed: fonts {fonts}, texts {written}")


def main():
    args = ws.script_arguments()
    bus = Bus(args.tralm_script)
    with tempfile.TemporaryDirectory() as session:
        keep_in(session)
        with tempfile.TemporaryDirectory() as work:
            figures_on_no_layer(args, bus, work)
        with tempfile.TemporaryDirectory() as work:
            plate_hatch_and_texts(args, bus, work)
        with tempfile.TemporaryDirectory() as work:
            new_drawing_text_fonts(args, bus, work)


if __name__ == "__main__":
    main()
