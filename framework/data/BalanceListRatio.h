// A pick among weighted entries that keeps each entry's share of wins near its ratio.
#pragma once

#include <vector>

#include "framework/data/BalanceRatio.h"

namespace Lumo {

struct RatioObject {
  /// Its index in the list.
  int ID = 0;
  float Ratio = 0;
  int Win = 0;
  /// One roll below Ratio counts a win and answers true.
  bool Calculate(const Roll01& roll = RandomRoll01);
};

class BalanceListRatio {
 public:
  explicit BalanceListRatio(Roll01 roll = RandomRoll01) : roll(std::move(roll)) {}

  void Init(const std::vector<float>& list);
  /// The index picked.
  int Calculate();

  std::vector<RatioObject> ListRatioObject;
  std::vector<float> ListRatio;
  int Total = 0;

 private:
  /// A weighted index: r uniform in 0 ... sum; the last index when r is the sum, else the first
  /// at which the running sum exceeds r.
  int RandomWithRatio() const;

  Roll01 roll;
};

}  // namespace Lumo
