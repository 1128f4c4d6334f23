#!/usr/bin/env bash
# Writes libelemental.tsv from Debian's libelemental0 package (2.0.2-1, the data of the
# gElemental periodic table), whose values are compiled into the library: a small program
# built against libelemental-dev prints, for atomic numbers 1 to 103, the mass, the
# configuration, the melting and boiling points in kelvins, the heat of fusion, the solid
# and gas densities and the atomic radius. A value the library marks as estimated ends in
# "e", approximate in "~", of the most stable isotope in "i"; an empty cell means it has none.
set -eu
cd "$(dirname "$0")"
pkg-config --exists libelemental || { echo "needs the Debian package libelemental-dev" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/dump.cc" <<'PROGRAM'
#include <libelemental/table.hh>
#include <iostream>
#include <regex>
#include <sstream>
using namespace Elemental;
static std::string text(const Float& v) {
  if (!v.has_value()) return "";
  std::ostringstream out;
  out.precision(10);
  out << v.value << (v.qualifier == Q_EST ? "e" : v.qualifier == Q_CA ? "~" : v.qualifier == Q_ISO ? "i" : "");
  return out.str();
}
int main() {
  std::cout << "number\tmass\tconfiguration\tmelting_K\tboiling_K\tfusion_heat_kJ_mol\tdensity_solid_g_cm3"
               "\tdensity_gas_g_L\tatomic_radius_pm\n";
  for (AtomicNumber n = 1; n <= 103; ++n) {
    const Element& e = get_element(n);
    const std::string configuration = std::regex_replace(
        std::string(e.get_property(P_CONFIGURATION).get_string()), std::regex("</?sup>"), "");
    std::cout << n << '\t' << text(e.get_property(P_ATOMIC_MASS)) << '\t' << configuration << '\t'
              << text(e.get_property(P_MELTING_POINT)) << '\t' << text(e.get_property(P_BOILING_POINT)) << '\t'
              << text(e.get_property(P_FUSION_HEAT)) << '\t' << text(e.get_property(P_DENSITY_SOLID)) << '\t'
              << text(e.get_property(P_DENSITY_GAS)) << '\t' << text(e.get_property(P_ATOMIC_RADIUS)) << '\n';
  }
}
PROGRAM
read -ra flags <<< "$(pkg-config --cflags --libs libelemental)"
g++ -std=c++17 -w "$work/dump.cc" "${flags[@]}" -o "$work/dump"
"$work/dump" > libelemental.tsv.new
mv libelemental.tsv.new libelemental.tsv
