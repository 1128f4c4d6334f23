// The embedded element records against the rules of the element table: thirteen well-formed
// fields per line, the forms and lengths of each column, the columns and rows given in full,
// the places of the unknown-value marker, and a few values in the forms the table quotes.
// element_values_test.cpp derives every chosen value again from the reference data.
#include "catalogue/element_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"
#include "console/read_field.h"

namespace {

// The values follow the order of the fields in a record line, so a column can index the fields of
// a line directly. The enum is unscoped, which lets it serve as an array index without a cast, and
// COLUMN_COUNT comes out as 13 because it stands last.
enum Column : std::size_t {
  Name,
  Symbol,
  Number,
  Mass,
  Group,
  Description,
  Configuration,
  Radius,
  Density,
  MeltingPoint,
  BoilingPoint,
  FusionHeat,
  OxidationStates,
  COLUMN_COUNT
};
// For failure messages only; the order must match the enum above.
const char* const COLUMN_NAMES[COLUMN_COUNT] = {
    "name",   "symbol",  "number",       "mass",         "group",      "description",    "configuration",
    "radius", "density", "meltingPoint", "boilingPoint", "fusionHeat", "oxidationStates"};

using Record = std::array<std::string, COLUMN_COUNT>;

// The first thirteen fields of a record line, cut by the field rules one after the other.
std::vector<Field> fieldsOf(std::string_view line) {
  std::vector<Field> fields;
  std::size_t position = 0;
  // The loop makes thirteen reads whatever the line holds, so callers may index every column
  // without checking the size.
  for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
    fields.push_back(readField(line, position));
    // Each field reports where the next one starts, which carries the reading along the line.
    position = fields.back().next;
  }
  return fields;
}

// The records as the field rules cut them; index 0 is unused so that index k is atomic
// number k.
std::vector<Record> cutRecords() {
  // The extra element at the front stays a record of empty strings, so a loop over real records
  // has to start at 1.
  std::vector<Record> records(ELEMENT_COUNT + 1);
  for (std::size_t k = 1; k <= ELEMENT_COUNT; ++k) {
    const std::vector<Field> fields = fieldsOf(ELEMENT_RECORDS[k - 1]);
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
      records[k][column] = fields[column].text;
    }
  }
  return records;
}

// The lines are cut once, at the first call, and every test then shares the same records. The
// reference stays good until the program ends.
const std::vector<Record>& records() {
  static const std::vector<Record> cut = cutRecords();
  return cut;
}

// The pieces of `text` between the separators (one piece when there is none).
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  // The pieces are views into the caller's text, which must outlive them. A separator at the end
  // leaves an empty last piece, and two in a row leave an empty one between them; the column forms
  // rely on this to refuse "gas " and "noble  gas". The separator must not be empty, since it
  // would be found at 0 for ever.
  std::vector<std::string_view> pieces;
  for (std::size_t at; (at = text.find(separator)) != std::string_view::npos;
       text.remove_prefix(at + separator.size()))
    pieces.push_back(text.substr(0, at));
  // What remains after the last separator, or the whole text when there was none, even if it is
  // empty.
  pieces.push_back(text);
  return pieces;
}

// Plain comparisons of ranges keep these three independent of the locale, and they take any char,
// including the negative values that bytes above 127 may have.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSmallLetter(char c) { return c >= 'a' && c <= 'z'; }
bool isLetter(char c) { return isSmallLetter(c) || (c >= 'A' && c <= 'Z'); }

// At least one character, each of the class.
bool allOf(std::string_view text, bool (*of)(char)) {
  // std::all_of is true for an empty range, so emptiness has to be refused separately.
  return !text.empty() && std::all_of(text.begin(), text.end(), of);
}

// Atomic numbers written as in the element table: "1, 6 to 8, 15".
std::vector<std::size_t> numbersIn(std::string_view list) {
  std::vector<std::size_t> numbers;
  // For "1, 6 to 8, 15" the items are "1", "6 to 8" and "15", and the result is 1, 6, 7, 8, 15.
  for (std::string_view item : split(list, ", ")) {
    const std::vector<std::string_view> ends = split(item, " to ");
    // An item without " to " splits into one piece, which is both front and back, so a single
    // number is a range of one.
    const std::size_t first = std::stoul(std::string(ends.front()));
    const std::size_t last = std::stoul(std::string(ends.back()));
    // Both ends belong to the range.
    for (std::size_t n = first; n <= last; ++n) numbers.push_back(n);
  }
  return numbers;
}

// A column's text with the atomic numbers of the elements that carry it, in the notation that
// numbersIn reads.
struct Labelled {
  std::string_view text;
  std::string_view numbers;
};

