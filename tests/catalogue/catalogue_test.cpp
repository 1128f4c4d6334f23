// Building the catalogue through the read position: the program's records, compiled with
// it, and small malformed ones compiled while the test runs.
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/element_records.h"

namespace {

// Every read that the reader gives for `lines`, `count` reads in all.
std::vector<std::string> readAll(const std::vector<std::string_view>& lines, std::size_t count) {
  // The reader is built afresh for each call, so a case starts at the first line with nothing read
  // before it.
  RecordReader reader(lines);
  std::vector<std::string> texts;
  // Each read is stored as a std::string, which owns its characters and can be compared after the
  // reader is gone.
  for (std::size_t i = 0; i < count; ++i) texts.emplace_back(reader.next());
  return texts;
}

// One input and what it must yield. The length of `reads` also sets how many reads are made, so
// empty texts at its end test reading past the last line.
struct ReaderCase {
  const char* what;
  std::vector<std::string_view> lines;
  std::vector<std::string> reads;
};

// clang-format off
const ReaderCase READER_CASES[] = {
    {"a line end separates fields as a comma does", {" a,b", "c"}, {"a", "b", "c"}},
    {"reads past the last line give the empty text", {"a", "b"}, {"a", "b", "", "", ""}},
    {"no lines at all", {}, {"", ""}},
    {"an empty line is one empty field", {"a", "", "b"}, {"a", "", "b"}},
    {"a comma at a line end leaves an empty field before the next line", {"a,", "b"},
     {"a", "", "b"}},
    {"a quoted field keeps its comma", {"\"a,b\",c", "d"}, {"a,b", "c", "d"}},
    {"an unclosed quote ends at its line", {"\"a,b", "c"}, {"a,b", "c"}},
    {"garbage after a quoted field is dropped up to the next comma", {"\"q\"x,r", "s"},
     {"q", "r", "s"}},
    {"garbage after a quoted field is dropped up to the line end", {"\"q\" x", "s"}, {"q", "s"}},
    {"garbage ending in a comma at the line end leaves an empty field", {"\"q\"x,", "s"},
     {"q", "", "s"}},
};
// clang-format on

TEST(RecordReader, ReadsTheLinesAsOneSequenceOfFields) {
  for (const ReaderCase& c : READER_CASES) {
    // All cases share the one expectation below, so the trace is what names the failing case.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readAll(c.lines, c.reads.size()), c.reads);
  }
}

TEST(RecordReader, ThePositionMovesForwardAndToTheNextLineAtALineEnd) {
  const std::vector<std::string_view> lines = {" ab,c", "d"};
  RecordReader reader(lines);
  EXPECT_EQ(reader.lineIndex(), 0u);
  EXPECT_EQ(reader.offset(), 0u);
  EXPECT_EQ(reader.next(), "ab");
  EXPECT_EQ(reader.lineIndex(), 0u);
  EXPECT_EQ(reader.offset(), 4u);
  EXPECT_EQ(reader.next(), "c");
  EXPECT_EQ(reader.lineIndex(), 1u);
  EXPECT_EQ(reader.offset(), 0u);
  EXPECT_EQ(reader.next(), "d");
  EXPECT_EQ(reader.lineIndex(), 2u);
  EXPECT_EQ(reader.next(), "");
  EXPECT_EQ(reader.lineIndex(), 2u);
}

// A catalogue compiled from `lines` while the test runs, and the values it views, kept off
// the stack.
constexpr std::size_t FIXTURE_TEXT_BYTES = 4096;
// The members depend on their order: `values_` is built first and `catalogue_` is then taken from
// it. The values live on the heap, so moving a Compiled moves only the pointer, and the texts that
// the catalogue views stay where they are. The unique_ptr also rules out copying.
class Compiled {
 public:
  explicit Compiled(const std::vector<std::string_view>& lines)
      : values_(std::make_unique<CompiledCatalogue<FIXTURE_TEXT_BYTES>>(
            compileCatalogue<FIXTURE_TEXT_BYTES>(lines))),
        catalogue_(values_->catalogue()) {}
  const ElementCatalogue* operator->() const { return &catalogue_; }
  const ElementCatalogue& operator*() const { return catalogue_; }

