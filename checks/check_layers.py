#!/usr/bin/env python3
"""Reports every include of a C++ source that reaches a floor above its own, or a folder beside it
on its floor, by the floors of checks/layers.txt; exit status 1 when there is one.

    checks/check_layers.py [ROOT [TABLE]]   (default: this repository, ROOT/checks/layers.txt)
"""
import os
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
TEST_SUPPORT_FOLDER = "tests"


# A folder of the table, and the folders below it that it alone may include from when it names
# them: http(platform).
ENTRY = re.compile(r"^([\w.-]+)(?:\(([\w.,-]*)\))?$")


def read_table(table):
    """The floor of each folder of the table, 0 the lowest, and the folders below it that each one
    that names them may include from."""
    floors, uses = {}, {}
    lines = [l.split("#", 1)[0].split() for l in table.read_text(encoding="utf-8").splitlines()]
    for floor, entries in enumerate(l for l in lines if l):
        for entry in entries:
            match = ENTRY.match(entry)
            if not match:
                raise SystemExit(f"{table}: {entry} is no folder of the table")
            folder = match.group(1)
            if folder in floors:
                raise SystemExit(f"{table}: {folder} stands on two floors")
            floors[folder] = floor
            if match.group(2) is not None:
                uses[folder] = {u for u in match.group(2).split(",") if u}
    return floors, uses


def is_test_file(name):
    # A platform's own tests carry its name after the test's: row_precision_test-win32.cc.
    return re.search(r"_test(-posix|-win32)?\.cc$", name) is not None


def is_test(path):
    """A unit test or a whole-program test: it may include test support."""
    return is_test_file(path.name) or path.parts[0] == TEST_SUPPORT_FOLDER


def is_test_support(path):
    return path.parts[0] == TEST_SUPPORT_FOLDER and not is_test_file(path.name)


def sources(root):
    """Every C++ source of the tree, relative to it, without build folders and hidden ones."""
    for folder, subfolders, files in os.walk(root):
        here = Path(folder).relative_to(root)
        subfolders[:] = sorted(
            s for s in subfolders
            if not s.startswith(".") and s != "node_modules"
            and not (here == Path(".") and (s == "build" or s.startswith("build-"))))
        for name in sorted(files):
            if Path(name).suffix in SOURCE_SUFFIXES:
                yield here / name


def included_path(root, source, written, quoted):
    """The repository path an include names, or None for one outside the repository. A quoted
    include is looked for beside its file first, as the compiler does."""
    if quoted and (root / source.parent / written).is_file():
        return Path(os.path.normpath(source.parent / written))
    return Path(written)


def check(root, floors, uses=None):
    """The faults of the tree, one line each, and the number of files read. A folder of `uses`
    includes only from the folders it names there, however low the others stand."""
    uses = uses or {}
    faults = []
    count = 0
    for source in sources(root):
        count += 1
        folder = source.parts[0] if len(source.parts) > 1 else "."
        if folder not in floors:
            faults.append(f"{source}: {folder}/ is not on a floor of the layer table")
            continue
        text = (root / source).read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted = match.group(1) is not None
            written = match.group(1) if quoted else match.group(2)
            target = included_path(root, source, written, quoted)
            other = target.parts[0] if len(target.parts) > 1 else None
            if other is None or other == folder:
                continue
            if other not in floors:
                # A folder of the tree missing from the table; else a header from outside.
                if (root / other).is_dir():
                    faults.append(f"{source}:{number}: {written}: {other}/ is not on a floor of "
                                  "the layer table")
                continue
            if is_test(source) and is_test_support(target):
                continue
            if floors[other] > floors[folder]:
                faults.append(f"{source}:{number}: {written}: {other}/ is on a floor above "
                              f"{folder}/")
            elif floors[other] == floors[folder]:
                faults.append(f"{source}:{number}: {written}: {other}/ stands beside {folder}/ "
                              "on its floor")
            elif folder in uses and other not in uses[folder]:
                named = ", ".join(f"{u}/" for u in sorted(uses[folder])) or "no folder"
                faults.append(f"{source}:{number}: {written}: {folder}/ includes from {named} "
                              "alone")
    return faults, count


def main(argv):
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    table = Path(argv[2]) if len(argv) > 2 else root / "checks" / "layers.txt"
    floors, uses = read_table(table)
    faults, count = check(root, floors, uses)
    if count == 0:
        print(f"{root}: no C++ source found", file=sys.stderr)
        return 1
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the floors of {table}")
        return 1
    print(f"{count} files, every include on its own floor or below ({table})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
