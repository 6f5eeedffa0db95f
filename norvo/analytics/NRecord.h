// An ordered string-to-value map: the record of one analytics log, written as one JSON object.
// Decimals keep their exact digits in the JSON text; invalid UTF-8 in a string is written as U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "norvo/util/Decimal.h"
#include "norvo/util/JsonWriter.h"

namespace norvo {

/// One record value: null, a boolean, an integer, a float, a double, a string, a decimal, or any
/// JSON value (nested maps).
using NValue = std::variant<std::monostate, bool, int64_t, float, double, std::string, Decimal, nlohmann::ordered_json>;

inline bool IsNull(const NValue& v) { return std::holds_alternative<std::monostate>(v); }

class NRecord {
 public:
  using Entry = std::pair<std::string, NValue>;

  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  const NValue* Find(std::string_view key) const;
  /// Adds the entry; throws std::invalid_argument when the key is already present.
  void Add(std::string key, NValue value);
  /// Sets the entry, keeping its place when the key is present.
  void Set(std::string key, NValue value);
  bool Remove(std::string_view key);

  const std::vector<Entry>& Entries() const { return entries; }
  size_t Size() const { return entries.size(); }
  std::vector<std::string> Keys() const;

  /// The compact JSON text of the record.
  std::string ToJson() const;
  /// Writes one value.
  static void WriteValue(JsonWriter& out, const NValue& value);

 private:
  std::vector<Entry> entries;
};

}  // namespace norvo
