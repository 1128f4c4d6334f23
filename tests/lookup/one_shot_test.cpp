// One-shot lookups: the same sheets as the interactive program, the query kinds, unknown
// queries and their near misses, the plain fields, and the JSON objects read back by a parser
// of their own.
#include "lookup/one_shot.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "lookup/quoted_text.h"
#include "support/json_reader.h"
#include "support/session.h"

namespace {

// The sheet of the interactive program for these keys, as a one-shot lookup prints it: the
// rows above its "Press any key..." row, trailing blank rows dropped.
std::string interactiveSheet(const std::string& keys) {
  HeadlessHost host;
  host.type(keys);
  runSession(host);
  const Screen& sheet = host.lastFrame(Moment::PollKey);
  const auto shown = screenTextRows(sheet);
  std::vector<std::string> rows(shown.begin(), shown.end());
  EXPECT_EQ(rows[22], std::string(32, ' ') + "Press any key...");
  rows.resize(22);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (const std::string& row : rows) text += row + '\n';
  return text;
}

// Keeps every piece the lookups write; wants no more after `wanted` pieces.
class Pieces : public OneShotOutput {
 public:
  explicit Pieces(std::size_t wanted = SIZE_MAX) : wanted_(wanted) {}
  bool write(std::string_view piece) override {
    pieces.emplace_back(piece);
    return pieces.size() < wanted_;
  }
  std::string all() const {
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    return text;
  }
  std::vector<std::string> pieces;

 private:
  std::size_t wanted_;
};

// What the lookups print and leave for the end, the printed text as one.
struct LookedUp {
  std::string output, errors;
  bool allFound = true;
};

LookedUp lookUp(std::vector<std::string_view> queries, OneShotFormat format = OneShotFormat::ReportSheets) {
  Pieces pieces;
  const OneShotResult r = lookUpQueries(queries, format, pieces);
  return {pieces.all(), r.errors, r.allFound};
}

// The lines of a text, each without its line end.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(OneShot, EverySheetIsTheInteractiveSheetByNumberSymbolAndName) {
  const ElementCatalogue& catalogue = []() -> const ElementCatalogue& {
    static HeadlessHost host;
    static Console console(host, host);
    static LookupProgram program(console);
    program.load();
    return program.catalogue();
  }();
  for (int n = 1; n <= 103; ++n) {
    SCOPED_TRACE(n);
    const std::string number = std::to_string(n);
    const std::string expected = interactiveSheet("a" + number + "\r");
    ASSERT_NE(expected.find("'s report sheet..."), std::string::npos);
    std::string upperName(catalogue.name[n]);
    upperName[0] = static_cast<char>(upperName[0] - 'a' + 'A');
    for (const std::string& query : {number, std::string(catalogue.symbol[n]), upperName}) {
      const LookedUp r = lookUp({query});
      EXPECT_EQ(r.output, expected) << query;
      EXPECT_TRUE(r.allFound);
      EXPECT_EQ(r.errors, "");
    }
  }
}

TEST(OneShot, QueryKindsAreComparedAsTheSearchesCompare) {
  struct Case {
    const char* query;
    const char* element;  // the sheet's title name, or "" for none
  };
  // clang-format off
  const Case cases[] = {
      {"fe", "iron"}, {"FE", "iron"}, {"fE", "iron"}, {"Iron", "iron"}, {"IRON", "iron"},
      {"26", "iron"}, {"5", "boron"}, {"103", "lawrencium"},
      {"n", "nitrogen"},    // a symbol before a name
      {"026", ""},          // numbers are compared as text, as the number search does
      {"0", ""}, {"104", ""}, {"+26", ""}, {"2 6", ""},
      {" fe", "iron"}, {"fe  ", "iron"}, {"\t26 ", "iron"},  // blanks around dropped, as a typed line's
      {" Iron ", "iron"}, {"\"fe\"", "iron"},
      {"\" fe\"", ""}, {"fe,", ""}, {"fe,x", ""},  // a quoted field keeps its blanks; one field only
      {"", ""}, {"xyz", ""}, {"ironn", ""},
      {"\xc3\xa9", ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const LookedUp r = lookUp({c.query});
    if (*c.element == '\0') {
      EXPECT_EQ(r.output, "");
      EXPECT_FALSE(r.allFound);
      EXPECT_TRUE(r.errors.starts_with("orbitalis: no element \"" + quotedForTerminal(c.query) + "\""))
          << r.errors;
      EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1);
    } else {
      EXPECT_TRUE(r.allFound);
      EXPECT_EQ(r.output.substr(0, r.output.find('\n')), std::string(c.element) + "'s report sheet...");
    }
  }
}

TEST(OneShot, SheetsFollowTheQueriesWithUnknownsNamedApart) {
  const LookedUp r = lookUp({"h", "xyz", "he", "q", "li"});
  EXPECT_FALSE(r.allFound);
  EXPECT_EQ(r.errors, "orbitalis: no element \"xyz\"\norbitalis: no element \"q\"\n");
  EXPECT_EQ(r.output,
            interactiveSheet("a1\r") + "\n" + interactiveSheet("a2\r") + "\n" + interactiveSheet("a3\r"));
  // nothing will be pressed: the sheet ends with its last row of values, no "Press any key..."
  const std::string one = lookUp({"h"}).output;
  EXPECT_EQ(one.find("Press any key"), std::string::npos);
  EXPECT_TRUE(one.ends_with("Electron Configuration: 1s(1)\n")) << one;
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 19);
}