// clang-format off
const Labelled GROUPS[] = {
    {"IA", "1, 3, 11, 19, 37, 55, 87"},   {"IIA", "4, 12, 20, 38, 56, 88"},
    {"IIIA", "5, 13, 31, 49, 81"},        {"IVA", "6, 14, 32, 50, 82"},
    {"VA", "7, 15, 33, 51, 83"},          {"VIA", "8, 16, 34, 52, 84"},
    {"VIIA", "9, 17, 35, 53, 85"},        {"VIIIA", "2, 10, 18, 36, 54, 86"},
    {"IB", "29, 47, 79"},                 {"IIB", "30, 48, 80"},
    {"IIIB", "21, 39, 57 to 71, 89 to 103"}, {"IVB", "22, 40, 72"},
    {"VB", "23, 41, 73"},                 {"VIB", "24, 42, 74"},
    {"VIIB", "25, 43, 75"},               {"VIIIB", "26 to 28, 44 to 46, 76 to 78"},
};
// clang-format on

const Labelled DESCRIPTIONS[] = {
    {"nonmetal", "1, 6 to 8, 15, 16, 34"},
    {"noble gas", "2, 10, 18, 36, 54, 86"},
    {"alkali earth metal", "3, 11, 19, 37, 55, 87"},
    {"alkaline earth metal", "4, 12, 20, 38, 56, 88"},
    {"metalloid", "5, 13, 14, 32, 33, 51, 52, 84, 85"},
    {"halogen", "9, 17, 35, 53"},
    {"transition element", "21 to 30, 39 to 48, 71 to 80"},
    {"Group IIIA metal", "31, 49, 81"},
    {"Group IVA metal", "50, 82"},
    {"Group VA metal", "83"},
    {"lanthanide", "57 to 70"},
    {"actinide", "89 to 103"},
};

// The texts are compared whole, so the order of the states matters as well: "2- 4+ 6+" would not
// match the same states written in another order.
const Labelled OXIDATION_STATES[] = {
    {"1+", "1, 3, 11, 19, 37, 47, 55, 87"},
    {"N/A", "2, 10, 18, 36, 54, 85, 86, 97 to 103"},
    {"2+", "4, 12, 20, 30, 38, 48, 56, 88"},
    {"3+", "5, 13, 21, 31, 39, 57, 60, 61, 64 to 69, 71, 89, 96"},
    {"4+", "6, 72, 90"},
    {"3-", "7"},
    {"2-", "8"},
    {"1-", "9, 17, 35, 53"},
    {"4+ 4-", "14"},
    {"3+ 5+ 3-", "15, 33"},
    {"2- 4+ 6+", "16, 34, 52"},
    {"2+ 3+ 4+", "22, 45, 46, 77"},
    {"2+ 3+ 4+ 5+", "23"},
    {"2+ 3+ 6+", "24"},
    {"2+ 4+ 6+ 7+", "25"},
    {"2+ 3+", "26 to 28, 40, 62, 63, 70"},
    {"1+ 2+", "29, 80"},
    {"2+ 4+", "32, 50, 78, 82, 84"},
    {"3+ 4+ 5+", "41, 73"},
    {"2+ 3+ 4+ 5+ 6+", "42"},
    {"4+ 5+ 6+ 7+", "43"},
    {"3+ 4+ 5+ 8+", "44"},
    {"1+ 3+", "49, 79, 81"},
    {"3+ 5+", "51, 83"},
    {"3+ 4+", "58, 59, 95"},
    {"2+ 4+ 5+ 6+", "74"},
    {"3+ 4+ 5+ 6+ 7+", "75"},
    {"2+ 3+ 4+ 6+ 8+", "76"},
    {"4+ 5+", "91"},
    {"3+ 4+ 5+ 6+", "92"},
    {"3+ 4+ 6+", "93, 94"},
};

// Every element in order as name and symbol.
constexpr std::string_view NAMES_AND_SYMBOLS =
    "hydrogen h;helium he;lithium li;beryllium be;boron b;carbon c;nitrogen n;oxygen o;"
    "fluorine f;neon ne;sodium na;magnesium mg;aluminum al;silicon si;phosphorus p;sulfur s;"
    "chlorine cl;argon ar;potassium k;calcium ca;scandium sc;titanium ti;vanadium v;"
    "chromium cr;manganese mn;iron fe;cobalt co;nickel ni;copper cu;zinc zn;gallium ga;"
    "germanium ge;arsenic as;selenium se;bromine br;krypton kr;rubidium rb;strontium sr;"
    "yttrium y;zirconium zr;niobium nb;molybdenum mo;technetium tc;ruthenium ru;rhodium rh;"
    "palladium pd;silver ag;cadmium cd;indium in;tin sn;antimony sb;tellurium te;iodine i;"
    "xenon xe;cesium cs;barium ba;lanthanum la;cerium ce;praseodymium pr;neodymium nd;"
    "promethium pm;samarium sm;europium eu;gadolinium gd;terbium tb;dysprosium dy;holmium ho;"
    "erbium er;thulium tm;ytterbium yb;lutetium lu;hafnium hf;tantalum ta;tungsten w;"
    "rhenium re;osmium os;iridium ir;platinum pt;gold au;mercury hg;thallium tl;lead pb;"
    "bismuth bi;polonium po;astatine at;radon rn;francium fr;radium ra;actinium ac;thorium th;"
    "protactinium pa;uranium u;neptunium np;plutonium pu;americium am;curium cm;berkelium bk;"
    "californium cf;einsteinium es;fermium fm;mendelevium md;nobelium no;lawrencium lr";

