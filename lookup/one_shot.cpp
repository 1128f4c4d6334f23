// The one-shot lookups: the queries found as the searches find them, the report sheet drawn by
// the program itself and read back as text, or the fields as JSON.
#include "lookup/one_shot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "catalogue/element_records.h"
#include "catalogue/load_catalogue.h"
#include "console/cp437.h"
#include "console/read_field.h"
#include "console/screen_text.h"
#include "lookup/lookup.h"
#include "lookup/menu_items.h"

namespace {

// Keeps the screen of the last key poll: the report sheet as it waits for its key.
class SheetCapture : public Presenter {
 public:
  void present(const Screen& screen, Moment moment) override {
    if (moment == Moment::PollKey) shown = screen;
  }
  void bell(const Screen&) override {}
  bool outputIsConsole() const override { return false; }
  void restore() override {}
  Screen shown;
};

// Every key read finds a key, so each sheet's wait ends at once and the menu comes back.
class AnyKey : public KeySource {
 public:
  KeyRead nextKeystroke(KeyWait) override { return KeyRead::of(Keystroke::character(' ')); }
  void discardTypeAhead() override {}
  void pause(int) override {}
  bool inputIsConsole() const override { return false; }
};

// The JSON names of the fields, in the order of a record line.
// clang-format off
struct JsonField {
  std::string_view name;
  ElementCatalogue::Column ElementCatalogue::*column;
};
constexpr std::array<JsonField, 13> JSON_FIELDS = {{
    {"name",                   &ElementCatalogue::name},
    {"symbol",                 &ElementCatalogue::symbol},
    {"atomic_number",          &ElementCatalogue::number},
    {"atomic_mass",            &ElementCatalogue::mass},
    {"group",                  &ElementCatalogue::group},
    {"description",            &ElementCatalogue::description},
    {"electron_configuration", &ElementCatalogue::configuration},
    {"atomic_radius",          &ElementCatalogue::radius},
    {"density",                &ElementCatalogue::density},
    {"melting_point",          &ElementCatalogue::meltingPoint},
    {"boiling_point",          &ElementCatalogue::boilingPoint},
    {"heat_of_fusion",         &ElementCatalogue::fusionHeat},
    {"oxidation_states",       &ElementCatalogue::oxidationStates},
}};
// clang-format on

// A query of digits and nothing else asks for an atomic number; an empty one does not.
bool digitsOnly(std::string_view query) {
  if (query.empty()) return false;
  for (char c : query)
    if (c < '0' || c > '9') return false;
  return true;
}

// The query is read as a typed line is: the field rule drops the blanks around it, and a
// query that is not one field (a comma) names nothing, as the line input would not accept it.
// Digits only: the number search. Otherwise the symbol search, then the name search.
int elementOf(const ElementCatalogue& catalogue, std::string_view argument) {
  const Field field = readField(argument, 0);
  if (field.end != FieldEnd::LineEnd) return 0;
  const std::string_view query = field.text;
  if (digitsOnly(query)) return findElement(catalogue, searchRuleFor(&ElementCatalogue::number), query);
  if (const int bySymbol = findElement(catalogue, searchRuleFor(&ElementCatalogue::symbol), query))
    return bySymbol;
  return findElement(catalogue, searchRuleFor(&ElementCatalogue::name), query);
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

// A catalogue text as a JSON string: the code page's characters in UTF-8, with the escapes
// JSON requires; the unknown marker is null.
void appendJsonValue(std::string& out, std::string_view text) {
  if (text == UNKNOWN_VALUE) {
    out += "null";
    return;
  }
  out += '"';
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (code < 0x20) {
      out += "\\u00";
      appendHex(out, code);
    } else if (code < 0x80) {
      out += c;
    } else {
      appendUtf8(out, CP437_TO_UNICODE[code]);
    }
  }
  out += '"';
}

// The element's fields as one JSON object on a line of its own, in the order of JSON_FIELDS.
std::string jsonObject(const ElementCatalogue& catalogue, int number) {
  std::string json = "{";
  for (const JsonField& field : JSON_FIELDS) {
    if (json.size() > 1) json += ',';
    json += '"';
    json += field.name;
    json += "\":";
    appendJsonValue(json, (catalogue.*field.column)[number]);
  }
  json += "}\n";
  return json;
}

// Characters a terminal acts on or that turn the text around it, as ranges.
struct CharacterRange {
  char32_t first, last;
};
// clang-format off
constexpr CharacterRange INVISIBLE_CONTROLS[] = {
    {0x0080, 0x009F},  // C1 controls
    {0x061C, 0x061C},  // the Arabic letter mark
    {0x200B, 0x200F},  // zero-width space and joiners, direction marks
    {0x2028, 0x202E},  // line and paragraph separators, embeddings and overrides
    {0x2060, 0x206F},  // word joiner, invisible operators, isolates
    {0xFEFF, 0xFEFF},  // the byte order mark
};
// clang-format on

// Such a character would act on the terminal, or hide what follows it, rather than show.
bool invisibleControl(char32_t c) {
  return std::any_of(std::begin(INVISIBLE_CONTROLS), std::end(INVISIBLE_CONTROLS),
                     [c](const CharacterRange& r) { return c >= r.first && c <= r.last; });
}

}  // namespace

std::string quotedForTerminal(std::string_view query) {
  std::string quoted;
  while (!query.empty()) {
    const auto byte = static_cast<std::uint8_t>(query[0]);
    std::size_t taken = 1;
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += query[0];
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += query[0];
    } else if (const Utf8Extent read = readUtf8(query);
               byte >= 0x80 && read.kind == Utf8Extent::Kind::Complete && !invisibleControl(read.character)) {
      quoted.append(query.substr(0, read.length));
      taken = read.length;
    } else {
      quoted += "\\x";
      appendHex(quoted, byte);
    }
    query.remove_prefix(taken);
  }
  return quoted;
}

// The program loads its catalogue as at start and draws each sheet as after a search; the
// capture keeps the screen the sheet waits on.
std::optional<OneShotRequest> oneShotRequest(std::span<const std::string_view> args) {
  OneShotRequest request;
  bool optionsEnded = false;
  for (std::string_view arg : args) {
    if (optionsEnded || !arg.starts_with('-'))
      request.queries.push_back(arg);
    else if (arg == "--")
      optionsEnded = true;
    else if (arg == "--json")
      request.format = OneShotFormat::Json;
    else
      return std::nullopt;
  }
  if (request.queries.empty()) return std::nullopt;
  return request;
}

OneShotResult lookUpQueries(std::span<const std::string_view> queries, OneShotFormat format) {
  SheetCapture capture;
  AnyKey keys;
  Console console(capture, keys);
  LookupProgram program(console);
  program.load();  // the wait message and the bell go to the capture, which shows nothing
  OneShotResult result;
  bool firstSheet = true;
  for (std::string_view query : queries) {
    const int number = elementOf(program.catalogue(), query);
    if (number == 0) {
      result.errors += "orbitalis: no element \"" + quotedForTerminal(query) + "\"\n";
      result.allFound = false;
      continue;
    }
    if (format == OneShotFormat::Json) {
      result.output += jsonObject(program.catalogue(), number);
      continue;
    }
    program.showReportOf(number);
    if (!firstSheet) result.output += '\n';
    firstSheet = false;
    result.output += sheetText(capture.shown);
  }
  return result;
}
