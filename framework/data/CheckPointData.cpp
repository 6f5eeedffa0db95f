// Reading and writing the checkpoint record.
#include "framework/data/CheckPointData.h"


#include "engine/core/Content.h"

namespace Lumo {
namespace {

// Turns a checkpoint record into JSON and back, with VecJson and ReadVec handling the two vectors.
// Reading is strict: the first bad member fills the error text and no record comes out.
nlohmann::json VecJson(const engine::Vec3& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

bool ReadVec(const nlohmann::json& j, const char* name, engine::Vec3& out, std::string& error) {
  // The presence test must come first, because indexing a const JSON object by an absent key is
  // undefined.
  if (!j.contains(name) || !j[name].is_object()) {
    error = std::string("member ") + name + " is missing or not an object";
    return false;
  }
  const nlohmann::json& v = j[name];
  float* parts[] = {&out.x, &out.y, &out.z};
  const char* axes[] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    if (!v.contains(axes[i]) || !v[axes[i]].is_number()) {
      error = std::string("member ") + name + "." + axes[i] + " is missing or not a number";
      return false;
    }
    *parts[i] = v[axes[i]].get<float>();
  }
  return true;
}

}  // namespace

nlohmann::json CheckPointData::ToJson() const {
  return {{"ID", ID}, {"Position", VecJson(Position)}, {"Direction", VecJson(Direction)}};
}

// Fills a local record, so values read before a failure never reach the caller. Members beyond the
// three are ignored, and the ID's range is not checked here.
std::optional<CheckPointData> CheckPointData::FromJson(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  CheckPointData out;
  const bool idOk = j.contains("ID") && engine::IsInt32(j["ID"]);
  if (!idOk) {
    error = "member ID is missing or not a 32-bit integer";
    return std::nullopt;
  }
  out.ID = j["ID"].get<int32_t>();
  if (!ReadVec(j, "Position", out.Position, error) || !ReadVec(j, "Direction", out.Direction, error)) {
    return std::nullopt;
  }
  return out;
}

}  // namespace Lumo
