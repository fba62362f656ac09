#!/usr/bin/env python3
"""Runs millrun from a terminal as a new user would when things go wrong, with the real engine, on a
display (its window is there, minimised, and its idle work runs while the engine translates), in a
private registry, and checks what the terminal and the files say:

- "millrun --help" prints its usage and ends at once, without a display;
- a job that the engine fails during its translation (a settings file naming a damaged user
  dictionary: the engine says so and ends with Done(false)) ends with status 1, the reasons on
  standard error, the output holding its error block, and the source kept although the settings
  file asked for it to be deleted (before, the window's idle work emptied the log while the
  engine ran: no block, status 0, and the source went);
- a text past the engine's limit, in folders with Japanese names deeper than 260 bytes, is refused
  with status 1, saying so, and kept; a missing file and a binary file are told with their names;
- a Latin-1 page that declares its charset, and a Western text that declares none, are read as
  such (before both were read as Shift-JIS);
- the engine killed by its pid in the middle of a job fails that job with a clear line, and the
  next job of the same run starts a new engine.

Usage: check_millrun_failures.py MILLRUN VERBATRIX ZREG
"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
from private_session import PrivateSession, wait_for  # noqa: E402

LIMIT = 8_000_000  # the most characters one job gives the engine


def main(millrun, verbatrix, zreg):
    failures = []
    with PrivateSession() as session:
        env = session.env
        env["XDG_DATA_HOME"] = os.path.join(session.folder, "data")
        work = os.path.join(session.folder, "work")
        os.makedirs(work)

        def run(args, **kw):
            return subprocess.run(args, env=kw.pop("env", env), cwd=work, capture_output=True, text=True,
                                  timeout=600, **kw)

        # Usage needs no display: nothing of the window or the engine starts.
        bare = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        helped = run([millrun, "--help"], env=bare)
        if helped.returncode != 0 or not helped.stdout.startswith("usage: millrun") or helped.stderr:
            failures.append(f"--help: {helped.returncode} {helped.stdout[:200]!r} {helped.stderr[:300]!r}")

        session.register(verbatrix, millrun)
        # Sources of clean translations go to the trash; a failed job must keep its own.
        run([zreg, "add", "HKCU\\Software\\Zorvander\\Millrun\\Millrun Preferences", "/v",
             "DeleteSourceFileAfterDeferredTranslation", "/t", "REG_DWORD", "/d", "1"], check=True)

        # The engine fails while it translates: its error is logged during the wait.
        with open(os.path.join(work, "damaged.zruej"), "wb") as out:
            out.write(bytes((i * 151 + 7) % 256 for i in range(5000)))
        job = os.path.join(work, "job.mlr")
        with open(job, "w") as out:
            out.write(";ZREJ MLR 1.0\nNumberOfDictionaries=1\nDictionary1=file://" + os.path.join(work, "damaged.zruej") +
                      "\nIncludeHeader=no\n\nI ate an apple.\n")
        failed = run([millrun, "job.mlr"])
        told = failed.stderr
        output = os.path.join(work, "[J] Translation of job.mlr")
        block = open(output, encoding="utf-8").read() if os.path.exists(output) else "<missing>"
        if failed.returncode != 1:
            failures.append(f"a failed job ended with {failed.returncode}")
        for line in ("damaged.zruej' is in an unrecognized format", "the output is incomplete",
                     "Error during translation."):
            if f"millrun: {job}: " not in told or line not in told:
                failures.append(f"standard error does not say {line!r}: {told!r}")
            if "==>" not in block or line not in block:
                failures.append(f"the output's error block does not say {line!r}: {block!r}")
        if not os.path.exists(job):
            failures.append("the source of a failed job was deleted")

        # Past the engine's limit, in Japanese folders deeper than 260 bytes.
        deep = os.path.join(work, *["翻訳する文書のフォルダー第%d階層" % level for level in range(6)])
        os.makedirs(deep)
        long_text = os.path.join(deep, "長すぎる文書.txt")
        assert len(long_text.encode()) > 260
        with open(long_text, "w") as out:
            out.write(("The cat sat on the mat. " * 1000 + "\n") * (LIMIT // 24000 + 1))
        too_long = run([millrun, long_text])
        if too_long.returncode != 1 or f"'{long_text}' is too long to translate" not in too_long.stderr:
            failures.append(f"a text past the limit: {too_long.returncode} {too_long.stderr[-600:]!r}")
        if not os.path.exists(long_text) or os.path.exists(os.path.join(deep, "[J] Translation of 長すぎる文書.txt")):
            failures.append("a text past the limit was not kept, or left an output")

        # A missing file and a binary one, named with what went wrong.
        with open(os.path.join(work, "photo.bin"), "wb") as out:
            out.write(bytes(range(256)) * 64)
        wrong = run([millrun, "none.txt", "photo.bin"])
        for line in (f"millrun: {work}/none.txt: ({work}/none.txt: No such file or directory)",
                     f"millrun: {work}/photo.bin: '{work}/photo.bin' is not a text file: it holds NUL bytes."):
            if line not in wrong.stderr:
                failures.append(f"standard error does not say {line!r}: {wrong.stderr!r}")
        if wrong.returncode != 1:
            failures.append(f"a missing and a binary file ended with {wrong.returncode}")

        # Western 8-bit text: a page that declares its charset, and a text that declares none.
        with open(os.path.join(work, "cafe.html"), "wb") as out:
            out.write(b'<html><head><meta http-equiv="Content-Type" content="text/html; charset=iso-8859-1">'
                      b"</head><body><p>The caf\xe9 is open.</p></body></html>")
        with open(os.path.join(work, "cafe.txt"), "wb") as out:
            out.write(b"The caf\xe9 is open.\n")
        western = run([millrun, "cafe.html", "cafe.txt"])
        if western.returncode != 0:
            failures.append(f"Western texts ended with {western.returncode}: {western.stderr!r}")
        for name in ("cafe.html", "cafe.txt"):
            path = os.path.join(work, "[J] Translation of " + name)
            text = open(path, encoding="utf-8-sig").read() if os.path.exists(path) else "<missing>"
            if "喫茶店" not in text:
                failures.append(f"{name} was not read as Western text: {text!r}")
            elif os.stat(path).st_mode & 0o077:
                failures.append(f"the translation of {name} is readable by others: {oct(os.stat(path).st_mode)}")

        # The engine killed in the middle of a job: the job fails saying so, and the next job of the
        # same run starts a new engine.
        words = "the old man walked to a river and looked at water for long time while birds sang in green trees".split()
        with open(os.path.join(work, "story.txt"), "w") as out:
            for line in range(4000):  # sentences of their own: the engine keeps none it has seen
                out.write(" ".join(words[(line * 7 + k * k) % len(words)] for k in range(12)).capitalize() + ".\n")
        with open(os.path.join(work, "after.txt"), "w") as out:
            out.write("The cat sleeps.\n")
        earlier = engines_of(session)  # engines of earlier runs may still be ending
        started = subprocess.Popen([millrun, "story.txt", "after.txt"], env=env, cwd=work, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        story = os.path.join(work, "[J] Translation of story.txt")
        # Killed once the job is under way: its output file has been made and its engine runs.
        wait_for(lambda: os.path.exists(story), 120)
        engine = wait_for(lambda: max(engines_of(session) - earlier, default=None), 60)
        if not engine:
            failures.append("no engine runs the job")
        else:
            time.sleep(0.5)
            try:
                os.kill(engine, signal.SIGKILL)
            except ProcessLookupError:
                failures.append("the engine ended before it could be killed: the story was too short")
        try:
            out, err = started.communicate(timeout=600)
        except subprocess.TimeoutExpired:
            started.kill()
            out, err = started.communicate()
            failures.append("millrun did not end after its engine was killed")
        if started.returncode != 1 or "The translation engine has stopped." not in err:
            failures.append(f"the killed engine's job: {started.returncode} {err[-600:]!r}")
        after = os.path.join(work, "[J] Translation of after.txt")
        text = open(after, encoding="utf-8").read() if os.path.exists(after) else "<missing>"
        if "猫" not in text:
            failures.append(f"the job after the killed engine's was not translated by a new one: {text!r}")
    return failures


def engines_of(session):
    """The pids of the engine processes running in the session."""
    found = set()
    for pid in session.processes():
        try:
            with open(f"/proc/{pid}/comm") as comm:
                if comm.read().strip() == "verbatrix":
                    found.add(pid)
        except OSError:
            continue  # ended meanwhile
    return found


if __name__ == "__main__":
    if not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            print("SKIP: needs a display or xvfb-run")
            sys.exit(0)
        sys.exit(subprocess.run(["xvfb-run", "-a", sys.executable] + sys.argv).returncode)
    problems = main(*sys.argv[1:4])
    for problem in problems:
        print("FAIL:", problem)
    sys.exit(1 if problems else 0)