// A short name for the marker in the rows below. Views compare by their characters, so it equals a
// stored text that holds the same bytes.
constexpr std::string_view U = UNKNOWN_VALUE;

// The rows whose every field is fixed.
// clang-format off
const std::array<std::string_view, COLUMN_COUNT> TELLING_ROWS[] = {
    {"hydrogen", "h", "1", "1.0079", "IA", "nonmetal", "1s(1)", "53", "0.00008987", "-259.14", "-252.87", "0.117", "1+"},
    {"helium", "he", "2", "4.00260", "VIIIA", "noble gas", "1s(2)", "122", "0.00017847", "-272.2", "-268.9", "0.0182", "N/A"},
    {"lithium", "li", "3", "6.941", "IA", "alkali earth metal", "[He]2s(1)", "152", "0.534", "180.54", "1347", "4.60", "1+"},
    {"aluminum", "al", "13", "26.98154", "IIIA", "metalloid", "[Ne]3s(2)3p(1)", "143", "2.70", "660", "2467", "10.7", "3+"},
    {"sulfur", "s", "16", "32.06", "VIA", "nonmetal", "[Ne]3s(2)3p(4)", "104", "2.07", "112.8", "444.7", "1.23", "2- 4+ 6+"},
    {"gallium", "ga", "31", "69.737", "IIIA", "Group IIIA metal", "[Ar]3d(10)4s(2)4p(1)", "122", "5.9037", "29.78", "2403", "5.59", "3+"},
    {"arsenic", "as", "33", "74.9216", "VA", "metalloid", "[Ar]3d(10)4s(2)4p(3)", "125", "5.727", "817", "613", "93.7", "3+ 5+ 3-"},
    {"osmium", "os", "76", "190.2", "VIIIB", "transition element", "[Xe]4f(14)5d(6)6s(2)", "134", "22.57", "3045", "5027", "29.3", "2+ 3+ 4+ 6+ 8+"},
    {"astatine", "at", "85", "209.9870", "VIIA", "metalloid", "[Xe]4f(14)5d(10)6s(2)6p(5)", "140", U, "302", "337", "11.9", "N/A"},
    {"radon", "rn", "86", "222", "VIIIA", "noble gas", "[Xe]4f(14)5d(10)6s(2)6p(6)", "220", "0.00973", "-71", "-62", "3.25", "N/A"},
    {"francium", "fr", "87", "223.0198", "IA", "alkali earth metal", "[Rn]7s(1)", "270", U, "27", "677", U, "1+"},
    {"curium", "cm", "96", "247.0704", "IIIB", "actinide", "[Rn]5f(7)6d(1)7s(2)", U, "13.51", "1340", U, U, "3+"},
    {"einsteinium", "es", "99", "254.0881", "IIIB", "actinide", "[Rn]5f(11)7s(2)", U, U, U, U, U, "N/A"},
    {"mendelevium", "md", "101", "258", "IIIB", "actinide", "[Rn]5f(13)7s(2)", U, U, U, U, U, "N/A"},
    {"lawrencium", "lr", "103", "256.099", "IIIB", "actinide", "[Rn]5f(14)6d(1)7s(2)", U, U, U, U, U, "N/A"},
};
// clang-format on

struct MarkerPlaces {
  // A column and the atomic numbers at which it holds the marker instead of a value.
  Column column;
  std::string_view numbers;
};

// The lists hold 8, 7, 5, 8 and 11 numbers, which makes the 39 places that the marker test counts.
// A column without an entry here must have a value for every element.
const MarkerPlaces MARKER_PLACES[] = {
    {Radius, "96 to 103"},       {Density, "85, 87, 99 to 103"}, {MeltingPoint, "99 to 103"},
    {BoilingPoint, "96 to 103"}, {FusionHeat, "87, 94 to 103"},
};

