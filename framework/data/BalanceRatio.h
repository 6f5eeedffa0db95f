// A chance roll that limits streaks: it refuses wins above the chance and forces one after
// as many losses in a row as 1 / chance.
#pragma once

#include <cstdint>
#include <functional>

namespace Lumo {

/// A uniform number in 0 ... 1; tests pass their own sequence.
using Roll01 = std::function<float()>;
/// The default source of rolls.
float RandomRoll01();
/// Seeds the generator RandomRoll01 draws from, so a run's rolls repeat.
void SeedRandomRoll(uint32_t seed);

class BalanceRatio {
 public:
  explicit BalanceRatio(float chance, Roll01 roll = RandomRoll01)
      : chance(chance), sureWin(chance == 0 ? -1.0f : 1.0f / chance), roll(std::move(roll)) {}

  /// One roll: true for a win.
  bool Calculate();
  void Win();
  void Lose();

  float chance;
  int win = 0;
  int lose = 0;
  int total = 0;
  /// Losses in a row after which a win is forced; -1 for chance 0.
  float sureWin;

 private:
  Roll01 roll;
};

}  // namespace Lumo
