"""SFC files our writer makes, read by a reader of the form's own that shares no
code with the program's.

usage: independent_sfc_reader.py TRALM_SXF_DUMP WORK_FOLDER FIXTURE.sfc...

Each fixture (typed by hand as other programs write SFC files) is written
again by our writer through the dump tool; both must read here without error,
and the written file must hold the fixture's features kind by kind, with the
same texts, in the form other programs read: CP932, CRLF line ends, ids
ascending by 10, strings as \\'text\\', the drawing attribute in /*SXF3 blocks.
"""

import collections
import re
import subprocess
import sys
from pathlib import Path

BLOCK = re.compile(r"/\*(SXF3?)\s*#(\d+)\s*=\s*(\w+)\((.*?)\)\s*(SXF3?)\*/", re.S)


def parameters(text):
    """Strings are \\'text\\'; numbers and lists are quoted: '1.5', '(1,2)'."""
    params, i = [], 0
    while i < len(text):
        if text.startswith("\\'", i):
            end = text.index("\\'", i + 2)
            params.append(("string", text[i + 2:end]))
            i = end + 2
        elif text.startswith("'", i):
            end = text.index("'", i + 1)
            value = text[i + 1:end]
            if value.startswith("("):
                items = value[1:-1].split(",") if value != "()" else []
                params.append(("list", tuple(float(v) for v in items)))
            else:
                params.append(("number", float(value)))
            i = end + 1
        else:
            raise ValueError("a parameter neither quoted nor a string: " + text[i:i + 20])
        if i < len(text):
            if text[i] != ",":
                raise ValueError("no comma after a parameter: " + text[i:i + 20])
            i += 1
    return params


def read(path):
    """The blocks of a file: (opening mark, id, keyword, parameters, closing mark)."""
    text = Path(path).read_bytes().decode("cp932")
    if "FILE_DESCRIPTION(('SCADEC level2 feature_mode')" not in text:
        raise ValueError("not a file of the SFC form")
    data = text[text.index("\nDATA;") + 6:text.index("ENDSEC;", text.index("\nDATA;"))]
    blocks = [(m[1], int(m[2]), m[3].lower(), parameters(m[4]), m[5])
              for m in BLOCK.finditer(data)]
    if not blocks or BLOCK.sub("", data).strip():
        raise ValueError("the data holds something that is no block")
    return blocks


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main(dump, work, fixtures):
    Path(work).mkdir(parents=True, exist_ok=True)
    for fixture in fixtures:
        written = Path(work) / Path(fixture).name
        subprocess.run([dump, fixture, "--convert", "sfc", str(written)], check=True)
        theirs, ours = read(fixture), read(written)
        raw = written.read_bytes()
        check(raw.count(b"\n") == raw.count(b"\r\n"), "a line end without CR")
        check([b[1] for b in ours] == list(range(10, 10 * len(ours) + 1, 10)),
              "the ids do not ascend by 10 from 10")
        for mark, _, keyword, params, closing in ours:
            check(mark == closing, keyword + " opened with " + mark + ", closed with " + closing)
            check((mark == "SXF3") == (keyword == "drawing_attribute_feature"),
                  keyword + " marked " + mark)
            if keyword == "drawing_attribute_feature":
                kinds = [kind for kind, _ in params]
                check(kinds == ["string"] * 7 + ["number"] * 3 + ["string"] * 2,
                      "drawing_attribute_feature of the wrong parameters: " + str(kinds))

        def kinds(blocks):
            return collections.Counter((b[2], len(b[3])) for b in blocks)

        def texts(blocks):
            return collections.Counter(v for b in blocks for kind, v in b[3] if kind == "string")

        for what, count in (("blocks by keyword and size", kinds), ("texts", texts)):
            check(count(ours) == count(theirs), what + " differ: written " +
                  str(count(ours) - count(theirs)) + ", not " + str(count(theirs) - count(ours)))
        print(fixture + ": " + str(len(ours)) + " blocks read back")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
