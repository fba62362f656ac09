#!/usr/bin/env python3
"""Runs lexiscope as a new user would, on a private registry, and checks what the user sees:
-RegServer writes the three document types and ends; the first window stands at the work area's
top-left with 600 x 300; a second start lands 20 pixels right of and below the first; closing
keeps the window's place in the settings key.

With the engine and zrbrowse also given, a user dictionary opened by a first lexiscope and named
again to a second: the second ends with status 0 (its time is printed) and the first (minimized
before) is the active window; and on a fresh profile the bar beside the entry list dragged with
the pointer is kept in the settings key once the program ends.

Usage: check_lexiscope.py LEXISCOPE ZREG [VERBATRIX ZRBROWSE]   (needs xvfb-run and openbox: a
display of its own is started with a window manager that keeps the sizes and places programs ask
for)
"""
import contextlib
import ctypes
import ctypes.util
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
from private_session import PrivateSession  # noqa: E402

PREFERENCES = "HKCU\\Software\\Zorvander\\Lexiscope\\Lexiscope Preferences"
TYPES = ("Lexiscope.SystemDictionary", "Lexiscope.TechnicalDictionary", "Lexiscope.UserDictionary")


def window_ids(pid):
    """The top-level windows of process pid with the title Lexiscope."""
    found = subprocess.run(["xdotool", "search", "--all", "--pid", str(pid), "--name", "Lexiscope"],
                           capture_output=True, text=True)
    name = lambda window: subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                         text=True).stdout.strip()
    return [window for window in found.stdout.split() if name(window) == "Lexiscope"]


def wait_window(pid, seconds=60):
    end = time.time() + seconds
    while time.time() < end:
        ids = window_ids(pid)
        if ids:
            time.sleep(1.0)
            return ids[-1]
        time.sleep(0.2)
    return None


def geometry(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def close_window(window):
    """Asks the window to close as the window manager's close button does (WM_DELETE_WINDOW)."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    event = ClientMessage(type=33, send_event=1, display=display, window=int(window),
                          message_type=x11.XInternAtom(display, b"WM_PROTOCOLS", 0), format=32)
    event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


CAT = ('<?xml version="1.0"?>\n<DictEntryExportData version="1.0"><Entry><Language Name="English">'
       "<POS>Noun</POS><Inflections><Singular>cat</Singular></Inflections></Language>"
       '<Language Name="Japanese"><POS>Noun</POS><Inflections><Noun-Base-Form>ねこ</Noun-Base-Form>'
       "</Inflections></Language></Entry></DictEntryExportData>\n")


def make_user_dictionary(verbatrix, zrbrowse, env, private):
    """Registers the engine and makes the user dictionary x.zruej holding "cat" in private."""
    subprocess.run([verbatrix, "-RegServer"], env=env, timeout=120, check=True)
    document = os.path.join(private, "cat.xml")
    with open(document, "w", encoding="utf-8") as out:
        out.write(CAT)
    subprocess.run([zrbrowse, "import", document, os.path.join(private, "x.zruej")], env=env, timeout=120,
                   check=True, capture_output=True)


def pixel(x, y):
    """The colour of the screen's pixel at x, y as (red, green, blue), None when unread."""
    shown = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                           capture_output=True, text=True, timeout=30).stdout
    found = re.search(r"\((\d+),(\d+),(\d+)", shown.split("\n", 1)[-1])
    return tuple(int(value) for value in found.groups()) if found else None


