#!/usr/bin/env python3
"""zr_suite_tests.cmake on the listing of a stand-in test program: one CTest test per suite, named
PROGRAM:SUITE, run through the emulator with the suite's filter; suites of typed and parameterised
tests keep their names; disabled cases are left out of the count and a suite of disabled cases only
is a disabled test; the time of one case grows by a minute for each further case; the properties
given pass on to every suite."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zr_suite_tests.cmake")

LISTING = """Running main() from gtest_main.cc
Conversion.
  RoundTrips
  RefusesBadInput
  DISABLED_TakesForever
Rows/WorkerImportTest.
  ImportsTheRow/0  # GetParam() = ("a;b", 1)
  ImportsTheRow/1  # GetParam() = ("c", 2)
Typed/0.  # TypeParam = int
  Works
DISABLED_Broken.
  Fails
Later.
  DISABLED_One
"""


def generate(properties):
    with tempfile.TemporaryDirectory() as folder:
        program = os.path.join(folder, "demo_tests")
        with open(program, "w") as out:
            out.write("#!/bin/sh\n[ \"$1\" = --gtest_list_tests ] || exit 3\ncat <<'END'\n" + LISTING + "END\n")
        os.chmod(program, 0o755)
        emulator = os.path.join(folder, "launch")
        with open(emulator, "w") as out:
            out.write('#!/bin/sh\n[ "$1" = -- ] && shift\nexec "$@"\n')
        os.chmod(emulator, 0o755)
        params = os.path.join(folder, "params.cmake")
        with open(params, "w") as out:
            out.write(f"set(executable [==[{program}]==])\nset(emulator [==[{emulator};--]==])\n"
                      f"set(working_directory [==[{folder}]==])\n"
                      "set(properties " + " ".join(f"[==[{p}]==]" for p in properties) + ")\n")
        output = os.path.join(folder, "suites.cmake")
        result = subprocess.run(["cmake", "-D", f"PARAMS={params}", "-D", f"OUTPUT={output}", "-P", SCRIPT],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        with open(output) as written:
            return written.read().replace(folder, "DIR")


class SuiteTests(unittest.TestCase):
    def test_one_test_per_suite_with_its_filter(self):
        text = generate(["LABELS", "ui", "TIMEOUT", "120"])
        for suite in ("Conversion", "Rows/WorkerImportTest", "Typed/0", "DISABLED_Broken", "Later"):
            self.assertIn(f"add_test([==[demo_tests:{suite}]==] [==[DIR/launch]==] [==[--]==] "
                          f"[==[DIR/demo_tests]==] [==[--gtest_filter={suite}.*]==])", text)
        self.assertEqual(text.count("add_test("), 5)

    def test_costs_and_times_count_the_enabled_cases(self):
        text = generate(["LABELS", "ui", "TIMEOUT", "120"])
        cases = {"Conversion": 2, "Rows/WorkerImportTest": 2, "Typed/0": 1}
        for suite, count in cases.items():
            self.assertIn(f"set_tests_properties([==[demo_tests:{suite}]==] PROPERTIES WORKING_DIRECTORY "
                          f"[==[DIR]==] COST {count} TIMEOUT {120 + 60 * (count - 1)} LABELS [==[ui]==])", text)

    def test_suites_of_disabled_cases_only_are_disabled(self):
        text = generate([])
        for suite in ("DISABLED_Broken", "Later"):
            self.assertIn(f"set_tests_properties([==[demo_tests:{suite}]==] PROPERTIES DISABLED TRUE)", text)
        self.assertEqual(text.count("DISABLED TRUE"), 2)

    def test_without_a_time_the_run_gives_it(self):
        text = generate(["ENVIRONMENT", "ZR_BUILD_DIR=/b"])
        self.assertNotIn("TIMEOUT", text)
        self.assertIn("COST 2 ENVIRONMENT [==[ZR_BUILD_DIR=/b]==])", text)


if __name__ == "__main__":
    sys.exit(unittest.main())
