// A sleeping chaser: invisible until the player enters its volume, then it runs after the player
// over the navigation mesh (with the chase music) until the player cannot be reached, and walks
// home for good. Touching the player kills (unless the shield is up).
#pragma once

#include "engine/core/Object.h"
#include "engine/nav/NavAgent.h"
#include "game/unit/Unit.h"

namespace Lumo {

class EnemyChase : public Unit {
 public:
  // Scene fields.
  /// A point for the scene to keep with the chaser; its behaviour does not use it.
  engine::Vec3 vs{0.0f};

  engine::Handle<engine::NavAgent> agent;
  /// The player, once it has woken the chaser.
  engine::Handle<Lumo::Unit> Target;
  bool isChase = false;
  /// Home, where the chaser slept.
  engine::Vec3 localPos{0.0f};
  /// It has been woken (it never wakes twice).
  bool isCheck = false;

  engine::NavAgent* Agent();
  /// The model that hides while the chaser sleeps: the "nAnim" child, else "nVisual".
  engine::Node* AnimObject() const;

  /// Home is where it stands; the model hides.
  void OnInitialized() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnContactBegin(const engine::Collision& contact) override;
  void OnContactStay(const engine::Collision& contact) override;
  void OnFrame() override;
  /// The chase (and its music) ends with the chaser.
  void OnDeactivate() override;

 private:
  void Chase();
  /// Sends the agent to `point` unless it is already on its way there.
  void GoTo(const engine::Vec3& point);
  bool asked = false;
  engine::Vec3 askedFor{0.0f};
};

}  // namespace Lumo
