#!/usr/bin/env python3
"""scripts/make-help: the manuals' Markdown as help pages and manual pages."""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "make-help")
loader = importlib.machinery.SourceFileLoader("make_help", SCRIPT)
spec = importlib.util.spec_from_loader("make_help", loader)
make_help = importlib.util.module_from_spec(spec)
loader.exec_module(make_help)


def page(markdown, links=()):
    return make_help.to_html(make_help.parse_blocks(markdown), "en", list(links))


class HtmlTest(unittest.TestCase):
    def test_blocks_and_inline_markup(self):
        cases = [
            ("# millrun — the batch translator", "<h1>millrun — the batch translator</h1>"),
            ("A <b> & C", "<p>A &lt;b&gt; &amp; C</p>"),
            ("one\ntwo", "<p>one two</p>"),
            ("Press `Ctrl+<`.", "<p>Press <code>Ctrl+&lt;</code>.</p>"),
            ("**Stop** and *go*", "<p><strong>Stop</strong> and <em>go</em></p>"),
            ("- a\n- b\n  c", "<ul>\n<li>a</li>\n<li>b c</li>\n</ul>"),
            ("1. first\n2. second", "<ol>\n<li>first</li>\n<li>second</li>\n</ol>"),
            ("    millrun <file>\n    next", "<pre>millrun &lt;file&gt;\nnext</pre>"),
            ("```\nx < y\n```", "<pre>x &lt; y</pre>"),
            ("| key | does |\n|---|---|\n| F1 | help |",
             "<table>\n<tr><th>key</th><th>does</th></tr>\n<tr><td>F1</td><td>help</td></tr>\n</table>"),
            # Another manual is not part of the help pages: its text stays, the link goes.
            ("see [the formats](formats.md#x)", "<p>see the formats</p>"),
            ("at [home](https://example.org/a?b=1&c=2)", '<p>at <a href="https://example.org/a?b=1&amp;c=2">home</a></p>'),
        ]
        for markdown, expected in cases:
            with self.subTest(markdown=markdown):
                self.assertIn(expected, page(markdown))

    def test_page_is_utf8_with_the_first_heading_as_title_and_the_language_links(self):
        text = page("# 翻訳 `pad`\n\ntext", links=[("日本語", "../Help_J/index.htm")])
        self.assertIn('<meta charset="utf-8">', text)
        self.assertIn("<title>翻訳 pad</title>", text)
        self.assertIn('<a href="../Help_J/index.htm">日本語</a>', text)

    def test_highest_heading_is_the_pages_heading(self):
        # A manual's help part starts below the manual's title; the page still has its h1.
        text = page("## Using it\n\ntext\n\n### Keys\n\n#### F1")
        self.assertIn("<h1>Using it</h1>", text)
        self.assertIn("<h2>Keys</h2>", text)
        self.assertIn("<h3>F1</h3>", text)

    def test_part_is_the_text_between_its_markers(self):
        text = "# Dev\nnotes\n<!-- help -->\n# Using it\nhelp text\n<!-- /help -->\nmore notes"
        self.assertEqual(make_help.select_part(text, "help"), "# Using it\nhelp text")
        with self.assertRaises(make_help.MarkupError):
            make_help.select_part("# no part", "help")

    def test_unclosed_code_block_is_an_error_named_with_the_source(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "bad.md")
            with open(source, "w") as out:
                out.write("```\nnever closed\n")
            run = subprocess.run([sys.executable, SCRIPT, "html", source, os.path.join(folder, "out.htm")],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("bad.md: a code block is not closed", run.stderr)
            self.assertFalse(os.path.exists(os.path.join(folder, "out.htm")))


class ManTest(unittest.TestCase):
    def test_name_line_requests_and_escapes(self):
        blocks = make_help.parse_blocks(
            "# zreg — the registry tool\n\n.hidden starts a line\n\n    zreg add KEY /d C:\\x\n\n- `-f` forces")
        text = make_help.to_man(blocks, "zreg", "1")
        self.assertTrue(text.startswith('.TH ZREG 1 '))
        self.assertIn(".SH NAME\nzreg \\- the registry tool\n", text)
        self.assertIn("\\&.hidden starts a line", text)  # not read as a request
        self.assertIn("zreg add KEY /d C:\\ex", text)
        self.assertIn("\\fB\\-f\\fR forces", text)


if __name__ == "__main__":
    unittest.main()