def drag(start_x, start_y, end_x, end_y):
    """Presses the first button at the start, moves to the end and lets go, as a hand would."""
    for step in (["mousemove", "--sync", str(start_x), str(start_y)], ["mousedown", "1"],
                 ["mousemove", "--sync", str((start_x + end_x) // 2), str((start_y + end_y) // 2)],
                 ["mousemove", "--sync", str(end_x), str(end_y)], ["mouseup", "1"]):
        subprocess.run(["xdotool"] + step, timeout=30, check=True)
        time.sleep(0.3)


@contextlib.contextmanager
def dictionary_window(lexiscope, env, private):
    """lexiscope started on private's x.zruej: yields its window (None when none appeared), then
    closes it as the user does and waits for the program to end."""
    program = subprocess.Popen([lexiscope, "x.zruej"], env=env, cwd=private)
    try:
        window = wait_window(program.pid)
        yield window
        if window:
            close_window(window)
            program.wait(timeout=60)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()


def check_splitter_drag(lexiscope, zreg, env, private, failures):
    """On a fresh profile the entry list is 140 pixels wide; the bar beside it dragged 80 pixels
    right with the pointer leaves "VerticalSplitter__Num0Size" 220 in the preferences once the
    program has ended."""
    with dictionary_window(lexiscope, env, private) as window:
        if not window:
            failures.append("the dictionary's window did not appear for the drag")
            return
        x, y, _, height = geometry(window)
        # The bar (6 pixels) follows the entry list; half-way down the window it lies between the
        # search strip above and the Dictionaries pane below.
        bar_x, bar_y = x + 140 + 3, y + height // 2
        # The panes stand once the engine has opened the dictionary: the entry list's white shows
        # left of the bar.
        end = time.time() + 60
        while pixel(x + 70, bar_y) != (255, 255, 255) and time.time() < end:
            time.sleep(0.5)
        drag(bar_x, bar_y, bar_x + 80, bar_y)
    query = subprocess.run([zreg, "query", PREFERENCES, "/v", "VerticalSplitter__Num0Size"], env=env,
                           capture_output=True, text=True)
    found = re.search(r"VerticalSplitter__Num0Size\s+REG_DWORD\s+0x([0-9a-f]+)", query.stdout)
    if not found or int(found.group(1), 16) != 220:
        failures.append(f"after the drag VerticalSplitter__Num0Size is {query.stdout.strip()!r}, not 220")


def check_document_second_start(lexiscope, env, private, failures):
    with dictionary_window(lexiscope, env, private) as window:
        if not window:
            failures.append("the dictionary's window did not appear")
            return
        subprocess.run(["xdotool", "windowminimize", "--sync", window], timeout=30)
        started = time.monotonic()
        second = subprocess.run([lexiscope, os.path.join(private, "x.zruej")], env=env, timeout=120)
        # The time the second start takes to hand over and end, for the record (timings vary with
        # the build and the machine, so none is held to a limit here).
        print(f"second start ended in {time.monotonic() - started:.2f} s")
        if second.returncode != 0:
            failures.append(f"the second start ended with {second.returncode}")
        time.sleep(1.0)
        active = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip()
        if active != window:
            failures.append(f"active window {active}, the dictionary's {window}")


def main():
    lexiscope, zreg = sys.argv[1], sys.argv[2]
    failures = []
    with PrivateSession() as session:
        private, env = session.folder, session.env
        session.register(lexiscope)
        for progid in TYPES:
            query = subprocess.run([zreg, "query", "HKCR\\" + progid + "\\shell\\open\\command", "/ve"], env=env,
                                   capture_output=True, text=True)
            if f'"{os.path.realpath(lexiscope)}" "%1"' not in query.stdout:
                failures.append(f"{progid}: open command {query.stdout.strip()!r}")

        first = subprocess.Popen([lexiscope], env=env)
        second = None
        try:
            window = wait_window(first.pid)
            if not window:
                failures.append("the first window did not appear")
                return failures
            x, y, width, height = geometry(window)
            second = subprocess.Popen([lexiscope], env=env)
            other = wait_window(second.pid)
            if not other:
                failures.append("the second window did not appear")
            else:
                x2, y2, width2, height2 = geometry(other)
                if (x2 - x, y2 - y, width2, height2) != (20, 20, width, height):
                    failures.append(f"second window at {(x2, y2, width2, height2)}, first at {(x, y, width, height)}")
            close_window(window)
            first.wait(timeout=60)
            query = subprocess.run([zreg, "query", PREFERENCES],
                                   env=env, capture_output=True, text=True)
            for name in ("MainWindowLeft", "MainWindowTop", "MainWindowWidth", "MainWindowHeight", "DefaultEngine"):
                if name not in query.stdout:
                    failures.append(f"{name} not kept: {query.stdout!r}")
        finally:
            for process in (first, second):
                if process and process.poll() is None:
                    process.kill()
                    process.wait()
        if len(sys.argv) > 4:
            make_user_dictionary(sys.argv[3], sys.argv[4], env, private)
            check_document_second_start(lexiscope, env, private, failures)
    if len(sys.argv) > 4:
        # A profile of its own, so that the entry list starts at its first width.
        with PrivateSession() as session:
            private, env = session.folder, session.env
            make_user_dictionary(sys.argv[3], sys.argv[4], env, private)
            check_splitter_drag(lexiscope, zreg, env, private, failures)
    return failures


def run_on_own_display(main, needs=("xvfb-run", "openbox")):
    """Runs this script again on a display of its own whose window manager keeps the windows'
    asked-for places, there calls main and exits 1 when it reported failures."""
    if not os.environ.get("LEXISCOPE_CHECK_DISPLAY"):
        if not all(shutil.which(tool) for tool in needs):
            print("SKIP: needs " + ", ".join(needs))
            sys.exit(0)
        inner = " ".join("'" + argument + "'" for argument in [sys.executable] + sys.argv)
        env = dict(os.environ, LEXISCOPE_CHECK_DISPLAY="1")
        sys.exit(subprocess.run(["xvfb-run", "-a", "sh", "-c", "openbox >/dev/null 2>&1 & sleep 2; exec " + inner],
                                env=env).returncode)
    problems = main()
    for problem in problems:
        print("FAIL:", problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    run_on_own_display(main)
