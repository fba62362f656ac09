#!/usr/bin/env python3
"""The walks' private session: its environment names folders of its own, what its programs ask the
desktop to open is read back, a failed registration stops the walk, and at its end a process still running under its registry is killed while one
under another registry is left alone."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from private_session import PrivateSession, processes_under_registry, shot_into, wait_for  # noqa: E402


def sleeper(env):
    return subprocess.Popen(["sleep", "600"], env=env)


class PrivateSessionTest(unittest.TestCase):
    def test_folders_of_its_own_and_a_home_when_asked(self):
        for home in (False, True):
            with self.subTest(home=home), PrivateSession(home=home, LANG="C.UTF-8") as session:
                env = session.env
                self.assertTrue(os.path.isdir(env["ZR_REGISTRY_DIR"]))
                self.assertEqual(os.stat(env["XDG_RUNTIME_DIR"]).st_mode & 0o777, 0o700)
                for name in ("ZR_REGISTRY_DIR", "XDG_RUNTIME_DIR"):
                    self.assertTrue(env[name].startswith(session.folder + os.sep))
                self.assertEqual(env["HOME"] == session.folder, home)
                self.assertEqual(env["LANG"], "C.UTF-8")
            self.assertFalse(os.path.exists(session.folder))

    def test_what_its_programs_open_is_read_back_in_order(self):
        opener = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts", "stand-ins",
                              "xdg-open")
        with PrivateSession() as session:
            self.assertEqual(session.opened(), [])
            for page in ("/help/Help_E/index.htm", "/tmp/a b.html"):
                subprocess.run([opener, page], env=session.env, check=True)
            self.assertEqual(session.opened(), ["/help/Help_E/index.htm", "/tmp/a b.html"])
            self.assertTrue(session.env["ZR_OPENED_LOG"].startswith(session.folder + os.sep))

    def test_a_failed_registration_stops_the_walk(self):
        with PrivateSession() as session:
            session.register("true")
            with self.assertRaises(RuntimeError):
                session.register("true", "false")

    def test_its_processes_end_with_it_and_no_others(self):
        with tempfile.TemporaryDirectory() as other:
            stranger = sleeper(dict(os.environ, ZR_REGISTRY_DIR=other))
            try:
                with PrivateSession() as session:
                    left = sleeper(session.env)
                    # The scan may read a just-started process before its environment shows: wait.
                    self.assertEqual(wait_for(session.processes, 10), [left.pid])
                    registry = session.env["ZR_REGISTRY_DIR"]
                # Killed: reaped here, and no process names the registry any more.
                self.assertEqual(left.wait(timeout=30), -9)
                self.assertEqual(processes_under_registry(registry), [])
                self.assertIsNone(stranger.poll())
            finally:
                stranger.kill()
                stranger.wait()

    def test_a_screenshot_that_hangs_or_fails_is_let_go(self):
        # Stand-ins for the screen reader: one writes the picture, one fails as a reader does on a
        # window that closes under it, one never ends (through a child that holds its output).
        readers = {
            "writes": ('printf png > "$3"', True),
            "fails": ('echo "pixman: Invalid rectangle passed" >&2; exit 1', False),
            "hangs": ("sleep 600", False),
        }
        for kind, (body, written) in readers.items():
            with self.subTest(kind), tempfile.TemporaryDirectory() as folder:
                bin_folder = os.path.join(folder, "bin")
                os.makedirs(bin_folder)
                with open(os.path.join(bin_folder, "import"), "w") as reader:
                    reader.write("#!/bin/sh\n" + body + "\n")
                os.chmod(os.path.join(bin_folder, "import"), 0o755)
                path = os.environ["PATH"]
                os.environ["PATH"] = bin_folder + os.pathsep + path
                try:
                    self.assertEqual(shot_into(os.path.join(folder, "shots"), "window", "0x123", seconds=1), written)
                finally:
                    os.environ["PATH"] = path
                self.assertEqual(os.path.exists(os.path.join(folder, "shots", "window.png")), written)

    def test_wait_for_answers_the_value_or_none(self):
        answers = iter([None, 0, "", "found"])
        self.assertEqual(wait_for(lambda: next(answers), seconds=30, step=0), "found")
        self.assertIsNone(wait_for(lambda: False, seconds=0.05))


if __name__ == "__main__":
    unittest.main()
