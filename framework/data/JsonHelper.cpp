// Strict readers for the plain values of data records.
#include "framework/data/JsonHelper.h"

#include <cmath>
#include <limits>

namespace Lumo::json_detail {

void ReadValue(const nlohmann::json& j, int32_t& out) {
  const bool fits = (j.is_number_unsigned() && j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) ||
                    (j.is_number_integer() && !j.is_number_unsigned() &&
                     j.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                     j.get<int64_t>() <= std::numeric_limits<int32_t>::max());
  if (!fits) throw RecordError("expected a whole number (32-bit)");
  out = j.get<int32_t>();
}

void ReadValue(const nlohmann::json& j, float& out) {
  if (!j.is_number()) throw RecordError("expected a number");
  // A number beyond float range would read as infinity and be written back as null.
  const double v = j.get<double>();
  if (!(std::fabs(v) <= std::numeric_limits<float>::max())) throw RecordError("expected a number within float range");
  out = static_cast<float>(v);
}

void ReadValue(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean()) throw RecordError("expected true or false");
  out = j.get<bool>();
}

void ReadValue(const nlohmann::json& j, std::string& out) {
  if (!j.is_string()) throw RecordError("expected a string");
  out = j.get<std::string>();
}

}  // namespace Lumo::json_detail
