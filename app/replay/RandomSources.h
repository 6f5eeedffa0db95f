// Every random source the game draws from, by name, so a run can be seeded whole and a recording
// can say how. A new generator in the game belongs in this list. (Particles seed themselves from
// their object's id, and the SDK's ids come from the system; neither changes how a run plays.)
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vexa::replay {

/// The names of the sources: "picks" (the game's random picks), "rolls" (chance rolls).
const std::map<std::string, void (*)(uint32_t)>& RandomSources();
/// "" when `seeds` names every source of this game and no other, else what is wrong.
std::string SeedsProblem(const std::map<std::string, uint32_t>& seeds);
/// Seeds each source from `seeds` (which SeedsProblem found whole).
void SeedEach(const std::map<std::string, uint32_t>& seeds);
/// A seed for every source.
std::map<std::string, uint32_t> SameSeedForAll(uint32_t seed);

}  // namespace vexa::replay
