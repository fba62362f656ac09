#!/usr/bin/env python3
"""Runs keyglint as a new user would, on a desktop of its own (scripts/desktop-display runs it), a
private registry with the engine registered, and checks what the user sees: -RegServer registers
"ZRKeyglint.Application"; "/Startup" maps nothing; Ctrl+Alt+T maps the window with its pane under
the pointer (no caret locator: the pointer stands in); the typed sentence and Return, then Return
again, put the engine's Japanese into the program in front and unmap the window; a second start
shows the window pinned; a client in another process reaches every member of the interface.
In a shown translation of "I saw a man." Right steps from the first word to the verb, Down lists
its other translations, End and Enter take the last one (見かける), and Return commits the sentence
as the engine rewrote it, the rest of the sentence kept.
Help from the window's menu (access key H) asks the desktop's opener for the program's help page.
Disable from the window's menu (its menu button, then the item's access key D) ends the program and
leaves "UseHotKey" 0, no Run value and no autostart entry.
Figures (hot key to mapped window, the translation typed into the target) are printed.

Usage: check_keyglint.py KEYGLINT VERBATRIX ZREG ZRTRANSLATE TARGET CLIENT ZRALTERNATES
"""
import os
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
from private_session import PrivateSession, processes_under_registry, run, visible_windows, wait_for  # noqa: E402
from private_session import shot as session_shot  # noqa: E402

SENTENCE = "The cat sat on the mat."
PARAGRAPH = ("The old man walked to the station in the morning. He bought a newspaper and a cup of coffee. "
             "He read the newspaper while he waited for the train. When the train arrived, he found a seat by "
             "the window and watched the white fields. His daughter lived in a small town near the sea. She "
             "worked at the hospital and she wrote him a letter every week. He wanted to see her garden, her "
             "children and the boats in the harbour.")
WORDS_SENTENCE = "I saw a man."
PREFS = "HKCU\\Software\\Zorvander\\Keyglint\\Keyglint Preferences"
RUN = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"


def shot(name):
    """A screenshot of the whole screen into $KEYGLINT_SHOTS, when set."""
    session_shot("KEYGLINT_SHOTS", name)


def visible_windows_of(pid):
    return visible_windows(pid=pid)


def geometry(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))


def active_window():
    return subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip()


# The pane's left edge in the window: right of the icon bar and the window's line.
PANE_LEFT = 75


def pane_ink(window):
    """The pane's text as a person tells it apart: typed text is blue, a translation black. The
    counts of the pane's clearly blue pixels and of its dark ones, from an image of the window."""
    _, _, width, height = geometry(window)
    image = subprocess.run(["import", "-silent", "-window", window, "-depth", "8", "rgb:-"],
                           capture_output=True).stdout
    if len(image) != width * height * 3:
        return 0, 0
    blue = dark = 0
    for row in range(height):
        line = image[row * width * 3:(row + 1) * width * 3]
        for x in range(PANE_LEFT, width):
            red, green, bluish = line[3 * x:3 * x + 3]
            if bluish > 160 and red < 100 and green < 100:
                blue += 1
            elif red < 80 and green < 80 and bluish < 80:
                dark += 1
    return blue, dark


def type_into(popup, text, delay, failures):
    """Types `text` into the shown window once it is active (the keys would go elsewhere before);
    True once the typed text shows in its pane."""
    if not wait_for(lambda: active_window() == popup, 30):
        failures.append("the shown window did not become active")
        return False
    subprocess.run(["xdotool", "type", "--delay", str(delay), text])
    if not wait_for(lambda: pane_ink(popup)[0] > 20, 30):
        failures.append(f"{text[:30]!r}... typed did not show in the window")
        return False
    return True


def translation_shown(window):
    """No blue text left and more black than the caret makes."""
    blue, dark = pane_ink(window)
    return blue == 0 and dark > 60


