#!/usr/bin/env python3
"""The Windows packages used as a user would use them, under Wine, after cpack in the Windows build:

  packaging/check_windows_package.py BUILD [PREFIX]

BUILD is the built Windows folder (roof-suite-<version>-win64.zip and .msi made by cpack there);
PREFIX a Wine prefix to use, which must hold no install of the suite (by default a fresh one, made
and removed here). It checks:
- the zip unpacks to a suite whose piped menu session gives the bytes of the build's own;
- msiexec /i /qn of an older installer (made here from the zip's programs, version 0.99), then the
  build's: one product left, version 1.00, and an older installer refused over it;
- the installed files are the zip's, each program carries the suite's icon, and the Start-menu
  folder holds its four shortcuts with their targets, arguments and working folder, read back
  from the .lnk files that Wine's msi wrote through the shell, as the Start menu reads them;
- the uninstall entry's name and version; a menu session from the installed folder;
- the installed ROOFWEB.EXE, started as its shortcut starts it, keeps an estimate in the user's
  data folder (%LOCALAPPDATA%\\roof-suite) across a kill and a new start, and exports it;
- msiexec /x leaves no file and no registry key of the suite's, and the user's estimates as they
  were.
"""
import filecmp
import glob
import json
import os
import pwd
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import urllib.request
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = "屋根面積の計算"
SESSION = b"3\n3000\n1200\n90\n2\n\n\n9\n"  # CONEFULL's case, then the menu's end
MSIEXEC_FAILED = 1603  # ERROR_INSTALL_FAILURE: a launch condition, here the newer version's


def fail(message):
    sys.exit(f"check_windows_package: {message}")


