#!/usr/bin/env python3
"""Builds the Windows installer with wixl: make_msi.py WXS OUT.msi [-D NAME=VALUE]...

wixl 0.101 writes every table string in the database's code page, which it leaves at 0 whatever
the Product's Codepage says: each Japanese name (the Start-menu folder, the shortcuts, the
product's name in the uninstall list) would be written as an empty string, silently. So wixl is
given the descriptor with each non-ASCII character spelled as an ASCII token; the database then
gets code page 932, and each table holding a token is exported, its tokens turned back into the
characters, and imported again, which writes its strings in Shift JIS.
"""
import os
import re
import subprocess
import sys
import tempfile

TOKEN = re.compile(r"~U([0-9A-F]{4,6})~")


def to_tokens(text):
    return "".join(c if ord(c) < 128 else f"~U{ord(c):04X}~" for c in text)


def from_tokens(text):
    return TOKEN.sub(lambda m: chr(int(m.group(1), 16)), text)


def run(cwd, *args):
    return subprocess.run(args, check=True, cwd=cwd, capture_output=True, text=True).stdout


def for_wixl(define):
    """wixl finds a source file only by a path relative to its working folder (an absolute one
    fails its lookup); it runs in /, and a define naming a file or folder names it from there."""
    name, _, value = define.partition("=")
    if os.path.exists(value):
        value = os.path.relpath(os.path.abspath(value), "/")
    return f"{name}={value}"


def main(wxs, out, defines):
    out = os.path.abspath(out)
    # msiinfo export writes a table's binary streams into a folder of the table's name in its
    # working folder, and msibuild -i reads them from there: both work in a scratch folder.
    with tempfile.TemporaryDirectory() as tmp:
        with open(wxs, encoding="utf-8") as f:
            text = f.read()
        if TOKEN.search(text):
            raise SystemExit(f"{wxs} already holds a token like ~U0000~")
        ascii_wxs = os.path.join(tmp, "suite.wxs")
        with open(ascii_wxs, "w", encoding="ascii") as f:
            f.write(to_tokens(text))
        flags = [a for d in defines for a in ("-D", for_wixl(d))]
        run("/", "wixl", "-a", "x64", *flags, "-o", out, ascii_wxs)

        # The database's code page is a table of its own, in its own form of an .idt file.
        with open(os.path.join(tmp, "_ForceCodepage.idt"), "w", newline="") as f:
            f.write("\r\n\r\n932\t_ForceCodepage\r\n")
        run(tmp, "msibuild", out, "-i", "_ForceCodepage.idt")

        tables = [t for t in run(tmp, "msiinfo", "tables", out).split() if not t.startswith("_")]
        for table in tables:
            idt = run(tmp, "msiinfo", "export", out, table)
            if TOKEN.search(idt):
                with open(os.path.join(tmp, table + ".idt"), "w", encoding="utf-8",
                          newline="") as f:
                    f.write(from_tokens(idt))
                run(tmp, "msibuild", out, "-i", table + ".idt")

        # The summary's author is the Product's Manufacturer, which wixl writes there as given,
        # token and all; the summary's strings stay ASCII (wixl writes them as UTF-8, whatever
        # their code page says), its template as wixl made it.
        info = dict(line.split(": ", 1) for line in run(tmp, "msiinfo", "suminfo", out).splitlines()
                    if ": " in line)
        run(tmp, "msibuild", out, "-s", info["Subject"], "roof-suite", info["Template"])

        # Nothing may be left spelled as a token.
        if TOKEN.search(run(tmp, "msiinfo", "suminfo", out)):
            raise SystemExit(f"{out}: its summary still holds a token")
        for table in tables:
            if TOKEN.search(run(tmp, "msiinfo", "export", out, table)):
                raise SystemExit(f"{out}: table {table} still holds a token")


if __name__ == "__main__":
    args = sys.argv[1:]
    if len(args) < 2 or len(args) % 2 or any(flag != "-D" for flag in args[2::2]):
        raise SystemExit("usage: make_msi.py WXS OUT.msi [-D NAME=VALUE]...")
    main(args[0], args[1], args[3::2])
