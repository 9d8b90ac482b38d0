#!/usr/bin/env python3
"""The layer check on small trees of its own: what it reports, and what it lets through."""
import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

# Run from the source tree: no bytecode left beside the check.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_layers  # noqa: E402

TABLE = ("# lowest first\nbase\nleft right  # side by side\nmid(base)  # from base/ alone\n"
         "top tests\n")

# Each case: the tree's files with their text, and the faults the check reports on it.
CASES = [
    ("downward, own folder and beside the file", {
        "base/a.h": "",
        "left/b.h": '#include "base/a.h"\n',
        "left/b.cc": '#include "left/b.h"\n#include "b.h"\n#include <vector>\n',
        "top/c.cc": '#include "left/b.h"\n#  include "base/a.h"\n',
    }, []),
    ("upward, by a quoted or an angled include", {
        "base/a.h": '\n#include "left/b.h"\n',
        "left/b.h": '#include <top/c.h>\n',
        "top/c.h": "",
    }, [
        "base/a.h:2: left/b.h: left/ is on a floor above base/",
        "left/b.h:1: top/c.h: top/ is on a floor above left/",
    ]),
    ("beside on the same floor, also through a relative path", {
        "left/b.h": '#include "right/d.h"\n',
        "right/d.cc": '#include "../left/b.h"\n',
        "right/d.h": "",
    }, [
        "left/b.h:1: right/d.h: right/ stands beside left/ on its floor",
        "right/d.cc:1: ../left/b.h: left/ stands beside right/ on its floor",
    ]),
    ("test support for tests only", {
        "tests/cases.h": "",
        "tests/whole_test.cc": '#include "tests/cases.h"\n',
        "left/b_test.cc": '#include "tests/cases.h"\n#include "right/d.h"\n',
        "left/b.cc": '#include "tests/cases.h"\n',
        "left/c_test.cc": '#include "tests/whole_test.cc"\n',
        "left/e_test-win32.cc": '#include "tests/cases.h"\n',
        "left/e-win32.cc": '#include "tests/cases.h"\n',
        "right/d.h": "",
    }, [
        "left/b.cc:1: tests/cases.h: tests/ is on a floor above left/",
        "left/b_test.cc:2: right/d.h: right/ stands beside left/ on its floor",
        "left/c_test.cc:1: tests/whole_test.cc: tests/ is on a floor above left/",
        "left/e-win32.cc:1: tests/cases.h: tests/ is on a floor above left/",
    ]),
    ("a folder missing from the table", {
        "extra/e.cc": '#include "top/c.h"\n',
        "top/c.h": '#include "extra/e.h"\n#include "gtest/gtest.h"\n',
        "extra/e.h": "",
        "main.cc": "",
    }, [
        "extra/e.cc: extra/ is not on a floor of the layer table",
        "extra/e.h: extra/ is not on a floor of the layer table",
        "main.cc: ./ is not on a floor of the layer table",
        "top/c.h:1: extra/e.h: extra/ is not on a floor of the layer table",
    ]),
    ("a folder that names what it includes from includes from nothing else below it", {
        "base/a.h": "",
        "left/b.h": "",
        "tests/cases.h": "",
        "mid/m.h": '#include "base/a.h"\n#include "mid/n.h"\n#include <vector>\n',
        "mid/n.h": '#include "left/b.h"\n',
        "mid/m_test.cc": '#include "tests/cases.h"\n#include "right/d.h"\n',
        "right/d.h": "",
        "top/c.h": '#include "mid/m.h"\n#include "left/b.h"\n',
    }, [
        "mid/m_test.cc:2: right/d.h: mid/ includes from base/ alone",
        "mid/n.h:1: left/b.h: mid/ includes from base/ alone",
    ]),
    ("build folders and hidden ones are not read", {
        "build/top/x.cc": '#include "top/c.h"\n',
        "build-windows/base/x.cc": '#include "top/c.h"\n',
        ".cache/base/x.cc": '#include "top/c.h"\n',
        "base/node_modules/x.cc": '#include "top/c.h"\n',
        "base/build/x.cc": '#include "top/c.h"\n',
        "top/c.h": "",
    }, [
        "base/build/x.cc:1: top/c.h: top/ is on a floor above base/",
    ]),
]


def make_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    (root / "layers.txt").write_text(TABLE, encoding="utf-8")


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for title, files, expected in CASES:
            with self.subTest(title), tempfile.TemporaryDirectory() as folder:
                root = Path(folder)
                make_tree(root, files)
                faults, _ = check_layers.check(root, *check_layers.read_table(root / "layers.txt"))
                self.assertEqual(sorted(faults), expected)
                out = io.StringIO()
                with contextlib.redirect_stdout(out):
                    status = check_layers.main(["", str(root), str(root / "layers.txt")])
                self.assertEqual(status, 1 if expected else 0, out.getvalue())

    def test_a_tree_without_sources_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            make_tree(root, {"docs/notes.md": "#include \"top/c.h\"\n"})
            with contextlib.redirect_stderr(io.StringIO()):
                self.assertEqual(check_layers.main(["", folder, str(root / "layers.txt")]), 1)

    def test_what_a_folder_includes_from_is_read_from_the_table(self):
        with tempfile.TemporaryDirectory() as folder:
            table = Path(folder) / "layers.txt"
            table.write_text("base other\nmid(base,other) top\nnone()\n", encoding="utf-8")
            floors, uses = check_layers.read_table(table)
            self.assertEqual(floors, {"base": 0, "other": 0, "mid": 1, "top": 1, "none": 2})
            self.assertEqual(uses, {"mid": {"base", "other"}, "none": set()})
            table.write_text("base\nmid(base\n", encoding="utf-8")
            with self.assertRaises(SystemExit):
                check_layers.read_table(table)

    def test_a_folder_on_two_floors_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            table = Path(folder) / "layers.txt"
            table.write_text("base\ntop base\n", encoding="utf-8")
            with self.assertRaises(SystemExit):
                check_layers.read_table(table)


if __name__ == "__main__":
    unittest.main()
