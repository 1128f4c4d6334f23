#!/usr/bin/env bash
# Checks the Debian packages that packaging/build_packages.sh built: their names, file
# lists, dependencies and lintian's verdict, then unpacks them into a temporary root and
# runs the program from there. Prints each failed check; exits 1 if there is any.
#   tests/packaging/check_packages.sh BUILD_DIR
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.." || exit 2
dir=${1:?usage: check_packages.sh BUILD_DIR}
version=$(sed -n 's/^orbitalis (\([^)]*\)).*/\1/p;q' packaging/changelog)  # 1.01-1
status=0
fail() { echo "FAIL: $*"; status=1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

terminal=$dir/orbitalis_${version}_amd64.deb
window=$dir/orbitalis-window_${version}_amd64.deb
web=$dir/orbitalis-web_${version}_all.deb
for p in "$terminal" "$window" "$web"; do [ -f "$p" ] || { echo "FAIL: no $p"; exit 1; }; done

# The files a package holds, directories left out.
files_of() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort; }
expect_files() {  # package expected-files...
  local package=$1; shift
  local expected; expected=$(printf '%s\n' "$@" | sort)
  local actual; actual=$(files_of "$package")
  [ "$actual" = "$expected" ] || fail "$(basename "$package") holds:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
}
docs() { echo "/usr/share/doc/$1/changelog.Debian.gz" "/usr/share/doc/$1/copyright"; }

expect_files "$terminal" /usr/bin/orbitalis /usr/share/man/man1/orbitalis.1.gz $(docs orbitalis)
expect_files "$window" /usr/libexec/orbitalis/orbitalis-window /usr/share/applications/orbitalis.desktop \
  /usr/share/icons/hicolor/scalable/apps/orbitalis.svg $(docs orbitalis-window)
web_files() { for f in "$@"; do echo "/usr/share/orbitalis/web/$f"; done; }
expect_files "$web" $(web_files index.html orbitalis-worker.js orbitalis.js orbitalis.svg orbitalis.wasm \
  orbitalis.webmanifest) $(docs orbitalis-web)
[ "$(dpkg-deb -f "$web" Architecture)" = all ] || fail "orbitalis-web is not Architecture: all"

# Dependencies: what dpkg-shlibdeps found, and for the window the terminal program.
depends=$(dpkg-deb -f "$terminal" Depends)
[[ "$depends" =~ ^libc6\ \(\>=\ [0-9.]+\),\ zlib1g\ \(\>=\ [0-9.:]+\)$ ]] || fail "orbitalis depends on: $depends"
depends=$(dpkg-deb -f "$window" Depends)
[[ "$depends" == *"orbitalis (= $version)"* ]] || fail "orbitalis-window does not depend on orbitalis: $depends"
[[ "$depends" == *"libsdl2-2.0-0"* ]] || fail "orbitalis-window does not depend on SDL2: $depends"
for p in "$terminal" "$window" "$web"; do
  [ -n "$(dpkg-deb -f "$p" Section)" ] && [ -n "$(dpkg-deb -f "$p" Description)" ] || fail "$p lacks a section or description"
done

# lintian: no errors, and no warning beyond the two the README names.
report=$(grep -E '^[EW]: ' "$dir/lintian.txt")
unexpected=$(grep -vE '^W: [a-z-]+: (initial-upload-closes-no-bugs|desktop-command-not-in-package orbitalis) ' <<<"$report")
[ -z "$unexpected" ] || fail "lintian says:"$'\n'"$unexpected"

# lintian finds every hardening feature: no hardening tag of any level, but for its guess
# that nothing was fortified, which it makes of a program compiled with _FORTIFY_SOURCE whose
# every call the compiler proved safe (none is left to check at run time); that the flag was
# given is checked in the build's own settings instead.
hardening=$(grep -E '^[EWIXP]: [a-z-]+: hardening-' "$dir/lintian.txt" | grep -v ': hardening-no-fortify-functions ')
grep -q -- '-D_FORTIFY_SOURCE=' "$dir/CMakeCache.txt" || fail "the package was compiled without _FORTIFY_SOURCE"
[ -z "$hardening" ] || fail "lintian says:"$'\n'"$hardening"

# The installed programs, from a temporary root.
for p in "$terminal" "$window"; do dpkg-deb -x "$p" "$root"; done
# Both binaries are linked to bind every symbol at start (-z now), read-only after it.
for binary in "$root/usr/bin/orbitalis" "$root/usr/libexec/orbitalis/orbitalis-window"; do
  readelf -d "$binary" | grep -q 'BIND_NOW' || fail "$(basename "$binary") is not linked with -z now"
  readelf -l "$binary" | grep -q 'GNU_RELRO' || fail "$(basename "$binary") has no read-only relocations"
done
program=$root/usr/bin/orbitalis
# Debian's policy: the packaged program links the C library dynamically (lintian would count a
# static one), whatever the program built for running here links as.
tools/check_link.sh "$program" dynamic || fail "the packaged orbitalis is not linked dynamically"
[ "$("$program" --version)" = "orbitalis ${version%-*}" ] || fail "--version says: $("$program" --version)"
# The one-shot sheet is the interactive program's sheet above its "Press any key..." row (the
# 23rd), trailing blank rows dropped.
sheet=$("$program" fe)
interactive=$(printf 'sfe\r' | "$program" | awk -v RS='\f\n' 'NR == 2' | head -n 22 | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')
[ -n "$sheet" ] && [ "$sheet" = "$interactive" ] || fail "orbitalis fe prints:"$'\n'"$sheet"$'\n'"expected:"$'\n'"$interactive"
grep -q '^\.TH ORBITALIS 1' <(gzip -dc "$root/usr/share/man/man1/orbitalis.1.gz") || fail "the manual page does not read"
# The desktop entry's command finds the window program beside the installed tree: with no
# display it is the window program that says so.
grep -qx 'Exec=orbitalis --window' "$root/usr/share/applications/orbitalis.desktop" || fail "desktop entry's command"
launched=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 5 "$program" --window 2>&1 </dev/null)
[[ "$launched" == *"no display"* ]] || fail "orbitalis --window: $launched"

[ $status = 0 ] && echo "packages: all checks passed"
exit $status
