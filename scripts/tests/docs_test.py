#!/usr/bin/env python3
"""The README and the manuals in docs/: the README keeps the two set-up commands a newcomer runs
first, and every link between the texts reaches a file and, where it names one, a heading of it.

Run as: docs_test.py (from anywhere; the texts are found beside this script).
"""
import glob
import os
import re
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")


def texts():
    return [os.path.join(ROOT, "README.md")] + sorted(glob.glob(os.path.join(ROOT, "docs", "**", "*.md"),
                                                              recursive=True))


def anchors(path):
    """The anchors of a Markdown file's headings as the repository's web view makes them: the
    heading's text in lower case, without marks other than '-' and '_', blanks made '-'."""
    with open(path, encoding="utf-8") as text:
        headings = [line.lstrip("#").strip() for line in text if re.match(r"^#{1,6}\s", line)]
    return {re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-") for heading in headings}


class ReadmeTest(unittest.TestCase):
    def test_readme_keeps_the_two_set_up_commands(self):
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as readme:
            commands = [line.split()[0] for line in readme if line.startswith("    scripts/")]
        self.assertEqual(sorted(set(commands)), ["scripts/test", "scripts/translate"])
        for command in set(commands):
            self.assertTrue(os.access(os.path.join(ROOT, command), os.X_OK), command)


class LinksTest(unittest.TestCase):
    def test_every_link_between_the_texts_reaches_its_file_and_heading(self):
        for path in texts():
            with open(path, encoding="utf-8") as text:
                targets = LINK.findall(text.read())
            for target in targets:
                if re.match(r"^[a-z]+:", target):
                    continue  # a web address
                with self.subTest(text=os.path.relpath(path, ROOT), link=target):
                    file, _, anchor = target.partition("#")
                    linked = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
                    self.assertTrue(os.path.exists(linked), "no such file")
                    if anchor:
                        self.assertIn(anchor, anchors(linked), "no such heading")


if __name__ == "__main__":
    unittest.main()
