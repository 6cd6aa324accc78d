#!/usr/bin/env python3
"""Runs a command on a virtual X server of its own and answers the command's exit status.

    with_xvfb.py COMMAND [ARGUMENT ...]

The server picks a free display number itself (-displayfd) and tells it back once it
accepts connections, so any number of these runs side by side without racing for a
display, unlike choosing a number first and starting the server on it afterwards.
"""
import os
import select
import subprocess
import sys

SCREEN = "1280x1024x24"
STARTUP_SECONDS = 60


def start_server():
    read_end, write_end = os.pipe()
    # Without -noreset the server resets whenever its last client leaves (a screenshot or an
    # xdotool call made before the program connects), and a program connecting during the
    # reset is turned away.
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as told:
        # The server writes the number followed by a newline once it is ready, or closes the
        # pipe without a word when it cannot start.
        ready, _, _ = select.select([told], [], [], STARTUP_SECONDS)
        number = told.readline().strip() if ready else ""
    if not number.isdigit():
        server.kill()
        server.wait()
        sys.exit("with_xvfb: the virtual X server did not start")
    return server, ":" + number


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    server, display = start_server()
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        return subprocess.call(sys.argv[1:], env=env)
    finally:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