bool isMarkerPlace(std::size_t column, std::size_t number) {
  for (const MarkerPlaces& places : MARKER_PLACES) {
    // Each column has a single entry, so the others can be passed over; a column with none falls
    // through to false.
    if (places.column != column) continue;
    const std::vector<std::size_t> numbers = numbersIn(places.numbers);
    if (std::find(numbers.begin(), numbers.end(), number) != numbers.end()) return true;
  }
  return false;
}

// One subshell of a configuration: shell 1 to 7, letter s, p, d or f, and its electrons.
struct Subshell {
  // The shell as a number, taken from the digit character that opens the subshell.
  int shell;
  // The index also gives the subshell's capacity as 4 * letter + 2: 2, 6, 10 and 14 electrons.
  std::size_t letter;  // 0 to 3 for s, p, d, f
  std::size_t electrons;
};

// The subshells written as "3d(6)4s(2)", or none when the text is not one or more of them.
std::optional<std::vector<Subshell>> subshellsOf(std::string_view text) {
  constexpr std::string_view LETTERS = "spdf";
  std::vector<Subshell> subshells;
  // Each turn takes one subshell off the front. In "3d(10)4s(2)" the first `)` is at 5, so the
  // count is the two characters from 3, "10", and "4s(2)" remains for the next turn.
  while (!text.empty()) {
    const std::size_t close = text.find(')');
    // The shortest subshell, "1s(1)", has its `)` at 4. Requiring at least that makes sure that
    // the letter, the `(` and one character of the count exist before they are read below.
    if (close == std::string_view::npos || close < 4 || text[0] < '1' || text[0] > '7') return std::nullopt;
    const std::size_t letter = LETTERS.find(text[1]);
    const std::string_view count = text.substr(3, close - 3);
    // The count must be one or two digits without a leading zero, so "1s(0)" and "1s(100)" are
    // both refused.
    if (letter == std::string_view::npos || text[2] != '(' || !allOf(count, isDigit) || count.size() > 2 ||
        count[0] == '0')
      return std::nullopt;
    // The checks above leave only one or two digits, so the conversion cannot throw.
    subshells.push_back({text[0] - '0', letter, std::stoul(std::string(count))});
    text.remove_prefix(close + 1);
  }
  // An empty text never enters the loop. This is what refuses a bare "[Ar]", whose rest after the
  // core is empty.
  if (subshells.empty()) return std::nullopt;
  return subshells;
}

constexpr std::string_view NOBLE_GAS_CORES[] = {"[He]", "[Ne]", "[Ar]", "[Kr]", "[Xe]", "[Rn]"};

// The configuration's noble-gas core ("" for none) and what follows it.
std::pair<std::string_view, std::string_view> coreAndRest(std::string_view text) {
  // The cores all differ and have the same length, so at most one can match and their order does
  // not matter.
  for (std::string_view core : NOBLE_GAS_CORES)
    if (text.starts_with(core)) return {core, text.substr(core.size())};
  // An unknown core such as "[Og]" stays in the rest, where subshellsOf refuses its `[` because it
  // is not a shell digit.
  return {"", text};
}

