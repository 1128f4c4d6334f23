#!/usr/bin/env bash
# Installs the packages with apt into a throwaway Debian 12 root (debootstrap, as root; the
# machine running it is never changed), uses them there as a user would, removes them
# again and checks that nothing of them is left.
#   tests/packaging/apt_roundtrip.sh BUILD_DIR
# Without root or without a reachable Debian mirror it says so and exits 0: the packages
# themselves are checked by check_packages.sh either way. It takes a minute or two, most of
# it debootstrap's: each step says when it starts, with the seconds gone so far.
set -uo pipefail
dir=$(realpath "${1:?usage: apt_roundtrip.sh BUILD_DIR}")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" = 0 ] && command -v debootstrap >/dev/null || { echo "apt round trip: skipped (needs root and debootstrap)"; exit 0; }

started=$SECONDS
step() { echo "apt round trip: $* (at $((SECONDS - started)) s)"; }

root=$(mktemp -d)
cleanup() { umount "$root/proc" 2>/dev/null; rm -rf "$root"; }
trap cleanup EXIT
step "a minimal Debian 12 root made by debootstrap"
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1; then
  echo "apt round trip: skipped (debootstrap could not reach $mirror)"; rm -f "$root.log"; exit 0
fi
rm -f "$root.log"
mount -t proc proc "$root/proc"
status=0
fail() { echo "FAIL: $*"; status=1; }
in_root() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
# Every file of the root outside what apt and the shell keep for themselves.
files_in_root() { in_root find / -xdev \( -path /packages -o -path /var -o -path /tmp -o -path /root \) -prune -o -print | sort; }

mkdir -p "$root/packages"
cp "$dir"/*.deb "$root/packages/"
# man-db first, so that what the packages bring is all that changes afterwards.
step "apt-get update and man-db in the root"
in_root apt-get update -q >/dev/null 2>&1 && in_root apt-get install -y -q --no-install-recommends man-db >/dev/null 2>&1 ||
  { echo "apt round trip: skipped (apt could not reach the mirror)"; exit 0; }
before=$(files_in_root)
debs=$(cd "$dir" && printf '/packages/%s ' *.deb)
step "apt install of the packages"
log=$(in_root apt-get install -y -q --no-install-recommends $debs 2>&1) || fail "apt install failed:"$'\n'"$log"

step "the installed programs"
in_root orbitalis fe | grep -q 'transition element' || fail "orbitalis fe in the installed root"
[ "$(in_root orbitalis --version)" = "orbitalis 1.01" ] || fail "orbitalis --version in the installed root"
in_root man -P cat orbitalis 2>/dev/null | grep -q 'ORBITALIS' || fail "man orbitalis in the installed root"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/orbitalis.desktop")
launched=$(in_root timeout 5 $exec_line 2>&1 </dev/null)  # no display in the root
[[ "$launched" == *"no display"* ]] || fail "the desktop entry's command: $launched"
[ ! -d "$root/usr/share/orbitalis/web" ] || [ -f "$root/usr/share/orbitalis/web/index.html" ] || fail "web folder"

packages=$(cd "$dir" && ls *.deb | sed 's/_.*//' | tr '\n' ' ')
step "apt remove ${packages% }"
in_root apt-get remove --purge -y -q $packages >/dev/null 2>&1 || fail "apt remove failed"
in_root apt-get autoremove --purge -y -q >/dev/null 2>&1
after=$(files_in_root)
left=$(comm -13 <(echo "$before") <(echo "$after"))
[ -z "$left" ] || fail "left behind after apt remove:"$'\n'"$left"
[ $status = 0 ] && echo "apt round trip: installed, used and removed cleanly (${packages% }) in $((SECONDS - started)) s"
exit $status
