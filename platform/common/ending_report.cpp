// The ending's lines on standard error and its exit status.
#include "platform/common/ending_report.h"

#include "console/host.h"

namespace {

// clang-format off
struct EndingStatus {
  ProgramEndReason reason;
  int status;
};
constexpr EndingStatus ENDING_STATUSES[] = {
    {ProgramEndReason::Quit, 0},         {ProgramEndReason::EndOfInput, 0},
    {ProgramEndReason::Break, 0},        {ProgramEndReason::WindowClosed, 0},
    {ProgramEndReason::OutputClosed, 0}, {ProgramEndReason::FatalError, 1},
    {ProgramEndReason::HostError, 1},
};
// clang-format on

constexpr const char* CARRIAGE_RETURN_HINT =
    "orbitalis: the keys ended inside a line: a line of keys ends with a carriage return (\\r), "
    "as in printf 'sfe\\r' | orbitalis\n";

// The status the table gives an ending; one it does not name is a failure.
int exitStatus(ProgramEndReason reason) {
  for (const auto& entry : ENDING_STATUSES)
    if (entry.reason == reason) return entry.status;
  return 1;
}

// The message as one line, printable characters only; none for no message.
std::string messageLine(const std::string& message) {
  if (message.empty()) return {};
  std::string line;
  for (char c : message)
    if (c >= ' ' && c <= '~') line += c;
  return line + '\n';
}

}  // namespace

// A host error has no screen of its own: its line is ours, not the console's.
EndingReport endingReport(const ProgramEnd& end, const EndingNotes& notes) {
  EndingReport report;
  report.status = exitStatus(end.reason);
  if (end.reason == ProgramEndReason::HostError) {
    report.lines = "orbitalis: " + end.message + "\n";
  } else if (notes.pictureHidden) {
    report.lines = messageLine(end.message);
  }
  if (end.reason == ProgramEndReason::FatalError && notes.keysHadLineFeedsOnly)
    report.lines += CARRIAGE_RETURN_HINT;
  return report;
}
