#!/usr/bin/env python3
"""scripts/check-layering, check-error-model and check-odr on small checkouts made for each case."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

CMAKE = textwrap.dedent("""\
    set(ZR_FOLDERS
      platform/kernel
      client
      millrun
      translationpad
    )
    set(ZR_PROGRAM_FOLDERS
      millrun translationpad
    )
    """)


def run(script, files):
    """The script's exit status and output over a checkout holding `files` (path: text)."""
    with tempfile.TemporaryDirectory() as root:
        files = {"CMakeLists.txt": CMAKE, **files}
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(textwrap.dedent(text))
        done = subprocess.run([sys.executable, os.path.join(SCRIPTS, script), root], capture_output=True, text=True)
        return done.returncode, done.stdout


class LayeringTest(unittest.TestCase):
    def test_includes_against_the_order_or_between_programs_fail(self):
        cases = [
            # (what, file, included, fails)
            ("a program uses a library below it", "millrun/a.cpp", "client/b.h", False),
            ("a program uses its own folder", "translationpad/a.cpp", "translationpad/b.h", False),
            ("a library uses a program", "client/a.cpp", "millrun/b.h", True),
            ("a later program includes an earlier one", "translationpad/a.cpp", "millrun/b.h", True),
            ("a program's test includes another program", "millrun/tests/t.cpp", "translationpad/b.h", True),
        ]
        for what, path, included, fails in cases:
            with self.subTest(what):
                status, out = run("check-layering", {path: f'#include "{included}"\n'})
                self.assertEqual(status, 1 if fails else 0, out)
                if fails:
                    self.assertIn(f"{path}:1:", out)


class ErrorModelTest(unittest.TestCase):
    def test_a_catch_all_must_report_or_say_why(self):
        cases = [
            ("empty", "try { f(); } catch (...) {\n}\n", True),
            ("empty on one line", "try { f(); } catch (...) {}\n", True),
            ("a fixed HRESULT", "try { f(); } catch (...) {\n  return E_FAIL;\n}\n", True),
            ("a fixed storage HRESULT", "try { f(); } catch (...) { return STG_E_READFAULT; }\n", True),
            ("a comment says why", "try { f(); } catch (...) {\n  // Only the report is lost.\n}\n", False),
            ("a reasoned fixed HRESULT", "try { f(); } catch (...) {\n  // The documented answer.\n  return E_FAIL;\n}\n",
             False),
            ("the caught result", "try { f(); } catch (...) {\n  return zr::CaughtComResult();\n}\n", False),
            ("a report", "try { f(); } catch (...) {\n  Report(std::current_exception());\n}\n", False),
            ("a nested block", "try { f(); } catch (...) {\n  if (x) { y(); }\n}\n", False),
        ]
        for what, body, fails in cases:
            with self.subTest(what):
                status, out = run("check-error-model", {"client/a.cpp": "void g() {\n" + body + "}\n"})
                self.assertEqual(status, 1 if fails else 0, out)
                if fails:
                    self.assertIn("client/a.cpp:2:", out)

    def test_an_empty_catch_of_one_kind_must_say_why_outside_the_tests(self):
        cases = [
            # (what, file, body, fails)
            ("empty", "client/a.cpp", "try { f(); } catch (const zr::ComError&) {\n}\n", True),
            ("empty, by value", "client/a.cpp", "try { f(); } catch (std::exception e) {}\n", True),
            ("a comment says why", "client/a.cpp",
             "try { f(); } catch (const zr::ComError&) {\n  // The old value stays.\n}\n", False),
            ("a fixed HRESULT for its kind", "client/a.cpp",
             "try { f(); } catch (const std::bad_alloc&) {\n  return E_OUTOFMEMORY;\n}\n", False),
            ("the awaited kind in a test", "client/tests/a_test.cpp",
             "try { f(); } catch (const zr::ComError&) {\n}\n", False),
        ]
        for what, path, body, fails in cases:
            with self.subTest(what):
                status, out = run("check-error-model", {path: "void g() {\n" + body + "}\n"})
                self.assertEqual(status, 1 if fails else 0, out)
                if fails:
                    self.assertIn(path + ":2:", out)

    def test_a_known_silent_file_may_not_gain_another(self):
        silent = "try { f(); } catch (...) {\n}\n"
        status, _ = run("check-error-model", {"webproxy/socket_writer.cpp": silent})
        self.assertEqual(status, 0)
        status, out = run("check-error-model", {"webproxy/socket_writer.cpp": silent * 2})
        self.assertEqual(status, 1, out)


class OneDefinitionTest(unittest.TestCase):
    def test_a_global_type_defined_where_one_program_may_link_both_fails(self):
        header = "struct Record {\n  int a;\n};\n"
        cases = [
            # (what, first file, its text, second file, its text, fails)
            ("a library and a program", "client/a.h", header, "millrun/b.h", header, True),
            ("two files of one folder", "client/a.h", header, "client/b.cpp", header, True),
            ("a test and the library it tests", "platform/kernel/k.h", header, "client/tests/t.cpp", header, True),
            ("two program folders", "millrun/a.h", header, "translationpad/b.h", header, False),
            ("the tests of two folders", "client/tests/a.cpp", header, "millrun/tests/b.cpp", header, False),
            ("a test and a later folder", "client/tests/a.cpp", header, "millrun/b.h", header, False),
            ("one in a namespace", "client/a.h", header, "millrun/b.h", "namespace zr {\n" + header + "}\n", False),
            ("one in an anonymous namespace", "client/a.h", header, "client/b.cpp", "namespace {\n" + header + "}\n",
             False),
            ("one inside a function", "client/a.h", header, "client/b.cpp", "void f() {\n" + header + "}\n", False),
            ("one only declared", "client/a.h", header, "client/b.h", "struct Record;\nstruct Record* r;\n", False),
            ("one a nested type", "client/a.h", header, "client/b.cpp", "struct Record::Part {\n};\n", False),
            ("in extern C", "client/a.h", header, "client/b.h", 'extern "C" {\n' + header + "}\n", True),
            ("a head in a comment", "client/a.h", header, "client/b.h", "// struct Record {\n", False),
        ]
        for what, first, first_text, second, second_text, fails in cases:
            with self.subTest(what):
                status, out = run("check-odr", {first: first_text, second: second_text})
                self.assertEqual(status, 1 if fails else 0, out)
                if fails:
                    self.assertIn("Record:", out)


if __name__ == "__main__":
    unittest.main()
