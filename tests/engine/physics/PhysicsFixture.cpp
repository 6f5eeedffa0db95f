// Helpers for the physics tests.
#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>

#include "engine/physics/LayerTable.h"

using namespace engine;

namespace physics_test {

size_t ContactSpy::Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

PhysicsFixture::PhysicsFixture() {
  // Tests use the shipped table so layer names mean what the game means.
  (void)LayerTable::Global();
}

Node* PhysicsFixture::Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer) {
  Node* n = world->CreateNode(name);
  n->SetPosition(pos);
  n->SetLayer(layer);
  n->AddComponent<BoxCollider>()->size = size;
  return n;
}

Node* PhysicsFixture::Sphere(const std::string& name, const Vec3& pos, float radius, int layer) {
  Node* n = world->CreateNode(name);
  n->SetPosition(pos);
  n->SetLayer(layer);
  n->AddComponent<SphereCollider>()->radius = radius;
  return n;
}

Node* PhysicsFixture::Capsule(const std::string& name, const Vec3& pos, float radius, float height, int layer) {
  Node* n = world->CreateNode(name);
  n->SetPosition(pos);
  n->SetLayer(layer);
  auto* c = n->AddComponent<CapsuleCollider>();
  c->radius = radius;
  c->height = height;
  return n;
}

Rigidbody* PhysicsFixture::Body(Node* node, float mass, bool kinematic) {
  BodySettings s;
  s.mass = mass;
  s.isKinematic = kinematic;
  // Added inactive so the settings are in place before the body enters the simulation.
  auto* b = node->AddComponent<Rigidbody>();
  b->Configure(s);
  return b;
}

Node* PhysicsFixture::Floor(int layer) { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, layer); }

}  // namespace physics_test
