// The one-shot lookups: the queries found as the searches find them, the report sheet drawn by
// the program itself and read back as text, the fields one labelled line each, or as JSON.
#include "lookup/one_shot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/element_records.h"
#include "catalogue/load_catalogue.h"
#include "console/cp437.h"
#include "console/read_field.h"
#include "console/screen_text.h"
#include "lookup/lookup.h"
#include "lookup/menu_items.h"
#include "lookup/quoted_text.h"

namespace {

// The loading's wait message and bell have nowhere to go: nothing is shown.
class NoPicture : public Presenter {
 public:
  void present(const Screen&, Moment) override {}
  void bell(const Screen&) override {}
  bool outputIsConsole() const override { return false; }
  EndingNotes restore() override { return {}; }
};

// The sheets are drawn without their key wait, so no key is ever read; a read finds one.
class AnyKey : public KeySource {
 public:
  KeyRead nextKeystroke(KeyWait) override { return KeyRead::of(Keystroke::character(' ')); }
  void discardTypeAhead() override {}
  void pause(int) override {}
  bool inputIsConsole() const override { return false; }
};

// How a field's value is written: as the catalogue holds it, or as the sheet shows a symbol;
// in JSON a number field is a JSON number.
enum class FieldKind { Text, Symbol, Number };

// The thirteen fields in the order of a record line: the JSON name, the label of a plain
// line, and the unit the report sheet writes after the value.
// clang-format off
struct OneShotField {
  std::string_view jsonName, label;
  ElementCatalogue::Column ElementCatalogue::*column;
  FieldKind kind;
  std::string_view unit;
};
constexpr std::array<OneShotField, 13> FIELDS = {{
    {"name",                   "Name",                   &ElementCatalogue::name,            FieldKind::Text,   ""},
    {"symbol",                 "Symbol",                 &ElementCatalogue::symbol,          FieldKind::Symbol, ""},
    {"atomic_number",          "Atomic number",          &ElementCatalogue::number,          FieldKind::Number, ""},
    {"atomic_mass",            "Atomic mass",            &ElementCatalogue::mass,            FieldKind::Number, ""},
    {"group",                  "Group",                  &ElementCatalogue::group,           FieldKind::Text,   ""},
    {"description",            "Description",            &ElementCatalogue::description,     FieldKind::Text,   ""},
    {"electron_configuration", "Electron configuration", &ElementCatalogue::configuration,   FieldKind::Text,   ""},
    {"atomic_radius",          "Atomic radius",          &ElementCatalogue::radius,          FieldKind::Number, " picometers"},
    {"density",                "Density",                &ElementCatalogue::density,         FieldKind::Number, " g/cm^3"},
    {"melting_point",          "Melting point",          &ElementCatalogue::meltingPoint,    FieldKind::Number, " deg. Celcius"},
    {"boiling_point",          "Boiling point",          &ElementCatalogue::boilingPoint,    FieldKind::Number, " deg. Celcius"},
    {"heat_of_fusion",         "Heat of fusion",         &ElementCatalogue::fusionHeat,      FieldKind::Number, " kJ/mol"},
    {"oxidation_states",       "Major oxidation states", &ElementCatalogue::oxidationStates, FieldKind::Text,   ""},
}};
// clang-format on

// Where the catalogue has no value: its marker, and the "N/A" of the noble gases' oxidation
// states.
bool noValue(std::string_view text) { return text == UNKNOWN_VALUE || text == "N/A"; }

// The query as a typed line gives it: the field rule drops the blanks around it; a query
// that is not one field (a comma) gives none, as the line input would not accept it.
std::optional<std::string> queryField(std::string_view argument) {
  Field field = readField(argument, 0);
  if (field.end != FieldEnd::LineEnd) return std::nullopt;
  return std::move(field.text);
}

// Digits only: the number search. Otherwise the symbol search, then the name search.
int elementOf(const ElementCatalogue& catalogue, std::string_view argument) {
  const std::optional<std::string> query = queryField(argument);
  if (!query) return 0;
  if (allDigits(*query)) return findElement(catalogue, searchRuleFor(&ElementCatalogue::number), *query);
  if (const int bySymbol = findElement(catalogue, searchRuleFor(&ElementCatalogue::symbol), *query))
    return bySymbol;
  return findElement(catalogue, searchRuleFor(&ElementCatalogue::name), *query);
}

// The edits (a character put in, left out, changed, or two neighbours swapped) that turn one
// text into the other, counted only up to `bound`: anything further is `bound + 1`. The
// three rows of the distance table (the one before the last, the last, and this one) are
// the caller's, kept from one comparison to the next.
struct EditRows {
  std::vector<std::size_t> older, last, row;
};
std::size_t editsBetween(std::string_view a, std::string_view b, std::size_t bound, EditRows& rows) {
  const std::size_t apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (apart > bound) return bound + 1;
  auto& [older, last, row] = rows;
  for (auto* r : {&older, &last, &row}) r->assign(b.size() + 1, 0);
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        row[j] = std::min(row[j], older[j - 2] + 1);
    }
    std::swap(older, last);
    std::swap(last, row);
  }
  return std::min(last[b.size()], bound + 1);
}