// The forms of the columns, each a rule over the whole text.
bool wholeNumber(std::string_view t) { return allOf(t, isDigit) && t[0] != '0'; }
// Refuses capitals, blanks and empty text, so a name or symbol must be a single word in small
// letters.
bool smallLetters(std::string_view t) { return allOf(t, isSmallLetter); }
// One or two runs of digits around a point. "14" is a single piece and passes; "1." and ".5" each
// leave an empty piece and "1.2.3" has three, so they fail.
bool unsignedDecimal(std::string_view t) {
  const std::vector<std::string_view> parts = split(t, ".");
  return parts.size() <= 2 &&
         std::all_of(parts.begin(), parts.end(), [](auto p) { return allOf(p, isDigit); });
}
// Only one minus is taken off. "--1" leaves "-1" and "-" leaves nothing, and the unsigned form
// refuses both.
bool signedDecimal(std::string_view t) { return unsignedDecimal(t.starts_with('-') ? t.substr(1) : t); }
bool groupName(std::string_view t) {
  constexpr std::string_view NUMERALS[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
  // The emptiness check has to come first, because back() needs a character.
  if (t.empty() || (t.back() != 'A' && t.back() != 'B')) return false;
  // The part before the letter must be one of the eight numerals exactly. "A" alone leaves an
  // empty numeral, and "IIIIA" one that is not listed.
  return std::find(std::begin(NUMERALS), std::end(NUMERALS), t.substr(0, t.size() - 1)) != std::end(NUMERALS);
}
// Words are separated by exactly one blank: a doubled or trailing blank produces an empty piece,
// which allOf refuses.
bool words(std::string_view t) {
  const std::vector<std::string_view> parts = split(t, " ");
  return std::all_of(parts.begin(), parts.end(), [](auto p) { return allOf(p, isLetter); });
}
// The core is optional, but at least one subshell must follow it. Order and electron counts are
// left to a test of their own.
bool configuration(std::string_view t) { return subshellsOf(coreAndRest(t).second).has_value(); }
bool oxidationStates(std::string_view t) {
  // The one text that is not a list of states; its `/` and letters would fail the rule below.
  if (t == "N/A") return true;
  const std::vector<std::string_view> parts = split(t, " ");
  return std::all_of(parts.begin(), parts.end(), [](std::string_view p) {
    // A state is one digit from 1 to 8 followed by its sign, as in "3-". Being exactly two
    // characters long also rules out the empty pieces that a doubled blank would leave.
    return p.size() == 2 && p[0] >= '1' && p[0] <= '8' && (p[1] == '+' || p[1] == '-');
  });
}

// Each value's form and length range in its column (the marker aside).
struct ColumnForm {
  // One row per column, pairing it with its rule and its limits.
  Column column;
  bool (*hasForm)(std::string_view text);
  // Both limits are allowed lengths, counted in characters.
  std::size_t shortest, longest;
};

// clang-format off
const ColumnForm COLUMN_FORMS[] = {
    {Name,            smallLetters,    3, 12},
    {Symbol,          smallLetters,    1, 2},
    {Number,          wholeNumber,     1, 3},
    {Mass,            unsignedDecimal, 3, 8},
    {Group,           groupName,       2, 5},
    {Description,     words,           7, 20},
    {Configuration,   configuration,   5, 26},
    {Radius,          wholeNumber,     2, 3},
    {Density,         unsignedDecimal, 2, 10},
    {MeltingPoint,    signedDecimal,   2, 7},
    {BoilingPoint,    signedDecimal,   3, 7},
    {FusionHeat,      unsignedDecimal, 3, 6},
    {OxidationStates, oxidationStates, 2, 14},
};
// clang-format on

// The forms refuse what they should, so that the test over the records can fail.
TEST(ElementRecords, ColumnFormsRefuseNearMisses) {
  // A text with the answer its form should give. Accepted texts stand beside the near misses, so a
  // form that refused everything would fail too.
  struct Case {
    bool (*hasForm)(std::string_view);
    std::string_view text;
    bool expected;
  };
  // clang-format off
  const Case cases[] = {
      {wholeNumber, "26", true}, {wholeNumber, "026", false}, {wholeNumber, "", false}, {wholeNumber, "2a", false},
      {smallLetters, "fe", true}, {smallLetters, "Fe", false},
      {unsignedDecimal, "55.847", true}, {unsignedDecimal, "14", true}, {unsignedDecimal, "1.", false},
      {unsignedDecimal, ".5", false}, {unsignedDecimal, "1.2.3", false}, {unsignedDecimal, "-1", false},
      {signedDecimal, "-38.87", true}, {signedDecimal, "--1", false}, {signedDecimal, "-", false},
      {groupName, "VIIIB", true}, {groupName, "IIIIA", false}, {groupName, "IVC", false}, {groupName, "A", false},
      {words, "noble gas", true}, {words, "noble  gas", false}, {words, "gas ", false}, {words, "IIIA metal", true},
      {configuration, "[Ar]3d(6)4s(2)", true}, {configuration, "1s(1)", true}, {configuration, "[Ar]", false},
      {configuration, "[Og]1s(1)", false}, {configuration, "8s(1)", false}, {configuration, "1x(1)", false},
      {configuration, "1s(0)", false}, {configuration, "1s(100)", false}, {configuration, "1s(1", false},
      {oxidationStates, "2+ 3+", true}, {oxidationStates, "N/A", true}, {oxidationStates, "9+", false},
      {oxidationStates, "2+  3+", false}, {oxidationStates, "2*", false},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(c.hasForm(c.text), c.expected) << c.text;
}

TEST(ElementRecords, EachLineIsOneBlankThenThirteenFields) {
  // The loop below indexes up to ELEMENT_COUNT, so a wrong number of lines stops the test here.
  ASSERT_EQ(ELEMENT_RECORDS.size(), 103u);
  EXPECT_EQ(ELEMENT_RECORDS[0],
            " hydrogen,h,1,1.0079,IA,nonmetal,1s(1),53,0.00008987,-259.14,-252.87,0.117,1+");
  for (std::size_t k = 1; k <= ELEMENT_COUNT; ++k) {
    const std::string_view line = ELEMENT_RECORDS[k - 1];
    SCOPED_TRACE("line " + std::to_string(k));
    // The two checks that follow read the first two characters, so a shorter line must stop the
    // test.
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line[0], ' ');
    EXPECT_NE(line[1], ' ');
    // Without quotes, each comma in a line is a separator, which is what lets the count of twelve
    // below stand for thirteen fields.
    EXPECT_EQ(line.find('"'), std::string_view::npos);
    // Twelve fields ended by a comma, the thirteenth by the line end, and nothing after it.
    const std::vector<Field> fields = fieldsOf(line);
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
      const FieldEnd expected = column + 1 < COLUMN_COUNT ? FieldEnd::Comma : FieldEnd::LineEnd;
      EXPECT_TRUE(fields[column].end == expected) << COLUMN_NAMES[column];
    }
    // The last field must also have used up the line, leaving no characters behind it.
    EXPECT_EQ(fields.back().next, line.size());
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 12);
  }
}

