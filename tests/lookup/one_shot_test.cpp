// One-shot lookups: the same sheets as the interactive program, the query kinds, unknown
// queries, the JSON objects read back by a parser of their own, and quoting for the terminal.
#include "lookup/one_shot.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "support/json_reader.h"
#include "support/session.h"

namespace {

// The sheet of the interactive program for these keys, as a one-shot lookup prints it.
std::string interactiveSheet(const std::string& keys) {
  // The keys end at the sheet and nothing is queued to dismiss it, so the session runs out of
  // input there and the last frame that polled for a key is the sheet itself.
  HeadlessHost host;
  host.type(keys);
  runSession(host);
  // The screen text has a newline for each row, so blank rows at the bottom show up as extra
  // newlines. The loop drops them until a single one ends the text.
  std::string text = screenText(host.lastFrame(Moment::PollKey));
  while (text.ends_with("\n\n")) text.pop_back();
  return text;
}

// By value for braced lists, as the views only need to last for the call.
OneShotResult lookUp(std::vector<std::string_view> queries,
                     OneShotFormat format = OneShotFormat::ReportSheets) {
  return lookUpQueries(queries, format);
}

TEST(OneShot, EverySheetIsTheInteractiveSheetByNumberSymbolAndName) {
  // Loaded once and kept in statics, because the returned reference points into the program, which
  // must outlive the lambda. The console is built on the host and the program on the console,
  // hence the order.
  const ElementCatalogue& catalogue = []() -> const ElementCatalogue& {
    static HeadlessHost host;
    static Console console(host, host);
    static LookupProgram program(console);
    program.load();
    return program.catalogue();
  }();
  // The catalogue is indexed by atomic number, so n serves both as the index and as the text typed
  // at the search.
  for (int n = 1; n <= 103; ++n) {
    SCOPED_TRACE(n);
    const std::string number = std::to_string(n);
    const std::string expected = interactiveSheet("a" + number + "\r");
    // Without this, both sides could agree on some other screen and the comparison would still
    // pass.
    ASSERT_NE(expected.find("'s report sheet..."), std::string::npos);
    std::string upperName = catalogue.name[n];
    // Relies on names starting with a lower-case ASCII letter: "iron" becomes "Iron". The capital
    // also shows that case does not matter.
    upperName[0] = static_cast<char>(upperName[0] - 'a' + 'A');
    // For n = 26 the queries are "26", "fe" and "Iron", and all three must print the same sheet.
    for (const std::string& query : {number, catalogue.symbol[n], upperName}) {
      const OneShotResult r = lookUp({query});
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
    const OneShotResult r = lookUp({c.query});
    if (*c.element == '\0') {
      EXPECT_EQ(r.output, "");
      EXPECT_FALSE(r.allFound);
      // The expected message is built with the quoting function itself, so this checks the
      // wording; the escapes have their own test below.
      EXPECT_EQ(r.errors, "orbitalis: no element \"" + quotedForTerminal(c.query) + "\"\n");
    } else {
      EXPECT_TRUE(r.allFound);
      // The title line is enough to tell which element was found; whole sheets are compared in the
      // test above.
      EXPECT_EQ(r.output.substr(0, r.output.find('\n')), std::string(c.element) + "'s report sheet...");
    }
  }
}

TEST(OneShot, SheetsFollowTheQueriesWithUnknownsNamedApart) {
  // Unknown queries stand between known ones to show that a miss does not stop the lookups after
  // it.
  const OneShotResult r = lookUp({"h", "xyz", "he", "q", "li"});
  EXPECT_FALSE(r.allFound);
  EXPECT_EQ(r.errors, "orbitalis: no element \"xyz\"\norbitalis: no element \"q\"\n");
  // Each sheet already ends in a newline, so the added one makes a single blank line between
  // sheets. Unknown queries leave no gap in the output.
  EXPECT_EQ(r.output,
            interactiveSheet("a1\r") + "\n" + interactiveSheet("a2\r") + "\n" + interactiveSheet("a3\r"));
  // the sheet's last row is its "Press any key..." row; no blank row follows it
  const std::string one = lookUp({"h"}).output;
  EXPECT_TRUE(one.ends_with("Press any key...\n"));
  // The screen has 25 rows, and the two blank ones at the bottom are trimmed, which leaves 23
  // lines.
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 23);
}

TEST(OneShot, JsonHasTheThirteenFieldsWithTheUnknownMarkerAsNull) {
  const OneShotResult r = lookUp({"fe", "xyz", "85", "Lr"}, OneShotFormat::Json);
  EXPECT_FALSE(r.allFound);
  EXPECT_EQ(r.errors, "orbitalis: no element \"xyz\"\n");
  std::vector<std::string> lines;
  // Collects only lines that end in a newline, so an object left without one would be missing from
  // the count below.
  for (std::size_t start = 0, end; (end = r.output.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(r.output.substr(start, end - start));
  ASSERT_EQ(lines.size(), 3u) << r.output;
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
    // The size together with one hit for each name proves that there are no other fields.
    ASSERT_EQ(object->size(), names.size()) << line;
    for (const auto& name : names) EXPECT_EQ(object->count(name), 1u) << name;
    objects.push_back(*object);
  }
  // Numbers are texts here too, "26" and not 26, and the optional leaves room for a JSON null.
  const std::map<std::string, std::optional<std::string>> iron = {
      {"name", "iron"},
      {"symbol", "fe"},
      {"atomic_number", "26"},
      {"atomic_mass", "55.847"},
      {"group", "VIIIB"},
      {"description", "transition element"},
      {"electron_configuration", "[Ar]3d(6)4s(2)"},
      {"atomic_radius", "126"},
      {"density", "7.874"},
      {"melting_point", "1535"},
      {"boiling_point", "2750"},
      {"heat_of_fusion", "13.8"},
      {"oxidation_states", "2+ 3+"},
  };
  EXPECT_EQ(objects[0], iron);
  EXPECT_EQ(objects[1].at("name"), "astatine");
  // An empty optional is a null that was written out; a field left out would make at() throw
  // instead.
  EXPECT_EQ(objects[1].at("density"), std::nullopt);
  EXPECT_EQ(objects[2].at("symbol"), "lr");
}

// The command lines of lookups, the same for every build of the program.
TEST(OneShot, ArgumentsAreQueriesWithJsonAmongThemAndEverythingAfterDashDash) {
  struct Case {
    std::vector<std::string_view> args;
    // The optional separates a refused command line from a list of queries.
    std::optional<std::vector<std::string_view>> queries;  // none: a wrong command line
    OneShotFormat format = OneShotFormat::ReportSheets;
  };
  // Only the first "--" ends the options, so in the row with two the second is a query. A lone
  // --json is refused here, although readCommandLine accepts it as a one-shot without queries.
  const Case cases[] = {
      {{"fe", "26"}, {{"fe", "26"}}},
      {{"h", "--json", "he"}, {{"h", "he"}}, OneShotFormat::Json},
      {{"--", "--json", "-1"}, {{"--json", "-1"}}},
      {{"--json", "--", "--"}, {{"--"}}, OneShotFormat::Json},
      {{"fe", "-x"}, std::nullopt},
      {{"--json"}, std::nullopt},
      {{"--"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto request = oneShotRequest(c.args);
    // Has to be an ASSERT: once both sides agree, a present request guarantees that the expected
    // queries can be dereferenced.
    ASSERT_EQ(request.has_value(), c.queries.has_value()) << testing::PrintToString(c.args);
    if (!request) continue;
    EXPECT_EQ(request->queries, *c.queries) << testing::PrintToString(c.args);
    EXPECT_EQ(request->format, c.format) << testing::PrintToString(c.args);
  }
}

TEST(OneShot, QuotingKeepsControlAndBrokenBytesOffTheTerminal) {
  // The query is a std::string so that a zero byte can be part of it, given with an explicit
  // length. Some literals are split in two because a hex escape swallows every hex digit after it:
  // "\x9b31m" would not be the byte 9b followed by "31m".
  struct Case {
    std::string query, quoted;
  };
  // clang-format off
  const Case cases[] = {
      {"xyz", "xyz"},
      {"a\"b\\c", "a\\\"b\\\\c"},
      {"\x1b[2J\x07", "\\x1b[2J\\x07"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\t\r\n\x7f", "\\x09\\x0d\\x0a\\x7f"},
      {"caf\xc3\xa9 \xe2\x94\x80", "caf\xc3\xa9 \xe2\x94\x80"},  // printable UTF-8 stays
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},                        // C1 control (CSI)
      {"\xe2\x80\xae" "abc", "\\xe2\\x80\\xaeabc"},               // right-to-left override
      {"\xff\xfe", "\\xff\\xfe"},
      {"\xc0\xaf", "\\xc0\\xaf"},                                 // overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                        // a surrogate
      {"\xe2\x94", "\\xe2\\x94"},                                 // cut short
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},               // past U+10FFFF
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(quotedForTerminal(c.query), c.quoted) << c.quoted;
}

TEST(OneShot, TheTestsJsonReaderRefusesWhatIsNotOneObjectOfTexts) {
  // The raw string passes the escapes on for the reader to decode. The surrogate pair d83d de00
  // becomes 0x10000 + 0x3d * 0x400 + 0x200 = U+1F600, four bytes in UTF-8.
  EXPECT_EQ(readJsonObject(R"( {"a" : "b\u00e9\ud83d\ude00\n", "c":null} )"),
            (JsonObject{{"a", "b\xc3\xa9\xf0\x9f\x98\x80\n"}, {"c", std::nullopt}}));
  // Refusing a repeated key supports the field count above, since a map would keep one of the two
  // and hide the other. The control byte case is an ordinary literal because the byte itself must
  // reach the reader, not its escape.
  for (const char* wrong : {R"({"a":1})", R"({"a":"b"} x)", "{\"a\":\"\x01\"}", R"({"a":"b","a":"c"})",
                            R"({"a":"b",})", R"({"a":"\ud800"})", R"({"a":"b")", R"(["a"])", R"({"a":nul})"})
    EXPECT_FALSE(readJsonObject(wrong)) << wrong;
}

}  // namespace
