#!/bin/sh
# Fetches a library's source that the Windows build compiles in: Debian's own source package of
# the version installed for the Linux build (else the archive's), with Debian's patches applied,
# from Debian's archive through a private apt configuration (deb-src), so the system's apt sources
# stay as they are. Says what it fetches, its version and from where; leaves the unpacked tree in
# DEST, or nothing there when it fails (then apt's or dpkg-source's complaint is on stderr).
# cmake/debian_source.cmake runs it, and not at all when DEST is there already.
#   sh cmake/fetch_debian_source.sh SOURCE_PACKAGE INSTALLED_PACKAGE DEST
set -eu
package=${1:?usage: fetch_debian_source.sh SOURCE_PACKAGE INSTALLED_PACKAGE DEST}
installed=${2:?usage: fetch_debian_source.sh SOURCE_PACKAGE INSTALLED_PACKAGE DEST}
dest=$(realpath -m "${3:?usage: fetch_debian_source.sh SOURCE_PACKAGE INSTALLED_PACKAGE DEST}")
work=$(mktemp -d "${TMPDIR:-/tmp}/roof-source-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # apt's own download user writes in it
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/none"
cat >"$work/src.sources" <<X
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
X
# A machine without a network fails in seconds; a network that drops the packets, in a minute.
set -- -q -o Dir::Etc::SourceParts="$work/none" -o Dir::Etc::SourceList="$work/src.sources" \
  -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o Acquire::Retries=1 \
  -o Acquire::http::Timeout=30
echo "-- Debian's source of $package: reading the index of deb.debian.org (bookworm," \
  "bookworm-updates, bookworm-security)"
apt-get "$@" update >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
# apt-get update may say a failed download as a warning alone: the index must be there.
if ! find "$work/lists" -name '*Sources*' | grep -q .; then
  cat "$work/log" >&2
  exit 1
fi

# The installed package's source version, when there is one: the Windows build then has what the
# Linux build has.
version=$(dpkg-query -W -f '${source:Version}' "$installed" 2>/dev/null || true)
why="the version of $installed installed here"
if [ -z "$version" ]; then
  why="the archive's newest: $installed is not installed here"
elif ! (cd "$work" && apt-get "$@" source --print-uris "$package=$version" >/dev/null 2>&1); then
  why="the archive's newest: it no longer holds $version, that of $installed installed here"
  version=""
fi
(cd "$work" && apt-get "$@" source --print-uris "$package${version:+=$version}") >"$work/uris" \
  2>"$work/log" || { cat "$work/log" >&2; exit 1; }
dsc=$(sed -n "s/^'\([^']*\.dsc\)'.*/\1/p" "$work/uris")
shown=${version:-$(basename "$dsc" .dsc | sed 's/^[^_]*_//; s/%2[bB]/+/g; s/%3[aA]/:/g')}
echo "-- Fetching Debian's source of $package $shown ($why) from $dsc"
(cd "$work" && apt-get "$@" source --download-only "$package${version:+=$version}" >log 2>&1) ||
  { cat "$work/log" >&2; exit 1; }
# dpkg-source checks the files against the signed index's sums and applies Debian's patches.
# (The signature of the .dsc is its maintainer's, whose key is not here: the sums are what count.)
(cd "$work" && dpkg-source -q -x ./*.dsc src >log 2>&1) || { cat "$work/log" >&2; exit 1; }
mkdir -p "$(dirname "$dest")"
rm -rf "$dest.part"
mv "$work/src" "$dest.part"
mv "$dest.part" "$dest"
echo "-- Debian's source of $package $(sed -n 's/^Version: //p' "$work"/*.dsc) in $dest"
