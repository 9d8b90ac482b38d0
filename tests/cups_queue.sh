#!/bin/sh
# A CUPS scheduler of the tests' own, with its configuration, spool and socket in DIR, and queues
# whose devices are files: "roof", a raw queue that writes the bytes it takes to DIR/printed;
# "roofpdf", a page printer that takes PDF only and writes it to DIR/printed.pdf; "roofps", a
# PostScript printer (Wine's print jobs) that writes to DIR/printed.ps; and "roofrefuses", a
# PostScript printer that refuses every job. The machine's own CUPS setup is neither used nor
# changed, and no network port is taken. Each job's document stays in DIR/spool (d<job>-001) once
# printed.
#
#   cups_queue.sh start DIR   starts the scheduler (unless it already runs there) and adds the queues
#   cups_queue.sh stop DIR    ends the scheduler started there
#
# When the scheduler or the queue cannot be set up, `start` says why on standard output and exits 1.
set -u
LC_ALL=C
PATH=$PATH:/usr/sbin:/sbin
export LC_ALL PATH

action=${1:?start or stop} dir=${2:?folder}
CUPS_SERVER=$dir/cups.sock
export CUPS_SERVER

if [ "$action" = stop ]; then
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    rm -f "$dir/cupsd.pid"
  fi
  exit 0
fi

fail() {
  echo "$*"
  exit 1
}

running() {
  [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]
}

# The scheduler's errors at its start, on one line (filters of other queues' formats, which this
# queue does not need, left out).
scheduler_said() {
  cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null | grep -v '^[DIW] ' |
    grep -v 'Filter .* not found\|cupsdLoadBanners' | tr '\n' ' '
}

for tool in cupsd lpadmin lpstat lp; do
  command -v "$tool" >/dev/null 2>&1 || fail "CUPS is not installed here: no $tool"
done
# CUPS writes to a file device only through a filter; gziptoany, CUPS's own pass-through filter,
# copies the bytes unchanged.
passthrough=
for bin in /usr/lib/cups /usr/libexec/cups; do
  [ -x "$bin/filter/gziptoany" ] && passthrough=$bin/filter/gziptoany && break
done
[ -n "$passthrough" ] || fail "CUPS's pass-through filter gziptoany is not installed here"

if ! running; then
  mkdir -p "$dir/etc" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" || fail "cannot make $dir"
  # The filter runs as CUPS's own user, which must reach the spool inside.
  chmod 755 "$dir"
  cat >"$dir/etc/cupsd.conf" <<EOF
Listen $CUPS_SERVER
Browsing No
LogLevel info
PreserveJobFiles Yes
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$dir/etc/cups-files.conf" <<EOF
FileDevice Yes
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
EOF
  if [ "$(id -u)" != 0 ]; then
    echo "SystemGroup $(id -gn)" >>"$dir/etc/cups-files.conf"
  fi
  cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  i=0
  until running; do
    if ! kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null; then
      rm -f "$dir/cupsd.pid"
      fail "the CUPS scheduler could not run here: $(scheduler_said)"
    fi
    i=$((i + 1))
    if [ $i -ge 100 ]; then
      sh "$0" stop "$dir"
      fail "the CUPS scheduler did not answer within 10 seconds: $(scheduler_said)"
    fi
    sleep 0.1
  done
fi

# A queue's printer description: its name and the document formats it takes, each passed to the
# device unchanged.
describe() {
  name=$1
  shift
  cat <<EOF
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "ROOF.PPD"
*Manufacturer: "Roof"
*Product: "($name)"
*ModelName: "$name"
*ShortNickName: "$name"
*NickName: "$name"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
EOF
  for format in "$@"; do
    echo "*cupsFilter: \"$format 0 $passthrough\""
  done
  cat <<EOF
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
EOF
}

# add_queue NAME DEVICE-FILE FORMAT... adds the queue unless it is there: tests that share the
# scheduler start it each, and a queue changed under a job in progress could lose it.
add_queue() {
  queue=$1 device=$2
  shift 2
  lpstat -p "$queue" >/dev/null 2>&1 && return 0
  describe "$queue" "$@" >"$dir/$queue.ppd"
  lpadmin -p "$queue" -E -v "file://$dir/$device" -P "$dir/$queue.ppd" >"$dir/log/lpadmin.out" 2>&1 ||
    fail "the queue $queue could not be added: $(tr '\n' ' ' <"$dir/log/lpadmin.out")"
}

# The raw queue: the report's bytes go to the device file as they come, with no conversion.
add_queue roof printed text/plain application/octet-stream application/vnd.cups-raw
# The page printer: it takes a PDF and nothing else.
add_queue roofpdf printed.pdf application/pdf
# The PostScript printers: Wine's print spooler hands a Windows program's pages to CUPS as
# PostScript.
add_queue roofps printed.ps application/postscript
if ! lpstat -p roofrefuses >/dev/null 2>&1; then
  add_queue roofrefuses refused.ps application/postscript
  cupsreject roofrefuses >"$dir/log/lpadmin.out" 2>&1 ||
    fail "the queue roofrefuses could not be made to refuse jobs: $(tr '\n' ' ' <"$dir/log/lpadmin.out")"
fi
exit 0
