// The level's progress as the frame loop sees it, and the whole-level run of the scripted player:
// the zone routes from the stored checkpoint to the last one, a line per checkpoint, done at the
// last, stuck when none comes for a while.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace engine {
class World;
}  // namespace engine

namespace vexa::autoplay {

class AutoplayRunner;

/// Watches the stored checkpoint; main thread only.
class CheckPointWatch : public engine::System {
 public:
  explicit CheckPointWatch(engine::World& world);
  /// After the frame's steps and components, before the frame is drawn.
  void OnFrame(engine::World& world) override;
  /// Called in the frame the stored checkpoint rises, with the new one.
  void Listen(std::function<void(int id)> listener) { listeners.push_back(std::move(listener)); }
  int Current() const { return current; }

 private:
  int current;
  std::vector<std::function<void(int)>> listeners;
};

/// `vexa --autoplay` without a route file. Main thread only.
class LevelRun : public engine::System {
 public:
  enum class State { Playing, Done, Stuck };

  explicit LevelRun(engine::World& world);
  /// Plays with `runner` (already given the zone routes): prints "autoplay: checkpoint N at T s
  /// (game time)" for each checkpoint, ends the run at the last one, and fails stuck when the
  /// routes fail or no checkpoint came for `stuckAfter` seconds.
  void Start(AutoplayRunner& runner, std::function<void(const std::string&)> print = {});
  void OnFrame(engine::World& world) override;
  State GetState() const { return state; }

  /// Seconds of play on the game's clock without a new checkpoint before the run is stuck.
  double stuckAfter = 120;

 private:
  void Stuck();
  void Print(const std::string& line) const;

  engine::World& world;
  AutoplayRunner* runner = nullptr;
  std::function<void(const std::string&)> print;
  State state = State::Playing;
  bool started = false;
  double lastProgress = 0;
};

/// The clock the scripted player's lines use: seconds of play on the game's own clock (the
/// world's unscaled time: headless it is simulated, and a popup or an ad does not stop it).
double PlayTime(const engine::World& world);

}  // namespace vexa::autoplay
