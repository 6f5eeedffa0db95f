// BalanceRatio: streak-limited rolls.
#include "framework/data/BalanceRatio.h"

#include <random>

namespace Lumo {

namespace {

// Limits streaks by comparing running counts with the chance before it draws from one generator,
// created at first use.
std::mt19937& RollEngine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

}  // namespace

float RandomRoll01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(RollEngine()); }

void SeedRandomRoll(uint32_t seed) { RollEngine().seed(seed); }

bool BalanceRatio::Calculate() {
  if (sureWin == -1) return false;
  // With chance 0.25, 1 win in 3 (0.33) loses without a roll, while 1 in 4 is not above the chance
  // and goes on.
  if (total > 0 && chance < static_cast<float>(win) / static_cast<float>(total)) {
    ++lose;
    ++total;
    return false;
  }
  if (static_cast<float>(lose) >= sureWin) {
    total += 2;
    ++win;
    lose = 0;
    return true;
  }
  ++total;
  if (roll() < chance) {
    ++win;
    lose = 0;
    return true;
  }
  ++lose;
  return false;
}

void BalanceRatio::Win() {
  ++win;
  ++total;
  lose = 0;
}

void BalanceRatio::Lose() {
  ++lose;
  ++total;
}

}  // namespace Lumo