 private:
  std::unique_ptr<CompiledCatalogue<FIXTURE_TEXT_BYTES>> values_;
  ElementCatalogue catalogue_;
};
// Returned by value, so the caller's object owns the compiled values for as long as the test looks
// at them.
Compiled filledFrom(const std::vector<std::string_view>& lines) { return Compiled(lines); }

// The two lines hold 14 + 13 = 27 fields, which is two whole elements and one field more. That
// last field, "2+", therefore opens a third element as its name, and the third symbol is empty.
TEST(CompileCatalogue, GroupsFieldsThirteenAtATimeWhateverTheLines) {
  // The first line carries a fourteenth field: it becomes the second element's name, and
  // every later field moves one column on.
  const auto catalogue = filledFrom({" one,a,1,m,g,d,c,r,x,p,b,f,1+,extra", " two,b,2,m,g,d,c,r,x,p,b,f,2+"});
  EXPECT_EQ(catalogue->name[1], "one");
  EXPECT_EQ(catalogue->oxidationStates[1], "1+");
  EXPECT_EQ(catalogue->name[2], "extra");
  EXPECT_EQ(catalogue->symbol[2], "two");
  EXPECT_EQ(catalogue->number[2], "b");
  EXPECT_EQ(catalogue->oxidationStates[2], "f");
  EXPECT_EQ(catalogue->name[3], "2+");
  EXPECT_EQ(catalogue->symbol[3], "");
}

// Here 13 + 12 = 25 fields leave only the last column of element 2 without a text. Slots from 3 up
// get no field at all and must be empty in each of the record columns.
TEST(CompileCatalogue, TooFewFieldsLeaveTheRestEmpty) {
  const auto catalogue = filledFrom({" one,a,1,m,g,d,c,r,x,p,b,f,1+", " two,b,2,m,g,d,c,r,x,p,b,f"});
  EXPECT_EQ(catalogue->fusionHeat[2], "f");
  EXPECT_EQ(catalogue->oxidationStates[2], "");
  for (ElementCatalogue::Column ElementCatalogue::*column : RECORD_COLUMNS) {
    for (std::size_t slot = 3; slot < CATALOGUE_SLOTS; ++slot) {
      EXPECT_EQ((*catalogue.*column)[slot], "") << "slot " << slot;
    }
  }
}

// The ` x` after the closing quote must neither join the name nor count as a field of its own. If
// it did count, "a" would land one column late and "two" would no longer be the second name.
TEST(CompileCatalogue, AQuotedFieldWithGarbageKeepsTheFollowingFieldsInPlace) {
  const auto catalogue = filledFrom({" \"one\" x,a,1,m,g,d,c,r,x,p,b,f,1+", " two,b,2,m,g,d,c,r,x,p,b,f,2+"});
  EXPECT_EQ(catalogue->name[1], "one");
  EXPECT_EQ(catalogue->symbol[1], "a");
  EXPECT_EQ(catalogue->oxidationStates[1], "1+");
  EXPECT_EQ(catalogue->name[2], "two");
}

TEST(CompileCatalogue, TakesAsManyBytesAsItsValuesAndNoMoreThanItHas) {
  const std::vector<std::string_view> lines = {" one,a,1,m,g,d,c,r,x,p,b,f,1+", " \"t,o\",b"};
  // The terms are "one", the eleven one-letter fields, "1+", then "t,o" without its quotes, and
  // "b": 20 bytes. Separating commas, quotes and the leading blanks take no room.
  EXPECT_EQ(catalogueTextBytes(lines), 3u + 11u + 2u + 3u + 1u);
  const auto exact = compileCatalogue<20>(lines);
  EXPECT_EQ(exact.catalogue().name[2], "t,o");
  EXPECT_EQ(exact.catalogue().symbol[2], "b");
  // One byte less than the 20 needed has to be refused with an exception rather than by cutting a
  // text short.
  EXPECT_THROW(compileCatalogue<19>(lines), std::length_error);
}

TEST(CompileCatalogue, AnEmptyCatalogueHasEveryValueEmpty) {
  const ElementCatalogue empty;
  for (ElementCatalogue::Column ElementCatalogue::*column : RECORD_COLUMNS)
    for (std::size_t slot = 0; slot < CATALOGUE_SLOTS; ++slot) EXPECT_EQ((empty.*column)[slot], "");
}

// Holds the program's own catalogue next to a separate read through the same records, so that the
// tests can check both the stored values and where the reading stops.
class RealCatalogue : public testing::Test {
 protected:
  void SetUp() override {
    catalogue_ = programCatalogue();
    RecordReader reader(ELEMENT_RECORDS);
    // One read for each column of each element, 103 * 13 = 1339 in all, with the texts themselves
    // ignored.
    for (std::size_t read = 0; read < ELEMENT_COUNT * RECORD_COLUMNS.size(); ++read) reader.next();
    // The position is noted before the extra read below, so it tells where the last record's last
    // field left the reader.
    lineAfter_ = reader.lineIndex();
    offsetAfter_ = reader.offset();
    readAfter_ = reader.next();
  }
  ElementCatalogue catalogue_;
  std::size_t lineAfter_ = 0, offsetAfter_ = 0;
  std::string readAfter_;
};

TEST_F(RealCatalogue, HoldsTheRecordsAtTheirAtomicNumbers) {
  const ElementCatalogue& c = catalogue_;
  // A column is named by a pointer to member, so one table can check values from different
  // columns.
  struct Slot {
    ElementCatalogue::Column ElementCatalogue::*column;
    std::size_t slot;
    std::string_view text;
  };
  // The samples include the first and last elements, an unknown value, and element 33, whose
  // boiling point is below its melting point.
  const Slot slots[] = {
      {&ElementCatalogue::name, 1, "hydrogen"},
      {&ElementCatalogue::oxidationStates, 1, "1+"},
      {&ElementCatalogue::name, 2, "helium"},
      {&ElementCatalogue::description, 2, "noble gas"},
      {&ElementCatalogue::number, 103, "103"},
      {&ElementCatalogue::name, 103, "lawrencium"},
      {&ElementCatalogue::density, 85, UNKNOWN_VALUE},
      {&ElementCatalogue::boilingPoint, 33, "613"},
      {&ElementCatalogue::meltingPoint, 33, "817"},
      {&ElementCatalogue::description, 4, "alkaline earth metal"},
      {&ElementCatalogue::oxidationStates, 76, "2+ 3+ 4+ 6+ 8+"},
      {&ElementCatalogue::mass, 86, "222"},
      {&ElementCatalogue::symbol, 74, "w"},
  };
  for (const Slot& s : slots) {
    EXPECT_EQ((c.*s.column)[s.slot], s.text) << "slot " << s.slot;
  }
}

// One element is checked in all thirteen columns. Its texts differ from each other, so two columns
// exchanged in the storing order would show.
TEST_F(RealCatalogue, StoresTheFieldsOfALineInTheColumnOrder) {
  const ElementCatalogue& c = catalogue_;
  EXPECT_EQ(c.name[33], "arsenic");
  EXPECT_EQ(c.symbol[33], "as");
  EXPECT_EQ(c.number[33], "33");
  EXPECT_EQ(c.mass[33], "74.9216");
  EXPECT_EQ(c.group[33], "VA");
  EXPECT_EQ(c.description[33], "metalloid");
  EXPECT_EQ(c.configuration[33], "[Ar]3d(10)4s(2)4p(3)");
  EXPECT_EQ(c.radius[33], "125");
  EXPECT_EQ(c.density[33], "5.727");
  EXPECT_EQ(c.meltingPoint[33], "817");
  EXPECT_EQ(c.boilingPoint[33], "613");
  EXPECT_EQ(c.fusionHeat[33], "93.7");
  EXPECT_EQ(c.oxidationStates[33], "3+ 5+ 3-");
}

// An element's slot is its atomic number, so slot 0 belongs to none, and the last slot lies one
// past element 103. Between them no text may be empty: even an unknown value is stored as its
// marker.
TEST_F(RealCatalogue, LeavesSlotsZeroAnd104EmptyInEveryColumn) {
  for (ElementCatalogue::Column ElementCatalogue::*column : RECORD_COLUMNS) {
    EXPECT_EQ((catalogue_.*column)[0], "");
    EXPECT_EQ((catalogue_.*column)[CATALOGUE_SLOTS - 1], "");
    for (std::size_t slot = 1; slot <= ELEMENT_COUNT; ++slot) {
      EXPECT_NE((catalogue_.*column)[slot], "") << "slot " << slot;
    }
  }
}

// After the last field the reader stands at the start of the line after the records, index 103. A
// surplus field in any record would leave it still inside the last one.
TEST_F(RealCatalogue, ReadsExactlyTheRecordsFields) {
  EXPECT_EQ(lineAfter_, ELEMENT_COUNT);
  EXPECT_EQ(offsetAfter_, 0u);
  EXPECT_EQ(readAfter_, "");
}

}  // namespace
