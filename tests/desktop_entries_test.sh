#!/bin/sh
# The Debian package's desktop entries as the desktops read them: desktop-file-validate finds no
# error and no warning (it ends with 0 on a warning, so any word of its output fails the test).
# Usage: desktop_entries_test.sh ENTRY.desktop...
command -v desktop-file-validate >/dev/null ||
  { echo "desktop-file-validate is missing (apt-get install desktop-file-utils): skipped"; exit 77; }
found=$(desktop-file-validate "$@" 2>&1) || { echo "$found"; exit 1; }
[ -z "$found" ] || { echo "$found"; exit 1; }
