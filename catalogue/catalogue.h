// The element catalogue: thirteen text columns indexed by atomic number, built from record
// lines by the field rules, for the program's own records when the program is compiled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "catalogue/element_records.h"
#include "console/read_field.h"

// Slots 0 to 104: slot k holds atomic number k, and slots 0 and 104 stay empty.
inline constexpr std::size_t CATALOGUE_SLOTS = 105;

// Four code-page-437 characters 196: stands where the catalogue has no value, shown like any
// other value and never tested for.
inline constexpr std::string_view UNKNOWN_VALUE = "\xC4\xC4\xC4\xC4";

// Where one value stands in the catalogue's text. Offsets rather than pointers: a catalogue
// built when the program is compiled then holds no address, and loading the program (a
// position-independent executable) has nothing in it to relocate.
struct TextSpan {
  std::uint16_t offset = 0, length = 0;
};
using ColumnSpans = std::array<TextSpan, CATALOGUE_SLOTS>;

// The empty column: every slot the empty text.
inline constexpr ColumnSpans NO_SPANS{};

// Thirteen parallel text columns; slot k of every column belongs to the element with atomic
// number k. A catalogue is a view of the text and spans that `compileCatalogue` built; one
// made empty has every slot empty.
struct ElementCatalogue {
  class Column {
   public:
    Column() = default;
    Column(const char* text, const ColumnSpans& spans) : text_(text), spans_(&spans) {}
    std::string_view operator[](std::size_t slot) const {
      const TextSpan span = (*spans_)[slot];
      return {text_ + span.offset, span.length};
    }

   private:
    const char* text_ = "";
    const ColumnSpans* spans_ = &NO_SPANS;
  };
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

static_assert(ELEMENT_COUNT + 2 == CATALOGUE_SLOTS, "slots 0 and 104 stay empty");

// The read position over record lines (a line index and an offset in that line), which only
// moves forward. The lines form one continuous sequence of fields: a line end separates two
// fields exactly as a comma does.
class RecordReader {
 public:
  constexpr explicit RecordReader(std::span<const std::string_view> lines) : lines_(lines) {}

  // The next field by the field rules, as the piece of its line that is its text. Past the
  // last line every read gives the empty text, so records with too few fields leave the
  // columns they do not reach empty. A quoted field followed by something other than blanks
  // and then a comma or the line end gives the quoted text; what follows it is dropped up to
  // and including the next comma on its line, or to the line end.
  constexpr std::string_view next() {
    if (line_ >= lines_.size()) return {};
    const std::string_view line = lines_[line_];
    const FieldCut field = cutField(line, offset_);
    if (endsLine(field, line)) {
      ++line_;
      offset_ = 0;
    } else {
      offset_ = field.next;
    }
    return line.substr(field.start, field.length);
  }

  // The read position: the index of the line holding the next field (equal to the number of
  // lines once they are all read) and the offset in that line.
  constexpr std::size_t lineIndex() const { return line_; }
  constexpr std::size_t offset() const { return offset_; }

 private:
  // Whether the field just cut used up its line: it ended at the line end, or it was
  // malformed and nothing but the dropped rest of the line, without a comma, came after it.
  static constexpr bool endsLine(const FieldCut& field, std::string_view line) {
    switch (field.end) {
      case FieldEnd::Comma:
        return false;
      case FieldEnd::LineEnd:
        return true;
      case FieldEnd::Unexpected:
        return line[field.next - 1] != ',';
    }
    return true;
  }

  std::span<const std::string_view> lines_;
  std::size_t line_ = 0;
  std::size_t offset_ = 0;
};

// The bytes of all the values the catalogue takes from `lines`: ELEMENT_COUNT times thirteen
// reads, element by element in the order of RECORD_COLUMNS. The fields of one element come
// from one line only because each line holds exactly thirteen; the count alone groups them.
constexpr std::size_t catalogueTextBytes(std::span<const std::string_view> lines) {
  RecordReader reader(lines);
  std::size_t bytes = 0;
  for (std::size_t read = 0; read < ELEMENT_COUNT * RECORD_COLUMNS.size(); ++read)
    bytes += reader.next().size();
  return bytes;
}

// The values one after the other (`Bytes` at least their total), and where each stands.
template <std::size_t Bytes>
struct CompiledCatalogue {
  std::array<char, Bytes> text{};
  std::array<ColumnSpans, RECORD_COLUMNS.size()> spans{};

  // The catalogue of these values; it views this object, which must outlive it.
  ElementCatalogue catalogue() const {
    ElementCatalogue catalogue;
    for (std::size_t column = 0; column < RECORD_COLUMNS.size(); ++column)
      catalogue.*RECORD_COLUMNS[column] = ElementCatalogue::Column(text.data(), spans[column]);
    return catalogue;
  }
};

// Stores the reads of `catalogueTextBytes` into slots 1 to ELEMENT_COUNT; slots 0 and 104
// stay empty. The values of one column stand together, in the order of the slots, so that a
// search, which reads one column, reads few lines of memory. Evaluated when the program is
// compiled, a text that does not fit is an error there.
template <std::size_t Bytes>
constexpr CompiledCatalogue<Bytes> compileCatalogue(std::span<const std::string_view> lines) {
  constexpr std::size_t COLUMNS = RECORD_COLUMNS.size();
  std::array<std::size_t, COLUMNS> next{};  // where each column's next value goes
  RecordReader sizes(lines);
  for (std::size_t slot = 1; slot <= ELEMENT_COUNT; ++slot)
    for (std::size_t column = 0; column < COLUMNS; ++column) next[column] += sizes.next().size();
  std::size_t start = 0;
  for (std::size_t& column : next) start += std::exchange(column, start);
  if (start > Bytes || start > UINT16_MAX)
    throw std::length_error("the catalogue's values do not fit its text");

  CompiledCatalogue<Bytes> compiled;
  RecordReader reader(lines);
  for (std::size_t slot = 1; slot <= ELEMENT_COUNT; ++slot) {
    for (std::size_t column = 0; column < COLUMNS; ++column) {
      const std::string_view value = reader.next();
      compiled.spans[column][slot] = {static_cast<std::uint16_t>(next[column]),
                                      static_cast<std::uint16_t>(value.size())};
      for (const char c : value) compiled.text[next[column]++] = c;
    }
  }
  return compiled;
}
