// Runs a world's frame loop until quit: paced to the target rate in a window, unthrottled headless.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

class World;

/// A source of real time in seconds; tests inject their own.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;
  virtual void SleepUntil(double /*when*/) {}
};

class SteadyClock : public Clock {
 public:
  double Now() override;
  void SleepUntil(double when) override;
};

/// The frame about to run: its number (from 1) and whether a bound makes it the last one.
struct FrameInfo {
  uint64_t number = 0;
  bool last = false;
};

struct RunOptions {
  /// Headless: each frame is 1/target-rate of simulated time and nothing waits.
  bool headless = true;
  std::optional<uint64_t> frames;
  std::optional<double> seconds;
  /// Headless progress line every this many frames (0: none).
  uint64_t progressEvery = 0;
  /// Called before each frame runs (the app takes the last frame's screenshot and hears signals here).
  std::function<void(World&, const FrameInfo&)> beforeFrame;
  /// Chooses the frame's time from the one the loop measured (a recording fixes it, a replay
  /// takes it from its file). In a window the loop still paces itself to the target rate.
  std::function<double(World&, double measured)> frameTime;
};

struct RunResult {
  uint64_t frames = 0;
  double seconds = 0;
};

/// Ticks until the world asks to quit or a bound is reached, then takes the quit path.
RunResult RunWorld(World& world, const RunOptions& options, Clock& clock);

}  // namespace engine
