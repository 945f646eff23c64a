#!/usr/bin/env python3
"""Screenshots of the real program as a person sees it: the main window with
an album open (the tool panel whole) and the text editor re-opened on a
formatted text, at a screen size and scale.

  journey_shots.py --app-folder DIR --photos-program PROG --out DIR
                   --screen 1366x768 --scale 1|2 --name PREFIX"""

import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from journey_program import Desk  # noqa: E402
from journey_roads import vtl_album, quit_program, add_and_reedit_text  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app-folder", required=True)
    parser.add_argument("--photos-program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--screen", default="1366x768")
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--name", required=True)
    args = parser.parse_args()
    width, height = (int(n) * args.scale for n in args.screen.split("x"))
    work = os.path.join(args.out, f"work-{args.name}")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    desk = Desk(args, work, photo_count=8, screen=(width, height),
                extra_env={"QT_SCALE_FACTOR": str(args.scale)} if args.scale != 1 else None)
    try:
        album = vtl_album(desk, "Screenshots", photos=8)
        desk.start(album)
        desk.wait("the album open", lambda: "Screenshots" in (desk.window("frmmain") or {}).get("title", ""), 60)
        # Maximised, as a person with a small screen keeps it.
        main = desk.settle("frmmain")
        x, y, w, _ = main["rect"]
        desk.click_at((x + w // 2, y - 8 * args.scale), double=True)  # the title bar
        desk.wait("the main window maximised", lambda: maximised(desk, width, height), 10)
        desk.wait("the tool panel shown", lambda: desk.screen.find(name="CommandNext"))
        desk.session.screenshot(os.path.join(args.out, f"{args.name}-main-window.png"))
        add_and_reedit_text(desk, shoot=lambda: desk.session.screenshot(
            os.path.join(args.out, f"{args.name}-text-editor-reopened.png")))
        quit_program(desk)
    finally:
        desk.close()
    shutil.rmtree(work, ignore_errors=True)
    return 0


def maximised(desk, width, height):
    window = desk.window("frmmain")
    return window and window["rect"][2] >= width * 0.9 and window


if __name__ == "__main__":
    sys.exit(main())
