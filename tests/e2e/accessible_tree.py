#!/usr/bin/env python3
"""What the program's windows show, read as a screen reader reads them: through the
accessibility bus (AT-SPI), asked with gdbus. On the bare X server of the window tests only the
first window is painted, so a dialog's fields and choices cannot be read off the screen.

Needs a session bus of the test's own (dbus-run-session), the bus launcher and registry of
at-spi2-core, and the program started with TRALM_ACCESSIBLE in its environment."""
import re
import subprocess

# Qt offers its windows to the accessibility bus only when asked to.
TRALM_ACCESSIBLE = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
ROOT = "/org/a11y/atspi/accessible/root"
_PATH = re.compile(r"'(/org/a11y/atspi/accessible/[^']*)'")


def _gdbus(*words):
    return subprocess.run(["gdbus", "call", *words], capture_output=True, text=True, timeout=60)


def keep_in(folder):
    """Makes the accessibility bus, which the session bus starts on first use, put its socket
    in the folder rather than in the home folder, where tests running side by side would share
    it. Call before the program starts; the folder must outlive the session."""
    reply = _gdbus("--session", "--dest", "org.freedesktop.DBus", "--object-path",
                   "/org/freedesktop/DBus", "--method",
                   "org.freedesktop.DBus.UpdateActivationEnvironment",
                   "{'XDG_RUNTIME_DIR': '%s'}" % folder)
    assert reply.returncode == 0, reply.stderr


class Tree:
    """The accessible objects of the one program on the accessibility bus."""

    def __init__(self):
        reply = _gdbus("--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                       "--method", "org.a11y.Bus.GetAddress")
        assert reply.returncode == 0, reply.stderr
        self.address = re.search(r"'([^']*)'", reply.stdout).group(1)
        self.program = None

    def _call(self, path, method, *words, interface="org.a11y.atspi.Accessible", dest=None):
        if not (dest or self.program):
            return ""
        reply = _gdbus("--address", self.address, "--dest", dest or self.program,
                       "--object-path", path, "--method", f"{interface}.{method}", *words)
        return reply.stdout if reply.returncode == 0 else ""

    def _children(self, path):
        return _PATH.findall(self._call(path, "GetChildren"))

    def name(self, path):
        reply = self._call(path, "Get", "org.a11y.atspi.Accessible", "Name",
                           interface="org.freedesktop.DBus.Properties")
        found = re.search(r"<'(.*)'>", reply)
        return found.group(1) if found else ""

    def role(self, path):
        found = re.search(r"'(.*)'", self._call(path, "GetRoleName"))
        return found.group(1) if found else ""

    def _windows(self):
        """The program's windows; none while it is not on the bus yet."""
        if self.program is None:
            registered = re.findall(r"'(:[\d.]+)'", self._call(ROOT, "GetChildren",
                                                              dest="org.a11y.atspi.Registry"))
            if not registered:
                return []
            self.program = registered[0]
        return self._children(ROOT)

    def window(self, title):
        """The program's window of that title; None while it has none."""
        return next((path for path in self._windows() if self.name(path) == title), None)

    def objects(self, path, role, depth=4):
        """The objects of the role under the object, as deep as `depth`, in the tree's order."""
        found = []
        for child in self._children(path):
            if self.role(child) == role:
                found.append(child)
            if depth > 1:
                found += self.objects(child, role, depth - 1)
        return found

    def names(self, path, role, depth=4):
        """The names of the objects of the role under the object, as deep as `depth`."""
        return [self.name(child) for child in self.objects(path, role, depth)]

    def enabled(self, path):
        """Whether the object takes input (its state holds "enabled", bit 8 of the first word)."""
        reply = self._call(path, "GetState").replace("uint32", "")
        words = [int(n) for n in re.findall(r"\d+", reply)]
        return bool(words) and bool(words[0] & (1 << 8))

    def find(self, path, role, name, depth=6):
        """The first object of the role and name under the object, as deep as `depth`; None."""
        for child in self._children(path):
            if self.role(child) == role and self.name(child) == name:
                return child
            if depth > 1:
                found = self.find(child, role, name, depth - 1)
                if found:
                    return found
        return None

    def find_anywhere(self, role, name, depth=8):
        """The first object of the role and name in any of the program's windows (an open
        menu's items too); None."""
        for window in self._windows():
            found = self.find(window, role, name, depth)
            if found:
                return found
        return None

    def text(self, path):
        """The text a text object holds; None when it holds none."""
        # "--" lets the end offset -1 (the end of the text) through as no option.
        reply = self._call(path, "GetText", "--", "0", "-1", interface="org.a11y.atspi.Text")
        found = re.search(r"^\('(.*)',\)$", reply.strip())
        return found.group(1) if found else None

    def extents(self, path):
        """The object's place on the screen, as (x, y, width, height); None while it has no
        extent."""
        reply = self._call(path, "GetExtents", "0", interface="org.a11y.atspi.Component")
        numbers = [int(n) for n in re.findall(r"-?\d+", reply)]
        if len(numbers) < 4 or numbers[2] <= 0 or numbers[3] <= 0:
            return None
        return tuple(numbers[:4])

    def centre(self, path):
        """The middle of the object on the screen, as (x, y); None while it has no extent."""
        extents = self.extents(path)
        if extents is None:
            return None
        x, y, width, height = extents
        return x + width // 2, y + height // 2

    def _notes(self):
        """The small windows the program shows that hold one label each: the note under a
        field that refused a text."""
        return [path for path in self._windows()
                if self.role(path) in ("label", "static", "tool tip")]

    def notes(self):
        """The texts of the notes shown."""
        return [self.name(path) for path in self._notes()]

    def note_extents(self):
        """The place on the screen of the first note shown; None without one."""
        return next((self.extents(path) for path in self._notes()), None)

    def alert_texts(self):
        """The texts of each alert the program shows: its message, then its further text."""
        return ["\n".join([self.name(path)] + self.names(path, "label", depth=1))
                for path in self._windows() if self.role(path) == "alert message"]
