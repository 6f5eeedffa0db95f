// JSON lists of plain records: a bare JSON array is read by wrapping it as the one member of a
// holder object, and written by stripping the holder off again.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Lumo {

/// A member of a record that does not have the type its field needs.
struct RecordError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace json_detail {

// Strict readers: a whole number for an int (within 32 bits), a number within float range for a
// float.
void ReadValue(const nlohmann::json& j, int32_t& out);
void ReadValue(const nlohmann::json& j, float& out);
void ReadValue(const nlohmann::json& j, bool& out);
void ReadValue(const nlohmann::json& j, std::string& out);

/// A record reads itself from an object: `void Read(const nlohmann::json&)`.
template <class T>
  requires requires(T& t, const nlohmann::json& j) { t.Read(j); }
void ReadValue(const nlohmann::json& j, T& out) {
  if (!j.is_object()) throw RecordError("expected an object");
  out.Read(j);
}

template <class T>
void ReadValue(const nlohmann::json& j, std::vector<T>& out) {
  if (!j.is_array()) throw RecordError("expected an array");
  std::vector<T> items(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    try {
      ReadValue(j[i], items[i]);
    } catch (const RecordError& e) {
      throw RecordError("item " + std::to_string(i) + ": " + e.what());
    }
  }
  out = std::move(items);
}

template <class T>
nlohmann::json WriteValue(const T& v) {
  if constexpr (requires(nlohmann::json& j) { v.Write(j); }) {
    nlohmann::json j = nlohmann::json::object();
    v.Write(j);
    return j;
  } else {
    return v;
  }
}

template <class T>
nlohmann::json WriteValue(const std::vector<T>& list) {
  nlohmann::json a = nlohmann::json::array();
  for (const T& item : list) a.push_back(WriteValue(item));
  return a;
}

template <class T>
const char* TypeName() {
  if constexpr (requires { T::kTypeName; }) return T::kTypeName;
  else if constexpr (std::is_same_v<T, int32_t>) return "int";
  else if constexpr (std::is_same_v<T, float>) return "float";
  else if constexpr (std::is_same_v<T, bool>) return "bool";
  else return "string";
}

}  // namespace json_detail

/// Reads member `name` of a record object into `out` when present; absent members keep their
/// defaults. Throws RecordError naming the member when it has the wrong type.
template <class T>
void ReadField(const nlohmann::json& j, const char* name, T& out) {
  auto it = j.find(name);
  if (it == j.end()) return;
  try {
    json_detail::ReadValue(*it, out);
  } catch (const RecordError& e) {
    throw RecordError(std::string(name) + ": " + e.what());
  }
}

class JsonHelper {
 public:
  /// The records of a bare JSON array, or nothing (with an error line naming the record type)
  /// when the text does not parse as one.
  template <class T>
  static std::optional<std::vector<T>> GetJsonList(std::string_view json) {
    return Unwrap<T>(json, "list");
  }
  template <class T>
  static std::optional<std::vector<T>> GetJsonArray(std::string_view json) {
    return Unwrap<T>(json, "array");
  }
  /// The bare JSON array: the holder {"list":[…]} without its first 8 and its last character.
  template <class T>
  static std::string ListToJson(const std::vector<T>& list) {
    const std::string holder = nlohmann::json{{"list", json_detail::WriteValue(list)}}.dump();
    return holder.substr(8, holder.size() - 9);
  }
  /// The bare JSON array: the holder {"array":[…]} without its first 9 and its last character.
  template <class T>
  static std::string ArrayToJson(const std::vector<T>& array) {
    const std::string holder = nlohmann::json{{"array", json_detail::WriteValue(array)}}.dump();
    return holder.substr(9, holder.size() - 10);
  }

 private:
  template <class T>
  static std::optional<std::vector<T>> Unwrap(std::string_view json, const char* member) {
    const std::string wrapped = "{\"" + std::string(member) + "\":" + std::string(json) + "}";
    const nlohmann::json holder = nlohmann::json::parse(wrapped, nullptr, false);
    std::string problem;
    std::vector<T> out;
    if (holder.is_discarded() || !holder.is_object() || !holder.contains(member)) {
      problem = "not valid JSON";
    } else {
      try {
        json_detail::ReadValue(holder[member], out);
      } catch (const RecordError& e) {
        problem = e.what();
      }
    }
    if (problem.empty()) return out;
    engine::log::Error("data", "cannot read a list of {}: {}", json_detail::TypeName<T>(), problem);
    return std::nullopt;
  }
};

}  // namespace Lumo
