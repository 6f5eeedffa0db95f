// A point in time with the UTC offset it is shown in; written as "yyyy-MM-dd HH:mm:sszzz".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace norvo {

struct NDateTime {
  int64_t unixMillis = 0;
  int32_t offsetMinutes = 0;  // the offset from UTC the fields are shown in

  static NDateTime Utc(int64_t unixMillis) { return {unixMillis, 0}; }
  /// The same instant in the machine's local time zone.
  static NDateTime Local(int64_t unixMillis);

  /// "2024-05-01 10:20:30+07:00".
  std::string ToString() const;
  /// "2024-05-01".
  std::string DateString() const;
  /// Midnight at the start of this date, in the same offset.
  NDateTime StartOfDay() const;
  /// Days since 1970-01-01 of the shown date.
  int64_t CivilDay() const;
  /// Parses "yyyy-MM-dd HH:mm:sszzz", "yyyy-MM-dd HH:mm:ss" (UTC) or "yyyy-MM-dd" (UTC midnight).
  static std::optional<NDateTime> Parse(const std::string& text);

  bool operator==(const NDateTime&) const = default;
};

void to_json(nlohmann::json& j, const NDateTime& d);
void from_json(const nlohmann::json& j, NDateTime& d);

}  // namespace norvo
