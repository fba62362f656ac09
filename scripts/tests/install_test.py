#!/usr/bin/env python3
"""The build installed into a temporary prefix works as a desktop program would.

Run as: install_test.py BUILD. "cmake --install BUILD --prefix P" must put the programs (reached
from P/bin), the engine's data, the help pages of every program with windows in its three
languages, a desktop launcher and an icon for each, and the manual pages in their places; the
installed engine registers itself from P and the installed zrtranslate translates through it,
with a registry, home and runtime folder of the test's own.
"""
import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile
import time
import unittest

BUILD = None
WINDOWED = {
    "millrun": ("Help_E/index.htm", "Help_J/index.htm", "Help_S/index.htm"),
    "glanceword": ("Help_E/index.htm", "Help_J/index.htm", "Help_S/index.htm"),
    "keyglint": ("Help_E/index.htm", "Help_J/index.htm", "Help_S/index.htm"),
    "lexiscope": ("Help_E/index.htm", "Help_J/index.htm", "Help_S/index.htm"),
    "prefdeck": ("ZRHelp_E/index.htm", "ZRHelp_J/index.htm", "ZRHelp_S/index.htm"),
    "plugwarden": ("zrxam/en.htm", "zrxam/index.htm", "zrxam/es.htm"),
}


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.prefix = os.path.join(cls.folder.name, "prefix with blank")
        subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix], check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        # Servers started from the installation end when their last client goes; any left over
        # (a failed check) are ended here.
        lib = os.path.join(cls.prefix, "lib", "zorvander")
        for pid in os.listdir("/proc"):
            if pid.isdigit():
                try:
                    if os.readlink("/proc/%s/exe" % pid).startswith(lib):
                        os.kill(int(pid), signal.SIGTERM)
                except OSError:
                    pass
        cls.folder.cleanup()

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_programs_data_and_help_are_in_their_places(self):
        for name in ["verbatrix", "zrtranslate", "zrtranslatefile", "zrbrowse", "zcom", "zreg"] + list(WINDOWED):
            with self.subTest(program=name):
                link = self.path("bin", name)
                self.assertTrue(os.path.islink(link))
                self.assertEqual(os.path.realpath(link), self.path("lib", "zorvander", "bin", name))
                self.assertTrue(os.access(link, os.X_OK))
        self.assertTrue(os.path.isfile(self.path("lib", "zorvander", "bin", "prefdeck.cpl")))
        data = self.path("share", "zorvander")
        self.assertEqual(os.path.realpath(self.path("lib", "zorvander", "share")), os.path.realpath(data))
        for name in ["Zorvander E to J Dictionary.sdej", "grammar.bin", "semantics.bin", "transfer.bin"]:
            self.assertTrue(os.path.isfile(os.path.join(data, name)), name)
        for program, pages in WINDOWED.items():
            for page in pages:
                with self.subTest(program=program, page=page):
                    # Where the installed program looks: the share folder beside its own folder.
                    path = self.path("lib", "zorvander", "share", "help", program, page)
                    with open(path, encoding="utf-8") as text:
                        self.assertIn("<h1>", text.read())

    def test_launchers_icons_and_manual_pages(self):
        for program in WINDOWED:
            with self.subTest(program=program):
                with open(self.path("share", "applications", "zorvander-%s.desktop" % program)) as entry:
                    lines = entry.read().splitlines()
                self.assertEqual(lines[0], "[Desktop Entry]")
                command = next(line for line in lines if line.startswith("Exec="))[5:]
                # The desktop reads the value as a string, then splits it into arguments at blanks
                # outside double quotes (the prefix has a blank in its name).
                command = re.sub(r"\\([\\snt])", lambda m: {"s": " ", "n": "\n", "t": "\t"}.get(m[1], m[1]), command)
                self.assertEqual(shlex.split(command)[0], self.path("bin", program))
                self.assertIn("Icon=zorvander-%s" % program, lines)
                icon = self.path("share", "icons", "hicolor", "32x32", "apps", "zorvander-%s.xpm" % program)
                with open(icon) as xpm:
                    self.assertTrue(xpm.read().startswith("/* XPM */"))
        for tool in ["zrtranslate", "zrtranslatefile", "zreg", "zcom", "verbatrix", "zrbrowse"]:
            with self.subTest(tool=tool):
                self.assertTrue(os.path.isfile(self.path("share", "man", "man1", tool + ".1")))

    def test_installed_engine_registers_from_the_prefix_and_translates(self):
        home = os.path.join(self.folder.name, "home")
        runtime = os.path.join(self.folder.name, "run")
        os.makedirs(home)
        os.makedirs(runtime, 0o700)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                   ZR_REGISTRY_DIR=os.path.join(self.folder.name, "registry"))
        # Before the engine is registered, the translator says how to register it.
        run = subprocess.run([self.path("bin", "zrtranslate"), "I ate an apple."], env=env, capture_output=True,
                             text=True, timeout=300)
        self.assertEqual(run.returncode, 1)
        self.assertIn('run "verbatrix -RegServer" once', run.stderr)
        run = subprocess.run([self.path("bin", "zrbrowse"), "lookup", "cat",
                              "Zorvander E to J Dictionary.sdej"], env=env, capture_output=True,
                             text=True, timeout=300)
        self.assertEqual(run.returncode, 1)
        self.assertIn('run "verbatrix -RegServer" once', run.stderr)
        subprocess.run([self.path("bin", "verbatrix"), "-RegServer"], env=env, check=True)
        server = subprocess.run(
            [self.path("bin", "zreg"), "query", "HKCR\\CLSID\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}\\LocalServer32",
             "/ve"], env=env, capture_output=True, text=True, check=True).stdout
        self.assertIn(self.path("lib", "zorvander", "bin", "verbatrix"), server)
        run = subprocess.run([self.path("bin", "zrtranslate"), "I ate an apple."], env=env, capture_output=True,
                             text=True, timeout=300)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.strip(), "私はりんごを食べた。")
        # The file translator too, with a file whose folder has a blank in its name.
        text = os.path.join(self.folder.name, "in put.txt")
        with open(text, "w") as out:
            out.write("Did you see the cat?\n")
        run = subprocess.run([self.path("bin", "zrtranslatefile"), "--politeness=Desu", text], env=env,
                             capture_output=True, text=True, timeout=300)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("あなたは猫を見ましたか。", run.stdout)


if __name__ == "__main__":
    BUILD = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
