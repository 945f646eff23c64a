"""A virtual X display with a window manager, and a hand on it.

The hand moves the pointer and presses keys with X input events (xdotool,
through the XTest extension), exactly as a person's mouse and keyboard reach
a program; it never calls into the program. Where to click comes from the
program's widget geometry dump (FOLIMORA_AUTOMATION_FILE)."""

import json
import os
import shutil
import signal
import struct
import subprocess
import time
import zlib


class JourneyFailure(Exception):
    pass


def free_display():
    for number in range(90, 190):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            return number
    raise JourneyFailure("no free X display number")


class XSession:
    """Xvfb and openbox, stopped by close()."""

    def __init__(self, width, height, log_folder):
        self.width, self.height = width, height
        self.number = free_display()
        self.display = f":{self.number}"
        self.log_folder = log_folder
        self.processes = []
        log = open(os.path.join(log_folder, "xvfb.log"), "w")
        self.processes.append(subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "+extension", "XTEST"], stdout=log, stderr=log))
        deadline = time.time() + 20
        while not os.path.exists(f"/tmp/.X11-unix/X{self.number}"):
            if time.time() > deadline or self.processes[0].poll() is not None:
                raise JourneyFailure("Xvfb did not start (see xvfb.log)")
            time.sleep(0.05)
        wm_log = open(os.path.join(log_folder, "openbox.log"), "w")
        self.processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                               stdout=wm_log, stderr=wm_log))
        time.sleep(0.5)

    def env(self, extra=None):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("WAYLAND_DISPLAY", None)
        if extra:
            env.update(extra)
        return env

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()

    def screenshot(self, path):
        """The whole screen as a PNG. ImageMagick's import reads every window
        as it shows; xwd's reading of the root misses some dialogs' pixels,
        so it is only the fallback (converted here)."""
        if shutil.which("import"):
            subprocess.run(["import", "-display", self.display, "-window", "root", path],
                           capture_output=True, timeout=30, check=True)
            return
        raw = subprocess.run(["xwd", "-root", "-silent", "-display", self.display],
                             capture_output=True, timeout=20).stdout
        write_png(path, *xwd_pixels(raw))


def xwd_pixels(raw):
    header_size, _version, _format, depth, width, height = struct.unpack(">6I", raw[:24])
    fields = struct.unpack(">25I", raw[:100])
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    colormap_entries = fields[19]
    offset = header_size + colormap_entries * 12
    step = bits_per_pixel // 8
    if step not in (3, 4):
        raise JourneyFailure(f"xwd gave {bits_per_pixel} bits per pixel")
    rows = []
    for y in range(height):
        line = raw[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        rgb = bytearray(width * 3)
        if byte_order == 0:  # LSBFirst: B G R (X)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::step], line[1::step], line[0::step]
        else:  # MSBFirst: (X) R G B
            lead = step - 3
            rgb[0::3], rgb[1::3], rgb[2::3] = line[lead::step], line[lead + 1::step], line[lead + 2::step]
        rows.append(bytes(rgb))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 3)) + chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(png)


class Hand:
    """Mouse and keyboard on one display."""

    def __init__(self, session):
        self.session = session

    def _xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.session.env(), check=True, timeout=20)

    def move(self, x, y):
        self._xdotool("mousemove", "--sync", int(x), int(y))

    def click(self, x, y, button=1, double=False):
        self.move(x, y)
        time.sleep(0.08)
        self._xdotool("click", "--repeat", 2 if double else 1, "--delay", 80, button)

    def drag(self, start, end, steps=16, hold=0.25):
        """Press, move in small steps (a drag needs motion), hover, release."""
        self.move(*start)
        time.sleep(0.1)
        self._xdotool("mousedown", 1)
        time.sleep(0.15)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i / steps
            y = start[1] + (end[1] - start[1]) * i / steps
            self._xdotool("mousemove", int(x), int(y))
            time.sleep(0.04)
        # Drop targets answer the motion they are given; give them a moment.
        self._xdotool("mousemove", int(end[0]) + 1, int(end[1]))
        time.sleep(hold)
        self._xdotool("mousemove", int(end[0]), int(end[1]))
        time.sleep(hold)
        self._xdotool("mouseup", 1)

    def wheel(self, x, y, up=True, times=1, modifier=None):
        self.move(x, y)
        if modifier:
            self._xdotool("keydown", modifier)
        for _ in range(times):
            self._xdotool("click", 4 if up else 5)
            time.sleep(0.05)
        if modifier:
            self._xdotool("keyup", modifier)

    def key(self, *keys):
        for combination in keys:
            self._xdotool("key", "--clearmodifiers", combination)
            time.sleep(0.08)

    def type(self, text):
        self._xdotool("type", "--delay", 30, "--", text)


class WidgetDump:
    """The program's widget geometry dump, read fresh on every question."""

    def __init__(self, path):
        self.path = path

    def read(self):
        try:
            with open(self.path, encoding="utf-8") as handle:
                return json.load(handle)
        except (OSError, ValueError):
            return {"windows": []}

    def windows(self):
        return self.read()["windows"]

    def modal(self):
        """The object name of the window that takes the input now."""
        return self.read().get("modal", "")

    def widgets(self, window=None):
        for top in self.windows():
            if window and window not in (top.get("name"), top.get("title")):
                continue
            top_name = top.get("name") or top.get("title")
            yield dict(top, window=top_name)
            for widget in top.get("widgets", []):
                widget = dict(widget)
                widget["window"] = top_name
                yield widget

    def find(self, name=None, text=None, cls=None, window=None, shown=True, within=None):
        for widget in self.widgets(window):
            if within is not None and within not in widget.get("within", []):
                continue
            if name is not None and widget.get("name") != name:
                continue
            if text is not None and text != widget.get("text") and text != widget.get("text", "").replace("&", ""):
                continue
            if cls is not None and widget.get("class") != cls:
                continue
            if shown and not widget.get("visible"):
                continue
            return widget
        return None


def centre(rect):
    x, y, w, h = rect
    return (x + w // 2, y + h // 2)


def have_tools():
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool") if shutil.which(tool) is None]
    if not shutil.which("import") and not shutil.which("xwd"):
        missing.append("import")
    return missing
