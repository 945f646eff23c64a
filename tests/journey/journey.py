#!/usr/bin/env python3
"""A first-time user makes a whole book with the mouse and the keyboard.

Starts the real folimora on a virtual X display with a window manager and
drives it only with X input events; finds what to click in the program's
widget geometry dump. Every step leaves a screenshot in the output folder.
At the end the saved album is read back with vtl.

  journey.py --app-folder DIR --photos-program PROG --out DIR [--only NAME]

Exit 0: passed; 1: failed (the step, its screenshot and the program's log
are named); 77: the X tools are missing."""

import argparse
import os
import shutil
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from xsession import have_tools  # noqa: E402
from journey_roads import ROADS  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app-folder", required=True)
    parser.add_argument("--photos-program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", action="append", help="run only these roads")
    args = parser.parse_args()

    missing = have_tools()
    if missing:
        print("journey: skipped, missing " + " ".join(missing) + " (scripts/setup installs them)")
        return 77

    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    failures = []
    for name, road in ROADS:
        if args.only and name not in args.only:
            continue
        folder = os.path.join(args.out, name)
        os.makedirs(folder)
        started = time.time()
        print(f"journey: {name} ...", flush=True)
        try:
            road(args, folder)
            print(f"journey: {name} passed in {time.time() - started:.1f} s", flush=True)
        except Exception as error:  # a failed road must not stop the others
            failures.append(name)
            print(f"journey: {name} FAILED after {time.time() - started:.1f} s: {error}", flush=True)
            traceback.print_exc()
            print(f"journey: screenshots and the program's log are in {folder}", flush=True)
    if failures:
        print("journey: failed: " + ", ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
