// Writes compact JSON text straight into one string, as the SDK's records and envelopes need it:
// strings escaped (quotes, backslashes, control characters as \u00XX), invalid UTF-8 replaced by
// U+FFFD, numbers in their shortest form. A writer one level deeper writes JSON that is itself
// the content of a JSON string (a batch carries each envelope as text), escaping as it goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "norvo/util/Decimal.h"

namespace norvo {

/// An object key escaped once, ahead of time: the text ",\"name\":" (the comma for every
/// member but the first).
class JsonKey {
 public:
  explicit JsonKey(std::string_view name);
  /// The name as given.
  std::string_view Name() const { return name; }
  /// The escaped key with its quotes and colon, after a comma or not.
  std::string_view Text(bool comma) const { return std::string_view(text).substr(comma ? 0 : 1); }

 private:
  std::string name;
  std::string text;
};

class JsonWriter {
 public:
  /// Appends to `out`. At `depth` 1 (or 2) everything written is escaped once (twice) more, as
  /// the content of a JSON string (inside a string inside a string).
  explicit JsonWriter(std::string& out, int depth = 0);

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  /// The next member's key (with the comma before it when needed).
  void Key(const JsonKey& key);
  void Key(std::string_view name);
  /// Before each element of an array.
  void Element() { Separate(); }

  void Null() { out.append("null", 4); }
  void Bool(bool v) { v ? out.append("true", 4) : out.append("false", 5); }
  void Int(int64_t v);
  /// Shortest round-trip form; infinities and NaN (which JSON lacks) are written as null.
  void Float(float v);
  void Double(double v);
  void Number(const Decimal& v);
  void String(std::string_view s);
  /// Any JSON value, objects and arrays in their own order, as the JSON library would dump it.
  void Json(const nlohmann::ordered_json& v);
  /// A string whose content is JSON that `write` writes with the writer it is given.
  template <class F>
  void JsonText(F&& write) {
    Quote();
    JsonWriter inner(out, depth + 1);
    write(inner);
    Quote();
  }

  /// The compact text of `v` as the JSON library dumps it, with invalid UTF-8 replaced by U+FFFD
  /// where the library would throw.
  static std::string Dump(const nlohmann::ordered_json& v);

  /// `s` escaped `levels` times, as the content of a string nested that deep (1: a plain JSON
  /// string's content).
  static void Escape(std::string& out, std::string_view s, int levels);

  static constexpr int kMaxDepth = 2;

 private:
  void Open(char c);
  void Close(char c);
  void Separate() {
    if (!first) out += ',';
    first = false;
  }
  void Quote();
  /// JSON text (punctuation, a key, a number) written at this writer's depth.
  void Text(std::string_view text);

  std::string& out;
  int depth = 0;
  bool first = true;       // no member or element yet in the innermost open container
  uint64_t outerFirst = 0;  // the first flags of the enclosing containers, one bit each
  int nesting = 0;
};

}  // namespace norvo