TEST(ElementRecords, EveryCharacterIsPrintableAsciiButTheMarker) {
  for (std::size_t k = 1; k <= ELEMENT_COUNT; ++k) {
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
      const std::string& text = records()[k][column];
      // The marker's bytes lie above the printable range, so it is passed over here and its own
      // bytes are checked once after the loop.
      if (text == UNKNOWN_VALUE) continue;
      for (const char c : text) {
        // A char may be signed, which would make a byte above 127 negative; the cast gives the
        // code from 0 to 255 for both the comparison and the message.
        const auto code = static_cast<unsigned char>(c);
        // The upper limit is `z`, so the printable characters after it, such as braces and the
        // tilde, are refused as well.
        EXPECT_TRUE(code >= ' ' && code <= 'z')
            << "line " << k << ", " << COLUMN_NAMES[column] << ", code " << int{code};
      }
    }
  }
  EXPECT_EQ(UNKNOWN_VALUE, "\xC4\xC4\xC4\xC4");
}

TEST(ElementRecords, TheMarkerStandsAtExactlyItsThirtyNinePlaces) {
  std::size_t markers = 0;
  for (std::size_t k = 1; k <= ELEMENT_COUNT; ++k) {
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
      const bool marked = records()[k][column] == UNKNOWN_VALUE;
      // A bool adds 0 or 1.
      markers += marked;
      // Equality checks both directions: a marker missing from a listed place fails, and so does
      // one at a place that is not listed.
      EXPECT_EQ(marked, isMarkerPlace(column, k)) << "line " << k << ", " << COLUMN_NAMES[column];
    }
  }
  // Since records and table were just compared place by place, the total guards the table itself
  // against a number added to or dropped from both.
  EXPECT_EQ(markers, 39u);
}

TEST(ElementRecords, EveryValueHasTheFormAndLengthOfItsColumn) {
  for (const ColumnForm& form : COLUMN_FORMS) {
    for (std::size_t k = 1; k <= ELEMENT_COUNT; ++k) {
      const std::string& text = records()[k][form.column];
      // Places are skipped by the table and not by their text, so a marker anywhere else still
      // meets its column's form and is refused by it.
      if (isMarkerPlace(form.column, k)) continue;
      // The trace gives the column, the line and the value, which the three expectations below do
      // not print between them.
      SCOPED_TRACE(std::string(COLUMN_NAMES[form.column]) + " of line " + std::to_string(k) + ": \"" + text +
                   "\"");
      EXPECT_TRUE(form.hasForm(text));
      EXPECT_GE(text.size(), form.shortest);
      EXPECT_LE(text.size(), form.longest);
    }
  }
}

TEST(ElementRecords, NamesSymbolsAndNumbersAreTheElementsInOrder) {
  std::set<std::string> names, symbols, numbers;
  std::size_t oneLetterSymbols = 0;
  // Runs along with the entries of the list, so an entry's place in the list is its atomic number.
  std::size_t k = 1;
  for (std::string_view entry : split(NAMES_AND_SYMBOLS, ";")) {
    const std::vector<std::string_view> nameAndSymbol = split(entry, " ");
    // An entry that does not split into two pieces stops the test before the second piece is read.
    ASSERT_EQ(nameAndSymbol.size(), 2u) << entry;
    // Keeps a list that is too long from indexing past the last record.
    ASSERT_LE(k, ELEMENT_COUNT);
    const Record& record = records()[k];
    EXPECT_EQ(record[Name], nameAndSymbol[0]) << "line " << k;
    EXPECT_EQ(record[Symbol], nameAndSymbol[1]) << "line " << k;
    EXPECT_EQ(record[Number], std::to_string(k));
    names.insert(record[Name]);
    symbols.insert(record[Symbol]);
    numbers.insert(record[Number]);
    oneLetterSymbols += record[Symbol].size() == 1;
    ++k;
  }
  // One past the last element, which shows that the list was not too short either.
  EXPECT_EQ(k, ELEMENT_COUNT + 1);
  // A set keeps a repeated text once, so each full size means that no two elements share a name, a
  // symbol or a number.
  EXPECT_EQ(names.size(), ELEMENT_COUNT);
  EXPECT_EQ(symbols.size(), ELEMENT_COUNT);
  EXPECT_EQ(numbers.size(), ELEMENT_COUNT);
  // They are h, b, c, n, o, f, p, s, k, v, y, i, w and u.
  EXPECT_EQ(oneLetterSymbols, 14u);
}

