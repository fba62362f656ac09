#!/usr/bin/env python3
"""Opens the settings applet as a user does, through the Control Panel stand-in (`zcontrol
prefdeck.cpl`, the bare name found beside zcontrol), on a private registry with the engine program
registered, under openbox, and checks what the user gets. A Japanese desktop gets the Japanese
sheet, centred on the screen, on the fonts page; Escape closes it keeping the page but no place. A
Spanish desktop gets the English sheet, centred again, where the user clicks the first language of
the list, moves to the second one with Down, moves to the faces with Tab, takes the next face with
Down and clicks OK: that language's 60-byte font, the sheet's place and its page are stored. The
sheet then opens where OK left it, and at a stored place of 0/0 or of a top alone in the screen's
corner and at the left edge. Prints the time from zcontrol's start to the sheet's window on the
screen.

Usage: check_prefdeck.py ZCONTROL VERBATRIX ZREG EXPECTED_DIR   (scripts/desktop-display runs it)
"""
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
import private_session  # noqa: E402
from private_session import PrivateSession, run, visible_windows, wait_for  # noqa: E402

TITLE = "Prefdeck Control Panel"
JAPANESE_TITLE = "Zorvander プレフデックコントロールパネル"
COMMON = "HKCU\\Software\\Zorvander\\CommonPreferences"
PLACE = "HKCU\\Software\\Zorvander\\Prefdeck Control Panel\\Preferences"
PAGE = "HKCU\\Software\\Zorvander\\Prefdeck Control Panel\\PropertyPage"


def shot(name):
    """A screenshot of the whole screen into $PREFDECK_SHOTS, when set."""
    private_session.shot("PREFDECK_SHOTS", name)


def client_area(window):
    """The window's client area on the screen: x, y, width, height."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


def frame(window):
    """The window manager's frame around the window on the screen: x, y, width, height."""
    tree = subprocess.run(["xwininfo", "-tree", "-id", window], capture_output=True, text=True).stdout
    return client_area(re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1))


def screen_size():
    return [int(n) for n in subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True,
                                           text=True).stdout.split()]


def check_centred(window, failures, what, tolerance=32):
    """The sheet's frame is centred on the screen (within `tolerance` pixels: the frame's size is
    only known to the program once it is shown)."""
    x, y, width, height = frame(window)
    screen = screen_size()
    off = (x + width / 2 - screen[0] / 2, y + height / 2 - screen[1] / 2)
    if abs(off[0]) > tolerance or abs(off[1]) > tolerance:
        failures.append(f"{what}: the sheet's frame {x, y, width, height} is not centred on the {screen} screen")


def check_at(window, place, failures, what, tolerance=2):
    """The sheet's frame has its top-left corner at `place`."""
    x, y, width, height = frame(window)
    if abs(x - place[0]) > tolerance or abs(y - place[1]) > tolerance:
        failures.append(f"{what}: the sheet's frame {x, y, width, height} is not at {place}")


def stored(zreg, env, key, name):
    """The value's data as zreg prints it, None when it is missing."""
    query = run([zreg, "query", key, "/v", name], env)
    if query.returncode != 0:
        return None
    found = re.search(re.escape(name) + r"\s+REG_\w+\s*(.*)", query.stdout)
    return found.group(1).strip() if found else None


def controls(expected_dir):
    """The fonts page's client size and controls in the checked-in English dump, by id and by text."""
    with open(os.path.join(expected_dir, "page-221-en.json"), encoding="utf-8") as dump:
        whole = json.load(dump)
    listed = whole["controls"]
    return whole["client"], {c["id"]: c for c in listed}, {c["text"]: c for c in listed if c["class"] == "wxButton"}


def click(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])


def store_place(zreg, env, top, left):
    """Stores the sheet's place as OK does (None leaves a value out)."""
    run([zreg, "delete", PLACE, "/f"], env)
    for name, value in (("ProxyPrefs_WindowTop", top), ("ProxyPrefs_WindowLeft", left)):
        if value is not None:
            run([zreg, "add", PLACE, "/v", name, "/t", "REG_DWORD", "/d", str(value), "/f"], env, check=True)


def ended(process, failures, what):
    """Whether zcontrol ended (with status 0) after `what` closed the sheet; it is ended otherwise."""
    try:
        if process.wait(timeout=60) != 0:
            failures.append(f"zcontrol ended with {process.returncode} after {what}")
        return True
    except subprocess.TimeoutExpired:
        failures.append(f"{what} did not close the sheet")
        process.kill()
        process.wait()
        return False


def open_sheet(zcontrol, env, title, failures, what):
    """Starts `zcontrol prefdeck.cpl`; answers the process, its sheet's window (titled `title`) and
    the time it took to show."""
    started = time.monotonic()
    process = subprocess.Popen([zcontrol, "prefdeck.cpl"], env=env)
    window = wait_for(lambda: visible_windows(title, process.pid), 60)
    if not window:
        failures.append(f"{what}: no window titled {title!r}")
        process.kill()
        process.wait()
        return None, None, 0
    shown = time.monotonic() - started
    # Waits until the sheet is the active window, so that keys and clicks reach it.
    subprocess.run(["xdotool", "windowactivate", "--sync", window[0]])
    return process, window[0], shown


