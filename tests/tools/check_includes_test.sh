#!/usr/bin/env bash
# The include rule holds both ways: a copy of the sources passes tools/check_includes.sh, and
# one forbidden include planted in it, each case on its own, makes the check fail and name
# the file. Cases: a host using another host in each direction, a shared room using a host,
# the console, catalogue and lookup using what lies above them, a host header in the console.
#   tests/tools/check_includes_test.sh SOURCE_DIR
set -u
source=${1:?usage: check_includes_test.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$source" && cp -r console catalogue lookup platform main.cpp window_main.cpp windows_main.cpp "$work/")
status=0
fail() { echo "FAIL: $1"; status=1; }

out=$(bash "$source/tools/check_includes.sh" "$work") || fail "the sources as they are do not pass: $out"

# file | the line planted in it
cases=(
  'platform/window/sdl_keymap.cpp|#include "platform/terminal/term_output.h"'
  'platform/terminal/term_cursor.cpp|#include "platform/window/sdl_keymap.h"'
  'platform/terminal/term_output.cpp|#include "platform/stream/stream_host.h"'
  'platform/stream/stream_host.cpp|#include "platform/terminal/term_output.h"'
  'platform/web/web_keymap.cpp|#include "platform/posix/standard_streams.h"'
  'platform/web/web_keymap.cpp|#include "platform/window/sdl_keymap.h"'
  'platform/posix/redirected_bytes.cpp|#include "platform/terminal/term_output.h"'
  'platform/picture/picture_fit.cpp|#include "platform/window/window_host.h"'
  'platform/picture/sharp_scale.cpp|#include "platform/posix/standard_streams.h"'
  'platform/window/x11_watch.cpp|#include "tests/support/key_script.h"'
  'console/screen.cpp|#include "platform/picture/picture_fit.h"'
  'catalogue/load_catalogue.cpp|#include "lookup/lookup.h"'
  'platform/windows/console_keymap.cpp|#include "platform/posix/standard_streams.h"'
  'platform/common/text_picture.cpp|#include "platform/terminal/term_output.h"'
  'platform/stream/stream_host.cpp|#include <unistd.h>'
  'lookup/menu.cpp|#include "platform/terminal/terminal_host.h"'
  'console/raster.cpp|#include <unistd.h>'
  'platform/plain/typed_line.cpp|#include "platform/terminal/term_decoder.h"'
  'platform/terminal/term_output.cpp|#include "platform/plain/plain_transcript.h"'
)
for entry in "${cases[@]}"; do
  file=${entry%%|*} line=${entry#*|}
  cp "$work/$file" "$work/$file.kept"
  echo "$line" >>"$work/$file"
  if out=$(bash "$source/tools/check_includes.sh" "$work"); then
    fail "$file with $line passes"
  elif ! grep -q "$file" <<<"$out"; then
    fail "$file with $line: the check does not name the file: $out"
  fi
  mv "$work/$file.kept" "$work/$file"
done
exit $status
