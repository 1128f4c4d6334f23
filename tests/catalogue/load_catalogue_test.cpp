// The start sequence in its order: graphics screen, wait message, bell, then the reads.
#include "catalogue/load_catalogue.h"

#include <gtest/gtest.h>

#include "catalogue/element_records.h"
#include "console/screen_text.h"
#include "tests/support/headless_host.h"

namespace {

// Notes, at the bell, how far the records had been read.
class BellWatch : public HeadlessHost {
 public:
  BellWatch(const RecordReader& reader, const ElementCatalogue& catalogue)
      : reader_(reader), catalogue_(catalogue) {}
  void bell(const Screen& now) override {
    HeadlessHost::bell(now);
    readAtBell = reader_.lineIndex() != 0 || reader_.offset() != 0 || !catalogue_.name[1].empty();
  }
  bool readAtBell = true;

 private:
  const RecordReader& reader_;
  const ElementCatalogue& catalogue_;
};

TEST(LoadCatalogue, BellSoundsOnceBeforeTheFirstReadThenEveryFieldIsRead) {
  ElementCatalogue catalogue;
  RecordReader reader(ELEMENT_RECORDS);
  BellWatch host(reader, catalogue);
  Console console(host, host);
  loadCatalogue(console, catalogue, reader);

  ASSERT_EQ(host.bells.size(), 1u);
  EXPECT_FALSE(host.readAtBell);
  EXPECT_EQ(screenTextRows(host.bells[0])[0], "Accesing data...please wait.");
  EXPECT_EQ(reader.lineIndex(), ELEMENT_COUNT) << "all 1,339 fields and no more were read";
  EXPECT_TRUE(host.frames.empty()) << "loading shows nothing by itself and reads no key";
  EXPECT_EQ(console.screen().mode(), ScreenMode::GraphicsMode);
  EXPECT_EQ(screenTextRows(console.screen())[0], "Accesing data...please wait.");
  EXPECT_EQ(catalogue.name[1], "hydrogen");
  EXPECT_EQ(catalogue.oxidationStates[103], "N/A");
  EXPECT_EQ(catalogue.name[0], "");
  EXPECT_EQ(catalogue.name[104], "");
}

}  // namespace
