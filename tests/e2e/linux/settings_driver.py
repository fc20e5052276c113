#!/usr/bin/python3
# Drives the Linux settings dialog (pomuran-saver --settings) as a user would: the dialog's
# controls are found by their captions through GTK's accessibility (AT-SPI) and clicked
# where they are shown; GTK's own choosers get the keys a user types (xdotool, into the
# window of that title). Run inside a D-Bus session with the accessibility bus (dbus-run-session), with
# DISPLAY set. Prints "ok - ..." or "FAIL - ..." for each check; exits 1 when one failed.
#
#   settings_driver.py PROGRAM first  PICTURE SONG     (every setting changed once)
#   settings_driver.py PROGRAM second FOLDER EMPTY     (the stored values shown again, then
#                                                       random songs (an empty folder refused
#                                                       first), no background, and an editor
#                                                       that saves after its launcher ended)
#   settings_driver.py PROGRAM scaled WIDTH HEIGHT     (the least window size at the display's
#                                                       DPI; a box still toggles)
import subprocess
import sys
import time

import pyatspi

TITLE = "ぽむらんセーバーの設定"
failures = 0


def check(description, ok, detail=""):
    global failures
    print(("ok - " if ok else "FAIL - ") + description + ("" if ok or not detail else "\n    " + detail))
    if not ok:
        failures += 1
    return ok


def wait_for(test, timeout=20.0, step=0.2):
    end = time.time() + timeout
    while time.time() < end:
        try:
            value = test()
            if value:
                return value
        except Exception:
            pass
        time.sleep(step)
    return None


def application(pid):
    def found():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                return app
    return wait_for(found, 30)


def find(node, role, name=None):
    """The first node of this role (and name) below `node`; lists are not searched into."""
    try:
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
        if node.getRoleName() in ("table", "tree table", "list"):
            return None
        for i in range(node.childCount):
            hit = find(node.getChildAtIndex(i), role, name)
            if hit is not None:
                return hit
    except Exception:
        pass
    return None


def state(node, which):
    return node.getState().contains(which)


def press(node):
    """A click of the mouse in the middle of the control, as the user's. (The accessibility
    action would run the handler inside the bus's own call, where a modal dialog it opens
    leaves the bus without answers until it closes.)"""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                    "click", "1"], check=False)


def window(title, timeout=30):
    """The X window of this title, once it is shown."""
    def shown():
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"],
                             capture_output=True, text=True).stdout.split()
        return out[-1] if out else None
    return wait_for(shown, timeout)


def keys_into(title, *actions):
    """Focuses the window of this title and sends it keys: ("key", "ctrl+l") or ("type", text)."""
    win = window(title)
    if not win:
        return False
    subprocess.run(["xdotool", "windowfocus", "--sync", win], check=False)
    for kind, value in actions:
        if kind == "key":
            subprocess.run(["xdotool", "key", value], check=False)
        else:
            subprocess.run(["xdotool", "type", "--delay", "15", value], check=False)
        time.sleep(0.3)
    return True


def gone(title, timeout=20):
    return wait_for(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"],
                                           capture_output=True).returncode != 0, timeout)


def choose_file(title, path):
    """A GTK file chooser: the location typed, as a user does after Ctrl+L, and Enter."""
    return keys_into(title, ("key", "ctrl+l"), ("type", path), ("key", "Return")) and gone(title)


def control(frame, role, name):
    node = wait_for(lambda: find(frame, role, name), 10)
    check(f"the dialog has {role} 「{name}」", node is not None)
    return node


def close_dialog(title):
    keys_into(title, ("key", "Escape"))


def start(program):
    process = subprocess.Popen([program, "--settings"])
    started.append(process)
    return process


started = []


def first(program, picture, song):
    app_process = start(program)
    app = application(app_process.pid)
    frame = wait_for(lambda: find(app, "frame", TITLE)) if app else None
    if not check("the settings dialog opens", frame is not None):
        app_process.kill()
        return
    meaning = control(frame, "check box", "最初から「意味」を表示する")
    sound = control(frame, "check box", "サウンドを鳴らす")
    check("sound is on before anything is stored", state(sound, pyatspi.STATE_CHECKED))
    press(meaning)
    press(sound)
    check("the boxes follow the clicks",
          wait_for(lambda: state(meaning, pyatspi.STATE_CHECKED) and not state(sound, pyatspi.STATE_CHECKED), 5))

    # Extra pictures: the first tick opens the picture list dialog, whose 参照 opens the chooser.
    press(control(frame, "check box", "別の背景画を追加する"))
    check("the picture list dialog opens", window("背景画の選択") is not None)
    pictures = wait_for(lambda: find(app, "frame", "背景画の選択"))
    press(control(pictures, "push button", "参照"))
    check("the picture chooser takes the picture", choose_file("背景画像の設定", picture))
    rows = lambda: (find(pictures, "table", None) or find(pictures, "tree table", None)).queryTable().nRows
    check("the picture list shows the chosen picture", wait_for(lambda: rows() == 1, 5))
    close_dialog("背景画の選択")
    check("the picture list dialog closes", gone("背景画の選択"))

    # One song: the radio item asks for it at once, since none is stored.
    press(control(frame, "radio button", "指定した曲をＢＧＭにする"))
    check("the song chooser takes the song", choose_file("曲の選択", song))

    # The font: GTK's font chooser, searched and picked from its list with the keyboard.
    press(control(frame, "push button", "書体の変更"))
    check("the font chooser picks Noto Serif CJK JP Bold",
          keys_into("書体の変更", ("type", "Noto Serif CJK JP Bold"), ("key", "Down"), ("key", "Down"),
                    ("key", "Return")) and gone("書体の変更", 60))

    speed = control(frame, "slider", "")
    speed.queryValue().currentValue = 8
    check("the speed bar moves to 8", wait_for(lambda: speed.queryValue().currentValue == 8, 5))

    # Added idioms: $VISUAL is an editor that writes two idioms and ends; the dialog reads
    # the file again and the priority box becomes usable.
    priority = control(frame, "check box", "追加した言葉を優先して表示する")
    press(control(frame, "push button", "四文字言葉の追加"))
    check("the priority box is usable after the editor wrote idioms",
          wait_for(lambda: state(priority, pyatspi.STATE_SENSITIVE), 15))
    press(priority)
    check("the priority box is ticked", wait_for(lambda: state(priority, pyatspi.STATE_CHECKED), 5))

    close_dialog(TITLE)
    try:
        code = app_process.wait(20)
    except subprocess.TimeoutExpired:
        app_process.kill()
        code = None
    check("closing the dialog ends the program with 0", code == 0, f"exit code {code}")