// The name or symbol (as the sheet shows it) nearest the query, when one is one or two edits
// away and the query is long enough for that to be a likeness: a one-letter query is one
// edit from every one-letter symbol, so a query allows one edit for every two of its
// characters beyond the first, at most two. Numbers have no near misses. The nearest wins,
// then the lower atomic number, then the name before the symbol.
std::optional<std::string> nearMiss(const ElementCatalogue& catalogue, std::string_view argument) {
  const std::optional<std::string> query = queryField(argument);
  if (!query || query->empty() || allDigits(*query)) return std::nullopt;
  const std::size_t allowed = std::min<std::size_t>(2, (query->size() - 1) / 2);
  if (allowed == 0) return std::nullopt;
  const std::string folded = foldInput(*query);
  std::optional<std::string> nearest;
  std::size_t nearestEdits = allowed + 1;
  EditRows rows;
  for (int n = 1; n <= static_cast<int>(ELEMENT_COUNT); ++n) {
    for (const bool symbol : {false, true}) {
      const std::string_view candidate = symbol ? catalogue.symbol[n] : catalogue.name[n];
      const std::size_t edits = editsBetween(folded, candidate, allowed, rows);
      if (edits >= nearestEdits) continue;
      nearestEdits = edits;
      nearest = symbol ? shownSymbol(candidate) : candidate;
    }
  }
  return nearest;
}

// The rows down to the last one with anything on it, each ended by a line end.
std::string sheetText(const Screen& screen) {
  const auto rows = screenTextRows(screen);
  std::size_t used = rows.size();
  while (used > 0 && rows[used - 1].empty()) --used;
  std::string text;
  for (std::size_t r = 0; r < used; ++r) text += rows[r] + '\n';
  return text;
}

// Two lower-case hexadecimal digits, as both JSON's and the terminal's escapes write a byte.
void appendHex(std::string& out, std::uint8_t byte) {
  static constexpr char HEX[] = "0123456789abcdef";
  out += HEX[byte >> 4];
  out += HEX[byte & 15];
}

// A catalogue text in UTF-8 (its code page's characters), with a JSON string's escapes when
// it goes inside one.
void appendText(std::string& out, std::string_view text, bool jsonEscapes) {
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (jsonEscapes && (c == '"' || c == '\\')) {
      out += '\\';
      out += c;
    } else if (jsonEscapes && code < 0x20) {
      out += "\\u00";
      appendHex(out, code);
    } else if (code < 0x80) {
      out += c;
    } else {
      appendUtf8(out, CP437_TO_UNICODE[code]);
    }
  }
}

