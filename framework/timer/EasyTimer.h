// One keyed countdown with a cycle count, a progress call and a completion call.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Lumo {

/// Main thread only.
class EasyTimer {
 public:
  using DoneCall = std::function<void()>;
  using EachCall = std::function<void(float remaining, float total)>;

  EasyTimer(std::string key, float factor);
  ~EasyTimer();
  EasyTimer(const EasyTimer&) = delete;
  EasyTimer& operator=(const EasyTimer&) = delete;

  /// Arms one cycle of `time` seconds. With `eachTime` -1 and a progress call, progress runs every frame.
  void Set(double time, DoneCall actDone = {}, EachCall actEachTime = {}, float eachTime = -1);
  void SetDone(DoneCall done) { actDone = std::move(done); }
  void SetEachTime(EachCall each, float each_time) {
    actEachTime = std::move(each);
    eachTime = each_time;
  }
  /// Adds cycles; restarts from the period if the countdown is not running.
  void AddStock(int n, bool resume);
  void Stop();
  void Pause() { pause = true; }
  void Resume() { pause = false; }

  const std::string& Key() const { return key; }
  float Remain() const { return static_cast<float>(timerTotal); }
  double TotalTime() const { return totalTime; }
  void SetTotalTime(double value) { totalTime = value; }
  int Stock() const { return stock; }
  void SetStock(int value) { stock = value; }
  bool IsRunning() const { return !pause; }
  bool IsPaused() const { return pause; }
  float Factor() const { return factor; }
  /// Seconds left as clock text: whole seconds, truncated, plus one ("00:00:05").
  std::string Text() const;

  /// One frame step; `standAlone` takes the engine's frame time instead of the framework's.
  void Update(bool standAlone);
  void Cumback(int last);
  /// Catches up `s` whole seconds of absence.
  void Pass(int s);

 private:
  float factor;
  std::string key;
  double timerTotal = -1;
  double totalTime = -1;
  int stock = 0;
  bool pause = true;
  float timerEach = -1;
  float eachTime = -1;
  EachCall actEachTime;
  DoneCall actDone;
  // Callbacks may destroy their own timer; the token tells Update to touch nothing after that.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Lumo
