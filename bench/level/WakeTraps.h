// Sets off the level's traps that wait for the player, as the player passing by would, and
// starts the floor pieces' fall again now and then so some always fall.
#pragma once

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/traps/GroundCollapse.h"
#include "game/level/traps/TrapTNT.h"
#include "game/level/traps/TriggerLight.h"
#include "game/level/traps/TubeShooterManager.h"

namespace bench_level {

class TrapWaker {
 public:
  /// Frames between two starts of the floor pieces' fall.
  static constexpr int kRearmEvery = 100;

  /// `player` is the collider the traps' volumes would see: the tubes fire, the lamps come on,
  /// the TNT goes off and the floor pieces give way.
  void Wake(engine::World& world, engine::Collider& player) {
    for (auto* c : world.FindComponents<Lumo::TubeShooterManager>()) c->OnTriggerBegin(player);
    for (auto* c : world.FindComponents<Lumo::TriggerLight>()) c->OnTriggerBegin(player);
    for (auto* c : world.FindComponents<Lumo::TrapTNT>()) c->Explode(nullptr);
    for (auto* c : world.FindComponents<Lumo::GroundCollapse>()) {
      c->OnTriggerBegin(player);
      pieces.push_back(c);
      piecesAt.push_back(c->rg->GetNode().Position());
    }
  }

  /// Call once before each frame: every kRearmEvery frames the pieces start their fall again.
  void BeforeFrame() {
    if (++frame % kRearmEvery != 0) return;
    for (size_t i = 0; i < pieces.size(); ++i) {
      engine::Rigidbody* body = pieces[i]->rg.Get();
      body->GetNode().SetActive(true);
      body->GetNode().SetPosition(piecesAt[i]);
      body->SetVelocity(engine::Vec3(0.0f));
    }
  }

  /// Pieces falling now.
  size_t Falling() const {
    size_t n = 0;
    for (auto* c : pieces) n += c->rg->GetNode().ActiveInHierarchy() && c->rg->useGravity ? 1 : 0;
    return n;
  }

  /// Lamps on now.
  static size_t LampsOn(engine::World& world) {
    size_t n = 0;
    for (auto* c : world.FindComponents<Lumo::TriggerLight>()) {
      for (const auto& l : c->listLight) n += l.Get() != nullptr && l->ActiveSelf() ? 1 : 0;
    }
    return n;
  }

 private:
  std::vector<Lumo::GroundCollapse*> pieces;
  std::vector<engine::Vec3> piecesAt;
  int frame = 0;
};

}  // namespace bench_level