// Each sheet, field list or JSON line leaves as soon as it is made, one piece each, and a
// reader that wants no more stops the lookups there.
TEST(OneShot, EachElementIsWrittenAsItIsMadeAndAReaderGoneStopsTheRest) {
  for (const OneShotFormat format :
       {OneShotFormat::ReportSheets, OneShotFormat::PlainFields, OneShotFormat::Json}) {
    const std::vector<std::string_view> queries = {"h", "he", "li"};
    Pieces pieces;
    lookUpQueries(queries, format, pieces);
    ASSERT_EQ(pieces.pieces.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ((i == 0                          ? ""
                 : format == OneShotFormat::Json ? ""
                                                 : "\n") +
                    lookUp({queries[i]}, format).output,
                pieces.pieces[i]);
    }
    Pieces one(1);
    const std::vector<std::string_view> more = {"fe", "xyz", "he"};
    const OneShotResult r = lookUpQueries(more, format, one);
    EXPECT_EQ(one.pieces.size(), 1u);
    EXPECT_TRUE(r.allFound) << "the query after the reader went away was looked up";
    Pieces first(1);
    lookUpEveryElement(format, first);
    EXPECT_EQ(first.pieces, std::vector<std::string>{lookUp({"1"}, format).output});
  }
}

TEST(OneShot, PlainFieldsAreOneLabelledFieldALine) {
  const LookedUp r = lookUp({"fe", "xyz", "at"}, OneShotFormat::PlainFields);
  EXPECT_FALSE(r.allFound);
  EXPECT_EQ(r.errors, "orbitalis: no element \"xyz\"\n");
  EXPECT_EQ(r.output,
            "Name: iron\n"
            "Symbol: Fe\n"
            "Atomic number: 26\n"
            "Atomic mass: 55.845\n"
            "Group: VIIIB\n"
            "Description: transition element\n"
            "Electron configuration: [Ar]3d(6)4s(2)\n"
            "Atomic radius: 126 picometers\n"
            "Density: 7.874 g/cm^3\n"
            "Melting point: 1535 deg. Celcius\n"
            "Boiling point: 2750 deg. Celcius\n"
            "Heat of fusion: 13.8 kJ/mol\n"
            "Major oxidation states: 2+ 3+\n"
            "\n"
            "Name: astatine\n"
            "Symbol: At\n"
            "Atomic number: 85\n"
            "Atomic mass: 209.9870\n"
            "Group: VIIA\n"
            "Description: metalloid\n"
            "Electron configuration: [Xe]4f(14)5d(10)6s(2)6p(5)\n"
            "Atomic radius: 140 picometers\n"
            "Density: unknown\n"
            "Melting point: 302 deg. Celcius\n"
            "Boiling point: 337 deg. Celcius\n"
            "Heat of fusion: 11.9 kJ/mol\n"
            "Major oxidation states: N/A\n");
  // a marker row holds nothing but the marker; "N/A" is the catalogue's own text
  const std::string lawrencium = lookUp({"lr"}, OneShotFormat::PlainFields).output;
  EXPECT_NE(lawrencium.find("\nDensity: unknown\n"), std::string::npos) << lawrencium;
  EXPECT_EQ(lawrencium.find('\xC4'), std::string::npos);
}

