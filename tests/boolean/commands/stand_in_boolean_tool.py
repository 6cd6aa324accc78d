#!/usr/bin/env python3
# A stand-in for an external boolean tool, for the tests: the first argument names what it
# does, the arguments after it are its own, and the last three are the ones every run is given
# (the operation and the two path strings).
#
#   answer FILE           prints FILE in small pieces, flushed one by one
#   record LOG FILE       writes its working directory and the last three arguments to LOG
#                         (JSON), then prints FILE
#   late READY FILE       writes READY once it can take an interrupt, waits for one, and
#                         then prints FILE and exits with 0: an answer that comes too late
#   sleep                 sleeps far longer than any test waits
#   flood                 prints 20 MiB
#   fail                  prints nothing and exits with 3
#   silent                prints nothing and exits with 0
import json
import os
import sys
import time


def print_file(path):
    with open(path, "rb") as f:
        data = f.read()
    out = sys.stdout.buffer
    for i in range(0, len(data), 7):
        out.write(data[i:i + 7])
        out.flush()


mode = sys.argv[1]
if mode == "answer":
    print_file(sys.argv[2])
elif mode == "record":
    with open(sys.argv[2], "w", encoding="utf-8") as log:
        json.dump({"cwd": os.getcwd(), "args": sys.argv[-3:]}, log)
    print_file(sys.argv[3])
elif mode == "late":
    try:
        with open(sys.argv[2], "w", encoding="utf-8") as ready:
            ready.write("ready")
        time.sleep(600)
    except KeyboardInterrupt:
        print_file(sys.argv[3])
elif mode == "sleep":
    time.sleep(600)
elif mode == "flood":
    chunk = b"9" * (1 << 20)
    for _ in range(20):
        sys.stdout.buffer.write(chunk)
    sys.stdout.buffer.flush()
elif mode == "fail":
    sys.exit(3)
elif mode == "silent":
    pass
