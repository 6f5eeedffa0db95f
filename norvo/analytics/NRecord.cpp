// JSON text of records.
#include "norvo/analytics/NRecord.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace norvo {
namespace {

// Keeps record entries in insertion order and turns them into JSON text. Entries sit in a vector
// that is searched from the front, and Add and Set keep keys unique, so a search can stop at the
// first match. ToJson writes keys with WriteString and values with WriteValue, which picks the
// form by the type held.
void WriteString(std::string& out, const std::string& s) { out += nlohmann::ordered_json(s).dump(); }

template <class F>
void WriteFloat(std::string& out, F value) {
  if (!std::isfinite(value)) {
    out += "null";  // JSON has no infinities
    return;
  }
  // Room to spare for the shortest text that reads back as the same value. Keeping F as float
  // matters: 0.1f gives 0.1, but widened to double it would give 0.10000000149011612.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  out.append(buffer, end);
}

}  // namespace

const NValue* NRecord::Find(std::string_view key) const {
  for (const auto& [k, v] : entries) {
    // The pointer leads into the vector, so adding or removing an entry can leave it dangling.
    if (k == key) return &v;
  }
  return nullptr;
}

void NRecord::Add(std::string key, NValue value) {
  if (Contains(key)) throw std::invalid_argument("record already has the key " + key);
  entries.emplace_back(std::move(key), std::move(value));
}

void NRecord::Set(std::string key, NValue value) {
  for (auto& [k, v] : entries) {
    if (k == key) {
      // With a=1, b=2 in the record, setting a to 3 gives a=3, b=2; a does not move to the end.
      v = std::move(value);
      return;
    }
  }
  entries.emplace_back(std::move(key), std::move(value));
}

bool NRecord::Remove(std::string_view key) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first == key) {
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

void NRecord::WriteValue(std::string& out, const NValue& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, int64_t>) {
          out += std::to_string(v);
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
          WriteFloat(out, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          WriteString(out, v);
        } else if constexpr (std::is_same_v<T, Decimal>) {
          // Written without quotes, as a number taken from the decimal's own text; going through
          // double could round it.
          out += v.ToString();
        } else {
          out += v.dump();
        }
      },
      value);
}

std::string NRecord::ToJson() const {
  std::string out = "{";
  bool first = true;
  for (const auto& [k, v] : entries) {
    if (!first) out += ',';
    first = false;
    WriteString(out, k);
    out += ':';
    WriteValue(out, v);
  }
  out += '}';
  return out;
}

}  // namespace norvo
