#!/usr/bin/env python3
"""Runs millrun as a new user would, on a private registry with the engine program registered, and
checks what the user gets: -RegServer writes the class, its ProgIDs and ".mlr"; "millrun a.txt dir/"
runs minimised and ends with the translations beside the inputs; "millrun" alone stays, answers
automation (TranslateText gives Japanese, a missing file fails with the log's text, TranslateText
during a folder is refused), translates a file typed into the real chooser, a file and a web address
dragged onto its window from another program's window with the real pointer, and queues the paths
of a later "millrun b.txt"; a window titled "Millrun" on the desktop moves the new window 20 pixels.

Usage: check_millrun.py MILLRUN VERBATRIX ZREG ZCOM DRAG_SOURCE   (needs xvfb-run and openbox)
"""
import http.server
import os
import re
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
from private_session import PrivateSession  # noqa: E402


def run(args, env, **kw):
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=kw.pop("timeout", 300), **kw)


def window_ids(title, pid=None):
    args = ["xdotool", "search", "--all"] + (["--pid", str(pid)] if pid else []) + ["--name", "^" + re.escape(title) + "$"]
    found = subprocess.run(args, capture_output=True, text=True).stdout.split()
    return [w for w in found if subprocess.run(["xwininfo", "-id", w], capture_output=True, text=True).stdout.find(
        "IsViewable") >= 0]


def wait_for(predicate, seconds=120):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.3)
    return None