class Wine:
    def __init__(self, prefix):
        self.prefix = prefix
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        if not os.path.isfile(os.path.join(prefix, ".created")):
            os.makedirs(prefix, exist_ok=True)
            subprocess.run(["wineboot", "-i"], env=self.env, check=True,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            self.settle()
            open(os.path.join(prefix, ".created"), "w").close()
        self.user = pwd.getpwuid(os.getuid()).pw_name  # Wine names the profile so
        self.home = os.path.join(prefix, "drive_c", "users", self.user)
        self.bat = os.path.join(prefix, "drive_c", "roof-msiexec.cmd")
        # Wine's exit status reaches the shell modulo 256: a batch file prints msiexec's whole.
        with open(self.bat, "w", newline="\r\n") as f:
            f.write("@start /wait msiexec %*\n@echo msiexec:%ERRORLEVEL%\n")

    def settle(self):
        """Waits for the prefix's processes to end, which writes its registry to its files."""
        try:
            subprocess.run(["wineserver", "-w"], env=self.env, check=True, timeout=120)
        except subprocess.TimeoutExpired:
            fail(f"a program in the prefix {self.prefix} keeps running, which the check waits for")

    def run(self, argv, cwd, stdin=b""):
        # Now and then, with other Wine programs running, Wine starts nothing at all: no byte out,
        # none on the error stream. That is tried again, as the Windows test preset does; a fault
        # of the program still shows every time.
        for _ in range(3):
            done = subprocess.run(["wine", *argv], env=self.env, cwd=cwd, input=stdin,
                                  capture_output=True, check=False)
            if done.stdout or done.stderr:
                break
        return done

    def msiexec(self, *args):
        out = self.run(["cmd", "/c", "C:\\roof-msiexec.cmd", *args], cwd=self.prefix).stdout
        m = re.search(rb"msiexec:(-?\d+)", out)
        if not m:
            fail(f"msiexec {' '.join(args)} gave no status: {out!r}")
        self.settle()
        return int(m.group(1))

    def registry(self):
        """The prefix's registry, each key's path and its text, from user.reg and system.reg."""
        keys = {}
        for hive, root in (("user.reg", "HKCU"), ("system.reg", "HKLM")):
            with open(os.path.join(self.prefix, hive), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for m in re.finditer(r"^\[(.*?)\][^\n]*\n(.*?)(?=^\[|\Z)", text, re.M | re.S):
                path = root + "\\" + unescape(m.group(1)).replace("\\\\", "\\")
                keys[path] = unescape(m.group(2))
        return keys


def unescape(text):
    """Wine's .reg files spell a character beyond ASCII as \\xNNNN."""
    return re.sub(r"\\x([0-9a-fA-F]{1,4})", lambda m: chr(int(m.group(1), 16)), text)


def reg_value(body, name):
    m = re.search(r'^"%s"=(?:str\(2\):)?"(.*)"$' % re.escape(name), body, re.M)
    return m and m.group(1).replace("\\\\", "\\")


def uninstall_entries(wine):
    """The uninstall list's entries of the suite: product code, name and version."""
    entries = []
    for path, body in wine.registry().items():
        m = re.search(r"\\Uninstall\\(\{[0-9A-F-]+\})$", path)
        if m and reg_value(body, "DisplayName") == NAME:
            entries.append((m.group(1), reg_value(body, "DisplayVersion")))
    return entries


def utf16z(data, at):
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def ansiz(data, at):
    return data[at:data.index(b"\0", at)].decode("cp1252")


def read_lnk(path):
    """A shell link's target, arguments and working folder (MS-SHLLINK)."""
    data = open(path, "rb").read()
    if data[:4] != b"\x4c\0\0\0":
        fail(f"{path} is not a shell link")
    flags = struct.unpack_from("<I", data, 20)[0]
    pos = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = None
    if flags & 0x2:  # HasLinkInfo: the target's local path, in full when kept in UTF-16
        size, header, info_flags, _, base, _, suffix = struct.unpack_from("<7I", data, pos)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            if header >= 0x24:
                base, suffix = struct.unpack_from("<2I", data, pos + 0x1C)
                target = utf16z(data, pos + base) + utf16z(data, pos + suffix)
            else:
                target = ansiz(data, pos + base) + ansiz(data, pos + suffix)
        pos += size
    strings = {}
    for flag, name in ((0x4, "name"), (0x8, "relative"), (0x10, "workdir"), (0x20, "args"),
                       (0x40, "icon")):
        if flags & flag:
            count = struct.unpack_from("<H", data, pos)[0]
            unicode = flags & 0x80
            raw = data[pos + 2:pos + 2 + count * (2 if unicode else 1)]
            strings[name] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")
            pos += 2 + len(raw)
    return target, strings.get("args", ""), strings.get("workdir", ""), strings.get("icon", "")


def squished(guid):
    """A GUID as Windows Installer writes it in a registry key's name."""
    h = guid.strip("{}").replace("-", "").upper()
    swap = lambda s: "".join(s[i + 1] + s[i] for i in range(0, len(s), 2))
    return h[7::-1] + h[11:7:-1] + h[15:11:-1] + swap(h[16:])


def upgrade_code(msi):
    table = subprocess.run(["msiinfo", "export", msi, "Property"], capture_output=True, text=True,
                           check=True).stdout
    return re.search(r"^UpgradeCode\t(\S+)", table, re.M).group(1)


def win_path(wine, unix):
    rel = os.path.relpath(unix, os.path.join(wine.prefix, "drive_c"))
    return "C:\\" + rel.replace("/", "\\")


def unix_path(wine, path):
    if not re.match(r"(?i)c:\\", path):
        return None
    return os.path.join(wine.prefix, "drive_c", *path[3:].split("\\"))


def same_bytes(path, data):
    return bool(path) and os.path.isfile(path) and open(path, "rb").read() == data


def snapshot(wine):
    """Every file under the prefix's users and Windows folders."""
    found = set()
    for top in ("users", "windows"):
        for root, _, files in os.walk(os.path.join(wine.prefix, "drive_c", top)):
            found.update(os.path.join(root, f) for f in files)
    return found


def session(wine, folder):
    got = wine.run(["ROOFMENU.EXE"], cwd=folder, stdin=SESSION)
    return got.stdout


def roofweb(wine, folder):
    """The installed ROOFWEB.EXE on a free port with no browser, its estimates where the user's
    are kept (no --data), and the port it prints."""
    server = subprocess.Popen(["wine", "ROOFWEB.EXE", "--port", "0", "--no-browser"],
                              env=wine.env, cwd=folder, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    line = server.stdout.readline().decode("utf-8", "replace")
    m = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
    if not m:
        server.kill()
        fail(f"the installed ROOFWEB.EXE did not start: {line!r} {server.stderr.read()!r}")
    return server, int(m.group(1))


def ask(port, method, path, body=None):
    """The server's status and answer; a body goes as the page sends it, from its own origin."""
    own = f"http://127.0.0.1:{port}"
    request = urllib.request.Request(own + path, method=method,
                                     data=None if body is None else json.dumps(body).encode())
    if body is not None:
        request.add_header("Content-Type", "application/json")
        request.add_header("Origin", own)
    with urllib.request.urlopen(request, timeout=30) as answer:
        return answer.status, answer.read()


def estimate_kept(wine, folder):
    """An estimate saved through the installed ROOFWEB.EXE, there after a kill and a new start,
    and exported; answers the data file's bytes."""
    estimate = {"name": "山田邸", "rows": [{"shape": "CONEFULL", "values": ["3000", "1200", "90"],
                                          "unit_price": 3500}]}
    server, port = roofweb(wine, folder)
    try:
        status, made = ask(port, "POST", "/api/estimates", estimate)
        made = json.loads(made)
        if status != 201 or made.get("rows", [{}])[0].get("area") != "7.613":
            fail(f"the installed ROOFWEB.EXE made {status} {made}")
    finally:
        server.kill()  # as a crash would end it
        server.wait()
    server, port = roofweb(wine, folder)
    try:
        status, kept = ask(port, "GET", f"/api/estimates/{made['id']}")
        if status != 200 or json.loads(kept) != made:
            fail(f"the installed ROOFWEB.EXE, started again, has {status} {kept!r}, not {made}")
        status, workbook = ask(port, "GET", f"/api/estimates/{made['id']}/export.xlsx")
        if status != 200 or not workbook.startswith(b"PK"):
            fail(f"the installed ROOFWEB.EXE exported {status} {workbook[:40]!r}")
    finally:
        server.kill()
        server.wait()
    wine.settle()
    data = os.path.join(wine.home, "AppData", "Local", "roof-suite", "estimates.sqlite")
    if not os.path.isfile(data):
        fail(f"the installed ROOFWEB.EXE kept no {data}")
    return data, open(data, "rb").read()


def main(build, prefix):
    zips = glob.glob(os.path.join(build, "roof-suite-*-win64.zip"))
    msis = glob.glob(os.path.join(build, "roof-suite-*-win64.msi"))
    if len(zips) != 1 or len(msis) != 1:
        fail(f"cpack made no single zip and .msi in {build}: {zips} {msis}")
    zip_path, msi = zips[0], msis[0]
    version = re.search(r"roof-suite-(.*)-win64\.msi$", msi).group(1)
    icon = open(os.path.join(build, "packaging", "roof-suite.ico"), "rb").read()
    icon_256 = icon[struct.unpack_from("<I", icon, 6 + 16 * 3 + 12)[0]:]

    work = tempfile.mkdtemp(prefix="roof-win-package-")
    wine = None
    try:
        wine = Wine(prefix or os.path.join(work, "prefix"))
        expected = session(wine, os.path.join(build, "bin"))
        if b"Program END." not in expected:
            fail(f"the build's own menu session ends early: {expected[-200:]!r}")

        # The zip.
        unpacked = os.path.join(work, "zip")
        with zipfile.ZipFile(zip_path) as z:
            z.extractall(unpacked)
        if session(wine, unpacked) != expected:
            fail("a menu session in the unpacked zip differs from the build's")
        with open(os.path.join(unpacked, "README.txt"), encoding="utf-8-sig") as f:
            readme = f.read()
        if NAME not in readme:
            fail("the zip's README.txt does not name the suite")
        if "MIT License" not in readme or "Permission is hereby granted" not in readme:
            fail("the zip's README.txt does not give the MIT licence")

        # An older version, installed, then the build's over it.
        old = os.path.join(work, "roof-suite-0.99-win64.msi")
        subprocess.run([sys.executable, os.path.join(HERE, "make_msi.py"),
                        os.path.join(HERE, "roof-suite.wxs"), old, "-D", "Version=0.99",
                        "-D", f"Stage={unpacked}",
                        "-D", f"Icon={os.path.join(build, 'packaging', 'roof-suite.ico')}"],
                       check=True)
        folder = os.path.join(wine.home, "AppData", "Local", "Programs", "roof-suite")
        menu = os.path.join(wine.home, "AppData", "Roaming", "Microsoft", "Windows",
                            "Start Menu", "Programs", NAME)
        if os.path.exists(folder) or uninstall_entries(wine):
            fail(f"the prefix {wine.prefix} already holds the suite")
        before = snapshot(wine)
        shutil.copy(msi, work)
        msi = os.path.join(work, os.path.basename(msi))

        def install(path):
            return wine.msiexec("/i", win_path_z(path), "/qn")

        if (rc := install(old)) != 0:
            fail(f"msiexec /i of version 0.99 gave {rc}")
        if [v for _, v in uninstall_entries(wine)] != ["0.99"]:
            fail(f"after version 0.99, the uninstall list has {uninstall_entries(wine)}")
        if (rc := install(msi)) != 0:
            fail(f"msiexec /i of version {version} over 0.99 gave {rc}")
        entries = uninstall_entries(wine)
        if [v for _, v in entries] != [version]:
            fail(f"the upgrade to {version} left {entries} in the uninstall list")
        if (rc := install(old)) != MSIEXEC_FAILED:
            fail(f"version 0.99 over {version} gave {rc}, not the refusal {MSIEXEC_FAILED}")
        if uninstall_entries(wine) != entries:
            fail(f"the refused downgrade changed the uninstall list: {uninstall_entries(wine)}")
        product = entries[0][0]

        # The files: the zip's, each program with the suite's icon.
        names = sorted(os.listdir(unpacked))
        if sorted(os.listdir(folder)) != names:
            fail(f"the install folder holds {sorted(os.listdir(folder))}, the zip {names}")
        for name in names:
            path = os.path.join(folder, name)
            if not filecmp.cmp(path, os.path.join(unpacked, name), shallow=False):
                fail(f"the installed {name} differs from the zip's")
            if name.endswith(".EXE") and icon_256 not in open(path, "rb").read():
                fail(f"the installed {name} carries no suite's icon")

        # The Start-menu folder.
        home = win_path(wine, folder)
        system = "C:\\windows\\system32\\"
        shortcuts = {
            NAME + ".lnk": (home + "\\ROOFMENU.EXE", "", home),
            "ブラウザで計算（ROOFWEB）.lnk": (home + "\\ROOFWEB.EXE", "", home),
            "お読みください.lnk": (home + "\\README.txt", "", home),
            NAME + "のアンインストール.lnk": (system + "msiexec.exe", "/x " + product, ""),
        }
        found = sorted(os.listdir(menu)) if os.path.isdir(menu) else []
        if found != sorted(shortcuts):
            fail(f"the Start-menu folder holds {found}")
        for name, want in shortcuts.items():
            target, args, workdir, icon_at = read_lnk(os.path.join(menu, name))
            got = (target, args, workdir)
            # Windows' paths are caseless, and a folder's is the same with a backslash at its end.
            if tuple(s.lower().rstrip("\\") for s in got) != tuple(s.lower() for s in want):
                fail(f"{name} is {got}, not {want}")
            # The uninstall's is the suite's icon, which msi keeps in the user's profile.
            if name.endswith("のアンインストール.lnk") and not same_bytes(
                    unix_path(wine, icon_at), icon):
                fail(f"the uninstall shortcut's icon {icon_at!r} is not the suite's")

        # A menu session from the installed folder, as the shortcut starts it.
        if session(wine, folder) != expected:
            fail("a menu session in the installed folder differs from the build's")
        data, stored = estimate_kept(wine, folder)

        # The uninstall leaves nothing of the suite's.
        if (rc := wine.msiexec("/x", product, "/qn")) != 0:
            fail(f"msiexec /x gave {rc}")
        # The user's estimates are the user's: the uninstall keeps them.
        if not same_bytes(data, stored):
            fail(f"msiexec /x changed or removed the user's estimates, {data}")
        left = sorted(f for f in snapshot(wine) - before if os.path.dirname(f) != os.path.dirname(data))
        if left:
            fail(f"msiexec /x left files: {left}")
        marks = ["roof-suite", NAME, product, squished(product), squished(upgrade_code(msi))]
        for path, body in wine.registry().items():
            if any(mark.lower() in (path + body).lower() for mark in marks):
                fail(f"msiexec /x left the registry key {path}")
        if os.path.exists(folder) or os.path.exists(menu):
            fail("msiexec /x left the install or the Start-menu folder")
    finally:
        if wine and os.path.exists(wine.bat):
            os.remove(wine.bat)
        if not prefix:
            own = dict(os.environ, WINEPREFIX=os.path.join(work, "prefix"))
            subprocess.run(["wineserver", "-k"], env=own, check=False)
        shutil.rmtree(work, ignore_errors=True)
    print(f"check_windows_package: the zip and {os.path.basename(msi)} install, upgrade, refuse "
          "a downgrade, run, keep an estimate and uninstall under Wine")


def win_path_z(unix):
    return "Z:" + os.path.abspath(unix).replace("/", "\\")


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: check_windows_package.py BUILD [PREFIX]")
    main(os.path.abspath(sys.argv[1]), sys.argv[2:] and os.path.abspath(sys.argv[2]))
