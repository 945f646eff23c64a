"""The roads a person takes through the program, each on a desk of its own."""

import json
import os
import re
import time

from journey_program import Desk
from xsession import JourneyFailure, centre

ALBUM_NAME = "Journey book"


def first_book(args, folder):
    desk = Desk(args, folder)
    try:
        make_book(desk)
        edit_book(desk)
        finish_book(desk)
        reopen_book(desk)
        verify_saved_album(desk)
    finally:
        desk.close()


def make_book(desk):
    desk.start()
    desk.shot("started")
    # A first start offers the products at once.
    desk.wait_window("frmProduct", 60)
    desk.shot("products")
    choose_local_product(desk)
    desk.click(name="Command1", window="frmProduct")

    desk.wait_window("frmAlbumName")
    desk.shot("name-dialog")
    desk.type_into("txtName", ALBUM_NAME)
    desk.click(name="cmdBrowse", window="frmAlbumName")
    desk.answer_file_dialog(desk.albums)
    # A folder typed and entered is opened; the dialog's button chooses it.
    time.sleep(0.5)
    if desk.screen.find(cls="QFileDialog"):
        desk.hand.key("Return")
    desk.wait("the chosen folder in the name dialog",
              lambda: (desk.screen.find(name="txtFolder") or {}).get("text", "").rstrip("/")
              == desk.albums.rstrip("/"))
    desk.shot("named")
    desk.click(name="cmdOK", window="frmAlbumName")

    desk.wait_window("frmSelectPhoto")
    desk.shot("photo-selection")
    desk.click(text="添加照片...", window="frmSelectPhoto")
    dialog = desk.wait("a file dialog", lambda: desk.screen.find(cls="QFileDialog"), 20)
    desk.type_into("fileNameEdit", desk.photos, window=dialog.get("name"))
    desk.hand.key("Return")
    names = sorted(os.listdir(desk.photos))
    time.sleep(0.5)
    desk.type_into("fileNameEdit", " ".join(f'"{name}"' for name in names), window=dialog.get("name"))
    desk.hand.key("Return")
    desk.wait("the photos in the selection",
              lambda: len(photo_rows(desk)) == len(names), 60)
    desk.shot("photos-chosen")
    desk.click(text="创建相册", window="frmSelectPhoto")
    desk.wait("the album in the editor", lambda: ALBUM_NAME in main_title(desk), 120)
    desk.wait_gone("frmprograss", 60)
    desk.shot("album-created")


def choose_local_product(desk):
    """The first tab of products on this machine, and its first product."""
    tabs = desk.widget(name="PannelButton")["tabs"]
    local = next(tab for tab in tabs if tab["text"] != "在线样册")
    desk.click_tab("PannelButton", local["text"])
    desk.settle("frmProduct")
    desk.click_at(desk.row_point("AlbumList", 0))
    desk.wait("a product chosen", lambda: any(r.get("selected") for r in desk.rows("AlbumList")))


def photo_rows(desk):
    for widget in desk.screen.widgets():
        if widget.get("class", "").endswith("PhotoListView"):
            return widget.get("rows", [])
    return []


def main_title(desk):
    window = desk.window("frmmain")
    return window.get("title", "") if window else ""


def canvas_items(desk):
    canvas = desk.screen.find(name="frmView")
    return canvas.get("items", []) if canvas else []


def empty_photo_frame(desk):
    return next((item for item in canvas_items(desk)
                 if item.get("kind") == "photo" and item.get("empty")), None)


TEXT = "Summer by the sea"
TEXT_SIZE = 38


def history_rows(desk):
    return desk.rows("undoHistory")


