#!/bin/sh
# Fetches the single-file cpp-httplib (httplib.h) that the Windows build of ROOFWEB compiles in:
# Debian's own source package of the installed version, with Debian's patches applied, from
# Debian's archive through a private apt configuration (deb-src), so the system's apt sources stay
# as they are. Leaves DEST/httplib.h; does nothing when it is there already.
#   sh cmake/fetch_httplib_source.sh DEST
set -eu
dest=$(realpath -m "${1:?usage: fetch_httplib_source.sh DEST}")
[ -f "$dest/httplib.h" ] && exit 0
work=$(mktemp -d "${TMPDIR:-/tmp}/roof-httplib-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # apt's own download user writes in it
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/none"
cat >"$work/src.sources" <<X
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
X
set -- -q -o Dir::Etc::SourceParts="$work/none" -o Dir::Etc::SourceList="$work/src.sources" \
  -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
apt-get "$@" update >/dev/null
# The version of the installed header, when there is one: the Windows build then serves what the
# Linux build serves.
version=$(dpkg-query -W -f '${Version}' libcpp-httplib-dev 2>/dev/null || true)
(cd "$work" && apt-get "$@" source --download-only "cpp-httplib${version:+=$version}" >/dev/null 2>&1 ||
  apt-get "$@" source --download-only cpp-httplib >/dev/null)
# dpkg-source checks the files against the signed index's sums and applies Debian's patches.
# (The signature of the .dsc is its maintainer's, whose key is not here: the sums are what count.)
(cd "$work" && dpkg-source -q -x ./*.dsc src >log 2>&1) || { cat "$work/log" >&2; exit 1; }
mkdir -p "$dest"
cp "$work/src/httplib.h" "$dest/httplib.h.part"
mv "$dest/httplib.h.part" "$dest/httplib.h"
echo "cpp-httplib $(sed -n 's/^Version: //p' "$work"/*.dsc) in $dest"
