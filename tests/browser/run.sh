#!/bin/sh
# The browser tests of ROOFWEB, as CTest runs them: run.sh BIN_DIR SCREENSHOT_DIR DRAWING_DIR (the
# PNG of each drawing of the legibility test). Exits 77 (skipped) with the reason where node,
# chromium or the npm packages (npm ci in this folder) are missing.
cd "$(dirname "$0")" || exit 1
skip() {
  echo "SKIPPED: $1"
  exit 77
}
command -v node >/dev/null || skip "node is not installed (apt-get install nodejs)"
[ -x "${ROOF_CHROMIUM:-/usr/bin/chromium}" ] || skip "chromium is not installed (apt-get install chromium)"
[ -d node_modules/puppeteer-core ] || skip "puppeteer-core is not installed (npm ci in tests/browser)"
# A ROOFWEB started without --data keeps its estimates in the user's data folder: the tests' own.
data=$(mktemp -d) || exit 1
trap 'rm -rf "$data"' EXIT
ROOF_BIN_DIR="$1" ROOF_SCREENSHOT_DIR="$2" ROOF_DRAWING_SCREENSHOT_DIR="$3" XDG_DATA_HOME="$data" \
  node --test roofweb.test.mjs estimates.test.mjs pricing.test.mjs lines.test.mjs drawing.test.mjs guide.test.mjs quote-print.test.mjs
