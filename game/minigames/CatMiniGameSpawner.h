// The monsters of a cat-room round: up to four, one at a time, each popping out of a random hole,
// and the round's tally (hits, misses, won once the target is reached, lost once it is out of reach).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleSystem.h"

namespace Lumo {

class CatMiniGame;

/// Main thread only.
class CatMiniGameSpawner : public engine::Component {
 public:
  static constexpr int32_t Turns = 4;
  static constexpr float PopTime = 0.5f;

  // Scene fields.
  /// The holes, in `nParentCat`'s frame (its +z points into the room).
  std::vector<engine::Vec3> listPositionSpawn;
  engine::Handle<engine::Node> nParentCat;
  /// The monster every spawn copies.
  engine::Handle<CatMiniGame> monsterTemplate;
  engine::Vec3 offSet{0.1f, 0.25f, 0.5f};
  /// How far a monster pops out along z.
  float offSetZ = 1.5f;
  /// The burst where a monster is hit.
  engine::Handle<engine::ParticleSystem> particle;
  float timeDisappear = 3;
  float timeSpawn = 3;
  float timeSpawnAfterHit = 1;
  /// Sound clip of a hit.
  std::string aHit;

  // State.
  engine::Handle<CatMiniGame> currentCat;
  bool waitingForNext = false;
  int32_t countTarget = 0;
  int32_t countReach = 0;
  bool isEndRound = false;
  /// Monsters still to come this round.
  int32_t currentTurn = 0;
  int32_t countLose = 0;
  /// The next monster is the game's first and shows the hand hint.
  bool isFirst = true;

  /// Starts the round's spawn loop; a loop of an earlier round ends at its next wake.
  void StartSpawnLoop(int32_t target);
  /// Brings out one monster at a random hole, unless one is still out or there are no holes.
  void SpawnCat();
  /// The monster out now has ended: hit (`wasHit`) or sunk, at `where`.
  void EndAppear(bool wasHit, engine::Vec3 where);
  void AddCountReach(bool wasHit);
  /// After the last monster: the round is lost short of its target, or completed.
  void ActionIfSpawnAll();
  /// Spawn loops running now (one at most).
  int LiveLoops() const { return liveLoops; }

  void OnDestroyed() override;

 private:
  engine::Routine SpawnLoop(int32_t target);
  engine::Routine NextAfter(double seconds, uint64_t round);
  /// Counts each round's loop; a loop whose round is no longer this one ends.
  uint64_t generation = 0;
  int liveLoops = 0;
};

}  // namespace Lumo
