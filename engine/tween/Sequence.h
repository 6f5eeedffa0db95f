// A tween made of tweens and callbacks placed on one timeline (append, join, insert, intervals).
#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
 public:
  Sequence() { ease = Ease::Linear; }

  /// After everything so far.
  void Append(std::unique_ptr<Tween> tween);
  /// At the same time as the last appended or inserted tween.
  void Join(std::unique_ptr<Tween> tween);
  void Insert(float at, std::unique_ptr<Tween> tween);
  void AppendInterval(float seconds) { length += seconds; }
  void AppendCallback(std::function<void()> callback) { InsertCallback(length, std::move(callback)); }
  void InsertCallback(float at, std::function<void()> callback);

  float CycleDuration() const override { return length; }
  /// False once the object of any tween inside is gone: the sequence ends quietly, as they do.
  bool OwnerAlive() const override;
  void Rewind() override;
  /// Calls `visit` for every tween inside, nested sequences included.
  void ForEachChild(const std::function<void(Tween&)>& visit) const;

 protected:
  void Apply(float cycleTime) override;
  void OnCycle(bool backwards) override;

 private:
  struct Item {
    float start = 0;
    std::unique_ptr<Tween> tween;
    std::function<void()> callback;
    bool done = false;  // this cycle: callback called or tween completed
  };
  std::vector<Item> items;
  float length = 0;
  float lastStart = 0;
};

}  // namespace engine