def engine_processes(verbatrix, registry):
    """Ids of the engine processes serving the private registry `registry` (another run's are left alone)."""
    found = []
    for pid in processes_under_registry(registry):
        try:
            if os.path.realpath(f"/proc/{pid}/exe") == os.path.realpath(verbatrix):
                found.append(pid)
        except OSError:
            pass  # ended meanwhile
    return found


class Target:
    """The program in front: its lines "FIELD <text>" are collected as they come, and whether its
    field holds the keyboard focus ("FOCUS in", "FOCUS out")."""

    def __init__(self, path, env):
        self.process = subprocess.Popen([path], env=env, stdout=subprocess.PIPE, text=True)
        self.lines = []
        self.times = []
        self.focused = False
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            if line.startswith("FIELD "):
                self.lines.append(line[6:].rstrip("\n"))
                self.times.append(time.time())
            elif line.startswith("FOCUS "):
                self.focused = line.strip() == "FOCUS in"

    def text(self):
        return self.lines[-1] if self.lines else ""


def private_session():
    """A new user's session with a home of its own: the engine keeps what the user chose among a
    word's translations in the documents folder, and a choice left there by an earlier run would
    change the translations checked here."""
    return PrivateSession(home=True, GDK_BACKEND="x11")


def check_disable(resident, env, zreg, failures):
    """Disable from the shown window's menu: the program ends and starts no more."""
    if not open_menu(resident, failures):
        return
    shot("menu-4122")
    subprocess.run(["xdotool", "key", "d"])
    if not wait_for(lambda: resident.poll() is not None, 30):
        failures.append("Disable from the menu left the keyglint process running")
    use = run([zreg, "query", PREFS, "/v", "UseHotKey"], env).stdout
    if not re.search(r"UseHotKey\s+REG_DWORD\s+0x0*0\b", use):
        failures.append(f"UseHotKey after Disable: {use!r}")
    if "Startup" in run([zreg, "query", RUN, "/v", "Zorvander Keyglint"], env).stdout:
        failures.append("Disable left the Run value")
    if os.path.exists(os.path.join(env["XDG_CONFIG_HOME"], "autostart", "keyglint.desktop")):
        failures.append("Disable left the autostart entry")


def open_menu(resident, failures):
    """Opens the shown window's menu; False (with the failure noted) when no window is shown or no
    menu opens."""
    popup = wait_for(lambda: visible_windows("Zorvander Keyglint"), 5)
    if not popup:
        failures.append("no window to open the menu on")
        return False
    subprocess.run(["xdotool", "windowactivate", "--sync", popup[0]])
    if not wait_for(lambda: active_window() == popup[0], 20):
        failures.append("the window did not become active for its menu")
        return False
    before = set(visible_windows_of(resident.pid))
    # The icon bar's menu button (pushpin, engine, then menu from the left).
    subprocess.run(["xdotool", "mousemove", "--window", popup[0], "62", "8", "click", "1"])
    # The menu is a window of the program's own.
    if not wait_for(lambda: set(visible_windows_of(resident.pid)) - before, 20):
        failures.append("the menu button opened no menu")
        return False
    return True


def check_help(resident, session, failures):
    """Help from the shown window's menu asks the desktop to open the program's help page (the
    stand-in opener of the test's desktop records it; no browser starts)."""
    if not open_menu(resident, failures):
        return
    subprocess.run(["xdotool", "key", "h"])
    pages = wait_for(session.opened, 15)
    if not pages or not re.search(r"/Help_[EJS]/index\.htm$", pages[-1]):
        failures.append(f"Help opened {pages!r}, expected the program's help page")


