#!/usr/bin/env python3
"""Runs appframework-demo for every window in every interface language and checks each JSON
dump against the expectation in demo-expected/: the title and, in order, every control's id,
class, text and visibility (ids the toolkit assigns are written as -1). Pixels are not compared;
the About box's client area must be 391 x 235 and each window must leave a screenshot.

Usage: check_demo.py DEMO ZREG SHOTS_FOLDER [--update]   (needs a display: run under Xvfb)
"""
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "platform", "ui", "tests"))
from private_session import PrivateSession  # noqa: E402

EXPECTED = os.path.join(HERE, "demo-expected")
WINDOWS = {"alerts": ["alert304", "alert310"], "sheet": ["sheet-page1", "sheet-engine"],
           "combo": ["combo", "combo-dropped"], "about": ["about"], "options": ["options"],
           "biglist": ["biglist", "biglist-scrolled"], "pairmenu": ["pairmenu"],
           "splash": ["splash"]}


def normalised(dump):
    return {
        "title": dump["title"],
        "controls": [[c["id"] if c["id"] >= 0 else -1, c["class"], c["text"], c["shown"]] for c in dump["controls"]],
    }


def Written(record):
    """The expectation as a file: one control per line."""
    lines = [json.dumps(c, ensure_ascii=False) for c in record["controls"]]
    return ('{"title": ' + json.dumps(record["title"], ensure_ascii=False) + ',\n "controls": [\n  ' +
            ",\n  ".join(lines) + "\n ]\n}\n")


def main():
    demo, zreg, shots = sys.argv[1], sys.argv[2], sys.argv[3]
    update = "--update" in sys.argv
    os.makedirs(shots, exist_ok=True)
    failures = []
    with PrivateSession() as session:
        env = session.env

        # -RegServer registers and ends without a window; -UnregServer removes it again.
        for switch, present in (("-RegServer", True), ("-UnregServer", False)):
            subprocess.run([demo, switch], env=env, timeout=120, check=True)
            query = subprocess.run([zreg, "query", "HKCR\\Zorvander.FrameworkDemo"], env=env,
                                   capture_output=True, text=True)
            if (query.returncode == 0) != present:
                failures.append(f"{switch}: HKCR\\Zorvander.FrameworkDemo present={query.returncode == 0}")
        # A second copy hands its arguments over to the first and ends; the first, waiting for
        # it, writes them down and ends too.
        slot = os.path.join(env["XDG_RUNTIME_DIR"], "zorvander", "instances", "Demo.socket")
        for stale in ("handover.txt", "about-lang0.json"):
            if os.path.exists(os.path.join(shots, stale)):
                os.remove(os.path.join(shots, stale))
        first = subprocess.Popen([demo, "--wait", f"--out={shots}"], env=env)
        try:
            while not os.path.exists(slot) and first.poll() is None:
                time.sleep(0.05)
            second = subprocess.run([demo, "--lang=0", "--show=about", "/tmp/a file.txt"], env=env, timeout=120)
            first.wait(timeout=120)
        finally:
            if first.poll() is None:
                first.kill()
        handed = None
        if os.path.exists(os.path.join(shots, "handover.txt")):
            with open(os.path.join(shots, "handover.txt"), encoding="utf-8") as f:
                handed = f.read().splitlines()
        if second.returncode != 0 or first.returncode != 0 or handed != ["--lang=0", "--show=about", "/tmp/a file.txt"]:
            failures.append(f"hand-over: second {second.returncode}, first {first.returncode}, arguments {handed}")
        if os.path.exists(os.path.join(shots, "about-lang0.json")):
            failures.append("the second copy showed a window")

        # Started by COM, a program shows no splash window.
        with tempfile.TemporaryDirectory() as quiet:
            result = subprocess.run([demo, "--lang=0", "--show=splash", "-Embedding", f"--out={quiet}"], env=env,
                                    timeout=120)
            if result.returncode != 0 or os.listdir(quiet):
                failures.append(f"splash under -Embedding: exit status {result.returncode}, wrote {os.listdir(quiet)}")

        for show, names in WINDOWS.items():
            for language in (0, 1, 2):
                result = subprocess.run([demo, f"--lang={language}", f"--show={show}", f"--out={shots}"], env=env,
                                        timeout=120)
                if result.returncode != 0:
                    failures.append(f"{show} in language {language}: exit status {result.returncode}")
                    continue
                for name in names:
                    base = f"{name}-lang{language}"
                    with open(os.path.join(shots, base + ".json"), encoding="utf-8") as f:
                        dump = json.load(f)
                    if not os.path.getsize(os.path.join(shots, base + ".png")):
                        failures.append(f"{base}: empty screenshot")
                    if name in ("about", "splash") and (dump["client"]["w"], dump["client"]["h"]) != (391, 235):
                        failures.append(f"{base}: client area {dump['client']}")
                    expected_path = os.path.join(EXPECTED, base + ".json")
                    got = normalised(dump)
                    if update:
                        with open(expected_path, "w", encoding="utf-8") as f:
                            f.write(Written(got))
                        continue
                    with open(expected_path, encoding="utf-8") as f:
                        expected = json.load(f)
                    if got != expected:
                        failures.append(f"{base}: got {json.dumps(got, ensure_ascii=False)}")
    for failure in failures:
        print("check_demo:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
