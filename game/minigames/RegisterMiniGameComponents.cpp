// The mini-games' scene fields, with the checks that refuse a room or a chair that could not play.
#include "game/minigames/RegisterMiniGameComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/fx/FxComponents.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/hands/RegisterHandComponents.h"
#include "game/minigames/CatMiniGame.h"
#include "game/minigames/CatMiniGameManager.h"
#include "game/minigames/CatMiniGameSpawner.h"
#include "game/minigames/MiniGameCheck.h"
#include "game/minigames/Monster.h"
#include "game/minigames/SetPapa.h"
#include "game/minigames/WheelChair.h"

namespace Lumo {

namespace {

// Fills the global component registry with the mini-game types, tying each scene field name to its
// member and to the rule its value must meet. The two helpers ahead of the registration return an
// empty string to accept and a message to refuse. RoundTargets judges the value of one field,
// while TallyIcons takes the whole manager. Both measure against constants of the game classes, so
// changing the number of rounds or turns there also changes which scenes are accepted. The
// registration runs behind a guard and brings in the engine and hand types first.
std::string RoundTargets(const std::vector<int32_t>& targets) {
  if (targets.size() != static_cast<size_t>(CatMiniGameManager::Rounds)) {
    return "must hold " + std::to_string(CatMiniGameManager::Rounds) + " round targets, not " + std::to_string(targets.size());
  }
  // Both ends are allowed: a target of 0 passes, and so does one equal to Turns. The first bad
  // item ends the search, so targets of 3, -1, -2 report only item 1, counting from 0.
  for (size_t i = 0; i < targets.size(); ++i) {
    if (targets[i] < 0 || targets[i] > CatMiniGameSpawner::Turns) {
      return "item " + std::to_string(i) + ": a round's target is 0 to " + std::to_string(CatMiniGameSpawner::Turns);
    }
  }
  return {};
}

// The tally needs one icon for each spawner turn, so the list must be exactly Turns long, neither
// shorter nor longer. The length is tested first, and an empty list is refused there.
std::string TallyIcons(const CatMiniGameManager& m) {
  if (m.monsters.size() != static_cast<size_t>(CatMiniGameSpawner::Turns)) {
    return "must name " + std::to_string(CatMiniGameSpawner::Turns) + " tally icons, not " + std::to_string(m.monsters.size());
  }
  // A list of the right length can still hold a handle that leads to nothing, so each one is
  // resolved here. The message carries the index from 0, so the scene's author can find the entry.
  for (size_t i = 0; i < m.monsters.size(); ++i) {
    if (m.monsters[i].Get() == nullptr) return "item " + std::to_string(i) + ": is required: name a node";
  }
  return {};
}

}  // namespace

void RegisterMiniGameComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // This one name stands for the whole set. It is the first type registered below, so a second
  // call finds it and leaves before registering anything twice. A type added to this function is
  // covered by the same guard.
  if (r.Find("MiniGameCheck") != nullptr) return;
  RegisterHandComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterUiComponents();
  engine::RegisterFxComponents();
  // The floor, the kill zone and the door must be named. The trap lists and the start marker carry
  // no such rule, so a room without them is accepted.
  r.Register<MiniGameCheck>("MiniGameCheck")
      .Field("listTrap", &MiniGameCheck::listTrap)
      .Field("listTrapColl", &MiniGameCheck::listTrapColl)
      .Field("vsual", &MiniGameCheck::vsual)
      .Field("nGround", &MiniGameCheck::nGround)
      .Field("nDeadZone", &MiniGameCheck::nDeadZone)
      .Field("nDoor", &MiniGameCheck::nDoor)
      .Required("nGround", &MiniGameCheck::nGround)
      .Required("nDeadZone", &MiniGameCheck::nDeadZone)
      .Required("nDoor", &MiniGameCheck::nDoor);
  r.Register<Monster>("Monster")
      .Field("nDone", &Monster::nDone)
      .Field("nMiss", &Monster::nMiss)
      .Required("nDone", &Monster::nDone)
      .Required("nMiss", &Monster::nMiss);
  // The list of round targets is judged as a field value by RoundTargets, and the icons by
  // TallyIcons through the component. The spawner and the room link are required; the titles,
  // texts and sounds may stay unset.
  r.Register<CatMiniGameManager>("CatMiniGameManager")
      .Field("spawner", &CatMiniGameManager::spawner)
      .Field("nTitle", &CatMiniGameManager::nTitle)
      .Field("nCountDown", &CatMiniGameManager::nCountDown)
      .Field("nRound", &CatMiniGameManager::nRound)
      .Field("nRoundCompleted", &CatMiniGameManager::nRoundCompleted)
      .Field("nListMonster", &CatMiniGameManager::nListMonster)
      .Field("sprite", &CatMiniGameManager::sprite)
      .Field("txtTimer", &CatMiniGameManager::txtTimer)
      .Field("txtRound", &CatMiniGameManager::txtRound)
      .Field("txtCountMonster", &CatMiniGameManager::txtCountMonster)
      .Field("countMonsters", &CatMiniGameManager::countMonsters, RoundTargets)
      .Field("monsters", &CatMiniGameManager::monsters)
      .Field("minigame", &CatMiniGameManager::minigame)
      .Field("scale", &CatMiniGameManager::scale, engine::AboveZero())
      .Field("duration", &CatMiniGameManager::duration, engine::AboveZero())
      .Field("aRoundWon", &CatMiniGameManager::aRoundWon)
      .Field("aRoundLost", &CatMiniGameManager::aRoundLost)
      .Required("spawner", &CatMiniGameManager::spawner)
      .Required("minigame", &CatMiniGameManager::minigame)
      .Check("monsters", TallyIcons);
  // The time to disappear must be above zero, while the two spawn waits may be zero, which means
  // no wait.
  r.Register<CatMiniGameSpawner>("CatMiniGameSpawner")
      .Field("listPositionSpawn", &CatMiniGameSpawner::listPositionSpawn, engine::NotEmpty())
      .Field("nParentCat", &CatMiniGameSpawner::nParentCat)
      .Field("monsterTemplate", &CatMiniGameSpawner::monsterTemplate)
      .Field("offSet", &CatMiniGameSpawner::offSet)
      .Field("offSetZ", &CatMiniGameSpawner::offSetZ)
      .Field("particle", &CatMiniGameSpawner::particle)
      .Field("timeDisappear", &CatMiniGameSpawner::timeDisappear, engine::AboveZero())
      .Field("timeSpawn", &CatMiniGameSpawner::timeSpawn, engine::NotNegative())
      .Field("timeSpawnAfterHit", &CatMiniGameSpawner::timeSpawnAfterHit, engine::NotNegative())
      .Field("aHit", &CatMiniGameSpawner::aHit)
      .Required("nParentCat", &CatMiniGameSpawner::nParentCat)
      .Required("monsterTemplate", &CatMiniGameSpawner::monsterTemplate)
      .Check("listPositionSpawn", [](const CatMiniGameSpawner& s) {
        // NotEmpty tests the same list as a field value; this check reads it from the component
        // and says what is needed in terms of holes.
        return s.listPositionSpawn.empty() ? std::string("must name at least one hole") : std::string();
      });
  r.Register<CatMiniGame>("CatMiniGame")
      .Field("InteractivePoint", &CatMiniGame::InteractivePoint)
      .Field("isHit", &CatMiniGame::isHit)
      .Field("coll", &CatMiniGame::coll)
      .Field("iconHand", &CatMiniGame::iconHand);
  // The body is required because AddForceChair and OnStep return quietly without one, and the
  // chair would never roll. A negative initForce is refused because the push negates it: -10 would
  // drive the chair towards +z.
  r.Register<WheelChair>("WheelChair")
      .Field("InteractivePoint", &WheelChair::InteractivePoint)
      .Field("rb", &WheelChair::rb)
      .Field("initForce", &WheelChair::initForce, engine::NotNegative())
      .Field("increaseForce", &WheelChair::increaseForce)
      .Field("listWoodenBar", &WheelChair::listWoodenBar)
      .Field("listBroken", &WheelChair::listBroken)
      .Field("smoke", &WheelChair::smoke)
      .Field("isTrigger", &WheelChair::isTrigger)
      .Required("rb", &WheelChair::rb);
  // Neither field is required: without a new parent the component only applies its show flag.
  r.Register<SetPapa>("SetPapa").Field("papa", &SetPapa::papa).Field("show", &SetPapa::show);
}

}  // namespace Lumo
