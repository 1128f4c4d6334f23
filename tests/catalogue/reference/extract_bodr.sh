#!/usr/bin/env bash
# Writes bodr.tsv from Debian's bodr package (10-2), its elements.xml: for atomic numbers 1
# to 103 the mass, the configuration and the melting and boiling points in kelvins, each
# text exactly as the file holds it (an empty cell where it has none).
set -eu
cd "$(dirname "$0")"
xml=/usr/share/bodr/elements.xml
[ -r "$xml" ] || { echo "needs the Debian package bodr" >&2; exit 2; }
awk '
  function value() { v = $0; sub(/^[^>]*>/, "", v); sub(/<.*$/, "", v); return v }
  BEGIN { OFS = "\t"; print "number", "mass", "configuration", "melting_K", "boiling_K" }
  /<atom id=/ { n = ""; m = ""; c = ""; mp = ""; bp = "" }
  /dictRef="bo:atomicNumber"/ { n = value() }
  /dictRef="bo:mass"/ { m = value() }
  /dictRef="bo:electronicConfiguration"/ { c = value() }
  /dictRef="bo:meltingpoint"/ { mp = value() }
  /dictRef="bo:boilingpoint"/ { bp = value() }
  /<\/atom>/ && n + 0 >= 1 && n + 0 <= 103 { print n, m, c, mp, bp }
' "$xml" > bodr.tsv.new
mv bodr.tsv.new bodr.tsv
