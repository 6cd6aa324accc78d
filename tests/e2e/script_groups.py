#!/usr/bin/env python3
"""Groups shapes over the session bus and checks the resources they draw with stay whole.

Starts tralm on its new document and, with tralm-script, makes a layer and a line hatch of two
parts, two rects on that layer (one drawn with the hatch), makes them the members of a group,
turns the group by 90 degrees, tries to delete the hatch while a member draws it (refused, with
the reason), duplicates the group and moves the copy, and makes and deletes a second, empty
layer. Our reader then finds in the saved file two groups of two turned rects each, 100 mm
apart, on the layer, and the hatch with its two parts.

Run under dbus-run-session, on a virtual X server of its own (with_xvfb.py)."""
import os
import subprocess
import sys
import tempfile
import urllib.parse

import window_session as ws

DOCUMENT = "documents[1]"
SECTION = f'{DOCUMENT}/sections["section1"]'
HATCH = f'{DOCUMENT}/hatches["cross"]'


def path_of(reference):
    """The path inside a reply "ref(PATH)"."""
    assert reference.startswith("ref(") and reference.endswith(")"), reference
    return reference[len("ref("):-1]


def read_groups(fixture, copy):
    """The hatches as {name: parts} and the groups as lists of members, each
    (class, x, y, width, height, angle, layer, hatch), as the fixture reads the copy."""
    lines = subprocess.run([fixture, "read-hatched-groups", copy], check=True,
                           capture_output=True, text=True).stdout.split("\n")
    hatches, groups, others = {}, [], []
    for words in (line.split() for line in lines if line.strip()):
        if words[0] == "hatch":
            hatches[urllib.parse.unquote(words[1])] = int(words[2])
        elif words[0] == "group":
            groups.append([])
        elif words[0] == "member":
            groups[-1].append((words[1], *map(float, words[2:7]),
                               urllib.parse.unquote(words[7]), urllib.parse.unquote(words[8])))
        else:
            others.append(words)
    return hatches, groups, others


def main():
    args = ws.script_arguments()
    tool = args.tralm_script

    def script(*words):
        return ws.script(tool, *words)

    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, "copy.vexo")
        with ws.tralm_untitled(args, work) as app:
            ws.wait_for("the program's bus name", lambda: ws.bus_name_owned("org.tralm.Tralm"))
            ws.wait_for("the new document's window", lambda: ws.xdotool_search(app.pid, "Untitled"))
            section = f"ref({SECTION})"
            script("set", f"{DOCUMENT}/scriptingCurrentSection", f"to={section}")
            layers = int(script("count", f"{DOCUMENT}/layers"))

            script("make", "new=layer", f"at=ref({DOCUMENT}/layers)",
                   "withProperties={scriptingLayerName = walls;}")
            script("make", "new=hatch", f"at=ref({DOCUMENT}/hatches)",
                   "withProperties={scriptingHatchName = cross; scriptingKind = hTcG;}")
            for degree in (45, 135):
                script("make", "new=hatchPart", f"at=ref({HATCH}/hatchValues)",
                       f"withProperties={{scriptingDegree = {degree}; scriptingOffset = 0; "
                       "scriptingPitch = 3;}")
            assert script("count", f"{HATCH}/hatchValues") == "2"

            # A wide rect drawn with the hatch and a small one above it: 60 × 40 in all.
            hatched = script("make", "new=rect", f"at={section}",
                             "withProperties={xOrigin = 0; yOrigin = 0; widthOfRectangle = 60; "
                             "heightOfRectangle = 20; scriptingLayerName = walls; "
                             "scriptingHatchName = cross;}")
            plain = script("make", "new=rect", f"at={section}",
                           "withProperties={xOrigin = 0; yOrigin = 30; widthOfRectangle = 10; "
                           "heightOfRectangle = 10; scriptingLayerName = walls;}")
            assert script("get", f"{path_of(hatched)}/scriptingHatchName") == "cross"
            group = path_of(script("make", "new=group", f"at={section}"))
            script("set", f"{group}/scriptingChildren", f"to=({hatched}, {plain})")
            assert script("count", f"{group}/rects") == "2"
            assert script("count", f"{SECTION}/rects") == "0", "the members left the sheet"

            script("rotate", group, "angle=90")
            bounds = script("get", f"{group}/scriptingBounds").replace(" ", "")
            assert bounds == "(10,-10,40,60)", bounds

            # A member draws the hatch: deleting it is refused and says why.
            refused = ws.tralm_script(tool, "delete", HATCH)
            assert refused.returncode == 2, refused
            assert "-10028" in refused.stderr and "in use" in refused.stderr, refused
            assert script("count", f"{HATCH}/hatchValues") == "2"

            copies = script("duplicate", group)
            assert copies.count("/groups[id:") == 1, copies
            assert script("count", f"{SECTION}/groups") == "2"
            # The copy has members of its own: moving it leaves the original where it was.
            script("move", copies, "horizontalDistance=100")

            script("make", "new=layer", f"at=ref({DOCUMENT}/layers)",
                   "withProperties={scriptingLayerName = spare;}")
            assert int(script("count", f"{DOCUMENT}/layers")) == layers + 2
            script("delete", f'{DOCUMENT}/layers["spare"]')
            assert int(script("count", f"{DOCUMENT}/layers")) == layers + 1

            script("save", DOCUMENT, f'File="{copy}"', "FileType=code(VEXO)")
            script("quit", "saving=no")
            assert app.wait(timeout=60) == 0, "tralm did not end cleanly"

        hatches, groups, others = read_groups(args.fixture, copy)
        assert hatches.get("cross") == 2, hatches
        assert not others, others
        assert len(groups) == 2, groups
        # Turned about the centre (30, 20) of their bounds: the wide rect now stands upright.
        # A quarter turn swaps a rect's sides and keeps its angle in [0, 90): 0.
        expected = [("KRVRectangle", 30.0, -10.0, 20.0, 60.0, 0.0, "walls", "cross"),
                    ("KRVRectangle", 10.0, -10.0, 10.0, 10.0, 0.0, "walls", "-")]
        for shift, members in zip((0, 100), groups):
            assert len(members) == 2, groups
            for member, want in zip(members, expected):
                assert member[0] == want[0] and member[6:] == want[6:], (member, want)
                want = (want[1] + shift, *want[2:6])
                assert all(abs(a - b) < 1e-6 for a, b in zip(member[1:6], want)), (member, want)
    print("script groups passed")


if __name__ == "__main__":
    sys.exit(main())