TEST(ElementRecords, GroupsDescriptionsAndOxidationStatesAreTheGivenOnes) {
  const struct {
    // The tables have different lengths, so each is given as a pointer range that a single loop
    // can walk.
    Column column;
    const Labelled* begin;
    const Labelled* end;
    // clang-format off
  } givenColumns[] = {
      {Group, std::begin(GROUPS), std::end(GROUPS)},
      {Description, std::begin(DESCRIPTIONS), std::end(DESCRIPTIONS)},
      {OxidationStates, std::begin(OXIDATION_STATES), std::end(OXIDATION_STATES)},
  };
  for (const auto& given : givenColumns) {
    std::map<std::size_t, std::string_view> expected;
    for (const Labelled* label = given.begin; label != given.end; ++label) {
      for (const std::size_t n : numbersIn(label->numbers)) {
        // emplace leaves an existing entry alone and returns false in `second`, which shows an
        // atomic number that stands under two texts.
        EXPECT_TRUE(expected.emplace(n, label->text).second) << "listed twice: " << n;
      }
    }
    // With no number listed twice, a full count means that the table leaves no element out. Only
    // then is it worth comparing with the records.
    ASSERT_EQ(expected.size(), ELEMENT_COUNT) << COLUMN_NAMES[given.column];
    for (const auto& [n, text] : expected) {
      EXPECT_EQ(records()[n][given.column], text) << COLUMN_NAMES[given.column] << " of line " << n;
    }
  }
}

TEST(ElementRecords, TheTellingRowsAreExact) {
  for (const auto& row : TELLING_ROWS) {
    // The row's own number field picks the record, so rows may stand in any order: the arsenic
    // row's "33" selects record 33.
    const std::size_t k = std::stoul(std::string(row[Number]));
    for (std::size_t column = 0; column < COLUMN_COUNT; ++column) {
      EXPECT_EQ(records()[k][column], row[column]) << COLUMN_NAMES[column] << " of line " << k;
    }
  }
}

// Subshells fill in the notation's order, within their capacity, and with the noble-gas core
// they hold exactly as many electrons as the element has protons.
TEST(ElementRecords, ConfigurationsAreOrderedAndCountTheAtomicNumber) {
  // The electrons that each core stands for, which is the atomic number of its noble gas. The
  // empty core counts none.
  const std::map<std::string, std::size_t> cores = {{"", 0},     {"[He]", 2},  {"[Ne]", 10},
                                                    {"[Ar]", 18}, {"[Kr]", 36}, {"[Xe]", 54},
                                                    {"[Rn]", 86}};
  // clang-format on
  for (std::size_t k = 1; k <= ELEMENT_COUNT; ++k) {
    const std::string& text = records()[k][Configuration];
    SCOPED_TRACE("line " + std::to_string(k) + ": " + text);
    const auto [core, rest] = coreAndRest(text);
    // Checked before the lookup below, because at() throws for a missing key.
    ASSERT_TRUE(cores.contains(std::string(core)));
    std::size_t electrons = cores.at(std::string(core));
    const std::optional<std::vector<Subshell>> subshells = subshellsOf(rest);
    // A text that is not in the notation gives no list, and the loop below must not dereference
    // that.
    ASSERT_TRUE(subshells);
    // Lower than any order number, so the first subshell always passes.
    int previous = -1;
    for (const Subshell& subshell : *subshells) {
      // Four letters to a shell make this sort by shell first and letter second: 3d is 14, 4s 16,
      // 4p 17, 4f 19 and 5d 22. Asking for a strictly greater number also refuses a subshell
      // written twice.
      const int order = subshell.shell * 4 + static_cast<int>(subshell.letter);
      EXPECT_GT(order, previous);
      previous = order;
      // The capacities are 2 for s, 6 for p, 10 for d and 14 for f.
      EXPECT_LE(subshell.electrons, 4 * subshell.letter + 2);
      electrons += subshell.electrons;
    }
    // For iron, "[Ar]3d(6)4s(2)", the sum is 18 + 6 + 2 = 26.
    EXPECT_EQ(electrons, k);
  }
}

