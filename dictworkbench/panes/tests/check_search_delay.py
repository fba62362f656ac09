#!/usr/bin/env python3
"""Types a word into the search strip as a user would (xdotool on a display of its own with a
window manager) and checks that exactly one look-up of it starts, not before 750 ms after the last
key; prints how long after the last key it started.

Usage: check_search_delay.py WORKBENCH_PANES_DEMO   (needs xvfb-run, openbox and xdotool)
"""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "platform", "ui", "tests"))
from private_session import PrivateSession  # noqa: E402


def wait_for_window_manager():
    """Waits (20 s at most) until the display's window manager has announced itself."""
    for _ in range(200):
        check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
        if "window id" in check.stdout:
            return
        time.sleep(0.1)


def main():
    demo = sys.argv[1]
    failures = []
    # Keys typed while the manager is still starting may go to no window.
    wait_for_window_manager()
    with PrivateSession() as session:
        private, env = session.folder, session.env
        output = os.path.join(private, "lookups.txt")
        with open(output, "w") as out:
            strip = subprocess.Popen([demo, "--lang=0", "--show=search", "--wait"], env=env, stdout=out)
        try:
            window = ""
            for _ in range(300):
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(strip.pid), "--name", "Search"],
                                       capture_output=True, text=True).stdout.split()
                if found:
                    window = found[0]
                    break
                time.sleep(0.1)
            if not window:
                return ["the search strip did not appear"]
            # Raised by the window manager, and given the keyboard even while the manager is
            # still starting on a loaded machine.
            subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env, capture_output=True, timeout=10)
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, capture_output=True, timeout=10)
            # Keys typed before the strip holds the keyboard are lost (a loaded machine maps and
            # activates late).
            for _ in range(100):
                active = subprocess.run(["xdotool", "getactivewindow"], env=env, capture_output=True,
                                        text=True).stdout.strip()
                if active == window:
                    break
                time.sleep(0.1)
            # The user clicks into the text (x 300 lies in it in every language at the strip's 600
            # pixels) and types.
            subprocess.run(["xdotool", "mousemove", "--window", window, "300", "22", "click", "1"], env=env,
                           capture_output=True, timeout=10)
            time.sleep(1.5)  # the look-up a new engine asks for, with nothing typed, starts none
            subprocess.run(["xdotool", "type", "--delay", "150", "run"], env=env, check=True)
            # The look-up comes 750 ms after the last key, later when the machine is busy; then a
            # while more shows that no second one follows.
            for _ in range(150):
                with open(output) as lines:
                    if any(line.startswith("StartLookup") for line in lines):
                        break
                time.sleep(0.1)
            time.sleep(2.0)
        finally:
            strip.kill()
            strip.wait()
        with open(output) as lines:
            lookups = [line.strip() for line in lines if line.startswith("StartLookup")]
        if len(lookups) != 1 or not lookups[0].startswith('StartLookup "run" SourceText ExactMatch AnyPOS'):
            failures.append(f"look-ups {lookups!r}, expected one of \"run\"")
        else:
            delay = int(re.search(r"(\d+) ms after", lookups[0]).group(1))
            print(f"the look-up started {delay} ms after the last key")
            if delay < 750:
                failures.append(f"the look-up started {delay} ms after the last key, before 750 ms")
    return failures


if __name__ == "__main__":
    if not os.environ.get("SEARCH_CHECK_DISPLAY"):
        if not (shutil.which("xvfb-run") and shutil.which("openbox") and shutil.which("xdotool")):
            print("SKIP: needs xvfb-run, openbox and xdotool")
            sys.exit(0)
        inner = " ".join("'" + argument + "'" for argument in [sys.executable] + sys.argv)
        env = dict(os.environ, SEARCH_CHECK_DISPLAY="1")
        sys.exit(subprocess.run(["xvfb-run", "-a", "sh", "-c", "openbox >/dev/null 2>&1 & sleep 2; exec " + inner],
                                env=env).returncode)
    problems = main()
    for problem in problems:
        print("FAIL:", problem)
    sys.exit(1 if problems else 0)
