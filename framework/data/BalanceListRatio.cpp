// BalanceListRatio: entries in order get their own roll while below their share, then a
// weighted pick.
#include "framework/data/BalanceListRatio.h"

namespace Lumo {

// Picks indices so that win counts follow the ratios. Init makes one counter per ratio; Calculate
// then gives the entries before the last their own roll in list order, and falls back to a
// weighted pick when none wins. Both ways count the win and the total, which steer the next pick.
bool RatioObject::Calculate(const Roll01& roll) {
  if (roll() < Ratio) {
    ++Win;
    return true;
  }
  return false;
}

void BalanceListRatio::Init(const std::vector<float>& list) {
  ListRatio = list;
  ListRatioObject.clear();
  for (size_t i = 0; i < list.size(); ++i) ListRatioObject.push_back(RatioObject{static_cast<int>(i), list[i], 0});
  Total = 0;
}

int BalanceListRatio::RandomWithRatio() const {
  float sum = 0;
  for (float w : ListRatio) sum += w;
  const float r = roll() * sum;
  // Reached when the roll is exactly 1, or when the weights sum to 0.
  if (r >= sum) return static_cast<int>(ListRatio.size()) - 1;
  float running = 0;
  for (size_t i = 0; i < ListRatio.size(); ++i) {
    running += ListRatio[i];
    // With weights 0.2, 0.3, 0.5 and r 0.4, the running sum passes r at 0.5, giving index 1.
    if (running > r) return static_cast<int>(i);
  }
  return static_cast<int>(ListRatio.size()) - 1;
}

int BalanceListRatio::Calculate() {
  for (size_t i = 0; i + 1 < ListRatioObject.size(); ++i) {
    RatioObject& entry = ListRatioObject[i];
    // At ratio 0.5, 1 win in 2 picks is a full share, so the entry is skipped. Testing Total first
    // avoids dividing by zero.
    if (Total > 0 && entry.Ratio <= static_cast<float>(entry.Win) / static_cast<float>(Total)) continue;
    if (roll() < entry.Ratio) {
      ++entry.Win;
      ++Total;
      return entry.ID;
    }
  }
  if (ListRatioObject.empty()) return -1;
  const int index = RandomWithRatio();
  ++ListRatioObject[static_cast<size_t>(index)].Win;
  ++Total;
  return index;
}

}  // namespace Lumo
