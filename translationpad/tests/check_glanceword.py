#!/usr/bin/env python3
"""Runs glanceword as a new user would, on a desktop of its own (scripts/desktop-display runs it),
with a private registry and a stand-in selection-capture server in another process, and checks
what the user sees: -RegServer registers "ZRGlanceword.Application"; "/Startup" with the hot key on
maps nothing and leaves the Run value and the autostart entry; Ctrl+Alt+Q maps the window 20
pixels below the pointer (no caret locator answers for the root window); without the capture
server an alert follows the window; a second start centres the first and ends; the tray menu's
"Disable Glanceword" removes both start entries and ends the program; a client's own object has
no visible window, while a client in another process that holds one object gives it a window and a
sentence and reads them back, and SetWindowRect(10, 20, 300, 200) gives a width of 300.
Screenshots go to $GLANCEWORD_SHOTS when set.

With the engine given it is registered first, so that the captured sentence is translated (the
screenshot "capture" shows it), and the client in another process makes an engine of its own and
hands it to its window (SetEngineEtc), whose sentence then comes back in Japanese.

Usage: check_glanceword.py GLANCEWORD FAKE_GRABWATCH ZREG ZCOM CLIENT [VERBATRIX]
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
from private_session import PrivateSession, run, wait_for  # noqa: E402
from private_session import shot as session_shot  # noqa: E402

PREFS = "HKCU\\Software\\Zorvander\\Glanceword\\Glanceword Preferences"
RUN = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"


def shot(name):
    session_shot("GLANCEWORD_SHOTS", name)


def visible(pid):
    """The program's shown windows that the window manager manages (its tray icon is not one; a
    tray panel may answer to any process id)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "."],
                           capture_output=True, text=True)
    windows = []
    for window in found.stdout.split():
        state = subprocess.run(["xprop", "-id", window, "WM_STATE", "WM_CLASS"], capture_output=True,
                               text=True).stdout
        if "Normal" in state and '"glanceword"' in state:
            windows.append(window)
    return windows


