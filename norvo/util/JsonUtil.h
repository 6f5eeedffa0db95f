// JSON text of the SDK's records, with its fixed settings.
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace norvo {

/// How the SDK writes JSON. Records that hold interface-typed elements write the concrete type
/// name into a "$type" member of each such element; date-times (NDateTime) are written as
/// yyyy-MM-dd HH:mm:sszzz.
struct JsonSettings {
  std::string typeMember = "$type";
  std::string dateFormat = "yyyy-MM-dd HH:mm:sszzz";
  int indent = -1;  // -1: compact
};

class JsonUtil {
 public:
  static const JsonSettings& Settings();
  /// A parse or type error's message without the excerpt of the text it read, so a stored id
  /// cannot reach the log through it.
  static std::string DescribeError(const std::exception& error);

  template <class T>
  static std::string ToJson(const T& obj) { return ToJson(obj, Settings()); }
  template <class T>
  static std::string ToJson(const T& obj, const JsonSettings& settings) {
    if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
      return obj.dump(settings.indent);  // member order is kept
    } else {
      return nlohmann::json(obj).dump(settings.indent);
    }
  }
  /// The deepest nesting of objects and lists the SDK reads from a reply or from its data file.
  static constexpr int kMaxDepth = 64;

  /// Parses JSON text nested at most kMaxDepth deep. Throws nlohmann::json::exception when the
  /// text is not JSON and std::invalid_argument when it is nested deeper.
  template <class J = nlohmann::ordered_json>
  static J Parse(const std::string& text) {
    using Event = typename J::parse_event_t;
    return J::parse(text, [](int depth, Event event, J&) {
      if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxDepth) {
        throw std::invalid_argument("JSON nested deeper than " + std::to_string(kMaxDepth) + " levels");
      }
      return true;
    });
  }

  /// Throws as Parse does, and nlohmann::json::exception when the text is not a T.
  template <class T>
  static T FromJson(const std::string& text) { return FromJson<T>(text, Settings()); }
  template <class T>
  static T FromJson(const std::string& text, const JsonSettings&) {
    if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
      return Parse<nlohmann::ordered_json>(text);
    } else {
      return Parse<nlohmann::json>(text).get<T>();
    }
  }
};

}  // namespace norvo
