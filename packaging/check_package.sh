#!/usr/bin/env bash
# The Debian package built and used as a user would use it: cpack, lintian without an error,
# dpkg -i, a whole piped menu session with roofmenu started from another folder, roofcalc and
# roofpdf on a file, roofweb's page, a row and an estimate, a report through the print spooler when
# a test queue is there, dpkg -r, and nothing of the package left behind. It installs into this
# machine, so it must run as root and alone: .ci/run runs it after the tests.
#
#   packaging/check_package.sh BUILD   BUILD: a configured and built folder of the suite
#
# ROOF_TEST_CUPS, when it names the folder of tests/cups_queue.sh's scheduler, adds a report
# printed through its page printer queue by the installed programs.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
export LANG=C LC_ALL=C
unset ROOF_ENCODING ROOF_PRINTER_ENCODING ROOF_PRINTER

fail() {
  echo "check_package: $*" >&2
  exit 1
}

cd "$build"
rm -f roof-suite_*.deb
cpack -G DEB >/dev/null
deb=$(echo "$build"/roof-suite_*_amd64.deb)
[ -f "$deb" ] || fail "cpack made no roof-suite_<version>_amd64.deb"
lintian --fail-on error "$deb" || fail "lintian reports an error"

# The package's paths, and which of its folders were there before it.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\.||; s|/$||' | grep -v '^$' >paths.txt
folders_before=$(while read -r p; do [ -d "$p" ] && echo "$p"; done <paths.txt || true)

work=$(mktemp -d /tmp/roof-package-XXXXXX)
installed=false
web=
cleanup() {
  if [ -n "$web" ]; then kill "$web" 2>/dev/null || true; fi
  if $installed; then dpkg -r roof-suite >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

dpkg -i "$deb" >/dev/null
installed=true
[ "$(command -v roofmenu)" = /usr/bin/roofmenu ] || fail "roofmenu is not on PATH"
# The licence, machine-readable, as the sources' LICENSE grants it.
grep -qx 'License: Expat' /usr/share/doc/roof-suite/copyright ||
  fail "the installed copyright names no Expat (MIT) licence"

# A menu session from the user's folder: CONEFULL's worked example printed to a file named
# relative to that folder, then the end of the menu. The screens and the report are those of the
# programs in the build folder, byte for byte.
session='3\n1500\n600\n360\n1\n\n\n9\n'
(cd "$build/bin" && printf "$session" | ROOF_PRINTER="$work/expected.prn" ./ROOFMENU >"$work/expected.screen")
mkdir "$work/user"
cd "$work/user"
printf "$session" | ROOF_PRINTER=report.prn roofmenu >screen || fail "the menu session failed"
cmp -s screen "$work/expected.screen" || fail "the installed menu's screens differ from the build's"
cmp -s report.prn "$work/expected.prn" || fail "the report did not reach ./report.prn intact"

# roofcalc on a file of rows, and roofpdf on its reports: a page each.
printf '1500 600 360\n3000 1200 90\n' >roofs.txt
roofcalc CONEFULL roofs.txt >reports.prn || fail "roofcalc failed"
"$build/bin/ROOFCALC" CONEFULL roofs.txt | cmp -s - reports.prn || fail "roofcalc differs from the build's"
roofpdf reports.prn >reports.pdf || fail "roofpdf failed"
pdfinfo reports.pdf | grep -q '^Pages: *2$' || fail "roofpdf did not make two pages of two reports"

# roofweb from the user's folder: its page, a row computed as roofcalc computes it, and an
# estimate kept where a user's are kept by default, here in a data folder of the check's own
# (XDG_DATA_HOME), never in this machine's user's.
if command -v roofweb >/dev/null; then
  XDG_DATA_HOME="$work/data" roofweb --port 0 --no-browser >web.out 2>&1 &
  web=$!
  for _ in $(seq 100); do grep -q 'http://' web.out && break; sleep 0.1; done
  url=$(grep -o 'http://[^ ]*' web.out) || fail "roofweb did not say its address"
  curl -fsS "$url" | grep -q 'lang="ja"' || fail "roofweb did not serve its page"
  row=$(printf '1500 600 360\n' | roofcalc CONEFULL --format json)
  curl -fsS -H 'Content-Type: application/json' -d '{"format":"json","rows":[["1500","600","360"]]}' \
    "${url}api/shapes/CONEFULL/rows" | grep -qF "$row" || fail "roofweb's row differs from roofcalc's"
  if curl -sS -o /dev/null -w '%{http_code}' "${url}api/estimates" | grep -qx 200; then
    curl -fsS -H 'Content-Type: application/json' -H "Origin: ${url%/}" -d '{"name":"check"}' \
      "${url}api/estimates" | grep -q '"name":"check"' || fail "roofweb did not make an estimate"
    [ -f "$work/data/roof-suite/estimates.sqlite" ] ||
      fail "roofweb kept no estimates.sqlite in \$XDG_DATA_HOME/roof-suite"
  fi
  kill "$web"
  wait "$web" || fail "roofweb did not end cleanly on SIGTERM"
  web=
fi

# With ROOF_PRINTER unset, the installed programs print through the installed filter.
if [ -n "${ROOF_TEST_CUPS:-}" ] && [ -S "$ROOF_TEST_CUPS/cups.sock" ]; then
  rm -f "$ROOF_TEST_CUPS/printed.pdf"
  printf "$session" | CUPS_SERVER="$ROOF_TEST_CUPS/cups.sock" PRINTER=roofpdf roofmenu >/dev/null
  for _ in $(seq 300); do
    [ -z "$(CUPS_SERVER="$ROOF_TEST_CUPS/cups.sock" lpstat -o roofpdf)" ] &&
      [ -f "$ROOF_TEST_CUPS/printed.pdf" ] && break
    sleep 0.1
  done
  pdfinfo "$ROOF_TEST_CUPS/printed.pdf" | grep -q '^Pages: *1$' || fail "the spooler got no PDF page"
  pdftotext "$ROOF_TEST_CUPS/printed.pdf" - | grep -q '屋根面積' ||
    fail "the printed page lacks the report's Japanese text"
  echo "check_package: a report printed through the spooler as one PDF page"
fi

cd /
dpkg -r roof-suite >/dev/null
installed=false
status=$(dpkg-query -W -f='${Status}' roof-suite 2>/dev/null || true)
case $status in
'' | *not-installed) ;;
*) fail "dpkg still knows roof-suite: $status" ;;
esac
left=$(while read -r p; do
  if [ -d "$p" ] && [ ! -L "$p" ]; then
    grep -qxF "$p" <<<"$folders_before" || echo "$p"
  elif [ -e "$p" ] || [ -L "$p" ]; then
    echo "$p"
  fi
done <"$build/paths.txt")
[ -z "$left" ] || fail "left behind after dpkg -r: $left"
echo "check_package: $(basename "$deb") built, lintian clean, installed, used, removed"
