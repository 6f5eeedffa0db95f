// CatMiniGameSpawner: the spawn loop, the pop-out and the round's tally.
#include "game/minigames/CatMiniGameSpawner.h"

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "framework/sound/ManagerSound.h"
#include "framework/util/Ez.h"
#include "game/minigames/CatMiniGame.h"
#include "game/minigames/CatMiniGameManager.h"

namespace Lumo {

namespace {
/// Keeps the count of running loops right however a loop ends (done, stale, stopped, destroyed).
struct LoopCount {
  // Binds to the caller's counter instead of copying it, so the counter has to outlive this
  // object.
  explicit LoopCount(int& n) : n(n) { ++n; }
  ~LoopCount() { --n; }
  // A copy would count down a second time for a single count up, so copying is ruled out.
  LoopCount(const LoopCount&) = delete;
  LoopCount& operator=(const LoopCount&) = delete;
  int& n;
};
}  // namespace

void CatMiniGameSpawner::StartSpawnLoop(int32_t target) {
  // The loop of an earlier round is stale: it ends now, and would end at its next wake anyway.
  ++generation;
  StopRoutine("spawn");
  StartRoutine(SpawnLoop(target), "spawn");
}

// Routines that compare their round with this number see themselves as stale.
void CatMiniGameSpawner::OnDestroyed() { ++generation; }

engine::Routine CatMiniGameSpawner::SpawnLoop(int32_t target) {
  // The round's number is kept in the routine, so a later change of generation can be noticed
  // after a wait.
  const uint64_t round = generation;
  LoopCount count(liveLoops);
  isEndRound = false;
  countTarget = target;
  countReach = 0;
  currentTurn = Turns;
  countLose = 0;
  while (currentTurn > 0) {
    SpawnCat();
    waitingForNext = true;
    // Lowered right after the spawn, so with four turns the monsters are out while this reads 3,
    // 2, 1 and 0. EndAppear uses it as the tally index, which fills the bar from the last icon to
    // the first.
    currentTurn -= 1;
    // A round decided early leaves this loop waiting; the next round's loop ends it.
    co_await engine::Until([this, round] { return !waitingForNext || generation != round; });
    // Leaves before touching currentTurn, which belongs to the newer round by now.
    if (generation != round) co_return;
  }
}

void CatMiniGameSpawner::SpawnCat() {
  if (listPositionSpawn.empty() || currentCat.Get() != nullptr) return;
  CatMiniGame* original = monsterTemplate.Get();
  engine::Node* parent = nParentCat.Get();
  if (original == nullptr || parent == nullptr) return;
  const engine::Vec3 hole = listPositionSpawn[static_cast<size_t>(Ez::Random(0, static_cast<int>(listPositionSpawn.size())))];
  engine::Node* copy = GetWorld().Instantiate(original->GetNode(), parent);
  if (copy == nullptr) return;
  // Starts behind the hole. With the default offsets, z begins at the hole's z - 0.5 - 1 = -1.5
  // from it, and the pop-out of 1.5 ends level with the hole's z.
  const engine::Vec3 at = hole - offSet + engine::Vec3(0.0f, 0.0f, -1.0f);
  copy->SetLocalPosition(at);
  copy->SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  copy->SetActive(true);
  CatMiniGame* cat = copy->GetComponent<CatMiniGame>();
  if (cat == nullptr) {
    copy->Destroy();
    return;
  }
  cat->Init(*this, isFirst);
  // Cleared only after a monster was really made, so a failed spawn doesn't use up the hand hint.
  isFirst = false;
  engine::tween::LocalMove(*copy, at + engine::Vec3(0.0f, 0.0f, offSetZ), PopTime).SetEase(engine::Ease::OutQuad);
  currentCat = cat;
}

void CatMiniGameSpawner::EndAppear(bool wasHit, engine::Vec3 where) {
  if (wasHit) {
    if (engine::ParticleSystem* ps = particle.Get()) {
      ps->GetNode().SetPosition(where);
      ps->GetNode().SetActive(true);
      ps->Play();
    }
    if (!aHit.empty() && ManagerSound::Instance.Get() != nullptr) ManagerSound::PlaySound(aHit);
  } else {
    countLose += 1;
  }
  CatMiniGameManager* manager = CatMiniGameManager::Instance.Get();
  if (manager != nullptr) manager->SetMonsterStatus(currentTurn, wasHit);
  // Hits are tallied before the loss test, so a hit that reaches the target closes the round as
  // won first.
  AddCountReach(wasHit);
  // Turns - countLose is the most hits still possible. With target 3, the second miss leaves 4 - 2
  // = 2, and the round is lost without waiting for the remaining monsters.
  if (!isEndRound && Turns - countLose < countTarget) {
    isEndRound = true;
    if (manager != nullptr) manager->ActionIfLoseRound();
  }
  if (isEndRound) return;
  // The delay carries its round's number, so one that runs out after a new round has begun changes
  // nothing. By default the next monster waits 1 second after a hit and 3 after a miss.
  StartRoutine(NextAfter(wasHit ? timeSpawnAfterHit : timeSpawn, generation), "next");
}

engine::Routine CatMiniGameSpawner::NextAfter(double seconds, uint64_t round) {
  co_await engine::Seconds(seconds);
  if (generation != round) co_return;
  // Releases SpawnLoop from its wait; if no turns are left, the call below settles the round
  // instead.
  waitingForNext = false;
  ActionIfSpawnAll();
}

void CatMiniGameSpawner::AddCountReach(bool wasHit) {
  if (!wasHit) return;
  countReach += 1;
  if (countReach >= countTarget && !isEndRound) {
    // Set before the manager is told, so neither the loss test in EndAppear nor ActionIfSpawnAll
    // decides this round again.
    isEndRound = true;
    if (CatMiniGameManager* manager = CatMiniGameManager::Instance.Get()) manager->ActionIfWinRound();
  }
}

void CatMiniGameSpawner::ActionIfSpawnAll() {
  if (currentTurn != 0 || isEndRound) return;
  isEndRound = true;
  CatMiniGameManager* manager = CatMiniGameManager::Instance.Get();
  if (manager == nullptr) return;
  if (countReach < countTarget) {
    manager->ActionIfLoseRound();
  } else {
    // Reached with target 0 and four misses, for example: the round is completed but not counted
    // as won.
    manager->ActiveRoundCompleted();
  }
}

}  // namespace Lumo