def position(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y")


def drag_onto(drag_source, arguments, target, env):
    """Drags what the drag source offers (files, or "--url" and an address) from its window onto the
    target window with the real pointer; the drag source's process, or an error text."""
    source = subprocess.Popen([drag_source] + arguments, env=env)
    from_window = wait_for(lambda: window_ids("Drag source", source.pid), 60)
    if not from_window:
        source.kill()
        source.wait()
        return "the drag source's window did not appear"
    time.sleep(0.5)
    subprocess.run(["xdotool", "mousemove", "--window", from_window[0], "100", "75", "mousedown", "1"])
    (sx, sy), (tx, ty) = position(from_window[0]), position(target)
    for step in range(1, 11):
        subprocess.run(["xdotool", "mousemove", str(sx + 100 + (tx + 40 - sx - 100) * step // 10),
                        str(sy + 75 + (ty + 20 - sy - 75) * step // 10)])
        time.sleep(0.1)
    time.sleep(0.5)
    subprocess.run(["xdotool", "mouseup", "1"])
    return source


def serve(handler):
    """An HTTP server on the loopback address with the handler, serving on a thread of its own."""
    server = http.server.HTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    millrun, verbatrix, zreg, zcom, drag_source = sys.argv[1:6]
    failures = []
    with PrivateSession(no_proxy="127.0.0.1", NO_PROXY="127.0.0.1") as session:
        env = session.env
        work = os.path.join(session.folder, "work")
        os.makedirs(os.path.join(work, "dir", "sub"))
        for name, text in (("a.txt", "I ate an apple.\n"), ("b.txt", "The cat sleeps.\n"),
                           ("dir/one.txt", "The dog runs.\n"), ("dir/sub/two.txt", "Good morning.\n")):
            with open(os.path.join(work, name), "w") as out:
                out.write(text)
        big = os.path.join(work, "big")
        os.makedirs(big)
        for i in range(40):
            with open(os.path.join(big, f"f{i}.txt"), "w") as out:
                out.write("I ate an apple. " * 200 + "\n")

        session.register(verbatrix, millrun)
        for key, wanted in (("HKCR\\ZRMillrun.Application\\CLSID", "{E3B53DF0-2AB4-11D1-9DD0-00A024D1F806}"),
                            ("HKCR\\ZRMillrun.Application.1\\CLSID", "{E3B53DF0-2AB4-11D1-9DD0-00A024D1F806}"),
                            ("HKCR\\.mlr", "ZorvanderBatchTranslationFile")):
            query = run([zreg, "query", key, "/ve"], env)
            if wanted not in query.stdout:
                failures.append(f"{key}: {query.stdout.strip()!r}")

        # Files and a folder: minimised, ends, outputs in place.
        started = run([millrun, "a.txt", "dir/"], env, cwd=work, timeout=600)
        if started.returncode != 0:
            failures.append(f"millrun a.txt dir/ ended with {started.returncode}: {started.stderr[-400:]}")
        for output, wanted in (("[J] Translation of a.txt", "私はりんごを食べた。"),
                               ("[J] Translation of dir/one.txt", "犬"),
                               ("[J] Translation of dir/sub/two.txt", "おはよう")):
            path = os.path.join(work, output)
            text = open(path, encoding="utf-8").read() if os.path.exists(path) else "<missing>"
            if wanted not in text:
                failures.append(f"{output}: {text!r}")

        # Another program's window titled "Millrun" moves the new window.
        other = subprocess.Popen(["xterm", "-T", "Millrun", "-geometry", "20x2+0+0"], env=env)
        wait_for(lambda: window_ids("Millrun"), 30)
        first = subprocess.Popen([millrun], env=env, cwd=work)
        try:
            window = wait_for(lambda: window_ids("Millrun", first.pid))
            if not window:
                failures.append("the window of millrun alone did not appear")
                return failures
            x, y = position(window[0])
            other.kill()
            other.wait()

            said = run([zcom, "call", "ZRMillrun.Application", "TranslateText", "Hello.", "0"], env)
            if "こんにちは" not in said.stdout:
                failures.append(f"TranslateText: {said.stdout!r} {said.stderr!r}")
            said = run([zcom, "call", "ZRMillrun.Application", "TranslateFile", os.path.join(work, "none.txt")], env)
            if said.returncode == 0 or "0x80004005" not in said.stderr or "Could not open input file" not in said.stderr:
                failures.append(f"TranslateFile of a missing file: {said.returncode} {said.stderr!r}")

            # The real file chooser: Translate, then a typed path.
            with open(os.path.join(work, "c.txt"), "w") as out:
                out.write("The bird sings.\n")
            subprocess.run(["xdotool", "mousemove", "--window", window[0], "252", "127", "click", "1"])
            if not wait_for(lambda: window_ids("Translate", first.pid), 60):
                failures.append("Translate opened no chooser")
            else:
                time.sleep(1)
                subprocess.run(["xdotool", "key", "ctrl+l"])
                time.sleep(0.5)
                subprocess.run(["xdotool", "type", "--delay", "20", os.path.join(work, "c.txt")])
                subprocess.run(["xdotool", "key", "Return"])
                c = os.path.join(work, "[J] Translation of c.txt")
                if not wait_for(lambda: os.path.exists(c) and "鳥" in open(c, encoding="utf-8").read(), 120):
                    failures.append("the file typed into the chooser was not translated")

            # A file dragged from another program's window and dropped on the window.
            with open(os.path.join(work, "d.txt"), "w") as out:
                out.write("The dog sleeps.\n")
            source = drag_onto(drag_source, [os.path.join(work, "d.txt")], window[0], env)
            if isinstance(source, str):
                failures.append(source)
            else:
                d = os.path.join(work, "[J] Translation of d.txt")
                if not wait_for(lambda: os.path.exists(d) and "犬" in open(d, encoding="utf-8").read(), 120):
                    failures.append("the file dragged onto the window was not translated")
                if source.wait(timeout=30) != 0:
                    failures.append(f"the drag source saw the drop end with {source.returncode}")

            # A web address dragged from a wx program (wxURLDataObject) is downloaded and translated:
            # its one address ends with a NUL, and it was dropped as no address.
            page = b"<html><body><p>The bird sings.</p></body></html>"

            class Page(http.server.BaseHTTPRequestHandler):
                def do_GET(self):
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html; charset=utf-8")
                    self.send_header("Content-Length", str(len(page)))
                    self.end_headers()
                    self.wfile.write(page)

                def log_message(self, *args):
                    pass

            def translated_page():
                for line in session.opened():
                    if line.endswith(".html") and os.path.exists(line) and "鳥" in open(line, encoding="utf-8-sig").read():
                        return True
                return False

            server = serve(Page)
            source = drag_onto(drag_source, ["--url", f"http://127.0.0.1:{server.server_port}/page.html"], window[0], env)
            if isinstance(source, str):
                failures.append(source)
            else:
                if not wait_for(translated_page, 120):
                    failures.append("the address dragged from a wx program was not downloaded and translated")
                source.wait(timeout=30)
            server.shutdown()

            # A later start hands its paths over; TranslateText waits its turn.
            run([millrun, "big", "b.txt"], env, cwd=work)
            wait_for(lambda: os.path.exists(os.path.join(work, "[J] Translation of big")), 60)
            said = run([zcom, "call", "ZRMillrun.Application", "TranslateText", "Hello.", "0"], env)
            if "こんにちは" in said.stdout or said.returncode != 0:
                failures.append(f"TranslateText during a folder: {said.returncode} {said.stdout!r} {said.stderr!r}")
            b = os.path.join(work, "[J] Translation of b.txt")
            if not wait_for(lambda: os.path.exists(b) and os.path.getsize(b) > 0, 600):
                failures.append("the handed-over b.txt was not translated")
            if first.poll() is not None:
                failures.append("millrun alone ended")

            # Measured last: the other window had the stored place's spot.
            second_x, second_y = x, y
            first.terminate()
            first.wait(timeout=60)
            alone = subprocess.Popen([millrun], env=env, cwd=work)
            try:
                again = wait_for(lambda: window_ids("Millrun", alone.pid))
                if again:
                    second_x, second_y = position(again[0])
                    # Closed with Alt+F4 while an address it was given downloads from a server that
                    # never answers: the download is called off and the program ends (it stayed 118 s).
                    class Silent(http.server.BaseHTTPRequestHandler):
                        def do_GET(self):
                            time.sleep(300)

                        def log_message(self, *args):
                            pass

                    silent = serve(Silent)
                    source = drag_onto(drag_source, ["--url", f"http://127.0.0.1:{silent.server_port}/slow.html"],
                                       again[0], env)
                    if isinstance(source, str):
                        failures.append(source)
                    else:
                        source.wait(timeout=30)
                        subprocess.run(["xdotool", "windowactivate", "--sync", again[0]])
                        subprocess.run(["xdotool", "key", "alt+F4"])
                        try:
                            alone.wait(timeout=30)
                        except subprocess.TimeoutExpired:
                            failures.append("Alt+F4 with a download under way did not end millrun")
            finally:
                if alone.poll() is None:
                    alone.terminate()
                    alone.wait(timeout=60)
            if (x - second_x, y - second_y) != (20, 20):
                failures.append(f"with another Millrun window at {(x, y)}, alone at {(second_x, second_y)}")
        finally:
            for process in (first, other):
                if process.poll() is None:
                    process.kill()
                    process.wait()
    return failures


if __name__ == "__main__":
    if not os.environ.get("MILLRUN_CHECK_DISPLAY"):
        if not (shutil.which("xvfb-run") and shutil.which("openbox") and shutil.which("xterm")):
            print("SKIP: needs xvfb-run, openbox and xterm")
            sys.exit(0)
        inner = " ".join("'" + argument + "'" for argument in [sys.executable] + sys.argv)
        env = dict(os.environ, MILLRUN_CHECK_DISPLAY="1")
        sys.exit(subprocess.run(["xvfb-run", "-a", "sh", "-c", "openbox >/dev/null 2>&1 & sleep 2; exec " + inner],
                                env=env).returncode)
    problems = main()
    for problem in problems:
        print("FAIL:", problem)
    sys.exit(1 if problems else 0)
