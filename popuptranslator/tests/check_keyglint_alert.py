#!/usr/bin/env python3
"""keyglint started at log-in ("/Startup") while another X client already holds Ctrl+Alt+T, on a
desktop of its own with the accessibility bus (scripts/desktop-display --atspi runs it), in each of
the three interface languages the settings applet stores: the alert that says the hot key is taken
comes once, mapped above the program in front (which keeps its place when it is activated again)
and with the focus, its text read through the bus; Return closes it, no second alert follows and the
program's own window stays hidden. A second start while the alert is up shows the window at once.
Screenshots go to $KEYGLINT_SHOTS when it is set.

Usage: check_keyglint_alert.py KEYGLINT ZREG TARGET   (run with a Python that has gi and Atspi)
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
from atspi_tree import Atspi, accessible_nodes, application_of  # noqa: E402
from xlib import xlib  # noqa: E402
from check_keyglint import private_session, run, shot, visible_windows, visible_windows_of, wait_for  # noqa: E402

COMMON = "HKCU\\Software\\Zorvander\\CommonPreferences"

# Caption and text of the alert in each interface language, as the settings applet names them.
ALERTS = {
    "English": ("Zorvander Keyglint Error",
                "The hot key Ctrl + Alt + T could not be set up: another program already uses it. Choose another "
                "hot key for Zorvander Keyglint, or start it from the tray icon or the desktop's menu."),
    "Japanese": ("エラー：Zorvander Keyglint",
                 "ホットキー Ctrl + Alt + T を設定できませんでした。ほかのプログラムが使用しています。別のホットキーを選ぶか、"
                 "トレイアイコンまたはデスクトップのメニューから Zorvander Keyglint を起動してください。"),
    "Spanish": ("Zorvander Keyglint Error",
                "No se pudo configurar la tecla de acceso rápido Ctrl + Alt + T: otro programa ya la usa. Elija otra "
                "tecla para Zorvander Keyglint, o ábralo desde el icono de la bandeja o el menú del escritorio."),
}


class ChordHolder:
    """Another X client that grabs Ctrl+Alt+T on the root window first, in every lock-key form, and
    holds it until closed."""

    def __init__(self):
        self.x = xlib()
        self.display = self.x.XOpenDisplay(None)
        root = self.x.XDefaultRootWindow(self.display)
        key = self.x.XKeysymToKeycode(self.display, ord("t"))
        control, alt, caps, num = 1 << 2, 1 << 3, 1 << 1, 1 << 4
        for locks in (0, caps, num, caps | num):
            self.x.XGrabKey(self.display, key, control | alt | locks, root, 0, 1, 1)
        self.x.XSync(self.display, 0)

    def close(self):
        self.x.XCloseDisplay(self.display)


def label_texts(pid):
    """The texts of the labels process `pid` shows, as the accessibility bus tells them."""
    return [node.get_name() for node in accessible_nodes(application_of(pid)) if node.get_role() == Atspi.Role.LABEL]


def stacking():
    """The managed windows bottom to top, as decimal ids."""
    found = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True).stdout
    return [str(int(value, 16)) for value in re.findall(r"0x[0-9a-f]+", found)]


def active_window():
    return subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip()


def check_language(language, keyglint, zreg, target_path, failures):
    caption, text = ALERTS[language]
    with private_session() as session:
        env = session.env
        run([zreg, "add", COMMON, "/v", "UseOSUserDefaultUILanguage", "/t", "REG_DWORD", "/d", "0", "/f"], env)
        run([zreg, "add", COMMON, "/v", "CurrentUILanguage", "/t", "REG_SZ", "/d", language, "/f"], env)
        target = subprocess.Popen([target_path], env=env, stdout=subprocess.DEVNULL)
        resident = None
        try:
            front = wait_for(lambda: visible_windows("Keyglint target"), 30)
            if not front:
                failures.append(f"{language}: the target window did not appear")
                return
            subprocess.run(["xdotool", "windowactivate", "--sync", front[0]])
            resident = subprocess.Popen([keyglint, "/Startup"], env=env)
            # Up and its settings applied within a minute on a loaded machine.
            alert = wait_for(lambda: visible_windows_of(resident.pid), 60)
            if not alert:
                failures.append(f"{language}: no alert was mapped for the taken hot key")
                return
            name = subprocess.run(["xdotool", "getwindowname", alert[0]], capture_output=True, text=True).stdout
            if len(alert) != 1 or name.strip() != caption:
                failures.append(f"{language}: mapped {len(alert)} window(s), the first {name.strip()!r}; "
                                f"expected the alert {caption!r} alone")
            if not wait_for(lambda: active_window() == alert[0], 10):
                failures.append(f"{language}: the alert did not get the focus")
            # The alert breaks its lines at spaces (which the break drops) and between Japanese
            # characters.
            labels = wait_for(lambda: label_texts(resident.pid), 30) or []
            if "".join(text.split()) not in ["".join(label.split()) for label in labels]:
                failures.append(f"{language}: the alert says {labels!r}, expected {text!r}")
            shot(f"alert-hot-key-taken-{language.lower()}")
            # The user turns to the program in front: the alert stays in sight above it.
            subprocess.run(["xdotool", "windowactivate", "--sync", front[0]])
            order = stacking()
            if alert[0] not in order or front[0] not in order or order.index(alert[0]) < order.index(front[0]):
                failures.append(f"{language}: the alert went below the program in front ({order!r})")
            subprocess.run(["xdotool", "windowactivate", "--sync", alert[0]])
            subprocess.run(["xdotool", "key", "Return"])
            if not wait_for(lambda: not visible_windows_of(resident.pid), 10):
                failures.append(f"{language}: Return left the alert mapped")
            # Once for the settings applied: nothing comes again, and the window stays hidden.
            time.sleep(2)
            if visible_windows_of(resident.pid):
                failures.append(f"{language}: a window was mapped again after the alert")
            if resident.poll() is not None:
                failures.append(f"{language}: keyglint ended with {resident.returncode} after the alert")
        finally:
            for process in (resident, target):
                if process and process.poll() is None:
                    process.kill()
                    process.wait()


def check_second_start(keyglint, zreg, target_path, failures):
    """A second start while the alert is up hands over at once: it ends with status 0 and the
    first copy's window is mapped beside the alert, which still waits for its answer. (Fault seen:
    the window came only once the alert was answered, as hand-overs were taken only after start-up,
    in which the alert came.)"""
    with private_session() as session:
        env = session.env
        run([zreg, "add", COMMON, "/v", "UseOSUserDefaultUILanguage", "/t", "REG_DWORD", "/d", "0", "/f"], env)
        run([zreg, "add", COMMON, "/v", "CurrentUILanguage", "/t", "REG_SZ", "/d", "English", "/f"], env)
        target = subprocess.Popen([target_path], env=env, stdout=subprocess.DEVNULL)
        resident = None
        try:
            front = wait_for(lambda: visible_windows("Keyglint target"), 30)
            if not front:
                failures.append("second start: the target window did not appear")
                return
            subprocess.run(["xdotool", "windowactivate", "--sync", front[0]])
            resident = subprocess.Popen([keyglint, "/Startup"], env=env)
            alert = wait_for(lambda: visible_windows_of(resident.pid), 60)
            if not alert:
                failures.append("second start: no alert was mapped for the taken hot key")
                return
            second = subprocess.run([keyglint], env=env, capture_output=True, text=True, timeout=60)
            if second.returncode != 0:
                failures.append(f"second start: the second keyglint ended with {second.returncode}")
            frame = wait_for(lambda: visible_windows("Zorvander Keyglint"), 15)
            if not frame:
                failures.append("second start: the window was not mapped while the alert was up")
            elif alert[0] not in visible_windows_of(resident.pid):
                failures.append("second start: the alert went away unanswered")
            shot("second-start-during-alert")
            subprocess.run(["xdotool", "windowactivate", "--sync", alert[0]])
            subprocess.run(["xdotool", "key", "Return"])
            if not wait_for(lambda: alert[0] not in visible_windows_of(resident.pid), 10):
                failures.append("second start: Return left the alert mapped")
            if frame and not wait_for(lambda: visible_windows("Zorvander Keyglint"), 5):
                failures.append("second start: the window went away with the alert")
        finally:
            for process in (resident, target):
                if process and process.poll() is None:
                    process.kill()
                    process.wait()


def main(keyglint, zreg, target_path):
    failures = []
    holder = ChordHolder()
    try:
        for language in ALERTS:
            check_language(language, keyglint, zreg, target_path, failures)
        check_second_start(keyglint, zreg, target_path, failures)
    finally:
        holder.close()
    return failures


if __name__ == "__main__":
    problems = main(*sys.argv[1:4])
    for problem in problems:
        print("FAIL:", problem)
    sys.exit(1 if problems else 0)
