// UnitBot: its name, its choice of roam points, arrival, and its death.
#include "game/bots/UnitBot.h"

#include <algorithm>

#include "engine/bt/BehaviourAgent.h"
#include "engine/core/Node.h"
#include "engine/nav/NavAgent.h"
#include "framework/util/Ez.h"

namespace Lumo {

// Picks a roamer's next point, judges its arrival and winds it down at death. The behaviour tree
// reaches the arrival test through a registered query, while BotMove asks for points and fills in
// targetPos. Target is shared by both sides: choosing sets it, and arrival counts as true without
// it. Death frees the pool name at once but leaves the node active for one more second.
void UnitBot::OnCreate() {
  Unit::OnCreate();
  if (auto* agent = GetComponent<engine::BehaviourAgent>()) {
    agent->RegisterQuery("HasReachedDestination", *this, [this] { return HasReachedDestination(); });
  }
}

engine::Task<bool> UnitBot::Init(int32_t id) {
  if (name.txtName.Get() == nullptr) name.txtName = txtName;
  // A repeated Init keeps the name already held, where Take would give it back and draw another.
  if (name.held.empty()) name.Take(GetNode());
  engine::Task<bool> base = Unit::Init(id);
  const bool ok = co_await base;
  co_return ok;
}

bool UnitBot::Visited(const engine::Node* n) const {
  return std::any_of(listPosArrived.begin(), listPosArrived.end(), [&](const auto& h) { return h.Get() == n; });
}

engine::Node* UnitBot::GetPosNextMove() {
  // With 4 points, the list is emptied once 3 are marked, so a new cycle opens with every point
  // available.
  if (listPos.size() == listPosArrived.size() + 1) listPosArrived.clear();
  const engine::Vec3 here = Position();
  engine::Node* pick = Ez::GetRandom(listPos).Get();
  // A quick random try; a near point accepted here is marked visited, unlike one chosen by the
  // fallback below.
  if (pick != nullptr && pick != Target.Get() && glm::distance(pick->Position(), here) <= kNear && !Visited(pick)) {
    Target = pick;
    listPosArrived.emplace_back(pick);
    return pick;
  }
  std::vector<engine::Handle<engine::Node>> near;
  std::vector<engine::Handle<engine::Node>> far;
  // The point it stands at is no next point while there is another: a target picked from afar is
  // not marked visited, and would otherwise be picked again and again once reached.
  size_t open = 0;
  for (const auto& h : listPos) open += h.Get() != nullptr && !Visited(h.Get()) ? 1 : 0;
  for (const auto& h : listPos) {
    engine::Node* n = h.Get();
    // When a single open point is left, the current Target stays eligible, so the search does not
    // come back empty.
    if (n == nullptr || Visited(n) || (open > 1 && n == Target.Get())) continue;
    (glm::distance(n->Position(), here) <= kNear ? near : far).push_back(h);
  }
  Target = Ez::GetRandom(!near.empty() ? near : far).Get();
  return Target.Get();
}

bool UnitBot::HasReachedDestination() {
  if (Target.Get() == nullptr || !targetPos) return true;
  const engine::Vec3 p = Position();
  // Height is left out: a roamer 0.3 away along x and 2 above the destination measures 0.3 and has
  // arrived at the default distanceStop.
  distance = glm::distance(glm::vec2(p.x, p.z), glm::vec2(targetPos->x, targetPos->z));
  return distance <= distanceStop;
}

void UnitBot::OnDead() {
  if (auto* a = GetComponent<engine::NavAgent>()) a->SetEnabled(false);
  if (engine::Node* n = UnitCollider.Get() != nullptr ? &UnitCollider->GetNode() : nullptr) n->SetActive(false);
  if (engine::Node* n = nBody.Get()) n->SetActive(false);
  name.Return();
  // The timer fires a second later, when the unit may be gone; the handle then reads null, where a
  // raw this would dangle.
  engine::Handle<UnitBot> self(this);
  Timers().Set(kDeadTimer, 1.0, [self] {
    if (UnitBot* b = self.Get()) b->GetNode().SetActive(false);
  });
}

}  // namespace Lumo
