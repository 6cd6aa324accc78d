#!/usr/bin/env python3
"""Document values, preferences and short-cut keys set as a user would, in a real window on
the X server in DISPLAY, and what they leave behind.

The settings (a folder of their own) give the three sheets keys of their own to open them
by. Starts tralm on a document holding the red rectangle and the part items A and B. The
document values: "Bridge 7" as contract name, the first date's "Today" button, OK; Ctrl+S.
The preferences: the page of values in advance, "+" under the letters, "ABC", OK. The
short-cut keys: "Place Part" chosen by typing, Tab to its key field, Alt+9, OK; quit. Then
reads back the saved document with plistlib (the contract name and a first date that is no
longer the template's) and the settings through the fixture (the letters end with "ABC",
"createPart" has ⌥9). Started again, Alt+9 and a click place a second part.
"""
import json
import os
import plistlib
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_session import window_arguments  # noqa: E402
from window_session import wait_to_end  # noqa: E402
from window_draw_basic import click_at, move_to, open_on_red_rectangle, waited  # noqa: E402
from window_session import (file_state, is_changed, read_back, run,  # noqa: E402
                            save_and_quit, screenshot, settled, shown_window, tralm_running,
                            xdotool, xdotool_search)

# The keys the settings give the three sheets, and the key the test gives "Place Part".
OPENERS = {"showDocumentValueEditPalette": ("⌥⇧V", "alt+shift+v"),
           "showUserDefaultsPanel": ("⌥⇧U", "alt+shift+u"),
           "showShortCutKeyEditPalette": ("⌥⇧K", "alt+shift+k")}
# Under the C locale a date field takes a Tab per section: the first date's "Today" button
# is this many Tabs after the contract name.
TABS_TO_FIRST_TODAY = 24


def geometry(window):
    shell = dict(line.split("=", 1) for line in
                 xdotool("getwindowgeometry", "--shell", window).splitlines() if "=" in line)
    return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])


def opened(app, window, keys, title):
    """The sheet of that title, opened from the document window by its keys and focused."""
    xdotool("windowfocus", "--sync", window)
    xdotool("key", keys)
    sheet = waited(f"the window \"{title}\"", lambda: shown_window(app.pid, title))
    xdotool("windowfocus", "--sync", sheet)
    return sheet


def closed(app, title):
    waited(f"the window \"{title}\" to close", lambda: shown_window(app.pid, title) is None)


def toolbar_words(x0, y0, width):
    """The words of the preferences' toolbar as (left, right) screen columns, left to right:
    runs of dark pixels on the rows through the words, parted by gaps wider than a letter's."""
    _, _, rgb = screenshot()
    dark = sorted({x for x in range(x0, x0 + width // 2) for y in range(y0 + 20, y0 + 31, 2)
                   if max(rgb(x, y)) < 110})
    words = []
    for x in dark:
        if words and x - words[-1][1] <= 6:
            words[-1][1] = x
        else:
            words.append([x, x])
    return words


def set_values(app, window, document):
    sheet = opened(app, window, OPENERS["showDocumentValueEditPalette"][1], "Document Values")
    # The sheet opens in the contract name.
    xdotool("type", "Bridge 7")
    xdotool("key", *["Tab"] * TABS_TO_FIRST_TODAY, "space", "Return")
    closed(app, "Document Values")
    assert sheet
    xdotool("windowfocus", "--sync", window)
    waited("the title to mark the changed values", lambda: is_changed(window))
    unsaved = file_state(document)
    xdotool("key", "ctrl+s")
    waited("the document to be saved", lambda: file_state(document) != unsaved)


def add_letter(app, window):
    panel = opened(app, window, OPENERS["showUserDefaultsPanel"][1], "Preferences")
    x0, y0, width, height = geometry(panel)
    words = waited("the toolbar's three pages", lambda: (lambda w: w if len(w) == 3 else None)(
        toolbar_words(x0, y0, width)))
    click_at((words[2][0] + words[2][1]) // 2, y0 + 25)
    # The five lists side by side, the letters the third; its "+" below it. The new row opens
    # for typing; Return ends the typing, the second Return is OK.
    click_at(x0 + width // 2, y0 + height - 89)
    xdotool("type", "ABC")
    xdotool("key", "Return", "Return")
    closed(app, "Preferences")


def give_place_part_a_key(app, window):
    opened(app, window, OPENERS["showShortCutKeyEditPalette"][1], "Short-cut Keys")
    # The list has the keyboard; typing a name chooses it, Tab goes on to its key field,
    # Return confirms the key, the second Return is OK.
    xdotool("type", "place")
    xdotool("key", "Tab", "alt+9", "Return", "Return")
    closed(app, "Short-cut Keys")


def setting(args, env, key):
    return json.loads(run([args.fixture, "setting", key], env=env).stdout)[0]


def document_values(path):
    """Element 0 of the saved document: its values by key."""
    with open(path, "rb") as f:
        return plistlib.load(f)[0]


def main():
    args = window_arguments()

    with tempfile.TemporaryDirectory() as work:
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
        for command, (key, _) in OPENERS.items():
            run([args.fixture, "shortcut", f"{command}={key}"], env=env)
        document = os.path.join(work, "plan.vexo")
        run([args.fixture, "write-parts-texts", document])
        before = read_back(args.fixture, document)
        template = document_values(document)
        assert isinstance(template["document_date_1"], dict), template

        with tralm_running(args, document, work, LC_ALL="C.UTF-8") as app:
            # At the size it opens at: over a window made larger, the preferences stay unpainted.
            window = waited("the document window", lambda: xdotool_search(app.pid))
            xdotool("windowfocus", "--sync", window)
            waited("the red rectangle on screen", lambda: settled(lambda b: True))
            set_values(app, window, document)
            add_letter(app, window)
            give_place_part_a_key(app, window)
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "ctrl+q")
            assert wait_to_end(app, "Ctrl+Q") == 0

        values = document_values(document)
        assert values.get("contract__name") == "Bridge 7", values
        assert isinstance(values["document_date_1"], dict), values
        assert values["document_date_1"] != template["document_date_1"], values
        letters = setting(args, env, "letterStr")
        assert letters[-1] == "ABC", letters
        keys = {entry["commandName"]: entry["shortCutKey"]
                for entry in setting(args, env, "shortCutKeys")}
        assert keys.get("createPart") == "⌥9", keys

        with tralm_running(args, document, work, LC_ALL="C.UTF-8") as app:
            window, _, _, sheet, _ = open_on_red_rectangle(app, before[0])
            xdotool("key", "alt+9")
            # The list of part items opens on the first, A.
            opened_list = waited("the part list", lambda: shown_window(app.pid, "Parts"))
            xdotool("windowfocus", "--sync", opened_list)
            xdotool("key", "Return")
            closed(app, "Parts")
            xdotool("windowfocus", "--sync", window)
            place = sheet.pixel(150, 0)
            move_to(*place)
            click_at(*place)
            waited("the title to mark the placed part", lambda: is_changed(window))
            save_and_quit(app, window, document)

        after = read_back(args.fixture, document)
        assert [s[0] for s in after].count("KRVPart") == 2, after
    print("document values, preferences and short-cut keys passed")


if __name__ == "__main__":
    main()
