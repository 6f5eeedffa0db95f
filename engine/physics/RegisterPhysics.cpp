// The physics components and the fields scene files may set on them.
#include "engine/physics/RegisterPhysics.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {
// Tells the global component registry which physics components exist and which of their members
// are fields, each under a text name. The collider types go through ColliderFields, which adds the
// members they share and hands the builder back so that each type can chain its own.
template <class T>
TypeBuilder<T> ColliderFields(TypeBuilder<T> b) {
  return b.Field("center", &Collider::center)
      .Field("isTrigger", &Collider::isTrigger)
      .Field("layer", &Collider::layer)
      .Field("friction", &Collider::friction)
      .Field("bounciness", &Collider::bounciness);
}
}  // namespace

void RegisterPhysicsComponents() {
  auto& registry = ComponentRegistry::Global();
  // The members belong to the BodySettings base, so these are the same values that Settings()
  // returns and the simulation compares.
  registry.Register<Rigidbody>("Rigidbody")
      .Field("mass", &BodySettings::mass)
      .Field("drag", &BodySettings::drag)
      .Field("angularDrag", &BodySettings::angularDrag)
      .Field("useGravity", &BodySettings::useGravity)
      .Field("isKinematic", &BodySettings::isKinematic)
      .Field("constraints", &BodySettings::constraints)
      .Field("sleepThreshold", &BodySettings::sleepThreshold);
  ColliderFields(registry.Register<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size);
  ColliderFields(registry.Register<SphereCollider>("SphereCollider")).Field("radius", &SphereCollider::radius);
  ColliderFields(registry.Register<CapsuleCollider>("CapsuleCollider"))
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
  // These point straight at the mesh members, so filling them does not raise the revision; that is
  // the job of SetMesh once the collider is simulated.
  ColliderFields(registry.Register<MeshCollider>("MeshCollider"))
      .Field("vertices", &MeshCollider::vertices)
      .Field("indices", &MeshCollider::indices)
      .Field("size", &MeshCollider::size);
}

}  // namespace engine
