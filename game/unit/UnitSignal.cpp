// Signal names for the behaviour trees, and the one normalising rule units and attacks share.
#include "game/unit/UnitSignal.h"

#include <array>
#include <cmath>

namespace Lumo {

namespace {
// Translates signals to names and back through one table, whose order must follow the enum's
// values, and scales vectors to length 1.
constexpr std::array<std::string_view, 10> kNames = {"Idle",         "Move", "Jump",   "MoveToMaster", "FindTarget",
                                                     "MoveToTarget", "Aim",  "Attack", "GetHit",       "GoRandom"};
}  // namespace

std::string_view UnitSignalName(UnitSignal signal) {
  // A negative value turns into a huge index here, so the single bounds check below covers both
  // ends.
  const auto i = static_cast<size_t>(signal);
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<UnitSignal> UnitSignalFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<UnitSignal>(i);
  }
  return std::nullopt;
}

engine::Vec3 Normalised(const engine::Vec3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The negated comparison also catches a NaN length, which a plain <= would let through to the
  // division.
  if (!(length > 1e-5f)) return engine::Vec3(0.0f);
  return v / length;
}

}  // namespace Lumo
