// What the plain host tells at each wait: new rows only, one field a line, the prompt open.
#include "platform/plain/plain_transcript.h"

#include <gtest/gtest.h>

#include "tests/support/written_screen.h"

namespace {

TEST(PlainTranscript, TellsOnlyWhatIsNewOneFieldALine) {
  PlainTranscript transcript({});
  Screen screen = writtenScreen(
      {{{2, 5}, "Fe"}, {{4, 7}, "Heat of Fusion: 13.8 kJ/mol      Description: transition element"}});
  EXPECT_EQ(transcript.tell(screen, Moment::PollKey),
            "Fe\nHeat of Fusion: 13.8 kJ/mol\nDescription: transition element\n");
  EXPECT_EQ(transcript.tell(screen, Moment::PollKey), "") << "nothing new";
  screen.moveCursor(2, 5);
  screen.writeText("Zn");
  EXPECT_EQ(transcript.tell(screen, Moment::PollKey), "Zn\n") << "a row that changed, whole";
  screen.clearScreen();
  EXPECT_EQ(transcript.tell(screen, Moment::PollKey), "") << "blank rows are not told";
  screen.moveCursor(2, 5);
  screen.writeText("Zn");
  EXPECT_EQ(transcript.tell(screen, Moment::PollKey), "Zn\n") << "a row again after it was blank";
}

TEST(PlainTranscript, AfterAScrollOnlyTheRowsThatCameIn) {
  PlainTranscript transcript({});
  Screen screen =
      writtenScreen({{{1, 1}, "top"}, {{20, 1}, "a"}, {{21, 1}, "b"}, {{24, 1}, "c"}, {{25, 1}, "status"}});
  transcript.tell(screen, Moment::PollKey);
  screen.moveCursor(24, 1);
  screen.newLine();
  screen.writeText("d");
  screen.newLine();
  screen.writeText("e");
  EXPECT_EQ(transcript.tell(screen, Moment::PollKey), "d\ne\n");
  screen.moveCursor(25, 1);
  screen.writeText("STATUS");
  EXPECT_EQ(transcript.tell(screen, Moment::PollKey), "STATUS\n") << "row 25 never scrolls";
}

TEST(PlainTranscript, AnEditedLinesPromptComesLastWithoutALineEnd) {
  PlainTranscript transcript({});
  Screen screen = writtenScreen({{{5, 1}, "Menu"}, {{23, 17}, "What is the name of the element? "}});
  EXPECT_EQ(transcript.tell(screen, Moment::EditKey), "Menu\nWhat is the name of the element? ");
  // What was typed shows on the terminal already; the stop's message after it is what is new.
  screen.writeText("ab");
  transcript.seen(screen);
  screen.writeText("*Break*");
  EXPECT_EQ(transcript.tell(screen, Moment::StopMessage), "*Break*\n");
  // A prompt beside another field: the field a line of its own, the prompt open after it.
  PlainTranscript other({});
  const Screen beside = writtenScreen({{{3, 1}, "Score: 3     Name? "}});
  EXPECT_EQ(other.tell(beside, Moment::EditKey), "Score: 3\nName? ");
  // Not at an edited line, the cursor's row is a row like the others.
  PlainTranscript polled({});
  EXPECT_EQ(polled.tell(beside, Moment::PollKey), "Score: 3\nName?\n");
}

TEST(PlainTranscript, MarkersAreSaidAsTheirWords) {
  constexpr SpokenWord WORDS[] = {{"\xC4\xC4\xC4\xC4", "unknown"}};
  PlainTranscript transcript(WORDS);
  const Screen screen = writtenScreen({{{9, 7}, "Density: \xC4\xC4\xC4\xC4 g/cm^3"}});
  EXPECT_EQ(transcript.tell(screen, Moment::PollKey), "Density: unknown g/cm^3\n");
}

}  // namespace
