#!/bin/sh
# Makes SQLite's single-file source (sqlite3.c and sqlite3.h, "the amalgamation") from Debian's
# source tree, as SQLite's own build does: its configure, then its make target, which builds a few
# generators with the build host's C compiler and joins the files with tclsh. Leaves them in DEST.
#   sh cmake/make_sqlite_amalgamation.sh SQLITE_SOURCE DEST
set -eu
source=$(realpath "${1:?usage: make_sqlite_amalgamation.sh SQLITE_SOURCE DEST}")
dest=$(realpath -m "${2:?usage: make_sqlite_amalgamation.sh SQLITE_SOURCE DEST}")
work="$dest.work"
rm -rf "$work"
mkdir -p "$work" "$dest"
# The cross compiler's settings are not the generators'.
unset CC CFLAGS CPPFLAGS LDFLAGS
(cd "$work" && "$source/configure" --disable-tcl --disable-readline >log 2>&1 &&
  make sqlite3.c >>log 2>&1) || { tail -40 "$work/log" >&2; exit 1; }
cp "$work/sqlite3.c" "$work/sqlite3.h" "$dest/"
rm -rf "$work"
