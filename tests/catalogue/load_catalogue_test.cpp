// The start sequence in its order: graphics screen, wait message, bell, then the catalogue.
#include "catalogue/load_catalogue.h"

#include <gtest/gtest.h>

#include "console/screen_text.h"
#include "tests/support/headless_host.h"

namespace {

// Loads the catalogue through a console on a headless host, then checks what the host recorded,
// the screen left behind and the arrays returned. The screen recorded with the bell must already
// show the message, which fixes their order. Indexes 0 and 104 lie just outside the filled entries
// and stay empty.
TEST(LoadCatalogue, BellSoundsOnceOnTheWaitMessageThenTheCatalogueIsTheProgramsOwn) {
  HeadlessHost host;
  Console console(host, host);
  const ElementCatalogue catalogue = loadCatalogue(console);

  ASSERT_EQ(host.bells.size(), 1u);
  EXPECT_EQ(screenTextRows(host.bells[0])[0], "Accesing data...please wait.");
  EXPECT_EQ(host.bells[0].mode(), ScreenMode::GraphicsMode);
  EXPECT_TRUE(host.frames.empty()) << "loading shows nothing by itself and reads no key";
  EXPECT_EQ(console.screen().mode(), ScreenMode::GraphicsMode);
  EXPECT_EQ(screenTextRows(console.screen())[0], "Accesing data...please wait.");
  EXPECT_EQ(catalogue.name[1], "hydrogen");
  EXPECT_EQ(catalogue.oxidationStates[103], "N/A");
  EXPECT_EQ(catalogue.name[0], "");
  EXPECT_EQ(catalogue.name[104], "");
}

}  // namespace
