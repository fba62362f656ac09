#!/usr/bin/env python3
"""The compilers' outputs on small fixed sources, pinned byte for byte by their SHA-256.

    compiled_outputs_test.py DICTCOMPILER GRAMC SEMC XFERC

The sources are the fixtures in compiled_outputs/ beside this script (and the dictionary
compiler's own test edict and WordNet), never the real data, which changes with the translation
work. A change to a compiler that changes a single byte of what it writes fails here: when the
change is meant, the new hashes are printed to be pinned in PINNED.
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "compiled_outputs")
DICTIONARY_TEST_DATA = os.path.join(HERE, "..", "dictcompiler", "tests", "data")

PINNED = {
    "Zorvander E to J Dictionary.sdej": "cfb005d40660586c075c91de5c5d02c42c51f179a612765cf6692088184a4050",
    "Zorvander E to J Computing.tdej": "17de51a6f4190903839650d461a293f3993e00096df52c544c3a9cae4d729014",
    "Zorvander E to J Medicine.tdej": "349e824e1947f293b10b71f48c317a65cb337edd18afb1b4448d1ca70c07da9c",
    "grammar.bin": "863c5783b4cb73ad8ba092bc5b91802a560e13a1aa7221470a45028116a9e317",
    "semantics.bin": "33aed3b20e3f65b780587a22de92205dfea46c988ad9c5bbd8fabaaa81df9efa",
    "transfer.bin": "cc61e69d96132d2fb75a0e57ce8dd6aca893aeae16ea4995910405f9b1530f78",
}

DICTCOMPILER, GRAMC, SEMC, XFERC = (sys.argv[1:5] + [""] * 4)[:4]


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class CompiledOutputsTest(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="compiled-outputs-")
        # The edict as Debian ships it: EUC-JP.
        edict = os.path.join(cls.out, "edict")
        with open(os.path.join(DICTIONARY_TEST_DATA, "edict.utf8"), encoding="utf-8") as text:
            with open(edict, "wb") as f:
                f.write(text.read().encode("euc_jp"))
        cls.runs = [
            [DICTCOMPILER, "--lexicon", os.path.join(FIXTURES, "lexicon"), "--lexical", os.path.join(FIXTURES, "lexical"),
             "--edict", edict, "--wordnet", os.path.join(DICTIONARY_TEST_DATA, "wordnet"), "--out", cls.out],
            [GRAMC, "--features", os.path.join(FIXTURES, "features.def"), "--out", os.path.join(cls.out, "grammar.bin"),
             os.path.join(FIXTURES, "vocatives.grm")],
            [SEMC, "--out", os.path.join(cls.out, "semantics.bin"), os.path.join(FIXTURES, "atoms.sem")],
            [XFERC, "--out", os.path.join(cls.out, "transfer.bin"), "--order",
             os.path.join(FIXTURES, "transfer", "order.lst"), os.path.join(FIXTURES, "transfer", "late-for.xfr")],
        ]
        cls.failures = []
        for command in cls.runs:
            done = subprocess.run(command, capture_output=True, text=True)
            if done.returncode != 0:
                cls.failures.append(f"{' '.join(command)}: exit {done.returncode}\n{done.stderr}")

    @classmethod
    def tearDownClass(cls):
        for name in os.listdir(cls.out):
            os.remove(os.path.join(cls.out, name))
        os.rmdir(cls.out)

    def test_every_compiler_runs(self):
        self.assertEqual(self.failures, [])

    def test_every_output_is_the_pinned_one(self):
        got = {name: sha256(os.path.join(self.out, name)) for name in PINNED
               if os.path.exists(os.path.join(self.out, name))}
        self.assertEqual(got, PINNED, "outputs changed; if the change is meant, pin:\n" +
                         "\n".join(f'    "{name}": "{digest}",' for name, digest in sorted(got.items())))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
