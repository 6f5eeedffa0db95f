// A simulated body: mass, drag, gravity, kinematic switch, constraints, forces and velocity.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct BodyRecord;
class BulletScene;
}  // namespace detail

/// How AddForce interprets its vector.
enum class ForceMode {
  /// Newtons, spread over the next step: dv = F / m * dt.
  Force,
  /// Metres per second squared, independent of mass: dv = a * dt.
  Acceleration,
  /// Newton seconds, at once: dv = J / m.
  Impulse,
  /// Metres per second, at once, independent of mass.
  VelocityChange,
};

/// Bits of BodySettings::constraints.
namespace BodyConstraint {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t FreezePositionX = 1u << 0;
inline constexpr uint32_t FreezePositionY = 1u << 1;
inline constexpr uint32_t FreezePositionZ = 1u << 2;
inline constexpr uint32_t FreezeRotationX = 1u << 3;
inline constexpr uint32_t FreezeRotationY = 1u << 4;
inline constexpr uint32_t FreezeRotationZ = 1u << 5;
inline constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace BodyConstraint

struct BodySettings {
  float mass = 1.0f;
  /// Linear drag: each step velocity is divided by (1 + drag * dt).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// A kinematic body is moved by its node (or MovePose), never by forces or contacts.
  bool isKinematic = false;
  /// BodyConstraint bits.
  uint32_t constraints = BodyConstraint::None;
  /// Below this speed (m/s and rad/s) for two seconds the body falls asleep.
  float sleepThreshold = 0.05f;
  bool operator==(const BodySettings&) const = default;
};

/// The fields of BodySettings are the component's own, so scene files set them by name.
class Rigidbody : public Component, public BodySettings {
 public:
  const BodySettings& Settings() const { return *this; }
  void Configure(const BodySettings& settings) { static_cast<BodySettings&>(*this) = settings; }

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  /// Radians per second about each world axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);

  /// Forces and velocity changes added between steps, from frame or step code, add up until the next step.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  /// Puts the body at a pose for the next step (a kinematic body does not carry what rests on it).
  void MovePose(const Vec3& position, const Quat& rotation);
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  /// True while the body takes part in the simulation.
  bool IsInSimulation() const { return record != nullptr; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend struct detail::BodyRecord;
  friend class detail::BulletScene;
  friend class PhysicsWorld;
  detail::BodyRecord* record = nullptr;
  // Kept while the body is outside the simulation and handed over when it enters.
  Vec3 velocity{0.0f};
  Vec3 angularVelocity{0.0f};
  // Accumulated until the next step, one sum per force mode.
  Vec3 pendingForce{0.0f};
  Vec3 pendingAcceleration{0.0f};
  Vec3 pendingImpulse{0.0f};
  Vec3 pendingVelocityChange{0.0f};
  Vec3 pendingTorque{0.0f};
  Vec3 pendingAngularAcceleration{0.0f};
  Vec3 pendingAngularImpulse{0.0f};
  Vec3 pendingAngularVelocityChange{0.0f};
  bool hasPending = false;  // something above is not zero
  bool sleepRequested = false;
};

}  // namespace engine
