// Strict readers for the plain values of data records.
#include "framework/data/JsonHelper.h"

#include "engine/core/Content.h"

namespace Lumo::json_detail {

void ReadValue(const nlohmann::json& j, int32_t& out) {
  if (!engine::IsInt32(j)) throw RecordError("expected a whole number (32-bit)");
  out = j.get<int32_t>();
}

void ReadValue(const nlohmann::json& j, float& out) {
  // A number beyond float range would read as infinity and be written back as null.
  if (!j.is_number()) throw RecordError("expected a number");
  if (!engine::IsFloat(j)) throw RecordError("expected a number within float range");
  out = j.get<float>();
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
