"""The program under test: a private copy of the application folder, a home
of its own, the display, the hand, and waits on what the screen shows."""

import json
import os
import shutil
import socket
import subprocess
import time

from xsession import JourneyFailure, XSession, Hand, WidgetDump, centre

SCREEN = (1600, 1000)


def unreachable_host():
    """An address nothing listens on: the service out of reach, as offline."""
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return f"http://127.0.0.1:{port}"


class Desk:
    """One user's machine for one road: folders, display and hand."""

    def __init__(self, args, folder, photo_count=12, screen=SCREEN, extra_env=None):
        self.args = args
        self.folder = folder
        self.work = os.path.join(folder, "work")
        self.app_folder = os.path.join(self.work, "Folimora")
        # A copy of the tree as installed: what the road writes there stays its own.
        shutil.copytree(args.app_folder, self.app_folder, symlinks=True,
                        ignore=shutil.ignore_patterns("My Albums", "Upload"))
        for name in ("My Albums", "Upload"):
            os.makedirs(os.path.join(self.app_folder, name), exist_ok=True)
        self.home = os.path.join(self.work, "home")
        self.runtime = os.path.join(self.work, "run")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        self.photos = os.path.join(self.work, "photos")
        subprocess.run([args.photos_program, self.photos, str(photo_count)], check=True, timeout=60)
        self.albums = os.path.join(self.work, "albums")
        os.makedirs(self.albums)
        self.dump_file = os.path.join(self.work, "widgets.json")
        self.desktop_log = os.path.join(self.work, "desktop.log")
        self.session = XSession(screen[0], screen[1], folder)
        self.hand = Hand(self.session)
        self.screen = WidgetDump(self.dump_file)
        self.programs = []
        self.shots = 0
        # What a road noted on the way, to check in the saved album.
        self.facts = {}
        self.service_host = unreachable_host()
        self.extra_env = extra_env or {}

    def env(self):
        return self.session.env({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            "VTL_APP_FOLDER": self.app_folder,
            "VTL_SERVICE_HOST": self.service_host,
            "VTL_DESKTOP_LOG": self.desktop_log,
            "FOLIMORA_AUTOMATION_FILE": self.dump_file,
            **self.extra_env,
        })

    def start(self, *arguments, wait_for="frmmain"):
        """Starts folimora as a launcher does; waits for its main window."""
        log = open(os.path.join(self.folder, f"folimora-{len(self.programs) + 1}.log"), "w")
        program = subprocess.Popen([os.path.join(self.app_folder, "folimora"), *arguments],
                                   env=self.env(), stdout=log, stderr=subprocess.STDOUT,
                                   cwd=self.home)
        self.programs.append(program)
        if wait_for:
            self.wait_window(wait_for, timeout=60)
        return program

    def vtl(self, *arguments, check=True):
        result = subprocess.run([os.path.join(self.app_folder, "vtl"), *arguments], env=self.env(),
                                capture_output=True, text=True, timeout=120)
        if check and result.returncode != 0:
            raise JourneyFailure(f"vtl {' '.join(arguments)} exited {result.returncode}: "
                                 f"{result.stdout}{result.stderr}")
        return result

    def running(self):
        return any(program.poll() is None for program in self.programs)

    def close(self):
        for program in self.programs:
            if program.poll() is None:
                program.terminate()
                try:
                    program.wait(10)
                except subprocess.TimeoutExpired:
                    program.kill()
        self.session.close()

    # What the screen shows.

    def shot(self, step):
        self.shots += 1
        path = os.path.join(self.folder, f"{self.shots:02d}-{step}.png")
        try:
            self.session.screenshot(path)
        except Exception as error:  # a failed screenshot must not hide the failure
            print(f"journey: no screenshot for {step}: {error}")
        return path

    def wait(self, what, predicate, timeout=30, quiet=False):
        """Polls the predicate until it gives a value; a timeout fails the
        step (with a screenshot and the widgets seen, unless quiet: the
        caller tries another way)."""
        deadline = time.time() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if time.time() > deadline and quiet:
                raise JourneyFailure(f"waited {timeout} s for {what}")
            if time.time() > deadline:
                self.shot("failed-" + what.replace(" ", "-")[:40])
                with open(os.path.join(self.folder, "widgets-at-failure.json"), "w") as out:
                    json.dump(self.screen.read(), out, ensure_ascii=False, indent=1)
                raise JourneyFailure(f"waited {timeout} s for {what}")
            time.sleep(0.15)

    def wait_window(self, name, timeout=30):
        return self.wait(f"window {name}", lambda: self.window(name), timeout)

    def wait_gone(self, name, timeout=30):
        return self.wait(f"{name} to close", lambda: self.window(name) is None, timeout)

    def window(self, name):
        for window in self.screen.windows():
            if name in (window.get("name"), window.get("title")):
                return window
        return None

    def widget(self, name=None, text=None, cls=None, window=None, timeout=30):
        what = f"widget {name or ''} {text or ''} {cls or ''}".strip()
        return self.wait(what, lambda: self.screen.find(name=name, text=text, cls=cls, window=window),
                         timeout)

    # What the hand does.

    def click(self, name=None, text=None, cls=None, window=None, double=False, timeout=30,
              within=None):
        widget = self.wait(f"enabled {name or text}",
                           lambda: self._enabled(name, text, cls, window, within), timeout)
        self.settle(widget["window"])
        widget = self._enabled(name, text, cls, window, within) or widget
        self.hand.click(*centre(widget["visible"]), double=double)
        return widget

    def settle(self, window):
        """Waits until the window manager has placed a window and it has the
        focus. A window left without focus (the window manager does not always
        give it back when a dialog closes) gets a click on its title bar, as a
        person would give it; one that still does not report the focus is
        taken as it is once it stands still: a click reaches it all the same."""
        def placed(need_focus):
            def check():
                first = self.window(window)
                time.sleep(0.15)
                second = self.window(window)
                return (first and second and first["rect"] == second["rect"]
                        and (second.get("active") or not need_focus) and second)
            return check
        try:
            return self.wait(f"window {window} active and still", placed(True), 3, quiet=True)
        except JourneyFailure:
            top = self.window(window)
            if top:
                x, y, w, _ = top["rect"]
                self.hand.click(x + w // 2, max(y - 8, 1))
        try:
            return self.wait(f"window {window} active and still", placed(True), 3, quiet=True)
        except JourneyFailure:
            return self.wait(f"window {window} still", placed(False), 20)

    def click_tab(self, bar, text, window=None):
        """A tab of a tab bar, clicked until it is the current one."""
        def tab():
            widget = self.screen.find(name=bar, window=window)
            return widget and next((t for t in widget.get("tabs", []) if t["text"] == text), None)
        for _ in range(3):
            found = self.wait(f"tab {text}", tab)
            if found.get("current"):
                return
            self.settle(self.screen.find(name=bar, window=window)["window"])
            self.click_at(centre(tab()["rect"]))
            try:
                self.wait(f"tab {text} current", lambda: (tab() or {}).get("current"), 3, quiet=True)
                return
            except JourneyFailure:
                continue
        raise JourneyFailure(f"tab {text} of {bar} did not become current")

    def _enabled(self, name, text, cls, window, within=None):
        widget = self.screen.find(name=name, text=text, cls=cls, window=window, within=within)
        return widget if widget and widget.get("enabled") else None

    def click_at(self, point, double=False, button=1):
        self.hand.click(*point, double=double, button=button)

    def type_into(self, name, text, window=None):
        """Clicks into a text field, selects what is there and types over it."""
        self.click(name=name, window=window)
        self.hand.key("ctrl+a")
        self.hand.type(text)
        self.wait(f"{name} to read {text!r}",
                  lambda: (self.screen.find(name=name, window=window) or {}).get("text") == text,
                  10 + len(text) / 10)

    def rows(self, view_name, window=None):
        view = self.screen.find(name=view_name, window=window)
        return view.get("rows", []) if view else []

    def row_point(self, view_name, row, window=None):
        def shown():
            rows = self.rows(view_name, window)
            return row < len(rows) and rows[row].get("rect") and centre(rows[row]["rect"])
        return self.wait(f"row {row} of {view_name}", shown)

    def answer_file_dialog(self, path, accept_text=None):
        """Qt's file dialog: the path typed into its name field, then Enter."""
        dialog = self.wait("a file dialog", lambda: self.screen.find(cls="QFileDialog"), 20)
        self.type_into("fileNameEdit", path, window=dialog.get("name"))
        self.hand.key("Return")
        return dialog

    def message(self, timeout=30):
        """The message box on screen: its text."""
        box = self.wait("a message box", lambda: self.screen.find(cls="QMessageBox"), timeout)
        label = self.screen.find(name="qt_msgbox_label")
        return box, (label or {}).get("text", "")

    def press_message_button(self, text, timeout=30):
        self.message(timeout)
        self.click(cls="QPushButton", text=text, window=None)
