// The in-memory element catalogue: thirteen text columns indexed by atomic number, and the
// reader that fills it from the record lines.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Slots 0 to 104: slot k holds atomic number k, and slots 0 and 104 stay empty.
inline constexpr std::size_t CATALOGUE_SLOTS = 105;

// Four code-page-437 characters 196: stands where the catalogue has no value, shown like any
// other value and never tested for.
inline constexpr std::string_view UNKNOWN_VALUE = "\xC4\xC4\xC4\xC4";

// Thirteen parallel text columns; slot k of every column belongs to the element with atomic
// number k. Every slot starts empty; loading fills slots 1 to 103 once.
struct ElementCatalogue {
  using Column = std::array<std::string, CATALOGUE_SLOTS>;
  Column name, symbol, number, mass, group, description, configuration, radius, density, meltingPoint,
      boilingPoint, fusionHeat, oxidationStates;
};

// The columns in the order of the fields of a record line.
inline constexpr std::array<ElementCatalogue::Column ElementCatalogue::*, 13> RECORD_COLUMNS = {
    &ElementCatalogue::name,
    &ElementCatalogue::symbol,
    &ElementCatalogue::number,
    &ElementCatalogue::mass,
    &ElementCatalogue::group,
    &ElementCatalogue::description,
    &ElementCatalogue::configuration,
    &ElementCatalogue::radius,
    &ElementCatalogue::density,
    &ElementCatalogue::meltingPoint,
    &ElementCatalogue::boilingPoint,
    &ElementCatalogue::fusionHeat,
    &ElementCatalogue::oxidationStates,
};

// The read position over record lines (a line index and an offset in that line), which only
// moves forward. The lines form one continuous sequence of fields: a line end separates two
// fields exactly as a comma does.
class RecordReader {
 public:
  explicit RecordReader(std::span<const std::string_view> lines) : lines_(lines) {}

  // The next field by the field rules. Past the last line every read gives the empty text, so
  // records with too few fields leave the columns they do not reach empty. A quoted field
  // followed by something other than blanks and then a comma or the line end gives the quoted
  // text; what follows it is dropped up to and including the next comma on its line, or to
  // the line end.
  std::string next();

  // The read position: the index of the line holding the next field (equal to the number of
  // lines once they are all read) and the offset in that line.
  std::size_t lineIndex() const { return line_; }
  std::size_t offset() const { return offset_; }

 private:
  std::span<const std::string_view> lines_;
  std::size_t line_ = 0;
  std::size_t offset_ = 0;
};

// Stores ELEMENT_COUNT times thirteen reads into slots 1 to ELEMENT_COUNT, element by element
// in the order of RECORD_COLUMNS; slots 0 and 104 are not touched.
void fillCatalogue(ElementCatalogue& catalogue, RecordReader& reader);