def edit_book(desk):
    # The photo pool is in front once an album is open.
    frame = desk.wait("an empty photo frame on the page", lambda: empty_photo_frame(desk))
    desk.shot("editor")
    desk.hand.drag(desk.row_point("ImageviewPhoto", 0), centre(frame["rect"]))
    desk.wait("the photo in the frame", lambda: not frame_named(desk, frame["name"]).get("empty"))
    desk.shot("photo-dropped")
    placed = frame["name"]

    # The photo zoomed with the frame's tool box, then moved inside its frame.
    steps = len(history_rows(desk))
    x, y = centre(frame_named(desk, placed)["rect"])
    desk.click_at((x, y))
    desk.click(name="ToolButton0", window="frmmain", within="PictureToolBox")  # 放大
    desk.wait("the zoom in the history", lambda: len(history_rows(desk)) > steps)
    steps = len(history_rows(desk))
    desk.hand.drag((x, y), (x + 12, y + 8), steps=8, hold=0.1)
    desk.wait("the move in the history", lambda: len(history_rows(desk)) > steps)
    desk.shot("photo-moved-and-zoomed")

    # A template from the browser onto the right page of the next spread.
    desk.click_at(desk.row_point("ImageviewAlbum", 2))
    desk.wait("spread 3 open", lambda: "3 / " in (desk.screen.find(name="PageCount") or {}).get("text", ""))
    tab = desk.wait("the template tab", lambda: dock_tab(desk, "模版"))
    desk.click_at(centre(tab["rect"]))
    template = desk.row_point("templateList", 0)
    # Its tile says how many photos it holds ("1 张照片").
    desk.facts["template photos"] = int(re.search(r"(\d+) 张照片", desk.rows("templateList")[0]["text"]).group(1))
    right = desk.wait("the right page", lambda: page_item(desk, "right"))
    before = frame_names(desk)
    desk.hand.drag(template, centre(right["rect"]))
    desk.wait("the template's frames on the page", lambda: frame_names(desk) != before)
    desk.shot("template-dropped")

    # Back to the first spread through the strip.
    desk.click_at(desk.row_point("ImageviewAlbum", 0))
    desk.wait("spread 1 open", lambda: "1 / " in (desk.screen.find(name="PageCount") or {}).get("text", ""))
    desk.wait("the placed photo shown", lambda: not frame_named(desk, placed).get("empty", True))

    add_and_reedit_text(desk)
    edit_photo(desk, placed)

    # Undo and redo with the keyboard.
    done = selected_history_row(desk)
    desk.click_at(centre(desk.widget(name="frmView")["visible"]))
    desk.hand.key("ctrl+z")
    desk.wait("one step undone", lambda: selected_history_row(desk) == done - 1)
    desk.hand.key("ctrl+y")
    desk.wait("the step redone", lambda: selected_history_row(desk) == done)
    desk.shot("undo-redo")


def frame_named(desk, name):
    return next((item for item in canvas_items(desk) if item.get("name") == name), {})


def selected_history_row(desk):
    for row in history_rows(desk):
        if row.get("selected"):
            return row["row"]
    return -1


def dock_tab(desk, text):
    for widget in desk.screen.widgets("frmmain"):
        for tab in widget.get("tabs", []):
            if tab["text"].replace("&", "") == text:
                return tab
    return None


def page_item(desk, side):
    return next((item for item in canvas_items(desk)
                 if item.get("kind") == "page" and item.get("name") == {"left": "page0", "right": "page1"}[side]), None)


def frame_names(desk):
    """What the frames on the page are and where: a template changes it."""
    return sorted((item.get("kind", ""), tuple(item.get("rect", ())))
                  for item in canvas_items(desk) if item.get("kind") != "page")


def text_items(desk):
    return [item for item in canvas_items(desk) if item.get("kind") == "text"]


def add_and_reedit_text(desk, shoot=None):
    before = len(text_items(desk))
    desk.click(name="ToolButton3", window="frmmain", within="frmTool")  # 添加文字
    desk.wait_window("frmTextEdit")
    desk.click(name="Text1", window="frmTextEdit")
    desk.hand.key("ctrl+a")
    desk.hand.type(TEXT)
    desk.click(name="CommandLB11", window="frmTextEdit")  # bold
    desk.type_into("LabelFontSize", str(TEXT_SIZE), window="frmTextEdit")  # the size box
    desk.shot("text-typed")
    desk.click(name="Command1", window="frmTextEdit")
    desk.wait_gone("frmTextEdit")
    item = desk.wait("the text on the page", lambda: len(text_items(desk)) > before and text_items(desk)[-1])

    # Opened again by a double click: it shows what was committed.
    desk.click_at(centre(item["rect"]), double=True)
    desk.wait_window("frmTextEdit")
    desk.wait("the text back in the editor",
              lambda: (desk.screen.find(name="Text1", window="frmTextEdit") or {}).get("text") == TEXT)
    bold = desk.widget(name="CommandLB11", window="frmTextEdit")
    if not bold.get("checked"):
        raise AssertionError("the re-opened text editor lost the bold setting")
    shown = desk.widget(name="LabelFontSize", window="frmTextEdit").get("text")
    if shown != str(TEXT_SIZE):
        raise AssertionError(f"the re-opened text editor shows size {shown}, not {TEXT_SIZE}")
    desk.shot("text-reopened")
    if shoot:
        shoot()
    desk.click(name="Text1", window="frmTextEdit")
    desk.hand.key("ctrl+End")
    desk.hand.type("!")
    desk.click(name="Command1", window="frmTextEdit")
    desk.wait_gone("frmTextEdit")


