#!/bin/sh
# Fetches a library's source that the Windows build compiles in: Debian's own source package of
# the version installed for the Linux build (else the archive's), with Debian's patches applied,
# from Debian's archive through a private apt configuration (deb-src), so the system's apt sources
# stay as they are. Leaves the unpacked tree in DEST; does nothing when DEST is there already.
#   sh cmake/fetch_debian_source.sh SOURCE_PACKAGE INSTALLED_PACKAGE DEST
set -eu
package=${1:?usage: fetch_debian_source.sh SOURCE_PACKAGE INSTALLED_PACKAGE DEST}
installed=${2:?usage: fetch_debian_source.sh SOURCE_PACKAGE INSTALLED_PACKAGE DEST}
dest=$(realpath -m "${3:?usage: fetch_debian_source.sh SOURCE_PACKAGE INSTALLED_PACKAGE DEST}")
[ -d "$dest" ] && exit 0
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
set -- -q -o Dir::Etc::SourceParts="$work/none" -o Dir::Etc::SourceList="$work/src.sources" \
  -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
apt-get "$@" update >/dev/null
# The installed version, when there is one: the Windows build then has what the Linux build has.
version=$(dpkg-query -W -f '${Version}' "$installed" 2>/dev/null | sed 's/+b[0-9]*$//' || true)
(cd "$work" && apt-get "$@" source --download-only "$package${version:+=$version}" >/dev/null 2>&1 ||
  apt-get "$@" source --download-only "$package" >/dev/null)
# dpkg-source checks the files against the signed index's sums and applies Debian's patches.
# (The signature of the .dsc is its maintainer's, whose key is not here: the sums are what count.)
(cd "$work" && dpkg-source -q -x ./*.dsc src >log 2>&1) || { cat "$work/log" >&2; exit 1; }
mkdir -p "$(dirname "$dest")"
mv "$work/src" "$dest.part"
mv "$dest.part" "$dest"
echo "$package $(sed -n 's/^Version: //p' "$work"/*.dsc) in $dest"
