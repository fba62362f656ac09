#!/usr/bin/env python3
"""Every program of the system answers --help with its usage and starts nothing.

Run as: usage_test.py PROGRAM... (paths of the built programs). Each runs with a home folder,
a registry folder and a runtime folder of its own and without a display: it must print a usage
naming itself on standard output, write nothing on standard error and end with 0, leaving the
registry untouched and the runtime folder (where a program that serves or calls another, the
engine among them, opens its socket) empty.
"""
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAMS = []
# The programs with windows: run without a display, they say so and end with 1.
WINDOWED = {"millrun", "glanceword", "keyglint", "lexiscope", "prefdeck", "plugwarden"}


def private_environment(folder):
    """A home, registry and runtime folder of the run's own, and no display."""
    runtime = os.path.join(folder, "run")
    os.mkdir(runtime, 0o700)
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(HOME=folder, ZR_REGISTRY_DIR=os.path.join(folder, "registry"), XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(folder, "config"))
    return env


class UsageTest(unittest.TestCase):
    def test_every_program_prints_its_usage_and_starts_nothing(self):
        self.assertTrue(PROGRAMS, "no programs given")
        for program in PROGRAMS:
            name = os.path.basename(program)
            for switch in ("--help", "-h"):
                with self.subTest(program=name, switch=switch), tempfile.TemporaryDirectory() as folder:
                    env = private_environment(folder)
                    registry, runtime = env["ZR_REGISTRY_DIR"], env["XDG_RUNTIME_DIR"]
                    run = subprocess.run([program, switch], env=env, capture_output=True, text=True,
                                         timeout=60, stdin=subprocess.DEVNULL)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertTrue(run.stdout.startswith("usage: " + name), run.stdout)
                    self.assertGreater(len(run.stdout.splitlines()), 1, "a usage line and what it does")
                    self.assertEqual(run.stderr, "")
                    self.assertFalse(os.path.exists(registry), "the registry was opened")
                    self.assertEqual(os.listdir(runtime), [], "a local server was started or called")
                    self.assertFalse(os.path.exists(os.path.join(folder, "config")))

    def test_a_program_with_windows_without_a_display_says_so(self):
        windowed = [program for program in PROGRAMS if os.path.basename(program) in WINDOWED]
        self.assertEqual({os.path.basename(program) for program in windowed}, WINDOWED)
        for program in windowed:
            name = os.path.basename(program)
            with self.subTest(program=name), tempfile.TemporaryDirectory() as folder:
                env = private_environment(folder)
                text = os.path.join(folder, "letter.txt")
                with open(text, "w") as out:
                    out.write("Hello.\n")
                run = subprocess.run([program, text], env=env, capture_output=True, text=True, timeout=60,
                                     stdin=subprocess.DEVNULL)
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertTrue(run.stderr.startswith(name + ": error: no display to show the "), run.stderr)
                self.assertEqual(run.stdout, "")
                self.assertEqual(os.listdir(env["XDG_RUNTIME_DIR"]), [], "a local server was started or called")


if __name__ == "__main__":
    PROGRAMS.extend(sys.argv[1:])
    unittest.main(argv=sys.argv[:1])
