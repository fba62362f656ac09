#!/usr/bin/env python3
"""The real GTK file chooser of millrun's Translate command, driven as a user would on a desktop of
its own with the accessibility bus (scripts/desktop-display --atspi): the code page chosen in its
"Code Page:" list is the one the typed file is translated with. The file is English in UTF-16
without a byte-order mark: read automatically (the command line's road) it is refused as no text
(it holds NUL bytes); read as code page 1200 it is translated.

Usage: check_millrun_chooser.py MILLRUN VERBATRIX   (run with a Python that has gi and Atspi)
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
from atspi_tree import Atspi, accessible_nodes, application_of  # noqa: E402
from private_session import PrivateSession, shot  # noqa: E402

ENGLISH = "The bird sings.\n"
WORD = "鳥"


def run(args, env, **kw):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=kw.pop("timeout", 600), **kw)


def wait_for(predicate, seconds=120):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.3)
    return None


def window_ids(title, pid):
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name",
                            "^" + re.escape(title) + "$"], capture_output=True, text=True).stdout.split()
    return found


def code_page_list(pid):
    """The chooser's "Code Page:" list of process `pid`: a combo box whose items start with
    "** AUTOMATIC **"."""
    for node in accessible_nodes(application_of(pid)):
        if node.get_role() != Atspi.Role.COMBO_BOX:
            continue
        names = [item.get_name() for item in accessible_nodes(node) if item.get_role() == Atspi.Role.MENU_ITEM]
        if names and names[0] == "** AUTOMATIC **":
            return node, names
    return None


def translation(folder, name):
    """The output beside the input, read in the input's code page or, failing that, as UTF-8 (an
    output keeps the code page its input was read in)."""
    path = os.path.join(folder, "[J] Translation of " + name)
    if not os.path.exists(path):
        return None
    data = open(path, "rb").read()
    for encoding in ("utf-16-le", "utf-8"):
        text = data.decode(encoding, errors="replace")
        if WORD in text:
            return text
    return data.decode("utf-8", errors="replace")


def main(millrun, verbatrix):
    failures = []
    with PrivateSession(GDK_BACKEND="x11", LANG="en_US.UTF-8") as session:
        private, env = session.folder, session.env
        session.register(verbatrix, millrun)
        for folder in ("auto", "chosen"):
            os.makedirs(os.path.join(private, folder))
            with open(os.path.join(private, folder, "e.txt"), "wb") as out:
                out.write(ENGLISH.encode("utf-16-le"))

        # Read automatically, the file is refused as no text, and the terminal is told why.
        refused = run([millrun, "e.txt"], env, cwd=os.path.join(private, "auto"))
        automatic = translation(os.path.join(private, "auto"), "e.txt")
        if automatic is not None:
            failures.append(f"read automatically the UTF-16 file gave {automatic!r}: no test of the choice")
        if refused.returncode != 1 or "e.txt' is not a text file: it holds NUL bytes." not in refused.stderr:
            failures.append(f"millrun e.txt ended with {refused.returncode}: {refused.stderr!r}")

        first = subprocess.Popen([millrun], env=env, cwd=private)
        try:
            window = wait_for(lambda: window_ids("Millrun", first.pid))
            if not window:
                return failures + ["the window of millrun did not appear"]
            time.sleep(1)
            subprocess.run(["xdotool", "mousemove", "--window", window[0], "252", "127", "click", "1"])
            if not wait_for(lambda: window_ids("Translate", first.pid), 60):
                return failures + ["Translate opened no chooser"]
            found = wait_for(lambda: code_page_list(first.pid), 30)
            if not found:
                return failures + ["the chooser shows no code-page list to the accessibility bus"]
            combo, names = found
            wanted = next((i for i, name in enumerate(names) if name.startswith("1200 ")), None)
            if wanted is None:
                return failures + [f"code page 1200 is not offered: {names!r}"]
            if not combo.select_child(wanted):
                failures.append("the code-page list refused the choice")
            time.sleep(1)
            subprocess.run(["xdotool", "key", "ctrl+l"])
            time.sleep(0.5)
            subprocess.run(["xdotool", "type", "--delay", "20", os.path.join(private, "chosen", "e.txt")])
            time.sleep(0.5)
            shot("MILLRUN_SHOTS", "chooser-code-page")
            subprocess.run(["xdotool", "key", "Return"])
            wait_for(lambda: WORD in (translation(os.path.join(private, "chosen"), "e.txt") or ""), 180)
            chosen = translation(os.path.join(private, "chosen"), "e.txt")
            if chosen is None or WORD not in chosen:
                failures.append(f"the file chosen with code page 1200 gave {chosen!r}")
            else:
                print(f"with 1200: {chosen.strip()!r}; automatic: {refused.stderr.strip()!r}")
        finally:
            if first.poll() is None:
                first.terminate()
                first.wait(timeout=60)
    return failures


if __name__ == "__main__":
    problems = main(*sys.argv[1:3])
    for problem in problems:
        print("FAIL:", problem)
    sys.exit(1 if problems else 0)