def edit_photo(desk, placed):
    desk.click_at(centre(frame_named(desk, placed)["rect"]), double=True)
    desk.wait_window("frmEditPhoto", 60)
    desk.click(name="ToolButton0", window="frmEditPhoto")  # black and white
    desk.click(name="ButtonApply", window="frmEditPhoto")
    desk.wait("the effect applied", lambda: (desk.screen.find(name="ButtonUndo", window="frmEditPhoto")
                                             or {}).get("enabled"), 60)
    desk.shot("photo-edited")
    desk.click(name="Button2", window="frmEditPhoto")  # 确定
    desk.wait_gone("frmEditPhoto", 60)


def finish_book(desk):
    desk.click(name="CommandCheck", window="frmmain")
    desk.wait_window("frmCheckAlbum", 60)
    desk.wait("the check done", lambda: not (desk.screen.find(name="checkProgress") or {}).get("visible"), 60)
    desk.shot("album-check")
    desk.hand.key("Escape")
    desk.wait_gone("frmCheckAlbum")

    desk.click(name="CommandNext", window="frmmain")
    desk.wait_window("frmflash", 60)
    desk.wait("the preview ready", lambda: (desk.screen.find(name="Command3", window="frmflash")
                                            or {}).get("enabled"), 120)
    time.sleep(3)  # the page-flip book draws itself in the web view
    desk.shot("preview")
    export_ealbum(desk)
    export_pdf(desk)
    desk.click(name="Command1", window="frmflash")
    desk.wait_gone("frmflash")

    desk.hand.key("ctrl+s")
    time.sleep(1)
    quit_program(desk)


def export_ealbum(desk):
    desk.click(name="Command3", window="frmflash")
    # The music question (no music), then the job, then where the e-album is.
    box, text = desk.message(60)
    desk.shot("ealbum-question")
    press_no(desk)
    box, text = desk.message(120)
    desk.shot("ealbum-done")
    if "eAlbum" not in text and desk.albums not in text:
        raise AssertionError(f"the e-album's end says nothing of where it is: {text!r}")
    press_ok(desk)


def export_pdf(desk):
    desk.click(name="CommandPdf", window="frmflash")
    target = os.path.join(desk.albums, "journey.pdf")
    dialog = desk.wait("the PDF's file dialog", lambda: desk.screen.find(cls="QFileDialog"), 20)
    desk.type_into("fileNameEdit", target, window=dialog.get("name"))
    desk.hand.key("Return")
    box, text = desk.message(120)
    desk.shot("pdf-done")
    if not os.path.isfile(target):
        raise AssertionError(f"no PDF at {target}")
    press_ok(desk)


YES = ("是(Y)", "Yes", "是")
NO = ("否(N)", "No", "否")
OK = ("确定", "OK")


def press(desk, captions):
    """A button of the message box on screen."""
    def button():
        for top in desk.screen.windows():
            if top.get("class") != "QMessageBox":
                continue
            for widget in top.get("widgets", []):
                if widget.get("class") == "QPushButton" and widget.get("visible") and (
                        widget.get("text") in captions or widget.get("text", "").replace("&", "") in captions):
                    return dict(widget, window=top.get("name") or top.get("title"))
        return None
    widget = desk.wait(f"a button {captions[0]}", button)
    desk.settle(widget["window"])
    desk.click_at(centre(button()["visible"]))
    # The box goes; the next message is another one.
    desk.wait(f"the box of {captions[0]} to close",
              lambda: not desk.window(widget["window"]) or not desk.running())