// JSON's number: an optional minus, an integer part without leading zeros, then optional
// fraction and exponent.
bool isJsonNumber(std::string_view text) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t integerStart = i;
  const std::size_t integerDigits = digits();
  if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == '0')) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (digits() == 0) return false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == text.size();
}

// One field's value in JSON: null where the catalogue has none, a number field as a JSON
// number written with the catalogue's own digits (`4.00260` stays `4.00260`), any other as a
// string. A number field whose text is no JSON number stays a string rather than be changed.
void appendJsonValue(std::string& out, const OneShotField& field, std::string_view text) {
  if (noValue(text)) {
    out += "null";
  } else if (field.kind == FieldKind::Number && isJsonNumber(text)) {
    out += text;
  } else {
    out += '"';
    appendText(out, field.kind == FieldKind::Symbol ? shownSymbol(text) : text, true);
    out += '"';
  }
}

// The element's fields as one JSON object on a line of its own, in the order of FIELDS.
std::string jsonObject(const ElementCatalogue& catalogue, int number) {
  std::string json = "{";
  for (const OneShotField& field : FIELDS) {
    if (json.size() > 1) json += ',';
    json += '"';
    json += field.jsonName;
    json += "\":";
    appendJsonValue(json, field, (catalogue.*field.column)[number]);
  }
  json += "}\n";
  return json;
}

// The element's fields one a line, `Label: value unit`; where the catalogue has no value,
// `unknown` without the unit ("N/A" is the catalogue's text and stays).
std::string plainFields(const ElementCatalogue& catalogue, int number) {
  std::string lines;
  for (const OneShotField& field : FIELDS) {
    const std::string_view text = (catalogue.*field.column)[number];
    lines += field.label;
    lines += ": ";
    if (text == UNKNOWN_VALUE) {
      lines += "unknown";
    } else {
      appendText(lines, field.kind == FieldKind::Symbol ? shownSymbol(text) : text, false);
      lines += field.unit;
    }
    lines += '\n';
  }
  return lines;
}

}  // namespace

namespace {

// The program's catalogue loaded as at start, each sheet drawn on its console as after a search.
class OneShotLookups {
 public:
  OneShotLookups() : console_(picture_, keys_), program_(console_) { program_.load(); }

  // The element's piece in the format, with the empty line that parts it from the one before.
  std::string pieceOf(int number, OneShotFormat format) {
    std::string piece = pieces_++ > 0 && format != OneShotFormat::Json ? "\n" : "";
    switch (format) {
      case OneShotFormat::ReportSheets:
        program_.drawReportOf(number);
        return piece + sheetText(console_.screen());
      case OneShotFormat::PlainFields:
        return piece + plainFields(program_.catalogue(), number);
      case OneShotFormat::Json:
        return jsonObject(program_.catalogue(), number);
    }
    return piece;
  }
  const ElementCatalogue& catalogue() const { return program_.catalogue(); }

 private:
  NoPicture picture_;
  AnyKey keys_;
  Console console_;
  LookupProgram program_;
  int pieces_ = 0;
};

}  // namespace

OneShotResult lookUpQueries(std::span<const std::string_view> queries, OneShotFormat format,
                            OneShotOutput& output) {
  OneShotLookups lookups;
  OneShotResult result;
  for (std::string_view query : queries) {
    if (const int number = elementOf(lookups.catalogue(), query)) {
      if (!output.write(lookups.pieceOf(number, format))) break;
      continue;
    }
    result.errors += "orbitalis: no element \"" + quotedForTerminal(query) + "\"";
    if (const auto near = nearMiss(lookups.catalogue(), query))
      result.errors += " (did you mean \"" + *near + "\"?)";
    result.errors += '\n';
    result.allFound = false;
  }
  return result;
}

void lookUpEveryElement(OneShotFormat format, OneShotOutput& output) {
  OneShotLookups lookups;
  for (int number = 1; number <= static_cast<int>(ELEMENT_COUNT); ++number)
    if (!output.write(lookups.pieceOf(number, format))) return;
}
