#!/usr/bin/env python3
"""Checks the links of README.md and docs/: every relative link and picture names a file or
folder that exists, and a link to a heading of a Markdown file (`guide.md#printing`) names a
heading that file has. Links to the web are not followed.

    docs_links.py [ROOT]      ROOT: the source tree, by default two folders up from here

Ends with status 1 and a list of the broken links, "file:line: target", when there are any."""
import functools
import glob
import os
import re
import sys

# [text](target "title"), ![alt](target), <img src="target">, and "[name]: target" below.
INLINE = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
IMAGE_TAG = re.compile(r"<img\s[^>]*src=\"([^\"]+)\"")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s+<?(\S+?)>?(?:\s.*)?$")


def prose_lines(text):
    """(number, line, prose) of the lines outside code blocks (fenced or indented); prose is the
    line with its code spans blanked, so that code that looks like a link is not taken for one."""
    fenced = False
    previous_blank = True
    in_indented = False
    for number, line in enumerate(text.split("\n"), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        # An indented block starts after a blank line and goes on while lines stay indented.
        if line.startswith("    ") and (previous_blank or in_indented) and line.strip():
            in_indented = True
            continue
        if line.strip():
            in_indented = False
        previous_blank = not line.strip()
        yield number, line, re.sub(r"`[^`]*`", "``", line)


def slug(heading):
    """The anchor a Markdown renderer gives a heading: lower case, punctuation dropped, blanks
    made hyphens."""
    text = re.sub(r"[`*_]|<[^>]+>", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


@functools.lru_cache(maxsize=None)
def anchors(path):
    found = set()
    counts = {}
    for _, line, _ in prose_lines(open(path, encoding="utf-8").read()):
        heading = re.match(r"#{1,6}\s+(.*?)\s*#*\s*$", line)
        if heading:
            name = slug(heading.group(1))
            # A second heading of the same text gets "-1", a third "-2", …
            seen = counts.get(name, 0)
            counts[name] = seen + 1
            found.add(name if seen == 0 else f"{name}-{seen}")
    return found


def broken_links(root):
    files = [os.path.join(root, "README.md"),
             *sorted(glob.glob(os.path.join(root, "docs", "**", "*.md"), recursive=True))]
    broken = []
    checked = 0
    for path in files:
        text = open(path, encoding="utf-8").read()
        for number, _, line in prose_lines(text):
            targets = INLINE.findall(line) + IMAGE_TAG.findall(line)
            reference = REFERENCE.match(line)
            if reference:
                targets.append(reference.group(1))
            for target in targets:
                if re.match(r"[a-z][a-z0-9+.-]*:", target, re.I):
                    continue  # https:, mailto: …
                checked += 1
                file_part, _, anchor = target.partition("#")
                where = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) \
                    if file_part else path
                place = f"{os.path.relpath(path, root)}:{number}: {target}"
                if not os.path.exists(where):
                    broken.append(place)
                elif anchor and where.endswith(".md") and anchor not in anchors(where):
                    broken.append(place + " (no such heading)")
    return broken, checked


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..")
    broken, checked = broken_links(os.path.abspath(root))
    if broken:
        print("broken links:\n" + "\n".join(broken))
        return 1
    print(f"docs links passed: {checked} links")
    return 0


if __name__ == "__main__":
    sys.exit(main())
