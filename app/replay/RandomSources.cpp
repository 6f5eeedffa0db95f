// The game's random sources.
#include "app/replay/RandomSources.h"

#include "framework/data/BalanceRatio.h"
#include "framework/util/Ez.h"

namespace vexa::replay {

// The table is built on the first call and shared from then on. Being a std::map, it is walked in
// name order, so "picks" is seeded before "rolls".
const std::map<std::string, void (*)(uint32_t)>& RandomSources() {
  static const std::map<std::string, void (*)(uint32_t)> sources = {
      {"picks", [](uint32_t seed) { Lumo::Ez::SeedRandom(seed); }},
      {"rolls", [](uint32_t seed) { Lumo::SeedRandomRoll(seed); }},
  };
  return sources;
}

// Unknown names are looked for before absent ones: {"picks": 1, "dice": 2} is refused for 'dice',
// although 'rolls' has no seed either.
std::string SeedsProblem(const std::map<std::string, uint32_t>& seeds) {
  for (const auto& [name, seed] : seeds) {
    if (RandomSources().count(name) == 0) return "no random source is called '" + name + "'";
  }
  for (const auto& [name, source] : RandomSources()) {
    if (seeds.count(name) == 0) return "no seed for the random source '" + name + "'";
  }
  return {};
}

// A source without an entry in `seeds` is skipped, and a name that is no source is ignored.
void SeedEach(const std::map<std::string, uint32_t>& seeds) {
  for (const auto& [name, source] : RandomSources()) {
    if (const auto seed = seeds.find(name); seed != seeds.end()) source(seed->second);
  }
}

std::map<std::string, uint32_t> SameSeedForAll(uint32_t seed) {
  std::map<std::string, uint32_t> seeds;
  for (const auto& [name, source] : RandomSources()) seeds[name] = seed;
  return seeds;
}

}  // namespace vexa::replay
