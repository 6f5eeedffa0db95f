// A live number: a base value plus keyed, optionally timed modifiers, recomputed whenever the
// modifiers change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/data/MODableData.h"
#include "framework/timer/ManagerTimer.h"

namespace Lumo {

/// Main thread only. Timed modifiers run on the value's own timer group in scaled game time; a
/// scene change that clears the timer groups leaves them in place without removing them.
class MODableValue {
 public:
  explicit MODableValue(float base = 0) : baseValue(base), CurrentValue(base) {}
  MODableValue(const MODableValue&) = delete;
  MODableValue& operator=(const MODableValue&) = delete;

  float BaseValue() const { return baseValue; }
  /// Does not recompute: the new base counts from the next change or GetValue.
  void SetBaseValue(float value) { baseValue = value; }
  /// The last computed value.
  float Value() const { return CurrentValue; }

  /// Adds the modifier (`k`, `v`, proportional when `f`). With `d` other than -1 it is removed
  /// again after `d` seconds, and `callback` (may be empty) then gets the new value; the same
  /// key, value and kind again restarts that time.
  void SetValue(const std::string& k, float v, float d = -1, bool f = false, std::function<void(float)> callback = {});
  /// Removes every modifier whose composed key (ComposeKey) equals `k`; "" removes them all.
  void RemoveValue(const std::string& k);
  /// Back to a bare `base`: every modifier and every pending removal dropped.
  void Reset(float base);
  /// Recomputes and returns the value.
  float GetValue();
  /// Moves the base so that the value changes by about `v`, through the proportional modifiers.
  void ChangeValue(float v);

  /// The name of one modifier and of its timer: the key, the value's text and the kind, each
  /// joined by '|', so that different modifiers never share a name.
  static std::string ComposeKey(const std::string& k, float v, bool f);

  const std::vector<MODableData>& ListAffected() const { return listAffected; }
  const ManagerTimer& Timers() const { return managerTimer; }

 private:
  /// Modifiers of one key and one kind count once, with the largest value.
  std::vector<MODableData> Merged(bool proportionalOnly) const;

  float baseValue;
  float CurrentValue;
  std::vector<MODableData> listAffected;
  ManagerTimer managerTimer{false};
};

}  // namespace Lumo
