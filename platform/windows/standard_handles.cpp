// Standard handles at the start, whole writes of the output, and redirected keys.
#include "platform/windows/standard_handles.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>

#include "console/stop.h"

namespace {

// The system's own words for an error, on one line.
std::string describeError(DWORD error) {
  char* text = nullptr;
  const DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string said = size > 0 ? std::string(text, size) : "error " + std::to_string(error);
  LocalFree(text);
  while (!said.empty() &&
         (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.'))
    said.pop_back();
  return said;
}

// A pipe whose reader has gone is not a failure of ours (wine reports it as not connected).
bool readerGone(DWORD error) {
  return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

// All of `bytes` to standard output; the error that stopped it, or 0.
DWORD writeWhole(std::string_view bytes) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (!WriteFile(output, bytes.data(), chunk, &written, nullptr)) return GetLastError();
    bytes.remove_prefix(written);
  }
  return 0;
}

// UTF-8 to a console as UTF-16, so that a sheet's degree sign shows as one.
DWORD writeToConsole(std::string_view text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  DWORD written = 0;
  if (!WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), wide.data(), static_cast<DWORD>(wide.size()), &written,
                     nullptr))
    return GetLastError();
  return 0;
}

}  // namespace

void prepareStandardHandles() {
  constexpr DWORD HANDLES[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (const DWORD which : HANDLES) {
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    const HANDLE null = CreateFileW(L"NUL", which == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (null != INVALID_HANDLE_VALUE) SetStdHandle(which, null);
  }
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool isConsole(DWORD standardHandle) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(standardHandle), &mode) != FALSE;
}

OutputWrite writeToStandardOutput(std::string_view text) {
  const DWORD error = isConsole(STD_OUTPUT_HANDLE) ? writeToConsole(text) : writeWhole(text);
  if (error == 0) return OutputWrite::Written;
  if (readerGone(error)) return OutputWrite::ReaderGone;
  std::fprintf(stderr, "orbitalis: cannot write to standard output: %s\n", describeError(error).c_str());
  return OutputWrite::Failed;
}

int printToStandardOutput(std::string_view text) {
  return writeToStandardOutput(text) == OutputWrite::Failed ? 1 : 0;
}

void writeSnapshot(std::string_view bytes) {
  const DWORD error = writeWhole(bytes);
  if (error == 0) return;
  if (readerGone(error)) throw ProgramEnd{ProgramEndReason::OutputClosed, {}};
  throw ProgramEnd{ProgramEndReason::HostError, "cannot write to standard output: " + describeError(error)};
}

// A pipe whose writer has gone has ended, as a file does at its end; any other failure
// (standard input a folder) ends the program as an error.
KeyRead PipedKeys::nextKeystroke(KeyWait) {
  while (next_ == filled_ && !ended_) {
    DWORD read = 0;
    if (!ReadFile(handle_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &read, nullptr)) {
      const DWORD error = GetLastError();
      if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF)
        throw ProgramEnd{ProgramEndReason::HostError, "cannot read standard input: " + describeError(error)};
      read = 0;
    }
    if (read == 0) {
      ended_ = true;
      break;
    }
    next_ = 0;
    filled_ = read;
    lineEnds_.note(buffer_.data(), filled_);
  }
  if (next_ == filled_) return KeyRead::endOfInput();
  return KeyRead::of(Keystroke::character(buffer_[next_++]));
}