def press_yes(desk):
    press(desk, YES)


def press_no(desk):
    press(desk, NO)


def press_ok(desk):
    press(desk, OK)


def quit_program(desk):
    # Nothing may be running: Alt+F4 would close the job's window instead.
    desk.wait("no window over the main window", lambda: not desk.screen.modal(), 60)
    # The window manager closes the window it has given the keyboard: a click
    # on the main window's title bar first, as a person's hand does.
    for attempt in range(2):
        x, y, w, _ = desk.settle("frmmain")["rect"]
        desk.click_at((x + w // 2, max(y - 8, 1)))
        desk.hand.key("alt+F4")
        try:
            desk.wait("the exit question", lambda: desk.screen.find(cls="QMessageBox"), 10,
                      quiet=attempt == 0)
            break
        except JourneyFailure:
            continue
    press_yes(desk)
    deadline = time.time() + 60
    while desk.running():
        if time.time() > deadline:
            raise JourneyFailure("the program did not end after the exit question")
        time.sleep(0.2)


def album_file(desk):
    return os.path.join(desk.albums, ALBUM_NAME, ALBUM_NAME + ".alb")


def reopen_book(desk):
    # As a file manager opens it: the album file as the only argument.
    desk.start(album_file(desk))
    desk.wait("the album open again", lambda: ALBUM_NAME in main_title(desk), 60)
    desk.wait_gone("frmprograss", 60)
    desk.shot("reopened")
    quit_program(desk)


def frame_records(desk, page_file):
    described = json.loads(desk.vtl("inspect", page_file, "--json").stdout)
    records = []
    for layer in described.get("layeredImage", {}).get("layers", []):
        name = layer.get("name", "")
        if name.startswith("<Values>"):
            records.append(name)
    return records


def value(record, number):
    tag = f"V{number:02d}"
    start = record.find(f"<{tag}>")
    if start < 0:
        return ""
    end = record.find(f"</{tag}>", start)
    return record[start + len(tag) + 2:end]


def verify_saved_album(desk):
    album = album_file(desk)
    folder = os.path.dirname(album)
    spreads = json.loads(desk.vtl("spreads", album, "--json").stdout)["spreads"]
    records = {}
    for spread in spreads:
        page = os.path.join(folder, spread["pageFile"].replace("\\", "/"))
        records[spread["index"]] = frame_records(desk, page)
    photos = [r for rs in records.values() for r in rs if value(r, 2) == "1" and value(r, 4) == "1"]
    if not photos:
        raise AssertionError("no placed photo in the saved album")
    texts = [r for r in records[0] if value(r, 2) in ("2", "5")]
    if not any(TEXT + "!" in value(r, 22) for r in texts):
        raise AssertionError("the text is not in the saved album: " + repr([value(r, 22)[:200] for r in texts]))
    rich = next(value(r, 22) for r in texts if TEXT + "!" in value(r, 22))
    if "\\b" not in rich or f"\\fs{TEXT_SIZE * 2}" not in rich:
        raise AssertionError("the text lost its bold or its size: " + rich[:300])
    # The photo editor's copy ("photo-04.1.jpg") is what the frame shows now.
    edited = [r for r in records[0] if value(r, 2) == "1" and re.search(r"\.\d+\.jpg$", value(r, 20))]
    if not edited:
        raise AssertionError("the edited photo is not in its frame: " +
                             repr([value(r, 20) for r in records[0]]))
    if not os.path.isfile(os.path.join(folder, "image", value(edited[0], 20).split("=", 1)[1])):
        raise AssertionError("the edited photo's file is missing")
    # The template dropped on the right page of spread 3 laid out its photo frames.
    right_photo_frames = [r for r in records[2] if value(r, 2) == "1" and value(r, 23) == "1"]
    if len(right_photo_frames) != desk.facts["template photos"]:
        raise AssertionError(f"spread 3's right page has {len(right_photo_frames)} photo frames, "
                             f"the template {desk.facts['template photos']}")


def vtl_album(desk, name, photos=4):
    """An album made beforehand with vtl, as a user who made one earlier has."""
    chosen = [os.path.join(desk.photos, f) for f in sorted(os.listdir(desk.photos))[:photos]]
    desk.vtl("--yes", "new", "--product", "3002", "--name", name, "--folder", desk.albums, *chosen)
    return os.path.join(desk.albums, name, name + ".alb")


def to_name_dialog(desk):
    desk.wait_window("frmProduct", 60)
    choose_local_product(desk)
    desk.click(name="Command1", window="frmProduct")
    desk.wait_window("frmAlbumName")
    desk.type_into("txtFolder", desk.albums)


# Names the name dialog refuses, each with a word of its own, and what the
# refusal must say (a part of the message).
WRONG_NAMES = [
    ("empty", "", "命名"),
    ("blank", "   ", "命名"),
    ("slash", "a/b", ""),
    ("long", "n" * 252, "太长"),
]


def wrong_inputs(args, folder):
    desk = Desk(args, folder, photo_count=3)
    try:
        existing = vtl_album(desk, "Existing")
        desk.start()
        to_name_dialog(desk)
        for label, name, says in WRONG_NAMES:
            desk.type_into("txtName", name) if name else clear_field(desk, "txtName")
            desk.click(name="cmdOK", window="frmAlbumName")
            expect_message(desk, f"name-{label}", says)
            press_ok(desk)
            desk.wait("the name dialog again", lambda: desk.screen.modal() == "frmAlbumName")

        # An existing name: No keeps the dialog and the album, Yes goes on.
        desk.type_into("txtName", "Existing")
        desk.click(name="cmdOK", window="frmAlbumName")
        expect_message(desk, "name-existing", "您是否要覆盖该相册")
        press_no(desk)
        desk.wait("the name dialog again", lambda: desk.screen.modal() == "frmAlbumName")
        if not os.path.isfile(existing):
            raise AssertionError("answering No removed the existing album")
        desk.click(name="cmdOK", window="frmAlbumName")
        desk.message()
        press_yes(desk)

        # No photo chosen: 创建相册 says so and asks before an empty album.
        desk.wait_window("frmSelectPhoto")
        desk.click(text="创建相册", window="frmSelectPhoto")
        expect_message(desk, "no-photos", "照片")
        press_no(desk)
        desk.wait("the photo selection again", lambda: desk.screen.modal() == "frmSelectPhoto")
        if not os.path.isfile(existing):
            raise AssertionError("the existing album went before a new one was made")
    finally:
        desk.close()


def expect_message(desk, step, says):
    """The message box on screen, shot, and its text checked for `says`."""
    _, text = desk.message()
    desk.shot(step)
    if says not in text:
        raise AssertionError(f"{step}: the message {text!r} does not say {says!r}")
    return text


def clear_field(desk, name):
    desk.click(name=name)
    desk.hand.key("ctrl+a", "BackSpace")


def second_starts(args, folder):
    desk = Desk(args, folder, photo_count=3)
    try:
        album = vtl_album(desk, "Second start")
        first = desk.start()
        desk.wait_window("frmProduct", 60)
        desk.click(name="CommandClose", window="frmProduct")
        desk.wait_gone("frmProduct")
        # A second plain start hands over to the first and ends.
        second = desk.start(wait_for=None)
        if second.wait(30) != 0:
            raise AssertionError(f"the second start exited {second.returncode}")
        if first.poll() is not None:
            raise AssertionError("the first instance ended on a second start")
        # A second start with an album file: the first instance opens it.
        third = desk.start(album, wait_for=None)
        if third.wait(30) != 0:
            raise AssertionError(f"the start with an album exited {third.returncode}")
        desk.wait("the album open in the first instance", lambda: "Second start" in main_title(desk), 60)
        desk.shot("opened-by-second-start")
        windows = [w for w in desk.screen.windows() if w.get("name") == "frmmain"]
        if len(windows) != 1:
            raise AssertionError(f"{len(windows)} main windows after the second starts")
        quit_program(desk)
    finally:
        desk.close()


ROADS = [
    ("first_book", first_book),
    ("wrong_inputs", wrong_inputs),
    ("second_starts", second_starts),
]
