#!/usr/bin/env bash
# Checks the zip for Windows users: one folder with orbitalis.exe (the program just built,
# a 64-bit Windows executable needing only the system's own libraries), README.txt and
# LICENSE.txt (the project's README and licence with Windows line ends), and nothing else.
#   check_zip.sh BUILD_WINDOWS SOURCE_DIR
set -u
build=$1 source=$2
zip=$build/orbitalis-1.01-windows-x86_64.zip
[ -f "$zip" ] || { echo "no $zip (./setup.sh windows builds it): the zip is not checked"; exit 0; }
status=0
fail() { echo "$1"; status=1; }
folder=orbitalis-1.01-windows-x86_64
names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$names" = "$folder/ $folder/LICENSE.txt $folder/README.txt $folder/orbitalis.exe " ] || fail "the zip holds: $names"
unzip -p "$zip" "$folder/orbitalis.exe" | cmp -s - "$build/orbitalis.exe" || fail "the zip's orbitalis.exe is not the one built"
unzip -p "$zip" "$folder/README.txt" | cmp -s - <(sed 's/$/\r/' "$source/README.md") || fail "README.txt is not the README"
unzip -p "$zip" "$folder/LICENSE.txt" | cmp -s - <(sed 's/$/\r/' "$source/LICENSE") || fail "LICENSE.txt is not the licence"
if command -v x86_64-w64-mingw32-objdump >/dev/null; then
  headers=$(x86_64-w64-mingw32-objdump -p "$build/orbitalis.exe")
  grep -q '^Magic.*20b' <<<"$headers" || fail "orbitalis.exe is not a 64-bit executable"
  dlls=$(grep 'DLL Name' <<<"$headers" | awk '{print tolower($3)}' | sort | tr '\n' ' ')
  [ "$dlls" = "kernel32.dll msvcrt.dll " ] || fail "orbitalis.exe needs more than the system's libraries: $dlls"
fi
exit $status
