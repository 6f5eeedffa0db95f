// The requests a unit takes (move, attack, find a target, get hit) and the payloads that go with them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace Lumo {

enum class UnitSignal : int32_t {
  Idle = 0,
  Move = 1,
  Jump = 2,
  MoveToMaster = 3,
  FindTarget = 4,
  MoveToTarget = 5,
  Aim = 6,
  Attack = 7,
  GetHit = 8,
  GoRandom = 9,
};

/// "Idle", "Move", ... as the behaviour trees write them.
std::string_view UnitSignalName(UnitSignal signal);
/// The signal of a name, or nothing for a name that is none.
std::optional<UnitSignal> UnitSignalFromName(std::string_view name);

enum class MoveType : int32_t { STOP = 0, TO = 1, BY = 2 };

/// The payload of Move: a target point (TO) or a direction (BY), and a call made once on arrival.
struct SignalMove {
  Lumo::MoveType MoveType = Lumo::MoveType::STOP;
  engine::Vec3 MoveTarget{0.0f};
  std::function<void()> OnDone;
};

enum class SignalAttackType : int32_t { CROSSHAIR = 0 };

/// The payload of an Attack that aims somewhere other than straight ahead.
struct SignalAttack {
  SignalAttackType Type = SignalAttackType::CROSSHAIR;
};

/// `v` scaled to length 1; zero when its length is 1e-5 or less (never NaN).
engine::Vec3 Normalised(const engine::Vec3& v);

}  // namespace Lumo
