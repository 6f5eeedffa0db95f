// Modifier merging and the value formula: loss × gain × (base + flat).
#include "framework/data/MODableValue.h"

#include <cmath>

#include <fmt/format.h>

namespace Lumo {
namespace {

struct Factors {
  float gain = 1;
  float loss = 1;
};

Factors Proportional(const std::vector<MODableData>& merged) {
  Factors out;
  for (const MODableData& m : merged) {
    if (!m.factor) continue;
    if (m.value >= 0) {
      out.gain += m.value;
    } else {
      out.loss *= 1 - std::fabs(m.value);
    }
  }
  return out;
}

}  // namespace

std::string MODableValue::ComposeKey(const std::string& k, float v, bool f) {
  // The value's text (shortest round trip) and the kind hold no '|', so splitting from the
  // right is unambiguous whatever the key holds.
  return fmt::format("{}|{}|{}", k, v, f ? "1" : "0");
}

std::vector<MODableData> MODableValue::Merged(bool proportionalOnly) const {
  std::vector<MODableData> merged;
  for (const MODableData& m : listAffected) {
    if (proportionalOnly && !m.factor) continue;
    bool found = false;
    for (MODableData& e : merged) {
      if (e.key == m.key && e.factor == m.factor) {
        if (m.value > e.value) e.value = m.value;
        found = true;
        break;
      }
    }
    if (!found) merged.push_back(m);
  }
  return merged;
}

float MODableValue::GetValue() {
  const std::vector<MODableData> merged = Merged(false);
  float flat = 0;
  for (const MODableData& m : merged) {
    if (!m.factor) flat += m.value;
  }
  const Factors p = Proportional(merged);
  CurrentValue = p.loss * p.gain * (baseValue + flat);
  return CurrentValue;
}

void MODableValue::SetValue(const std::string& k, float v, float d, bool f, std::function<void(float)> callback) {
  if (d != -1) {
    const std::string timerKey = ComposeKey(k, v, f);
    managerTimer.Set(timerKey, d, [this, timerKey, callback = std::move(callback)] {
      RemoveValue(timerKey);
      if (callback) callback(CurrentValue);
    });
  }
  listAffected.push_back(MODableData{k, v, f});
  GetValue();
}

void MODableValue::RemoveValue(const std::string& k) {
  for (size_t i = listAffected.size(); i-- > 0;) {
    const MODableData& m = listAffected[i];
    if (k.empty() || ComposeKey(m.key, m.value, m.factor) == k) listAffected.erase(listAffected.begin() + static_cast<std::ptrdiff_t>(i));
  }
  GetValue();
}

void MODableValue::Reset(float base) {
  managerTimer.RemoveTimer("");
  listAffected.clear();
  baseValue = base;
  GetValue();
}

void MODableValue::ChangeValue(float v) {
  const Factors p = Proportional(Merged(true));
  // A -100 % modifier pins the value at 0: no base can move it, so leave the base alone.
  if (p.loss == 0 || p.gain == 0) return;
  baseValue += v / p.gain / p.loss;
}

}  // namespace Lumo