// A name or symbol one or two edits away is named, when the query is long enough for that
// to be a likeness; numbers and short queries have none.
TEST(OneShot, NearMissesNameTheNearestNameOrSymbol) {
  struct Case {
    const char* query;
    const char* meant;  // "" for none
  };
  // clang-format off
  const Case cases[] = {
      {"aluminium", "aluminum"}, {"caesium", "cesium"}, {"sulphur", "sulfur"},  // the catalogue's spellings
      {"Iorn", "iron"},          // two neighbours swapped are one edit
      {"ironn", "iron"}, {"IRONN", "iron"}, {" ironn ", "iron"},
      {"hydrogn", "hydrogen"}, {"oxgen", "oxygen"},
      {"Fee", "Fe"},             // a symbol as the sheet shows it
      {"xyz", ""}, {"q", ""}, {"qq", ""}, {"nope", ""},
      {"260", ""}, {"1000", ""}, // numbers have no near misses
      {"ironnnn", ""},           // three edits
      {"", ""}, {"iron,", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const LookedUp r = lookUp({c.query});
    ASSERT_FALSE(r.allFound);
    const std::string named = "orbitalis: no element \"" + quotedForTerminal(c.query) + "\"";
    EXPECT_EQ(r.errors, *c.meant == '\0' ? named + "\n" : named + " (did you mean \"" + c.meant + "\"?)\n");
  }
}

TEST(OneShot, JsonWritesNumbersAsNumbersAndTheSymbolAsTheSheetShowsIt) {
  const LookedUp r = lookUp({"fe", "xyz", "85", "Lr", "he"}, OneShotFormat::Json);
  EXPECT_FALSE(r.allFound);
  EXPECT_EQ(r.errors, "orbitalis: no element \"xyz\"\n");
  const std::vector<std::string> lines = linesOf(r.output);
  ASSERT_EQ(lines.size(), 4u) << r.output;
  const std::vector<std::string> names = {"name",
                                          "symbol",
                                          "atomic_number",
                                          "atomic_mass",
                                          "group",
                                          "description",
                                          "electron_configuration",
                                          "atomic_radius",
                                          "density",
                                          "melting_point",
                                          "boiling_point",
                                          "heat_of_fusion",
                                          "oxidation_states"};
  std::vector<JsonObject> objects;
  for (const auto& line : lines) {
    const std::optional<JsonObject> object = readJsonObject(line);
    ASSERT_TRUE(object) << line;
    ASSERT_EQ(object->size(), names.size()) << line;
    for (const auto& name : names) EXPECT_EQ(object->count(name), 1u) << name;
    objects.push_back(*object);
  }
  EXPECT_TRUE(
      lines[0].starts_with(R"({"name":"iron","symbol":"Fe","atomic_number":26,"atomic_mass":55.845,)"));
  const auto text = JsonValue::string, number = JsonValue::number;
  const JsonObject iron = {
      {"name", text("iron")},
      {"symbol", text("Fe")},
      {"atomic_number", number("26")},
      {"atomic_mass", number("55.845")},
      {"group", text("VIIIB")},
      {"description", text("transition element")},
      {"electron_configuration", text("[Ar]3d(6)4s(2)")},
      {"atomic_radius", number("126")},
      {"density", number("7.874")},
      {"melting_point", number("1535")},
      {"boiling_point", number("2750")},
      {"heat_of_fusion", number("13.8")},
      {"oxidation_states", text("2+ 3+")},
  };
  EXPECT_EQ(objects[0], iron);
  EXPECT_EQ(objects[1].at("name"), text("astatine"));
  EXPECT_EQ(objects[1].at("density"), JsonValue::null());
  EXPECT_EQ(objects[2].at("symbol"), text("Lr"));
  EXPECT_EQ(objects[3].at("atomic_mass"), number("4.00260"));  // the catalogue's own digits
  EXPECT_EQ(objects[3].at("melting_point"), number("-272.2"));
  EXPECT_EQ(objects[3].at("oxidation_states"), JsonValue::null());  // "N/A"
}

// Every element: hydrogen to lawrencium in order, each number field a JSON number or null,
// each text field a string or null, never the marker's characters.
TEST(OneShot, JsonOfEveryElementHasNumbersOrNullWhereTheCatalogueHasNumbers) {
  Pieces pieces;
  lookUpEveryElement(OneShotFormat::Json, pieces);
  const std::vector<std::string> lines = linesOf(pieces.all());
  ASSERT_EQ(lines.size(), 103u);
  const std::vector<std::string> numbers = {"atomic_number", "atomic_mass",   "atomic_radius", "density",
                                            "melting_point", "boiling_point", "heat_of_fusion"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const std::optional<JsonObject> object = readJsonObject(lines[i]);
    ASSERT_TRUE(object);
    EXPECT_EQ(object->at("atomic_number"), JsonValue::number(std::to_string(i + 1)));
    for (const auto& [name, value] : *object) {
      const bool numeric = std::find(numbers.begin(), numbers.end(), name) != numbers.end();
      if (value.kind != JsonValue::Kind::Null) {
        EXPECT_EQ(value.kind, numeric ? JsonValue::Kind::Number : JsonValue::Kind::String) << name;
      }
      EXPECT_EQ(value.text.find("\xE2\x94\x80"), std::string::npos) << name;  // the marker's ─
    }
    const std::string symbol = object->at("symbol").text;
    EXPECT_TRUE(symbol[0] >= 'A' && symbol[0] <= 'Z') << symbol;
  }
}

TEST(OneShot, TheTestsJsonReaderRefusesWhatIsNotOneObjectOfTextsAndNumbers) {
  EXPECT_EQ(readJsonObject(R"( {"a" : "b\u00e9\ud83d\ude00\n", "c":null, "d":-0.50e+3, "e":0} )"),
            (JsonObject{{"a", JsonValue::string("b\xc3\xa9\xf0\x9f\x98\x80\n")},
                        {"c", JsonValue::null()},
                        {"d", JsonValue::number("-0.50e+3")},
                        {"e", JsonValue::number("0")}}));
  for (const char* wrong :
       {R"({"a":"b"} x)", "{\"a\":\"\x01\"}", R"({"a":"b","a":"c"})", R"({"a":"b",})", R"({"a":"\ud800"})",
        R"({"a":"b")", R"(["a"])", R"({"a":nul})", R"({"a":026})", R"({"a":1.})", R"({"a":.5})",
        R"({"a":+1})", R"({"a":1e})", R"({"a":-})", R"({"a":1 2})"})
    EXPECT_FALSE(readJsonObject(wrong)) << wrong;
}

}  // namespace
