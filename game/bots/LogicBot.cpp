// LogicBot: the name pool and the spawning of walkers near the player.
#include "game/bots/LogicBot.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "framework/util/Ez.h"
#include "game/bots/Area.h"
#include "game/bots/Bot.h"
#include "game/bots/UnitBot.h"

namespace Lumo {

// Lends out bot names and sends walkers on their route. A name moves between a free and a used
// list that are static and shared, so a start rebuilds both from the names bots hold in the new
// scene. The frame timer triggers spawn attempts, which reuse an inactive walker or copy the first
// one, then name, place and activate it before handing over the route.
const std::vector<std::string>& LogicBot::listNameBot() {
  static const std::vector<std::string> names = {
      "Winston", "Clark",  "Nolan",  "Felix", "Calvin",  "Celine", "Sabrina", "Willa",    "Mira",  "Laurel",
      "Margo",   "Ivy",    "Noelle", "Talia", "Freya",   "Malcolm", "Dean",   "Franklin", "Hank",  "Jasper",
      "Quincy",  "Walter", "Daphine", "Fiona", "Vera",   "Selah",  "Ada",     "Beatrix",  "Greta", "Rachel"};
  return names;
}

std::string LogicBot::GetName() {
  if (listNameAvai.empty()) return {};
  const int i = Ez::Random(0, static_cast<int>(listNameAvai.size()));
  std::string name = listNameAvai[static_cast<size_t>(i)];
  listNameAvai.erase(listNameAvai.begin() + i);
  listNameUsed.push_back(name);
  return name;
}

void LogicBot::ReturnName(const std::string& name) {
  auto it = std::find(listNameUsed.begin(), listNameUsed.end(), name);
  // A second return of the same name stops here, which keeps it from entering the free list twice.
  if (name.empty() || it == listNameUsed.end()) return;
  listNameUsed.erase(it);
  listNameAvai.push_back(name);
}

// Bots without a name add empty strings to held; these match no entry of the fixed list and do no
// harm.
void LogicBot::RebuildNames(engine::World& world) {
  std::vector<std::string> held;
  for (Bot* b : world.FindComponents<Bot>()) held.push_back(b->name.held);
  for (UnitBot* b : world.FindComponents<UnitBot>()) held.push_back(b->name.held);
  listNameUsed.clear();
  listNameAvai.clear();
  for (const std::string& n : listNameBot()) {
    (std::find(held.begin(), held.end(), n) != held.end() ? listNameUsed : listNameAvai).push_back(n);
  }
}

void LogicBot::OnStart() {
  // Names left in use by bots of an earlier scene come back; those on bots here stay theirs.
  RebuildNames(GetWorld());
  // The first attempt waits for just over 1 on the timer, whatever timeSpawn says; TrySpawn sets
  // the later intervals.
  timer = 0;
  time = 1;
}

void LogicBot::OnFrame() {
  timer += Ez::TimeMod();
  if (timer <= time) return;
  timer = 0;
  TrySpawn();
}

Bot* LogicBot::TakeBot() {
  for (const auto& h : listBot) {
    if (Bot* b = h.Get(); b != nullptr && !b->GetNode().ActiveInHierarchy()) return b;
  }
  Bot* first = listBot.empty() ? nullptr : listBot.front().Get();
  if (first == nullptr) return nullptr;
  engine::Node* copy = GetWorld().Instantiate(first->GetNode(), first->GetNode().Parent());
  Bot* b = copy != nullptr ? copy->GetComponent<Bot>() : nullptr;
  if (b == nullptr) return nullptr;
  // The first walker is out when it is copied, so the copy is switched off until TrySpawn has
  // named and placed it.
  copy->SetActive(false);
  listBot.emplace_back(b);
  return b;
}

Bot* LogicBot::TrySpawn() {
  // Drawn before the early returns, so a failed attempt also waits a full interval: a timeSpawn of
  // 10 gives 8 to 10.
  time = timeSpawn * Ez::Random(0.8f, 1.0f);
  Area* check = Ez::GetRandom(listAreaSpawn).Get();
  engine::Node* player = unit.Get();
  if (check == nullptr || player == nullptr) return nullptr;
  if (glm::distance(check->GetPosition(), player->Position()) > kSpawnReach) return nullptr;
  Bot* b = TakeBot();
  Area* place = Ez::GetRandom(listAreaSpawn).Get();
  if (b == nullptr || place == nullptr) return nullptr;
  b->name.Take(b->GetNode());
  b->GetNode().SetPosition(place->GetPosition());
  b->GetNode().SetActive(true);
  // Last, because SetListTarget turns the walker from its present position and sets its agent
  // going.
  b->SetListTarget(listAreaTarget);
  return b;
}

}  // namespace Lumo
