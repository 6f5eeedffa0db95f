// Makes the physics components known to scene files.
#pragma once

namespace engine {

/// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider with their fields.
/// Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
