// A headless world with physics and helpers that put bodies and colliders in it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace physics_test {

/// Records every contact callback a node's components get, in order, as "Begin:other" lines.
struct ContactSpy : engine::Component {
  std::vector<std::string> calls;
  std::vector<engine::Collision> collisions;
  void OnTriggerBegin(engine::Collider& other) override { calls.push_back("TriggerBegin:" + other.GetNode().Name()); }
  void OnTriggerStay(engine::Collider& other) override { calls.push_back("TriggerStay:" + other.GetNode().Name()); }
  void OnTriggerEnd(engine::Collider& other) override { calls.push_back("TriggerEnd:" + other.GetNode().Name()); }
  void OnContactBegin(const engine::Collision& c) override { Record("ContactBegin", c); }
  void OnContactStay(const engine::Collision& c) override { Record("ContactStay", c); }
  void OnContactEnd(const engine::Collision& c) override { Record("ContactEnd", c); }
  void Record(const char* what, const engine::Collision& c) {
    calls.push_back(std::string(what) + ":" + c.collider->GetNode().Name());
    collisions.push_back(c);
  }
  size_t Count(const std::string& call) const;
  void Clear() {
    calls.clear();
    collisions.clear();
  }
};

class PhysicsFixture {
 public:
  PhysicsFixture();
  engine::World& World() { return *world; }
  engine::PhysicsWorld& Physics() { return world->GetSystem<engine::PhysicsWorld>(); }
  /// Runs `steps` frames of exactly one fixed step each.
  void Steps(int steps) { world.Step(steps, world->Time().fixedDeltaTime); }

  engine::Node* Box(const std::string& name, const engine::Vec3& pos, const engine::Vec3& size, int layer = 0);
  engine::Node* Sphere(const std::string& name, const engine::Vec3& pos, float radius, int layer = 0);
  engine::Node* Capsule(const std::string& name, const engine::Vec3& pos, float radius, float height, int layer = 0);
  engine::Rigidbody* Body(engine::Node* node, float mass = 1, bool kinematic = false);
  /// A static floor: a 40 x 1 x 40 box whose top is at y = 0.
  engine::Node* Floor(int layer = 0);

  testing_support::HeadlessWorld world;
};

}  // namespace physics_test
