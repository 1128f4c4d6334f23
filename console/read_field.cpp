// The field rules of a typed line, with its text taken out of the line.
#include "console/read_field.h"

Field readField(std::string_view line, std::size_t position) {
  const FieldCut cut = cutField(line, position);
  return {std::string(line.substr(cut.start, cut.length)), cut.next, cut.end};
}
