#!/usr/bin/env python3
"""Opens keyglint with its hot key over a GTK text field on a desktop with the accessibility bus
(scripts/desktop-display --atspi runs it) and checks that the window's pane stands 18 pixels below
the field's caret each time, also after the caret moved: the caret is read afresh from the bus on
every press, not from what an earlier press learned.

Usage: check_keyglint_caret.py KEYGLINT ZREG CARET_WINDOW
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_keyglint import PREFS, geometry, private_session, run, shot, visible_windows, wait_for  # noqa: E402

# Where the pane's corner stands in the window: right of the icon bar (74 pixels with its three
# buttons) and the window's line.
PANE_OFFSET = (75, 1)
CARET_DROP = 18


def pane_after_hot_key():
    """The pane's screen corner once Ctrl+Alt+T mapped the window; None when it did not."""
    # A program just started on a loaded machine may not have taken the hot key yet.
    for _ in range(10):
        subprocess.run(["xdotool", "key", "ctrl+alt+t"])
        popup = wait_for(lambda: visible_windows("Zorvander Keyglint"), 3)
        if popup:
            break
    else:
        return None
    time.sleep(0.3)
    x, y, _, _ = geometry(popup[0])
    return x + PANE_OFFSET[0], y + PANE_OFFSET[1]


def main(keyglint, zreg, caret_window):
    failures = []
    with private_session() as session:
        env = session.env
        run([zreg, "add", PREFS, "/v", "WindowPinned", "/t", "REG_DWORD", "/d", "0", "/f"], env)
        field = subprocess.Popen([caret_window, "15"], env=env, stdout=subprocess.PIPE, text=True)
        resident = None
        try:
            left, top, _ = (int(value) for value in field.stdout.readline().split())
            window = wait_for(lambda: visible_windows("Caret test"), 10)
            if not window:
                return ["the text field's window did not appear"]
            # Away from the screen's left edge, where the window would be held inside the screen;
            # the caret moves with the window.
            before = geometry(window[0])
            subprocess.run(["xdotool", "windowmove", "--sync", window[0], "300", "200"])
            time.sleep(0.5)
            after = geometry(window[0])
            left, top = left + after[0] - before[0], top + after[1] - before[1]
            resident = subprocess.Popen([keyglint, "/Startup"], env=env)
            # Up once its autostart entry is written; the hot key is taken just after.
            autostart = os.path.join(env["XDG_CONFIG_HOME"], "autostart", "keyglint.desktop")
            if not wait_for(lambda: os.path.exists(autostart), 60):
                return ["keyglint did not come up"]
            time.sleep(1)
            places = []
            # The caret where the field put it, then at the start and the end of its line.
            for key in (None, "Home", "End"):
                subprocess.run(["xdotool", "windowactivate", "--sync", window[0]])
                if key:
                    subprocess.run(["xdotool", "key", key])
                    time.sleep(0.3)
                pane = pane_after_hot_key()
                shot(f"caret-{key or 'start'}")
                if not pane:
                    return failures + [f"Ctrl+Alt+T mapped no window (caret moved with {key})"]
                places.append(pane)
                subprocess.run(["xdotool", "key", "Escape"])
                if not wait_for(lambda: not visible_windows("Zorvander Keyglint"), 3):
                    failures.append("Escape left the empty window mapped")
            first, home, end = places
            if abs(first[0] - left) > 2 or abs(first[1] - (top + CARET_DROP)) > 2:
                failures.append(f"pane at {first}, the caret at {(left, top)} puts it at {(left, top + CARET_DROP)}")
            if not home[0] < first[0] - 10 or abs(home[1] - first[1]) > 2:
                failures.append(f"after Home the pane stood at {home}, first at {first}")
            if not end[0] > first[0] + 10 or abs(end[1] - first[1]) > 2:
                failures.append(f"after End the pane stood at {end}, first at {first}")
        finally:
            for process in (resident, field):
                if process and process.poll() is None:
                    process.kill()
                    process.wait()
    return failures


if __name__ == "__main__":
    problems = main(*sys.argv[1:4])
    for problem in problems:
        print("FAIL:", problem)
    sys.exit(1 if problems else 0)
