// The catalogue's chosen values derived again from the committed reference data by the rules
// of doc/data.md, and compared one by one: masses, configurations, radii, densities, melting
// and boiling points and heats of fusion of every row the record table does not fix. The
// judgement calls are one table of exceptions, each with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/element_records.h"
#include "catalogue/load_catalogue.h"
#include "console/console.h"
#include "tests/support/headless_host.h"

namespace {

// One reference table: row k-1 holds atomic number k, each cell by its column's name.
using Table = std::vector<std::map<std::string, std::string>>;

Table readTable(const std::string& file) {
  std::ifstream in(std::string(ORBITALIS_SOURCE_DIR) + "/tests/catalogue/reference/" + file);
  std::vector<std::string> header;
  Table rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::stringstream cut(line);
    for (std::string cell; std::getline(cut, cell, '\t');) cells.push_back(cell);
    if (line.ends_with('\t')) cells.emplace_back();
    if (header.empty()) {
      header = cells;
      continue;
    }
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < header.size(); ++i) row[header[i]] = i < cells.size() ? cells[i] : "";
    rows.push_back(row);
  }
  return rows;
}

struct References {
  Table gperiodic = readTable("gperiodic.tsv");
  Table bodr = readTable("bodr.tsv");
  Table libelemental = readTable("libelemental.tsv");
};

const References& references() {
  static const References tables;
  return tables;
}

// A decimal number held exactly: digits as an integer, and how many of them follow the point.
struct Decimal {
  std::int64_t units = 0;
  int places = 0;
};

std::int64_t powerOfTen(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// "1356.55" or "-38.87"; a comma serves as the point, as in one of gperiodic's densities.
std::optional<Decimal> decimalOf(std::string_view text) {
  Decimal d;
  bool negative = text.starts_with('-'), point = false, digits = false;
  if (negative) text.remove_prefix(1);
  for (const char c : text) {
    if (c == '.' || c == ',') {
      if (point) return std::nullopt;
      point = true;
    } else if (c >= '0' && c <= '9') {
      d.units = d.units * 10 + (c - '0');
      d.places += point;
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits || text.back() == '.' || text.back() == ',') return std::nullopt;
  if (negative) d.units = -d.units;
  return d;
}

// Rounded half away from zero to `places` decimals.
Decimal rounded(Decimal d, int places) {
  if (places >= d.places) return {d.units * powerOfTen(places - d.places), places};
  const std::int64_t step = powerOfTen(d.places - places);
  const std::int64_t magnitude = (std::llabs(d.units) + step / 2) / step;
  return {d.units < 0 ? -magnitude : magnitude, places};
}

// The text of a decimal with all its places ("72.630" keeps its zero).
std::string textOf(Decimal d) {
  std::string digits = std::to_string(std::llabs(d.units));
  if (d.places > 0) {
    if (digits.size() <= static_cast<std::size_t>(d.places))
      digits.insert(0, static_cast<std::size_t>(d.places) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(d.places), ".");
  }
  return (d.units < 0 ? "-" : "") + digits;
}

std::string withoutTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// The number a reference text starts with, the way the references print values: a range
// ("1808-1812") gives its first number, a bracketed estimate ("(38)") or an approximate
// value ("~2") its number, a condition after it ("2.25 (graphite)", "0.117 (H-H)") is not
// part of it; the markers the library writes after its values ("98i", "22~") are dropped.
std::optional<std::string> leadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == '(' || text.front() == '~')) text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() &&
         ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' || text[end] == ','))
    ++end;
  std::string number(text.substr(0, end));
  for (char& c : number)
    if (c == ',') c = '.';
  if (!decimalOf(number)) return std::nullopt;
  return number;
}

