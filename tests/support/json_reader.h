// A strict reader of one JSON object whose values are strings, numbers or null, to check what
// the program prints with --json without trusting the code that wrote it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "console/cp437.h"

// A value as it was written: a string's text after its escapes, a number's own digits.
struct JsonValue {
  enum class Kind { Null, String, Number } kind = Kind::Null;
  std::string text;

  static JsonValue null() { return {}; }
  static JsonValue string(std::string text) { return {Kind::String, std::move(text)}; }
  static JsonValue number(std::string digits) { return {Kind::Number, std::move(digits)}; }
  bool operator==(const JsonValue&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const JsonValue& value) {
  switch (value.kind) {
    case JsonValue::Kind::Null:
      return out << "null";
    case JsonValue::Kind::String:
      return out << '"' << value.text << '"';
    case JsonValue::Kind::Number:
      return out << value.text;
  }
  return out;
}

using JsonObject = std::map<std::string, JsonValue>;

namespace json_detail {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The whole text must be one object: no duplicate keys, nothing but blanks after it.
  std::optional<JsonObject> object() {
    JsonObject result;
    skipBlanks();
    if (!take('{')) return std::nullopt;
    skipBlanks();
    if (take('}')) return finished(result);
    for (;;) {
      skipBlanks();
      std::optional<std::string> key = string();
      skipBlanks();
      if (!key || !take(':')) return std::nullopt;
      skipBlanks();
      JsonValue value;
      if (text_.substr(at_, 4) == "null") {
        at_ += 4;
      } else if (std::optional<std::string> number = numberText()) {
        value = JsonValue::number(*number);
      } else if (std::optional<std::string> text = string()) {
        value = JsonValue::string(*text);
      } else {
        return std::nullopt;
      }
      if (!result.emplace(*key, value).second) return std::nullopt;
      skipBlanks();
      if (take('}')) return finished(result);
      if (!take(',')) return std::nullopt;
    }
  }

 private:
  std::optional<JsonObject> finished(const JsonObject& result) {
    skipBlanks();
    return at_ == text_.size() ? std::optional(result) : std::nullopt;
  }
  void skipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  std::size_t digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ - start;
  }
  // A number as JSON writes one (a minus, no leading zero, a fraction and an exponent each
  // with digits), as its text; none, and nothing taken, where no number starts.
  std::optional<std::string> numberText() {
    const std::size_t start = at_;
    if (at_ >= text_.size() || (text_[at_] != '-' && (text_[at_] < '0' || text_[at_] > '9')))
      return std::nullopt;
    const auto refuse = [&] {
      at_ = text_.size();  // a malformed number makes the whole text no object
      return std::optional<std::string>();
    };
    take('-');
    const std::size_t integerStart = at_;
    const std::size_t integerDigits = digits();
    if (integerDigits == 0 || (integerDigits > 1 && text_[integerStart] == '0')) return refuse();
    if (take('.') && digits() == 0) return refuse();
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (digits() == 0) return refuse();
    }
    return std::string(text_.substr(start, at_ - start));
  }
  // Four hex digits of a \u escape.
  std::optional<unsigned> hex4() {
    if (at_ + 4 > text_.size()) return std::nullopt;
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      const auto digit = std::string_view("0123456789abcdef0123456789ABCDEF").find(c);
      if (digit == std::string_view::npos) return std::nullopt;
      value = value << 4 | (digit & 15);
    }
    return value;
  }
  // A string with JSON's escapes; raw control characters are refused, as JSON requires.
  std::optional<std::string> string() {
    if (!take('"')) return std::nullopt;
    std::string out;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return out;
      if (static_cast<std::uint8_t>(c) < 0x20) return std::nullopt;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      const char e = text_[at_++];
      static constexpr std::string_view ESCAPED = "\"\\/bfnrt", MEANT = "\"\\/\b\f\n\r\t";
      if (const auto simple = ESCAPED.find(e); simple != std::string_view::npos) {
        out += MEANT[simple];
        continue;
      }
      if (e != 'u') return std::nullopt;
      std::optional<unsigned> unit = hex4();
      if (!unit) return std::nullopt;
      char32_t code = *unit;
      if (code >= 0xD800 && code <= 0xDBFF) {
        if (!take('\\') || !take('u')) return std::nullopt;
        const std::optional<unsigned> low = hex4();
        if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
        code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
      } else if (code >= 0xDC00 && code <= 0xDFFF) {
        return std::nullopt;
      }
      appendUtf8(out, code);
    }
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace json_detail

// The object the text holds, or none when the text is anything else.
inline std::optional<JsonObject> readJsonObject(std::string_view text) {
  return json_detail::Reader(text).object();
}
