#!/usr/bin/env bash
# Installs on Debian 12, as root, every package that the build and the README's test command need
# (ROOFWEB and its browser tests included), then the browser tests' npm packages exactly as locked.
# Package names given as arguments are installed too (.ci/run adds its own). Only what is missing
# is installed, so a second run costs a second; it asks nothing and reads no standard input.
set -euo pipefail
cd "$(dirname "$0")"

# The compiler, CMake and make, GoogleTest; the report filter's Pango, Cairo and font; ROOFWEB's
# Boost (Beast) and JSON headers, and its estimates' SQLite and libxlsxwriter.
build="g++ cmake make pkg-config libgtest-dev libpango1.0-dev libcairo2-dev fonts-noto-cjk
  libboost-dev nlohmann-json3-dev libsqlite3-dev libxlsxwriter-dev"
# The tests' tools: the layers' check (python3), the workbook read back (unzip), the PDF pages read back, the drawings checked and pictured, a real terminal,
# a print spooler of the tests' own (without network printer discovery), and chromium driven by
# node for ROOFWEB's page (npm fetches its puppeteer-core over HTTPS).
tests="python3 unzip poppler-utils libxml2-utils librsvg2-bin tmux cups-daemon cups-client cups-core-drivers
  chromium nodejs npm ca-certificates"

# A package counts as there when installed, or when a command of its name is (npm that came with
# a node from elsewhere, which Debian's npm would conflict with).
missing=""
for package in $build $tests "$@"; do
  status=$(dpkg-query -W -f '${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  [[ $status == ii* ]] || command -v "$package" >/dev/null || missing="$missing $package"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "$0: run it as root (sudo $0) to install:$missing" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -q </dev/null
  # shellcheck disable=SC2086 # one word a package
  apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing </dev/null
fi

# The npm packages, as the owner of the checkout (not root under sudo), again only when the lock
# file is newer than what npm last installed.
cd tests/browser
if [ ! package-lock.json -ot node_modules/.package-lock.json ]; then
  owner=$(stat -c %U .)
  if [ "$(id -u)" = 0 ] && [ "$owner" != root ]; then
    runuser -u "$owner" -- npm ci --no-audit --no-fund </dev/null
  else
    npm ci --no-audit --no-fund </dev/null
  fi
fi
