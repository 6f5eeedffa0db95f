// The scene's walker spawner and the one pool of bot names that walkers and roamers share.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class Area;
class Bot;

class LogicBot : public engine::Component {
 public:
  // Scene fields.
  /// The player's node (a zone template names it in the scene): walkers appear only within
  /// kSpawnReach of it.
  engine::Handle<engine::Node> unit;
  /// The walkers; a copy of the first is made when all are out.
  std::vector<engine::Handle<Bot>> listBot;
  std::vector<engine::Handle<Area>> listAreaSpawn;
  /// The route every walker follows, in order.
  std::vector<engine::Handle<Area>> listAreaTarget;
  /// Nominal seconds between spawn attempts.
  float timeSpawn = 10;

  static constexpr float kSpawnReach = 15;

  /// The 30 names, in order.
  static const std::vector<std::string>& listNameBot();
  /// Names on bots now, and names free to use; they outlive a scene.
  static inline std::vector<std::string> listNameUsed;
  static inline std::vector<std::string> listNameAvai = listNameBot();

  /// Seconds since the last attempt, and the interval now.
  float timer = 0;
  float time = 1;

  /// A random free name, now used; empty when none is free.
  static std::string GetName();
  /// Frees a used name; an empty, unknown or already free name changes nothing.
  static void ReturnName(const std::string& name);
  /// The pool from the names bots of `world` hold now: those stay used, the rest are free in
  /// list order.
  static void RebuildNames(engine::World& world);

  /// One spawn attempt; the walker placed, or null when the attempt was given up.
  Bot* TrySpawn();
  /// The first inactive walker, or a new copy of the first.
  Bot* TakeBot();

  void OnStart() override;
  void OnFrame() override;
};

}  // namespace Lumo
