#!/bin/sh
# The Windows printer tests' surroundings, shared by their cases: a CUPS scheduler of their own in
# DIR (cups_queue.sh) whose default queue "roofps" takes PostScript, and a Wine prefix of their own
# in DIR/prefix that sees it, with "MS Gothic" replaced by the TrueType IPAGothic, so that Wine's
# PostScript driver draws the page. The prefix is not the build's: printers come and go in it.
#
#   wine_printer.sh start DIR WINE-RUN   sets it up; DIR/ready when done, else DIR/why says why
#   wine_printer.sh stop DIR             ends the scheduler and the prefix's Wine server
set -u
action=${1:?start or stop} dir=${2:?folder}
here=$(dirname "$0")
PATH=$PATH:/usr/sbin:/sbin
export PATH

if [ "$action" = stop ]; then
  [ -d "$dir/prefix" ] && WINEPREFIX=$dir/prefix wineserver -k 2>/dev/null
  sh "$here/cups_queue.sh" stop "$dir"
  exit 0
fi

wine_run=${3:?wine-run}
rm -rf "$dir/prefix" "$dir/ready" "$dir/why"
mkdir -p "$dir"
if ! said=$(sh "$here/cups_queue.sh" start "$dir"); then
  echo "no CUPS queue: $said" >"$dir/why"
  exit 0
fi
CUPS_SERVER=$dir/cups.sock
ROOF_TEST_WINEPREFIX=$dir/prefix
export CUPS_SERVER ROOF_TEST_WINEPREFIX
lpadmin -d roofps || { echo "the queue roofps cannot be made the default" >"$dir/why"; exit 0; }
if ! fc-list IPAGothic | grep -q .; then
  echo "the font IPAGothic is not installed (fonts-ipafont-gothic)" >"$dir/why"
  exit 0
fi
# The first run makes the prefix, and Wine takes CUPS's queues and its default as its printers.
"$wine_run" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Gothic' /t REG_SZ \
  /d IPAGothic /f >"$dir/reg.out" 2>&1 ||
  { echo "the Wine prefix could not be set up: $(cat "$dir/reg.out")" >"$dir/why"; exit 0; }
touch "$dir/ready"