TEST(ElementRecords, NumericColumnsKeepTheirStatedShape) {
  // Elements whose value has no decimal point. Collecting the numbers rather than counting them
  // lets a failure show which element is wrong.
  std::set<std::size_t> wholeMasses, wholeDensities, wholeFusionHeats;
  std::size_t negativeMelting = 0, negativeBoiling = 0;
  for (std::size_t k = 1; k <= ELEMENT_COUNT; ++k) {
    const Record& r = records()[k];
    // No mass is four characters long, although the form table allows lengths from 3 to 8: "222"
    // has three and "6.941" five.
    EXPECT_NE(r[Mass].size(), 4u) << "mass of line " << k;
    if (r[Mass].find('.') == std::string::npos) wholeMasses.insert(k);
    // The marker has no point either, so without this check every unknown density would be taken
    // for a whole number. The fusion heats need the same check.
    if (r[Density] != U && r[Density].find('.') == std::string::npos) wholeDensities.insert(k);
    if (r[FusionHeat] != U && r[FusionHeat].find('.') == std::string::npos) wholeFusionHeats.insert(k);
    // The marker does not begin with a minus, so unknown temperatures need no check here.
    negativeMelting += r[MeltingPoint].starts_with('-');
    negativeBoiling += r[BoilingPoint].starts_with('-');
  }
  EXPECT_EQ(wholeMasses, (std::set<std::size_t>{86, 101}));
  EXPECT_EQ(wholeDensities, (std::set<std::size_t>{98}));
  EXPECT_EQ(wholeFusionHeats, (std::set<std::size_t>{6}));
  EXPECT_EQ(negativeMelting, 13u);
  EXPECT_EQ(negativeBoiling, 11u);
}

// Plausibility across rows, to catch a value typed into the wrong line: masses rise with the
// atomic number except at the known inversions (and where the heaviest elements' masses are of
// a chosen isotope), and an element boils above its melting point except arsenic, which
// sublimes.
TEST(ElementRecords, ValuesAreInPlausibleOrderAcrossRows) {
  // Each number is that of the later element, the one lighter than its predecessor: 19 stands for
  // potassium after argon.
  const std::set<std::size_t> massInversions = {19, 28, 53, 91, 93, 95, 97, 103};
  // Starts at 2 because each mass is compared with the one before it, and record 0 is empty, which
  // std::stod would refuse with an exception.
  for (std::size_t k = 2; k <= ELEMENT_COUNT; ++k) {
    const bool lighter = std::stod(records()[k][Mass]) < std::stod(records()[k - 1][Mass]);
    // Equality makes the set exact: an inversion that is not listed fails, and so does a listed
    // one that is absent.
    EXPECT_EQ(lighter, massInversions.contains(k)) << "mass of line " << k;
  }
  for (std::size_t k = 1; k <= ELEMENT_COUNT; ++k) {
    const Record& r = records()[k];
    // The marker is not a number, and std::stod would throw on it, so an element with either
    // temperature unknown is left out.
    if (r[MeltingPoint] == U || r[BoilingPoint] == U) continue;
    const bool boilsBelow = std::stod(r[BoilingPoint]) <= std::stod(r[MeltingPoint]);
    // For arsenic the stored values are 613 and 817, so `boilsBelow` must be true there and false
    // for every other element compared.
    EXPECT_EQ(boilsBelow, k == 33) << "line " << k;
  }
}

// One value as a record line must carry it.
struct StoredValue {
  // The atomic number, used directly as the index into the records.
  std::size_t number;
  Column column;
  std::string_view text;
};

void expectStored(std::span<const StoredValue> values) {
  for (const auto& v : values) {
    // A failure here is reported at this line for every value, so the message has to say which
    // column and element it was.
    EXPECT_EQ(records()[v.number][v.column], v.text) << COLUMN_NAMES[v.column] << " of line " << v.number;
  }
}

// Values in the stored forms that the element table quotes, and the elements whose data is
// most often looked at.
TEST(ElementRecords, CarriesTheStatedForms) {
  // clang-format off
  const StoredValue values[] = {
      {2, Mass, "4.00260"},        {22, Mass, "47.90"},          {17, MeltingPoint, "-101.00"},
      {7, Density, "0.0012500"},   {98, Density, "14"},          {6, FusionHeat, "105"},
      {74, Symbol, "w"},           {92, Symbol, "u"},            {55, Name, "cesium"},
      {26, Configuration, "[Ar]3d(6)4s(2)"}, {46, Configuration, "[Kr]4d(10)"},
      {80, MeltingPoint, "-38.87"}, {80, BoilingPoint, "356.58"}, {80, Density, "13.546"},
      {74, MeltingPoint, "3422"},  {74, Density, "19.25"},
  };
  // clang-format on
  expectStored(values);
}

}  // namespace
