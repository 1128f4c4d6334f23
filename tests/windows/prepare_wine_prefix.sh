#!/usr/bin/env bash
# Prepares the wine prefixes the tests of orbitalis.exe run in, once per build folder, so
# that wine's first start (which sets up a whole Windows folder tree) is never inside a
# test's deadline. Without wine there is nothing to prepare; the tests then say so.
#   prepare_wine_prefix.sh PREFIX...
set -u
command -v wine >/dev/null || { echo "wine is not installed: the Windows program's tests are skipped"; exit 0; }
for prefix in "$@"; do
  [ -f "$prefix/system.reg" ] && continue
  WINEPREFIX=$prefix WINEDEBUG=-all DISPLAY= wineboot --init >/dev/null 2>&1 || { echo "wineboot failed in $prefix"; exit 1; }
  WINEPREFIX=$prefix wineserver --wait
done