def main(keyglint, verbatrix, zreg, zrtranslate, target_path, client, zralternates):
    failures = []
    figures = []
    with private_session() as session:
        env = session.env
        session.register(verbatrix, keyglint)
        query = run([zreg, "query", "HKCR\\ZRKeyglint.Application\\CLSID", "/ve"], env).stdout
        if "{DA4D46A0-DD45-11d2-8FCB-000000000000}" not in query:
            failures.append(f"ZRKeyglint.Application not registered: {query!r}")
        expected = run([zrtranslate, SENTENCE], env).stdout.strip()
        # An engine without its grammar, semantic or transfer tables gives the English back.
        if not any("\u3040" <= c <= "\u30ff" or "\u4e00" <= c <= "\u9fff" for c in expected):
            return [f"the engine gave no Japanese for {SENTENCE!r}: {expected!r}"], figures
        expected_paragraph = run([zrtranslate, PARAGRAPH], env).stdout.strip()
        renderings = re.findall(r"^translation \d+: (.*)$", run([zralternates, WORDS_SENTENCE], env).stdout, re.M)
        run([zreg, "add", PREFS, "/v", "WindowPinned", "/t", "REG_DWORD", "/d", "0", "/f"], env)

        target = Target(target_path, env)
        resident = None
        try:
            window = wait_for(lambda: visible_windows("Keyglint target"), 30)
            if not window:
                return failures + ["the target window did not appear"], figures
            # The program in front holds the keys: its window active and its field focused.
            subprocess.run(["xdotool", "windowactivate", "--sync", window[0]])
            if not wait_for(lambda: active_window() == window[0] and target.focused, 30):
                return failures + ["the target window did not take the focus"], figures
            subprocess.run(["xdotool", "mousemove", "300", "260"])
            resident = subprocess.Popen([keyglint, "/Startup"], env=env)
            # The settings are applied once the program is up (seconds on a loaded machine): the
            # autostart entry is written, then the hot key taken.
            autostart = os.path.join(env["XDG_CONFIG_HOME"], "autostart", "keyglint.desktop")
            if not wait_for(lambda: os.path.exists(autostart), 60):
                failures.append("no autostart entry")
            time.sleep(1)
            if visible_windows("Zorvander Keyglint"):
                failures.append("/Startup mapped a window")

            subprocess.run(["xdotool", "key", "ctrl+alt+t"])
            start = time.time()
            popup = wait_for(lambda: visible_windows("Zorvander Keyglint"), 5)
            mapped = time.time() - start
            figures.append(f"hot key pressed to window mapped: {mapped * 1000:.0f} ms")
            if not popup:
                return failures + ["Ctrl+Alt+T mapped no window"], figures
            x, y, width, height = geometry(popup[0])
            # The pane stands right of the icon bar (74 pixels with its three buttons) and the
            # window's line, its top at the pointer.
            if abs(x + 75 - 300) > 2 or abs(y + 1 - 260) > 2:
                failures.append(f"window at {(x, y)}, pane expected at (300, 260)")
            if not type_into(popup[0], SENTENCE, 20, failures):
                return failures, figures
            shot("typed")
            subprocess.run(["xdotool", "key", "Return"])
            # The engine starts on the first translation.
            if not wait_for(lambda: translation_shown(popup[0]), 120):
                failures.append("no translation shown after Return")
            shot("translated")
            before = len(target.lines)
            start = time.time()
            subprocess.run(["xdotool", "key", "Return"])
            # A first start of the engine may still be loading: the commit then follows its end.
            wait_for(lambda: target.text() == expected, 120)
            shot("committed")
            if target.text() != expected:
                failures.append(f"the target got {target.text()!r}, zrtranslate says {expected!r}")
            else:
                figures.append(f"{len(expected)} characters typed into the target in "
                               f"{(target.times[-1] - start) * 1000:.0f} ms ({len(target.lines) - before} changes)")
            if wait_for(lambda: not visible_windows("Zorvander Keyglint"), 3):
                pass
            else:
                failures.append("the window stayed mapped after the commit")

            # A longer translation, typed into the target as a whole.
            subprocess.run(["xdotool", "key", "ctrl+alt+t"])
            popup = wait_for(lambda: visible_windows("Zorvander Keyglint"), 5)
            if popup and type_into(popup[0], PARAGRAPH, 5, failures):
                subprocess.run(["xdotool", "key", "Return"])
                if not wait_for(lambda: translation_shown(popup[0]), 120):
                    failures.append("no translation of the paragraph shown after Return")
                shot("paragraph")
                before = target.text()
                changes = len(target.times)
                start = time.time()
                subprocess.run(["xdotool", "key", "Return"])
                wait_for(lambda: target.times and target.times[-1] > start and time.time() - target.times[-1] > 2, 30)
                added = target.text()[len(before):]
                # From the first character's arrival to the last's (the engine may still have been
                # translating when Return was pressed).
                if len(target.times) > changes:
                    figures.append(f"{len(added)} characters typed into the target in "
                                   f"{(target.times[-1] - target.times[changes]) * 1000:.0f} ms")
                if added != expected_paragraph:
                    failures.append(f"the target got {added!r}, zrtranslate says {expected_paragraph!r}")
            else:
                failures.append("the hot key did not map the window a second time")

            # Word steps and the other translations of a word, from the engine itself.
            subprocess.run(["xdotool", "key", "ctrl+alt+t"])
            popup = wait_for(lambda: visible_windows("Zorvander Keyglint"), 5)
            if popup and renderings and type_into(popup[0], WORDS_SENTENCE, 20, failures):
                subprocess.run(["xdotool", "key", "Return"])
                if not wait_for(lambda: translation_shown(popup[0]), 120):
                    failures.append(f"no translation of {WORDS_SENTENCE!r} shown after Return")
                subprocess.run(["xdotool", "key", "--delay", "300", "Right", "Right", "Down"])
                # The list is a window of its own: the keys that choose in it wait until it is shown
                # and holds the keys (seconds on a loaded machine).
                listed = lambda: [shown for shown in visible_windows_of(resident.pid) if shown != popup[0]]
                if not wait_for(lambda: active_window() in listed(), 30):
                    failures.append("Down on the verb opened no list of its other translations")
                shot("alternatives")
                # The last of the verb's translations (見かける in the engine's list).
                subprocess.run(["xdotool", "key", "--delay", "300", "End", "Return"])
                if not wait_for(lambda: not listed() and active_window() == popup[0], 30):
                    failures.append("taking a translation from the list left the list open")
                shot("alternative-taken")
                before = target.text()
                start = time.time()
                subprocess.run(["xdotool", "key", "Return"])
                wait_for(lambda: target.times and target.times[-1] > start and time.time() - target.times[-1] > 2, 30)
                added = target.text()[len(before):]
                figures.append(f"{WORDS_SENTENCE!r} with its verb's last alternative: {added!r}")
                if not (added.startswith(renderings[0][:3]) and "\u898b\u304b\u3051" in added and added.endswith("\u3002")):
                    failures.append(f"after choosing the verb's last translation the target got {added!r}; "
                                    f"the engine's renderings are {renderings!r}")
            else:
                failures.append(f"no window for the word steps, or no renderings from zralternates: {renderings!r}")

            second = run([keyglint], env)
            if second.returncode != 0:
                failures.append(f"a second start ended with {second.returncode}")
            if not wait_for(lambda: visible_windows("Zorvander Keyglint"), 5):
                failures.append("a second start did not show the window")
            shot("second-start")
            pinned = run([zreg, "query", PREFS, "/v", "WindowPinned"], env).stdout
            if not re.search(r"WindowPinned\s+REG_DWORD\s+0x0*1\b", pinned):
                failures.append(f"WindowPinned after a second start: {pinned!r}")

            calls = run([client], env)
            print(calls.stdout, end="")
            if calls.returncode != 0:
                failures.append("the automation client failed")
            if "WindowRectWidth = 300" not in calls.stdout:
                failures.append("SetWindowRect before a window did not give width 300")

            check_help(resident, session, failures)
            check_disable(resident, env, zreg, failures)
        finally:
            for process in (resident, target.process):
                if process and process.poll() is None:
                    process.kill()
                    process.wait()
    return failures, figures


def finish(problems, figures):
    """Prints the figures and the failures and ends: 1 when anything failed."""
    for figure in figures:
        print("FIGURE:", figure)
    for problem in problems:
        print("FAIL:", problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    finish(*main(*sys.argv[1:8]))
