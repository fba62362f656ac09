#!/usr/bin/env python3
"""Upgrades an older user dictionary through lexiscope as a new user would, with the real engine
and converter on a private registry: `lexiscope old.zru` proposes "old.zruej" in the save dialog,
Enter keeps it, the progress window "Converting Entries" counts, and the converted dictionary is
open in the first lexiscope (a second start naming it hands over and ends with status 0). Cancel
in the progress window opens nothing (a second start naming the file shows a window of its own).

Usage: check_upgrade.py LEXISCOPE VERBATRIX WORDFERRY [SHOTS_DIR]   (a display of its own is started
with xvfb-run and openbox; screenshots of the save dialog and the progress window go to SHOTS_DIR)
"""
import os
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
from check_lexiscope import close_window, run_on_own_display, wait_window  # noqa: E402
from private_session import PrivateSession, shot_into  # noqa: E402


def old_record(word):
    """One noun entry as the older program stored it: ten learning and flag values, the
    preference, part of speech and subtype, then twelve texts (five forms, three semantic
    slots, translation, pattern, two postpositions), each ending in a zero byte."""
    texts = [word, word + "s", "", "", "", "", "", "", "海象", "", "", ""]
    return struct.pack("<11i", *([0] * 11)) + bytes([3, 0]) + b"".join(t.encode() + b"\0" for t in texts)


def old_dictionary(words):
    """The container of 64-byte blocks: block 0 its header, then the header text and one stream
    per entry, each in consecutive blocks whose 3-byte head holds the kind, the last flag and the
    next block (or, in the last block, the bytes used)."""
    header = b"FileType=Zorvander User Dictionary\nFileVersion=5.2\nLanguagePair=English to Japanese\0"
    out = bytearray(b"\x07\x08\xad\x2f" + bytes(60))
    block = 1
    for stream in [header] + [old_record(word) for word in words]:
        count = max(1, (len(stream) + 60) // 61)
        for i in range(count):
            last = i + 1 == count
            link = len(stream) - i * 61 if last else block + 1
            head = (0 if i == 0 else 1) | (4 if last else 0) | (link << 3)
            out += (head.to_bytes(3, "little") + stream[i * 61:(i + 1) * 61]).ljust(64, b"\0")
            block += 1
    return bytes(out)


def words(count):
    letters = "abcdefghijklmnopqrstuvwxyz"
    return ["walrus" + letters[i // 676 % 26] + letters[i // 26 % 26] + letters[i % 26] for i in range(count)]


def find_window(name, seconds=60):
    end = time.time() + seconds
    while time.time() < end:
        found = subprocess.run(["xdotool", "search", "--name", "^" + name + "$"], capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[-1]
        time.sleep(0.2)
    return None


def window_gone(name, seconds):
    end = time.time() + seconds
    while time.time() < end:
        found = subprocess.run(["xdotool", "search", "--name", "^" + name + "$"], capture_output=True, text=True)
        if not found.stdout.split():
            time.sleep(1.0)
            return True
        time.sleep(0.2)
    return False


def capture(window):
    """The window's picture, or None when it could not be read (a window that closes while it is
    read can leave the reader waiting)."""
    try:
        return subprocess.run(["import", "-window", window, "png:-"], capture_output=True, timeout=10).stdout
    except subprocess.TimeoutExpired:
        return None


def counts(window, before, seconds=3.0):
    """True once the window's picture differs from `before` within `seconds`."""
    end = time.time() + seconds
    while time.time() < end:
        time.sleep(0.3)
        now = capture(window)
        if now and now != before:
            return True
    return False


def press(window, key):
    subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=30)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", key], timeout=30)


def second_start_hands_over(lexiscope, path, env, seconds=60):
    """True when a second lexiscope naming the file ends with status 0 (the first has it open,
    it hands over); False when it stays (it shows the file itself)."""
    second = subprocess.Popen([lexiscope, path], env=env)
    try:
        return second.wait(timeout=seconds) == 0
    except subprocess.TimeoutExpired:
        return False
    finally:
        if second.poll() is None:
            second.kill()
            second.wait()


def upgrade(lexiscope, env, private, entries, shots, cancel, failures):
    old = os.path.join(private, "old.zru")
    new = os.path.join(private, "old.zruej")
    for name in (old, new):
        if os.path.exists(name):
            os.remove(name)
    with open(old, "wb") as out:
        out.write(old_dictionary(words(entries)))
    label = "cancel" if cancel else "upgrade"
    first = subprocess.Popen([lexiscope, "old.zru"], env=env, cwd=private)
    try:
        dialog = find_window("Save As")
        if not dialog:
            failures.append(f"{label}: no save dialog")
            return
        if shots:
            shot_into(shots, f"upgrade-save-as-{label}", dialog)
        press(dialog, "Return")
        progress = find_window("Converting Entries", 120)
        if not progress:
            failures.append(f"{label}: no progress window")
            return
        time.sleep(1.0)
        before = capture(progress)
        if shots:
            shot_into(shots, f"upgrade-progress-{label}", progress)
        if cancel:
            press(progress, "Escape")
        elif not before or not counts(progress, before):
            failures.append("the progress window did not count")
        if not window_gone("Converting Entries", 300):
            failures.append(f"{label}: the progress window stayed")
            return
        if cancel:
            time.sleep(5)
            if second_start_hands_over(lexiscope, new, env):
                failures.append("a cancelled upgrade was opened")
        else:
            if not os.path.exists(new):
                failures.append("the proposed name old.zruej was not written")
            elif not second_start_hands_over(lexiscope, new, env):
                failures.append("the converted old.zruej is not open in the first window")
        window = wait_window(first.pid, 5)
        if window:
            close_window(window)
        try:
            first.wait(timeout=60)
        except subprocess.TimeoutExpired:
            failures.append(f"{label}: lexiscope did not end when its window was closed")
    finally:
        if first.poll() is None:
            first.kill()
            first.wait()


def main():
    lexiscope, verbatrix, wordferry = sys.argv[1:4]
    shots = sys.argv[4] if len(sys.argv) > 4 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    failures = []
    with PrivateSession() as session:
        private, env = session.folder, session.env
        session.register(verbatrix, wordferry, lexiscope)
        upgrade(lexiscope, env, private, 400, shots, False, failures)
        upgrade(lexiscope, env, private, 2000, shots, True, failures)
    return failures


if __name__ == "__main__":
    run_on_own_display(main, ("xvfb-run", "openbox", "xdotool"))
