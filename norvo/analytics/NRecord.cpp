// JSON text of records.
#include "norvo/analytics/NRecord.h"

#include <stdexcept>

namespace norvo {

// Keeps a record's entries in a plain vector, so JSON keys come out in insertion order and each
// lookup is a linear scan. Add and Set keep keys unique, which lets Find and Remove stop at the
// first match. The returned pointer refers into the vector, so adding or removing an entry can
// invalidate it.
const NValue* NRecord::Find(std::string_view key) const {
  for (const auto& [k, v] : entries) {
    if (k == key) return &v;
  }
  return nullptr;
}

void NRecord::Add(std::string key, NValue value) {
  // Checked before anything changes, so a throw leaves the record as it was.
  if (Contains(key)) throw std::invalid_argument("record already has the key " + key);
  entries.emplace_back(std::move(key), std::move(value));
}

void NRecord::Set(std::string key, NValue value) {
  for (auto& [k, v] : entries) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries.emplace_back(std::move(key), std::move(value));
}

bool NRecord::Remove(std::string_view key) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first == key) {
      // Later entries move up in order; returning at once avoids using the invalidated iterator.
      entries.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<std::string> NRecord::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (const auto& e : entries) keys.push_back(e.first);
  return keys;
}

void NRecord::WriteValue(JsonWriter& out, const NValue& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out.Null();
        } else if constexpr (std::is_same_v<T, bool>) {
          out.Bool(v);
        } else if constexpr (std::is_same_v<T, int64_t>) {
          out.Int(v);
        } else if constexpr (std::is_same_v<T, float>) {
          out.Float(v);
        } else if constexpr (std::is_same_v<T, double>) {
          out.Double(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          out.String(v);
        } else if constexpr (std::is_same_v<T, Decimal>) {
          out.Number(v);
        } else {
          // Nested JSON is the one alternative left; a type newly added to NValue would land here
          // too.
          out.Json(v);
        }
      },
      value);
}

std::string NRecord::ToJson() const {
  std::string text;
  // Only a starting size: 10 entries reserve 640 bytes, and longer text still grows.
  text.reserve(64 * entries.size());
  JsonWriter out(text);
  out.BeginObject();
  for (const auto& [k, v] : entries) {
    out.Key(k);
    WriteValue(out, v);
  }
  out.EndObject();
  return text;
}

}  // namespace norvo
