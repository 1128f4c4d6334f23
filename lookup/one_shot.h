// One-shot lookups from the command line: each query's report sheet as text, its fields one
// labelled line each, or the element's thirteen fields as one JSON object, without the menu.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class OneShotFormat {
  ReportSheets,  // the sheet's rows as the interactive program shows them
  PlainFields,   // one field a line, `Label: value`, for screen readers and scripts alike
  Json,          // one JSON object a line
};

// Where the one-shot text goes, piece by piece as it is made (one sheet, one element's lines
// or one JSON line at a time), so that the first element's text leaves before the second is
// looked up and no more than one piece is ever held.
class OneShotOutput {
 public:
  virtual ~OneShotOutput() = default;
  // False once nothing more is wanted (the reader went away, or the write failed): the
  // lookups stop there.
  virtual bool write(std::string_view piece) = 0;
};

// What the one-shot lookups leave for the end.
struct OneShotResult {
  std::string errors;  // for standard error: one line per query that names no element
  bool allFound = true;
};

// A query is read as a typed line is (the blanks around it dropped; more than one field names
// nothing). Digits only are an atomic number, compared as the number search compares; any
// other is a symbol, else a name, each compared as those searches compare. Each element found
// gives its piece in the order of the queries: its report sheet (the rows of the sheet above
// its "Press any key..." row, trailing blank rows dropped), its labelled fields or its JSON
// line; an empty line parts two sheets or two elements' fields. Each query that names no
// element gives `orbitalis: no element "QUERY"` in `errors`, with the nearest name or symbol
// when one is one or two edits away: ` (did you mean "aluminum"?)`. Once `output` wants no
// more, the remaining queries are not looked up.
OneShotResult lookUpQueries(std::span<const std::string_view> queries, OneShotFormat format,
                            OneShotOutput& output);

// Every element, hydrogen to lawrencium, as `lookUpQueries` gives each one.
void lookUpEveryElement(OneShotFormat format, OneShotOutput& output);
