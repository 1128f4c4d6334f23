// Reading the record lines field by field into the element catalogue.
#include "catalogue/catalogue.h"

#include <utility>

#include "catalogue/element_records.h"
#include "console/read_field.h"

static_assert(ELEMENT_COUNT + 2 == CATALOGUE_SLOTS, "slots 0 and 104 stay empty");

namespace {

// Whether the field just read used up its line: it ended at the line end, or it was malformed
// and nothing but the dropped rest of the line, without a comma, came after it.
bool endsLine(const Field& field, std::string_view line) {
  switch (field.end) {
    case FieldEnd::Comma:
      return false;
    case FieldEnd::LineEnd:
      return true;
    case FieldEnd::Unexpected:
      // The dropped part after a malformed field ends with the comma that stopped it, if any.
      return line[field.next - 1] != ',';
  }
  return true;
}

}  // namespace

// A field that ends at its line's end moves the read position to the start of the next line,
// so the next field comes from there; past the last line there is nothing left to read.
std::string RecordReader::next() {
  if (line_ >= lines_.size()) return {};
  const std::string_view line = lines_[line_];
  Field field = readField(line, offset_);
  if (endsLine(field, line)) {
    ++line_;
    offset_ = 0;
  } else {
    offset_ = field.next;
  }
  return std::move(field.text);
}

// The fields of one element come from one line only because each line holds exactly thirteen;
// the count alone groups them.
void fillCatalogue(ElementCatalogue& catalogue, RecordReader& reader) {
  for (std::size_t slot = 1; slot <= ELEMENT_COUNT; ++slot) {
    for (ElementCatalogue::Column ElementCatalogue::*column : RECORD_COLUMNS) {
      (catalogue.*column)[slot] = reader.next();
    }
  }
}
