// Base of everything that lives on a node: lifecycle calls, enable flag, routines, delayed calls.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/ComponentCalls.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node& GetNode() const { return *node; }
  /// The node, or null for a component that was never added to one.
  Node* NodeOrNull() const { return node; }
  World& GetWorld() const { return node->GetWorld(); }
  /// Registered type name ("CoreGame"), or "" for types that scenes cannot name.
  std::string_view TypeName() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  /// Enabled and on a node that is active in the hierarchy: the component gets frame calls.
  bool IsActiveAndEnabled() const { return enabled && node != nullptr && node->ActiveInHierarchy(); }
  bool IsDestroyPending() const { return destroyPending; }
  /// The ComponentCall bits of the calls this component's type overrides (all of them when the
  /// type was not known as it was added).
  uint8_t OverriddenCalls() const { return overriddenCalls; }

  // Shortcuts to the node.
  template <class T>
  T* GetComponent() const { return node->GetComponent<T>(); }
  Vec3 Position() const { return node->Position(); }

  /// Starts a routine owned by this component; it runs at once up to its first wait. It stops
  /// when the node is deactivated or destroyed, or on request.
  RoutineId StartRoutine(Routine routine, std::string key = {});
  void StopRoutine(RoutineId id);
  /// Stops every routine started with this key.
  void StopRoutine(std::string_view key);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineId id) const;

  /// Calls `action` after `seconds` (game time unless `realTime`); `key` cancels it.
  void Invoke(std::string key, double seconds, std::function<void()> action, bool realTime = false);
  /// Calls `action` after `first` seconds of game time and then every `interval` seconds (above
  /// 0), on a fixed beat that frame lengths do not shift; `key` cancels it, like a delayed call.
  void InvokeRepeating(std::string key, double first, double interval, std::function<void()> action);
  void CancelInvoke(std::string_view key) { StopRoutine(key); }
  bool IsInvoking(std::string_view key) const;

  /// Deferred destroy: the component goes at the end of the frame.
  void Destroy();

  // Lifecycle, called by the engine only.
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnStart() {}
  virtual void OnStep() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnDestroyed() {}
  virtual void OnTriggerBegin(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerEnd(Collider& /*other*/) {}
  virtual void OnContactBegin(const Collision& /*contact*/) {}
  virtual void OnContactStay(const Collision& /*contact*/) {}
  virtual void OnContactEnd(const Collision& /*contact*/) {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnQuit() {}

 private:
  friend class Node;
  friend class World;
  friend class RoutineScheduler;
  friend class SceneBuilder;
  friend class ComponentRegistry;
  Node* node = nullptr;
  uint8_t overriddenCalls = ComponentCall::All;
  bool overriddenCallsKnown = false;
  bool enabled = true;
  bool created = false;
  bool activated = false;
  bool started = false;
  bool startQueued = false;
  bool destroyPending = false;
  // A copy of the node's active-in-hierarchy flag, kept by the node, so the frame walks do not
  // have to read every node.
  bool nodeActive = false;
  int routineCount = 0;
};

}  // namespace engine
