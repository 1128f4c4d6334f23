// The fuzz entries: plain functions that take any bytes, drive one parser or the whole
// program with them and check the invariants that must hold for every input. Each returns
// what was broken, or nullptr. ctest runs them as seeded, bounded loops; tools/fuzz.sh
// builds each one into a libFuzzer target for long runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/keys.h"

// The field reader on the bytes as one line, read field by field from every position: each
// field's text and end follow from the characters the field covers, and the reads move on.
const char* fuzzFieldReader(const std::uint8_t* data, std::size_t size);

// The line editor on keystrokes made from the bytes: the line stays within 255 characters,
// the position within the line, and every reported change starts where the lines differ.
const char* fuzzLineEditor(const std::uint8_t* data, std::size_t size);

// inputLine on the console, from a place and a prompt chosen by the first bytes: the cursor
// stays on the screen, the edited line is shown around the cursor as the editor holds it,
// the result is the line's one field, and the input ends only by Enter, break or its end.
const char* fuzzLineInput(const std::uint8_t* data, std::size_t size);

// The terminal decoder: the invariants of its own entry, and besides them, quiet time below
// the timeout between the bytes changes nothing, and quiet alone never makes a key.
const char* fuzzDecoder(const std::uint8_t* data, std::size_t size);

// The whole program on keystrokes made from the bytes: every frame has its cursor on the
// screen, the call depth stays the same at every menu, and it ends for the reason the keys
// give: a quit or break right after the key that asked for it, else once all are read.
const char* fuzzProgram(const std::uint8_t* data, std::size_t size);

// Keystrokes as the entries make them from bytes: most bytes are their own character; 0xFF
// makes the next byte an extended key of the editing and menu tables, or Ctrl-Break.
std::vector<Keystroke> keystrokesFromBytes(const std::uint8_t* data, std::size_t size);
