#!/usr/bin/env bash
# Writes gperiodic.tsv from Debian's gperiodic package: the per-element report
# (`gperiodic N`) of every element, reduced to the fields the catalogue's chosen columns are
# derived from, each text exactly as the report prints it. The report needs an X display,
# so it runs under xvfb-run. Needs the packages gperiodic (3.0.3-1) and xvfb.
set -eu
cd "$(dirname "$0")"
if ! command -v gperiodic >/dev/null || ! command -v xvfb-run >/dev/null; then
  echo "needs the Debian packages gperiodic and xvfb" >&2
  exit 2
fi

# The report's labels, in the order of the columns written.
labels=("Atomic Weight (u.m)" "Electronic Configuration" "Atomic Radius (pm)" "Covalent Radius (pm)"
  "Density (g/cm³)" "Melting Point (K)" "Boiling Point (K)" "Fusion Heat (kJ/mol)")
{
  printf 'number\tatomic_weight\tconfiguration\tatomic_radius_pm\tcovalent_radius_pm\tdensity_g_cm3\tmelting_K\tboiling_K\tfusion_heat_kJ_mol\n'
  for n in $(seq 1 103); do
    report=$(xvfb-run -a gperiodic "$n" 2>/dev/null)
    row=$n
    for label in "${labels[@]}"; do
      # The value starts after the label's colon and the blanks that align the report.
      value=$(printf '%s\n' "$report" | awk -v label=" $label:" \
        'index($0, label) == 1 { v = substr($0, length(label) + 1); sub(/^ +/, "", v); sub(/ +$/, "", v); print v; exit }')
      row+=$'\t'$value
    done
    printf '%s\n' "$row"
  done
} > gperiodic.tsv.new
mv gperiodic.tsv.new gperiodic.tsv