// Kelvins to degrees Celsius: K - 273.15, rounded half away from zero to as many decimals as
// the kelvins carry (a whole number of kelvins gives a whole number of degrees), trailing
// zeros after the point dropped.
std::string celsiusOf(const std::string& kelvins) {
  const Decimal k = *decimalOf(kelvins);
  const int places = std::max(k.places, 2);
  const Decimal celsius{rounded(k, places).units - 27315 * powerOfTen(places - 2), places};
  return withoutTrailingZeros(textOf(rounded(celsius, k.places)));
}

// A mass as the column keeps it: at most 8 characters, rounded half up where the reference
// prints more; a zero that rounding leaves at the end dropped, zeros the reference prints kept.
std::string massOf(const std::string& printed) {
  if (printed.size() <= 8) return printed;
  const Decimal d = *decimalOf(printed);
  const int places = d.places - static_cast<int>(printed.size() - 8);
  return withoutTrailingZeros(textOf(rounded(d, places)));
}

// gperiodic's configuration in the catalogue's notation: its first configuration where it
// prints two, superscripts as digits, each count in parentheses, a term without a count
// holding one electron, no blanks: "[Ar] 3d⁶ 4s²" is "[Ar]3d(6)4s(2)".
std::string configurationOf(std::string_view printed) {
  printed = printed.substr(0, std::min(printed.find(','), printed.find('/')));
  constexpr std::string_view SUPERSCRIPTS[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string plain;
  for (std::size_t i = 0; i < printed.size();) {
    bool replaced = false;
    for (std::size_t digit = 0; digit < 10 && !replaced; ++digit) {
      if (printed.substr(i).starts_with(SUPERSCRIPTS[digit])) {
        plain += static_cast<char>('0' + digit);
        i += SUPERSCRIPTS[digit].size();
        replaced = true;
      }
    }
    if (!replaced) plain += printed[i++];
  }
  std::string notation;
  std::stringstream terms(plain);
  for (std::string term; terms >> term;) {
    if (term.starts_with('(')) term = term.substr(1);
    if (term.ends_with(')')) term.pop_back();
    if (term.starts_with('[')) {
      notation += term;
    } else if (term.size() >= 2 && term[0] >= '1' && term[0] <= '7') {
      notation += term.substr(0, 2) + "(" + (term.size() > 2 ? term.substr(2) : "1") + ")";
    } else {
      notation += "[" + term + "]";  // bodr's core, written "Ar"
    }
  }
  return notation;
}

// The density in grams per litre of a gas written in grams per cubic centimetre.
std::string perCubicCentimetre(const std::string& gramsPerLitre) {
  const Decimal d = *decimalOf(gramsPerLitre);
  return textOf({d.units, d.places + 3});
}

// Two printed values state the same figure when the one with more decimals, rounded to the
// other's, is the other ("131.293" and "131.29"; "144.9127" and "145").
bool agreeWithinRounding(const std::string& a, const std::string& b) {
  const Decimal x = *decimalOf(a), y = *decimalOf(b);
  const int places = std::min(x.places, y.places);
  return rounded(x, places).units == rounded(y, places).units;
}

// Temperatures state the same point when their kelvins lie within 5 K.
constexpr std::int64_t AGREEING_KELVINS = 5;
bool agreeWithinFiveKelvins(const std::string& a, const std::string& b) {
  const Decimal x = rounded(*decimalOf(a), 2), y = rounded(*decimalOf(b), 2);
  return std::llabs(x.units - y.units) <= AGREEING_KELVINS * 100;
}

enum Column { Mass, Configuration, Radius, Density, MeltingPoint, BoilingPoint, FusionHeat };
constexpr std::string_view COLUMN_NAMES[] = {"mass",         "configuration", "radius",    "density",
                                             "meltingPoint", "boilingPoint",  "fusionHeat"};

// What the rules give for one place, and which rule gave it.
struct Derived {
  std::string value;
  std::string rule;
};

// gperiodic's text for the column, bodr's and libelemental's where they have the column.
struct Sources {
  const char *gperiodic, *bodr, *libelemental;
};
const Sources SOURCES[] = {
    {"atomic_weight", "mass", "mass"},
    {"configuration", "configuration", "configuration"},
    {"atomic_radius_pm", nullptr, "atomic_radius_pm"},
    {"density_g_cm3", nullptr, nullptr},
    {"melting_K", "melting_K", "melting_K"},
    {"boiling_K", "boiling_K", "boiling_K"},
    {"fusion_heat_kJ_mol", nullptr, "fusion_heat_kJ_mol"},
};

// gperiodic's value by the column's form, before the other references are consulted.
std::optional<Derived> fromGperiodic(Column column, const std::string& printed) {
  if (column == Configuration)
    return Derived{configurationOf(printed), "gperiodic's first configuration, rewritten"};
  const std::optional<std::string> number = leadingNumber(printed);
  if (!number) return std::nullopt;
  switch (column) {
    case Mass:
      return Derived{massOf(*number), "gperiodic's atomic weight, at most 8 characters"};
    case MeltingPoint:
    case BoilingPoint:
      return Derived{celsiusOf(*number),
                     "gperiodic's kelvins (the first of a range) to degrees C, K - 273.15 to "
                     "the kelvins' decimals"};
    case FusionHeat:
      if (number->find('.') == std::string::npos)
        return Derived{*number + ".0", "gperiodic's whole number written to one decimal"};
      return Derived{*number, "gperiodic's value (of a range, the first number)"};
    default:
      return Derived{*number, "gperiodic's value (of a range, the first number)"};
  }
}

std::string bare(std::string text) {
  while (!text.empty() && (text.back() == 'e' || text.back() == 'i' || text.back() == '~')) text.pop_back();
  return text;
}

// A value of gperiodic that bodr and libelemental both contradict while agreeing with each
// other gives way to bodr's, in the column's form.
std::optional<Derived> fromTwoReferences(Column column, std::size_t k, const std::string& gperiodicNumber) {
  const Sources& s = SOURCES[column];
  if (!s.bodr || !s.libelemental) return std::nullopt;
  const std::string b = references().bodr[k - 1].at(s.bodr);
  const std::string l = bare(references().libelemental[k - 1].at(s.libelemental));
  if (b.empty() || l.empty()) return std::nullopt;
  if (column == Configuration) {
    const std::string bc = configurationOf(b), lc = configurationOf(l);
    if (bc != lc || bc == gperiodicNumber) return std::nullopt;
    return Derived{bc, "bodr's configuration, which libelemental states too, over gperiodic's"};
  }
  const auto agree = column == Mass ? agreeWithinRounding : agreeWithinFiveKelvins;
  if (!agree(b, l) || agree(gperiodicNumber, b) || agree(gperiodicNumber, l)) return std::nullopt;
  if (column == Mass)
    return Derived{massOf(b), "bodr's mass, which libelemental states too, over gperiodic's"};
  return Derived{celsiusOf(b),
                 "bodr's kelvins to degrees C, where bodr and libelemental agree within 5 K and "
                 "gperiodic's reading differs from both by more"};
}

// What doc/data.md's rules give for atomic number k in the column.
Derived derive(Column column, std::size_t k) {
  const auto& lib = references().libelemental[k - 1];
  if (column == Density && !lib.at("density_gas_g_L").empty())
    return {perCubicCentimetre(lib.at("density_gas_g_L")),
            "a gas at 0 degrees C: libelemental's g/L at 0 degrees C and 1 atm, over 1000"};
  const std::string& printed = references().gperiodic[k - 1].at(SOURCES[column].gperiodic);
  std::optional<Derived> derived = fromGperiodic(column, printed);
  if (!derived) {
    // Only the radius and the heat of fusion fall back on libelemental.
    const bool fallsBack = column == Radius || column == FusionHeat;
    const std::optional<std::string> number =
        fallsBack ? leadingNumber(lib.at(SOURCES[column].libelemental)) : std::nullopt;
    if (!number) return {"", "no reference has a value"};
    const bool whole = number->find('.') == std::string::npos;
    return {column == FusionHeat && whole ? *number + ".0" : *number,
            "gperiodic has none: libelemental's value, in the column's form"};
  }
  const std::string reading = column == Configuration ? derived->value : *leadingNumber(printed);
  if (std::optional<Derived> mended = fromTwoReferences(column, k, reading)) return *mended;
  return *derived;
}

// The judgement calls: the places where the catalogue keeps a value other than the rules'.
struct Exception {
  std::size_t number;
  Column column;
  std::string_view value;
  std::string_view reason;
};

// clang-format off
const Exception EXCEPTIONS[] = {
    {22, Mass, "47.90", "a form the record table's description quotes, naming no element; an older standard atomic weight of titanium, where all three references give 47.867"},
    {17, MeltingPoint, "-101.00", "a form the record table's description quotes, naming no element; the rule's -101 written with the two zeros the form shows"},
    {7, Density, "0.0012500", "a form the record table's description quotes, naming no element; 1.2500 g/L, where libelemental gives 1.251"},
    {32, Radius, "122", "gperiodic prints 122.5-137; 122 is the covalent radius gperiodic and bodr both give, as the column holds whole numbers"},
    {35, Radius, "114", "gperiodic has none; its covalent radius 114 (bodr's too), since gperiodic's atomic radii of the other halogens lie within 3 pm of its covalent radii; libelemental's 115 is a calculated radius of another kind"},
    {78, Density, "21.45", "gperiodic prints 21.09-21.45; libelemental's 21.45, the upper end, since 21.09 is too low for platinum at room temperature"},
    {63, FusionHeat, "9.21", "gperiodic's 1095 is europium's melting point in kelvins, in the wrong field; libelemental's 9.21"},
    {18, FusionHeat, "1.18", "gperiodic's 7.05 exceeds its own heat of vaporisation of argon (6.45-6.52 kJ/mol), which a heat of fusion never does; libelemental's 1.18"},
};
// clang-format on

// The places the record table fixes: its telling rows, the marker's places and two values it
// names with their elements.
bool isFixed(std::size_t k, Column column, std::string_view stored) {
  constexpr std::size_t TELLING_ROWS[] = {1, 2, 3, 13, 16, 31, 33, 76, 85, 86, 87, 96, 99, 101, 103};
  if (std::find(std::begin(TELLING_ROWS), std::end(TELLING_ROWS), k) != std::end(TELLING_ROWS)) return true;
  if (stored == UNKNOWN_VALUE) return true;
  return (k == 98 && column == Density) || (k == 6 && column == FusionHeat);
}

const ElementCatalogue& catalogue() {
  static const ElementCatalogue loaded = [] {
    HeadlessHost host;
    Console console(host, host);
    return loadCatalogue(console);
  }();
  return loaded;
}

const ElementCatalogue::Column& storedColumn(Column column) {
  constexpr ElementCatalogue::Column ElementCatalogue::*MEMBERS[] = {
      &ElementCatalogue::mass,      &ElementCatalogue::configuration, &ElementCatalogue::radius,
      &ElementCatalogue::density,   &ElementCatalogue::meltingPoint,  &ElementCatalogue::boilingPoint,
      &ElementCatalogue::fusionHeat};
  return catalogue().*MEMBERS[column];
}

const Exception* exceptionAt(std::size_t k, Column column) {
  for (const Exception& e : EXCEPTIONS)
    if (e.number == k && e.column == column) return &e;
  return nullptr;
}

TEST(ElementValues, ReferenceTablesHoldEveryElement) {
  for (const Table* table : {&references().gperiodic, &references().bodr, &references().libelemental}) {
    ASSERT_EQ(table->size(), ELEMENT_COUNT);
    for (std::size_t k = 1; k <= ELEMENT_COUNT; ++k)
      EXPECT_EQ((*table)[k - 1].at("number"), std::to_string(k));
  }
}

// Every chosen value is what the rules give, or the exception's value where a judgement call
// stands; a failure names the element, the column, the stored value, the expected one and
// the rule or reason behind it.
TEST(ElementValues, EveryChosenValueIsWhatTheRulesGive) {
  for (const Table* table : {&references().gperiodic, &references().bodr, &references().libelemental})
    ASSERT_EQ(table->size(), ELEMENT_COUNT) << "a reference table is missing or short";
  std::size_t compared = 0;
  for (std::size_t k = 1; k <= ELEMENT_COUNT; ++k) {
    for (int c = Mass; c <= FusionHeat; ++c) {
      const Column column = static_cast<Column>(c);
      const std::string_view stored = storedColumn(column)[k];
      if (isFixed(k, column, stored)) {
        EXPECT_EQ(exceptionAt(k, column), nullptr) << "an exception at a fixed place, line " << k;
        continue;
      }
      ++compared;
      const Derived derived = derive(column, k);
      const Exception* exception = exceptionAt(k, column);
      const std::string expected = exception ? std::string(exception->value) : derived.value;
      EXPECT_EQ(stored, expected) << catalogue().name[k] << " (" << k << "), " << COLUMN_NAMES[column]
                                  << ": stored \"" << stored << "\", expected \"" << expected << "\" by "
                                  << (exception ? "the judgement call: " + std::string(exception->reason)
                                                : "the rule: " + derived.rule);
      if (exception) {
        EXPECT_NE(derived.value, exception->value) << catalogue().name[k] << ", " << COLUMN_NAMES[column]
                                                   << ": the rules give the exception's value";
      }
    }
  }
  EXPECT_EQ(compared, 596u);
}

// The rules on small cases, so that a fault in them cannot hide behind the references.
TEST(ElementValues, RulesReadTheReferencesAsThePageSays) {
  EXPECT_EQ(celsiusOf("1808"), "1535");
  EXPECT_EQ(celsiusOf("234.28"), "-38.87");
  EXPECT_EQ(celsiusOf("1356.55"), "1083.4");
  EXPECT_EQ(celsiusOf("1156.1"), "883");
  EXPECT_EQ(celsiusOf("77.4"), "-195.8");
  EXPECT_EQ(celsiusOf("273"), "0");
  EXPECT_EQ(massOf("22.989769"), "22.98977");
  EXPECT_EQ(massOf("18.998403"), "18.9984");
  EXPECT_EQ(massOf("72.630"), "72.630");
  EXPECT_EQ(configurationOf("[Ar] 3d⁶ 4s²"), "[Ar]3d(6)4s(2)");
  EXPECT_EQ(configurationOf("[Ne] 3s² 3p², [Ne] 3s 3p³"), "[Ne]3s(2)3p(2)");
  EXPECT_EQ(configurationOf("Kr 4d4"), "[Kr]4d(4)");
  EXPECT_EQ(leadingNumber("7,18-7.19"), "7.18");
  EXPECT_EQ(leadingNumber("(38)"), "38");
  EXPECT_EQ(leadingNumber("1933±20"), "1933");
  EXPECT_EQ(leadingNumber("0.117 (H-H)"), "0.117");
  EXPECT_EQ(leadingNumber("n/a"), std::nullopt);
  EXPECT_EQ(perCubicCentimetre("1.429"), "0.001429");
  EXPECT_EQ(perCubicCentimetre("0.9002"), "0.0009002");
  EXPECT_TRUE(agreeWithinRounding("131.293", "131.29"));
  EXPECT_TRUE(agreeWithinRounding("144.9127", "145"));
  EXPECT_FALSE(agreeWithinRounding("55.847", "55.845"));
  EXPECT_TRUE(agreeWithinFiveKelvins("1841", "1845"));
  EXPECT_FALSE(agreeWithinFiveKelvins("2113", "1845"));
}

}  // namespace
