#!/bin/sh
# roofmenu: starts the roof area menu in the suite's own folder, where the menu finds its
# programs. A relative ROOF_PRINTER path still names a file in the folder it was started from.
set -e
case ${ROOF_PRINTER-} in
'' | /* | '|'*) ;;
*)
  ROOF_PRINTER=$(pwd)/$ROOF_PRINTER
  export ROOF_PRINTER
  ;;
esac
cd "$(dirname "$(readlink -f "$0")")/../lib/roof-suite"
exec ./ROOFMENU "$@"