def frame_origin(window):
    """The top-left corner of the window's frame (the client's place less the frame extents)."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    width = int(re.search(r"Width:\s+(\d+)", info).group(1))
    height = int(re.search(r"Height:\s+(\d+)", info).group(1))
    extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    left, right, top, bottom = ([int(v) for v in re.findall(r"\d+", extents.split("=")[-1])] + [0, 0, 0, 0])[:4]
    return x - left, y - top, width + left + right, height + top + bottom


def servers_of(program, env):
    """The process ids of the running servers of `program`, by their endpoints in the private runtime
    folder."""
    folder = os.path.join(env["XDG_RUNTIME_DIR"], "zorvander")
    pids = []
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        match = re.fullmatch(r"p(\d+)\.sock", name)
        try:
            if match and os.path.realpath(f"/proc/{match.group(1)}/exe") == os.path.realpath(program):
                pids.append(int(match.group(1)))
        except OSError:
            pass
    return pids


def check(condition, what, failures):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def check_client(client, env, failures, engine):
    """A client in another process drives a window of its own; given an engine, it hands the window
    one it made and reads the translation back."""
    said = run([client] + (["Verbatrix.TranslationEngine"] if engine else []), env).stdout
    check("SourceText = I saw a man." in said, "the client's sentence stands in its window", failures)
    check("WindowRectWidth = 300" in said, "SetWindowRect(10, 20, 300, 200) gives a width of 300", failures)
    check("WindowVisible = 1" in said, "the client's window is shown", failures)
    if engine:
        handed = re.search(r"SetEngineEtc = (.*)", said)
        check(bool(handed) and handed.group(1) == "ok",
              "the client hands its window an engine (%s)" % (handed.group(1) if handed else "no answer"), failures)
        translated = re.search(r"TranslatedText = (.*)", said)
        check(bool(translated) and "\u7537" in translated.group(1) and translated.group(1).endswith("\u3002"),
              "the client's sentence comes back in Japanese (%s)" % (translated.group(1) if translated else ""),
              failures)


def main(glanceword, fake, zreg, zcom, client, verbatrix=None):
    failures = []
    # A home of its own: the engine keeps the user's word choices in the documents folder.
    with PrivateSession(home=True, ASAN_OPTIONS="detect_leaks=0") as session:
        env = session.env
        if verbatrix:
            check(run([verbatrix, "-RegServer"], env).returncode == 0, "verbatrix -RegServer", failures)
        run([glanceword, "-RegServer"], env)
        query = run([zreg, "query", "HKCR\\ZRGlanceword.Application\\CLSID", "/ve"], env).stdout
        check("22F302D1" in query.upper(), "-RegServer registers ZRGlanceword.Application", failures)
        run([fake, "-RegServer"], env)
        run([zreg, "add", PREFS, "/v", "UseHotKey", "/t", "REG_DWORD", "/d", "1", "/f"], env)
        run([zreg, "add", PREFS, "/v", "WindowPinned", "/t", "REG_DWORD", "/d", "0", "/f"], env)

        pad = subprocess.Popen([glanceword, "/Startup"], env=env)
        try:
            time.sleep(3)
            check(pad.poll() is None and not visible(pad.pid), "/Startup with the hot key maps nothing", failures)
            # A loaded machine can take the sanitized program longer than the pause above to set
            # itself up; the hot key below works only once it has.
            check(wait_for(lambda: "/Startup" in run([zreg, "query", RUN, "/v", "Glanceword"], env).stdout, 30),
                  "the Run value starts it with /Startup", failures)
            check(wait_for(lambda: os.path.exists(os.path.join(env["XDG_CONFIG_HOME"], "autostart",
                                                               "glanceword.desktop")), 30),
                  "the autostart entry is written", failures)

            subprocess.run(["xdotool", "mousemove", "200", "150"])
            subprocess.run(["xdotool", "key", "ctrl+alt+q"])
            shown = wait_for(lambda: visible(pad.pid), 10)
            check(bool(shown), "Ctrl+Alt+Q maps the window", failures)
            if shown:
                time.sleep(3 if verbatrix else 1)
                x, y, width, height = frame_origin(shown[0])
                check(abs(x - 200) <= 2 and abs(y - 170) <= 2, "the window stands 20 px below the pointer "
                      "(at %d, %d)" % (x, y), failures)
                shot("capture")

                # A second start centres the running window on the work area and ends.
                second = run([glanceword], env)
                check(second.returncode == 0, "a second start ends", failures)
                time.sleep(1)
                screen = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True).stdout
                screen_width = int(re.search(r"Width:\s+(\d+)", screen).group(1))
                screen_height = int(re.search(r"Height:\s+(\d+)", screen).group(1))
                x, y, width, height = frame_origin(shown[0])
                check(abs(x - (screen_width - width) // 2) <= 2 and abs(y - (screen_height - height) // 2) <= 2,
                      "the second start centres the window (at %d, %d)" % (x, y), failures)
                shot("centred")

                # Without the capture server the alert follows the window.
                # The pad keeps the server it reached: the running one ends too.
                run([fake, "-UnregServer"], env)
                for pid in servers_of(fake, env):
                    os.kill(pid, 9)
                subprocess.run(["xdotool", "key", "ctrl+alt+q"])
                alert = wait_for(lambda: len(visible(pad.pid)) >= 2, 10)
                check(bool(alert), "without Grabwatch an alert is shown", failures)
                shot("no-grabwatch")
                # Alerts are closed as the user would (without an engine installed, trying to
                # translate the captured text brings one more).
                for _ in range(4):
                    windows = visible(pad.pid)
                    alerts = [w for w in windows if w != shown[0]]
                    if not alerts:
                        break
                    subprocess.run(["xdotool", "windowactivate", "--sync", alerts[-1], "key", "Return"])
                    time.sleep(1.5)

                # The tray menu's last item of a resident pad disables it: the start entries go
                # and the program ends.
                subprocess.run(["xdotool", "mousemove", str(screen_width - 12), str(screen_height - 12), "click", "3"])
                time.sleep(1.5)
                shot("tray-menu")
                subprocess.run(["xdotool", "key", "Up", "Return"])
                ended = wait_for(lambda: pad.poll() is not None, 15)
                check(ended, "Disable Glanceword ends the program", failures)
                check("/Startup" not in run([zreg, "query", RUN, "/v", "Glanceword"], env).stdout,
                      "Disable Glanceword removes the Run value", failures)
                check(not os.path.exists(os.path.join(env["XDG_CONFIG_HOME"], "autostart", "glanceword.desktop")),
                      "Disable Glanceword removes the autostart entry", failures)

            check_client(client, env, failures, verbatrix)
            said = run([zcom, "get", "ZRGlanceword.Application", "WindowVisible"], env)
            check(said.stdout.strip() in ("0", "False", "false"), "a client's object shows no window (%s)"
                  % said.stdout.strip(), failures)
        finally:
            if pad.poll() is None:
                pad.terminate()
            try:
                pad.wait(10)
            except subprocess.TimeoutExpired:
                pad.kill()
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:7]))
