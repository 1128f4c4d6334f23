# The files of a Debian package, downloaded but never installed: sourced by the tools that
# generate the project's data from one (tools/make_glyphs.sh, tools/make_unicode_classes.sh).
#   unpack_debian_package PACKAGE FOLDER
# downloads PACKAGE into FOLDER, extracts its files into FOLDER/tree and sets `version` to
# the package's version; it stops the script with a line naming the package if apt-get
# gives none.
unpack_debian_package() {
  local package=$1 folder=$2 deb
  (cd "$folder" && apt-get download "$package" >&2)
  deb=$(find "$folder" -maxdepth 1 -name "${package}_*.deb" | head -n 1)
  [ -n "$deb" ] || { echo "$(basename "$0" .sh): apt-get download $package gave no package" >&2; exit 1; }
  version=$(dpkg-deb -f "$deb" Version)
  dpkg-deb -x "$deb" "$folder/tree"
}