def second(program, folder, empty_folder):
    app_process = start(program)
    app = application(app_process.pid)
    frame = wait_for(lambda: find(app, "frame", TITLE)) if app else None
    if not check("the settings dialog opens again", frame is not None):
        app_process.kill()
        return
    checked = lambda name: state(find(frame, "check box", name), pyatspi.STATE_CHECKED)
    check("the stored choices are shown: meaning on, sound off, pictures added, priority on",
          wait_for(lambda: checked("最初から「意味」を表示する") and not checked("サウンドを鳴らす")
                   and checked("別の背景画を追加する") and checked("追加した言葉を優先して表示する"), 10))
    single = find(frame, "radio button", "指定した曲をＢＧＭにする")
    check("the stored song choice is shown", single is not None and state(single, pyatspi.STATE_CHECKED))
    speed = find(frame, "slider", "")
    check("the stored speed is shown", speed is not None and speed.queryValue().currentValue == 8)

    # Random songs of a folder, through GTK's folder chooser: a folder without songs first,
    # which a message box refuses, then the button for another folder.
    press(control(frame, "radio button", "ランダムにＢＧＭを流す"))
    check("the folder chooser takes a folder without songs",
          choose_file("midiファイルが存在するフォルダかドライブを選んでください。", empty_folder))
    check("a message box says that it holds no MIDI file, and Enter closes it",
          keys_into("ぽむらんセーバー", ("key", "Return")) and gone("ぽむらんセーバー"))
    press(control(frame, "push button", "ランダムBGMの設定"))
    check("the folder chooser takes the folder",
          choose_file("midiファイルが存在するフォルダかドライブを選んでください。", folder))
    press(control(frame, "check box", "背景を表示しない"))

    # xdg-open hands the file to an editor that runs on and saves a second later, with no
    # idiom left: the dialog follows the save and the priority box goes.
    priority = find(frame, "check box", "追加した言葉を優先して表示する")
    press(control(frame, "push button", "四文字言葉の追加"))
    check("a save after the launcher ended is read: the priority box is cleared and greyed",
          wait_for(lambda: not state(priority, pyatspi.STATE_SENSITIVE) and not state(priority, pyatspi.STATE_CHECKED),
                   15))

    close_dialog(TITLE)
    try:
        code = app_process.wait(20)
    except subprocess.TimeoutExpired:
        app_process.kill()
        code = None
    check("closing the dialog ends the program with 0", code == 0, f"exit code {code}")


def scaled(program, width, height):
    """At the display's Xft.dpi the dialog is laid out larger and still works."""
    app_process = start(program)
    app = application(app_process.pid)
    frame = wait_for(lambda: find(app, "frame", TITLE)) if app else None
    if not check("the settings dialog opens at the display's DPI", frame is not None):
        return
    win = window(TITLE)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", win], capture_output=True,
                              text=True).stdout
    size = dict(line.split("=") for line in geometry.split())
    shown = (int(size["WIDTH"]), int(size["HEIGHT"]))
    check(f"the dialog is laid out at that DPI: at least {width} x {height} ({shown[0]} x {shown[1]})",
          shown[0] >= width and shown[1] >= height)
    sound = control(frame, "check box", "サウンドを鳴らす")
    before = state(sound, pyatspi.STATE_CHECKED)
    press(sound)
    check("a click on the scaled dialog's box toggles it",
          wait_for(lambda: state(sound, pyatspi.STATE_CHECKED) != before, 5))
    close_dialog(TITLE)
    try:
        code = app_process.wait(20)
    except subprocess.TimeoutExpired:
        code = None
    check("closing the scaled dialog ends the program with 0", code == 0, f"exit code {code}")


if __name__ == "__main__":
    program, round_name = sys.argv[1], sys.argv[2]
    try:
        if round_name == "first":
            first(program, sys.argv[3], sys.argv[4])
        elif round_name == "second":
            second(program, sys.argv[3], sys.argv[4])
        else:
            scaled(program, int(sys.argv[3]), int(sys.argv[4]))
    except Exception as error:  # a control that is not there: the rest cannot be driven
        check("the dialog can be driven to the end", False, repr(error))
    finally:
        for process in started:
            if process.poll() is None:
                process.kill()
    sys.exit(1 if failures else 0)
