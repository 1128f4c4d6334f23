# The one rule for Debian packages, sourced by setup.sh and tools/fuzz.sh: each package is
# checked with dpkg-query; only when some are missing, and only as root, apt installs them.
# Otherwise the one command that would is printed and the script exits 1.

# Installs the packages that are not installed yet; needs root to do so.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} = 0 ] && return 0
  if [ "$(id -u)" != 0 ]; then
    echo "missing packages; as root run: apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
