"""What the walks of the programs share: a new user's session (a registry, runtime folder and home
of its own) in which programs are registered and run, with every process still running under that
registry stopped when the session ends; and the waits and looks at the screen each walk makes.

    with PrivateSession(LANG="C.UTF-8") as session:
        session.register(verbatrix)
        process = subprocess.Popen([program], env=session.env)
        window = wait_for(lambda: visible_windows("Title", process.pid))
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time


def run(args, env, timeout=120, **kw):
    """Runs a program to its end; answers its status with its output and errors as text."""
    return subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout, **kw)


def wait_for(predicate, seconds=60, step=0.02):
    """Polls `predicate` until it answers something true (answered) or the time is up (None)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return None


def visible_windows(title=None, pid=None):
    """The ids of the windows on the screen titled `title` exactly and/or of the process `pid`."""
    args = ["xdotool", "search", "--onlyvisible"]
    if pid is not None:
        args += ["--pid", str(pid)]
    if title is not None:
        args += ["--name", "^" + re.escape(title) + "$"]
    return subprocess.run(args, capture_output=True, text=True).stdout.split()


def shot(variable, name, window="root"):
    """A screenshot of `window` (the whole screen unless told) as NAME.png into the folder the
    environment variable `variable` names, when it is set; best effort, as `shot_into`."""
    folder = os.environ.get(variable)
    if folder:
        shot_into(folder, name, window)


def shot_into(folder, name, window="root", seconds=20):
    """A screenshot of `window` as NAME.png into `folder`, for a person to look at after the walk.
    It never decides a walk: a window that closes while it is read can leave the reader waiting or
    failing, so the reader is given `seconds` and a picture not taken is noted on the error output
    and let go. Answers whether the picture was written."""
    os.makedirs(folder, exist_ok=True)
    try:
        # In a process group of its own, so that a reader that is given up ends with all it started.
        reader = subprocess.Popen(["import", "-window", window, os.path.join(folder, name + ".png")],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
    except OSError as error:
        print(f"screenshot {name} not taken: {error}", file=sys.stderr, flush=True)
        return False
    try:
        _, errors = reader.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.killpg(reader.pid, signal.SIGKILL)
        reader.communicate()
        print(f"screenshot {name} not taken: no picture within {seconds} s", file=sys.stderr, flush=True)
        return False
    if reader.returncode != 0:
        print(f"screenshot {name} not taken: import ended with {reader.returncode}: "
              f"{errors.decode(errors='replace').strip()[-300:]}", file=sys.stderr, flush=True)
        return False
    return True


def processes_under_registry(registry):
    """The ids of the processes, other than this one, whose environment names `registry` as theirs."""
    marker = b"ZR_REGISTRY_DIR=" + os.fsencode(registry) + b"\0"
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == os.getpid():
            continue
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if marker in environ.read():
                    found.append(int(pid))
        except OSError:
            pass  # ended meanwhile, or another user's
    return found


class PrivateSession:
    """A new user's session under a temporary folder: `env` names its registry and runtime folder
    (and, with home=True, its home and configuration folders: the engine keeps the user's word
    choices in the documents folder, which a walk comparing translations must start without), and
    the file in which the tests' stand-in for the desktop's opener (scripts/stand-ins/xdg-open)
    notes what a program asks to open (`opened`).
    Keyword arguments are further variables of `env`. At its end every process still running under
    the session's registry (an engine COM started, a program a failed check left) is killed, so that
    none outlives the walk, and the folder is removed."""

    def __init__(self, home=False, **variables):
        self._home = home
        self._variables = variables
        self._folder = None
        self.folder = None
        self.env = None

    def __enter__(self):
        # A server that is ending may still write its runtime files as the folder goes.
        self._folder = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        self.folder = self._folder.name
        env = dict(os.environ, ZR_REGISTRY_DIR=os.path.join(self.folder, "registry"),
                   XDG_RUNTIME_DIR=os.path.join(self.folder, "run"),
                   ZR_OPENED_LOG=os.path.join(self.folder, "opened.log"))
        if self._home:
            env.update(HOME=self.folder, XDG_CONFIG_HOME=os.path.join(self.folder, "config"))
        env.update(self._variables)
        os.makedirs(env["ZR_REGISTRY_DIR"])
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        self.env = env
        return self

    def register(self, *programs):
        """Registers each program as its installation does ("PROGRAM -RegServer"); raises when one fails."""
        for program in programs:
            result = run([program, "-RegServer"], self.env)
            if result.returncode != 0:
                raise RuntimeError(f"{program} -RegServer ended with {result.returncode}: {result.stderr[-600:]}")

    def opened(self):
        """What the session's programs have asked the desktop to open so far, oldest first."""
        try:
            with open(self.env["ZR_OPENED_LOG"], encoding="utf-8") as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def processes(self):
        """The ids of the processes running under this session's registry."""
        return processes_under_registry(self.env["ZR_REGISTRY_DIR"])

    def __exit__(self, *exception):
        for pid in self.processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass  # ended meanwhile
        self._folder.cleanup()
        return False
