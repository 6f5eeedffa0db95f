// GameData as ordered JSON.
#include "framework/data/GameData.h"


#include <nlohmann/json.hpp>

#include "engine/core/Content.h"

namespace Lumo {
namespace {

// Converts the record to compact JSON text and back. The three readers share one contract: an
// absent member answers true and leaves the default, a wrong type answers false with the error
// set. FromJson chains them, so the first failure decides the message.
bool ReadInt(const nlohmann::ordered_json& j, const char* name, int32_t& out, std::string& error) {
  if (!j.contains(name)) return true;
  const auto& v = j[name];
  if (!engine::IsInt32(v)) {
    error = std::string(name) + " is not a 32-bit integer";
    return false;
  }
  out = v.get<int32_t>();
  return true;
}

bool ReadBool(const nlohmann::ordered_json& j, const char* name, bool& out, std::string& error) {
  if (!j.contains(name)) return true;
  if (!j[name].is_boolean()) {
    error = std::string(name) + " is not true or false";
    return false;
  }
  out = j[name].get<bool>();
  return true;
}

bool ReadFloat(const nlohmann::ordered_json& j, const char* name, float& out, std::string& error) {
  if (!j.contains(name)) return true;
  // Beyond float range it would read as infinity and be saved as null, losing the record.
  if (!engine::IsFloat(j[name])) {
    error = std::string(name) + " is not a number within float range";
    return false;
  }
  out = j[name].get<float>();
  return true;
}

}  // namespace

// The ordered JSON type keeps insertion order, so the order of these assignments is the order in
// the text.
std::string GameData::ToJson() const {
  nlohmann::ordered_json pos;
  pos["x"] = checkPointPos.x;
  pos["y"] = checkPointPos.y;
  pos["z"] = checkPointPos.z;
  nlohmann::ordered_json j;
  j["coin"] = coin;
  j["diamond"] = diamond;
  j["hasHandLeft"] = hasHandLeft;
  j["hasHandRight"] = hasHandRight;
  j["checkPointPos"] = std::move(pos);
  return j.dump();
}

std::optional<GameData> GameData::FromJson(const std::string& text, std::string& error) {
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw, and the
  // next test catches it together with valid JSON that is not an object.
  const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  // Starts from the defaults: {"coin":5} gives 5 coins and leaves everything else at its initial
  // value.
  GameData out;
  if (!ReadInt(j, "coin", out.coin, error) || !ReadInt(j, "diamond", out.diamond, error) ||
      !ReadBool(j, "hasHandLeft", out.hasHandLeft, error) || !ReadBool(j, "hasHandRight", out.hasHandRight, error)) {
    return std::nullopt;
  }
  // The position may be absent, as may a single axis, which then stays 0.
  if (j.contains("checkPointPos")) {
    const auto& pos = j["checkPointPos"];
    if (!pos.is_object()) {
      error = "checkPointPos is not an object";
      return std::nullopt;
    }
    if (!ReadFloat(pos, "x", out.checkPointPos.x, error) || !ReadFloat(pos, "y", out.checkPointPos.y, error) ||
        !ReadFloat(pos, "z", out.checkPointPos.z, error)) {
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace Lumo