def main():
    zcontrol, verbatrix, zreg, expected_dir = sys.argv[1:5]
    failures = []
    client, by_id, buttons = controls(expected_dir)
    with PrivateSession(LANG="C.UTF-8") as session:
        env = session.env
        env.pop("LC_ALL", None)
        session.register(verbatrix)

        # A Japanese desktop: the Japanese sheet, on the fonts page; Escape is Cancel.
        japanese = dict(env, LC_MESSAGES="ja_JP.UTF-8")
        process, window, shown = open_sheet(zcontrol, japanese, JAPANESE_TITLE, failures, "Japanese desktop")
        if not process:
            return failures
        print(f"zcontrol started to the sheet on the screen: {shown * 1000:.0f} ms (engine server starting)")
        shot("first-opened")
        check_centred(window, failures, "nothing stored")
        subprocess.run(["xdotool", "key", "Escape"])
        if not ended(process, failures, "Escape"):
            return failures
        if stored(zreg, env, PAGE, TITLE + "_ActivePageIndex") != "0x1":
            failures.append(f"the sheet did not open on the fonts page: {run([zreg, 'query', PAGE], env).stdout!r}")
        if stored(zreg, env, PLACE, "ProxyPrefs_WindowTop") is not None:
            failures.append("Cancel stored the sheet's place")

        # A Spanish desktop: the English sheet. The user picks the second language and another
        # face, then OK.
        spanish = dict(env, LC_MESSAGES="es_ES.UTF-8")
        process, window, shown = open_sheet(zcontrol, spanish, TITLE, failures, "Spanish desktop")
        if not process:
            return failures
        print(f"zcontrol started to the sheet on the screen: {shown * 1000:.0f} ms (engine server running)")
        shot("second-opened")
        check_centred(window, failures, "after Cancel")
        area = client_area(window)
        screen = screen_size()
        if area[0] < 0 or area[1] < 0 or area[0] + area[2] > screen[0] or area[1] + area[3] > screen[1]:
            failures.append(f"the sheet {area} is not whole on the {screen} screen")
        # The list stands at the page's top left; the buttons at the sheet's bottom right.
        click(area[0] + by_id[1101]["x"] + 20, area[1] + by_id[1101]["y"] + 10)
        # The keys reach the sheet in order, after the click.
        subprocess.run(["xdotool", "key", "Down", "Tab", "Down"])
        place = frame(window)[:2]
        ok = buttons["OK"]
        click(area[0] + area[2] - (client["w"] - ok["x"] - ok["w"] // 2),
              area[1] + area[3] - (client["h"] - ok["y"] - ok["h"] // 2))
        shot("second-after-OK")
        if not ended(process, failures, "OK"):
            return failures
        fonts = run([zreg, "query", COMMON + "\\Fonts"], env).stdout
        records = re.findall(r"^\s*(\S.*?)\s+REG_BINARY\s+([0-9A-Fa-f]+)\s*$", fonts, re.M)
        if len(records) != 1 or len(records[0][1]) != 120:
            failures.append(f"the second language's 60-byte font: {fonts!r}")
        elif records[0][0] == "English":
            failures.append(f"the font went to the first language, not the second: {fonts!r}")
        for name in ("ProxyPrefs_WindowTop", "ProxyPrefs_WindowLeft"):
            if stored(zreg, env, PLACE, name) is None:
                failures.append(f"OK did not store {name}")
        if stored(zreg, env, PAGE, TITLE + "_ActivePageIndex") != "0x1":
            failures.append("OK did not keep the fonts page")
        kept = [stored(zreg, env, PLACE, name) for name in ("ProxyPrefs_WindowLeft", "ProxyPrefs_WindowTop")]
        if kept != [hex(n) for n in place]:
            failures.append(f"OK stored the place {kept}, the sheet's frame was at {place}")

        # The sheet opens where OK left it; a stored corner is kept to the screen.
        for top, left, expected, what in ((None, None, place, "where OK left it"),
                                          (0, 0, (0, 0), "stored at 0/0"),
                                          (150, None, (0, 150), "a stored top alone")):
            if top is not None:
                store_place(zreg, env, top, left)
            process, window, _ = open_sheet(zcontrol, spanish, TITLE, failures, what)
            if not process:
                return failures
            shot("opened-" + what.replace(" ", "-").replace("/", "-"))
            check_at(window, expected, failures, what)
            subprocess.run(["xdotool", "key", "Escape"])
            if not ended(process, failures, "Escape"):
                return failures
    return failures


if __name__ == "__main__":
    problems = main()
    for problem in problems:
        print("FAIL:", problem)
    sys.exit(1 if problems else 0)
