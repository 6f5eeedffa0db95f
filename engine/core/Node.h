// A node of a scene: name, tag, layer, active flags, place in the tree, transform, components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/ComponentCalls.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;
class World;

class Node final : public Object {
 public:
  ~Node() override;

  World& GetWorld() const { return *world; }
  /// The scene the node belongs to (the kept scene for nodes kept across scene changes).
  Scene* GetScene() const { return scene; }
  /// True for the nodes of a template: they are never active and get no calls.
  bool IsTemplate() const;
  /// True when the node belongs to a loaded scene (not a template).
  bool IsInLoadedScene() const;
  Handle<Node> GetHandle() { return Handle<Node>(this); }

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return tag == value; }
  int Layer() const { return layer; }
  void SetLayer(int value);

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);

  // Tree.
  Node* Parent() const { return parent; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children; }
  size_t ChildCount() const { return children.size(); }
  Node* Child(size_t index) const { return children.at(index).get(); }
  /// Moves the node under another parent (null: a root of its scene), by default keeping its world pose.
  void SetParent(Node* newParent, bool keepWorldPose = true);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Node* ancestor) const;
  /// Direct child by name.
  Node* FindChild(std::string_view childName) const;
  /// Descendant by a path of names separated by '/'; an empty path is this node.
  Node* Find(std::string_view path) const;
  /// First descendant (depth first, not this node) with the name.
  Node* FindDeep(std::string_view descendantName) const;
  /// Path of names from the scene root, for messages.
  std::string Path() const;

  // Transform. Rotations are quaternions; Euler forms are degrees.
  Vec3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(const Vec3& value);
  Quat LocalRotation() const { return localRotation; }
  void SetLocalRotation(const Quat& value);
  Vec3 LocalScale() const { return localScale; }
  void SetLocalScale(const Vec3& value);
  Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  void SetLocalPose(const Vec3& position, const Quat& rotation);

  Vec3 Position() const;
  void SetPosition(const Vec3& value);
  Quat Rotation() const;
  void SetRotation(const Quat& value);
  void SetPose(const Vec3& position, const Quat& rotation);
  Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  /// World scale, ignoring skew.
  Vec3 WorldScale() const;

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }
  void Translate(const Vec3& delta, bool inWorldSpace = true);
  /// Rotates by Euler degrees, in local space unless asked for world space.
  void Rotate(const Vec3& degrees, bool inWorldSpace = false);
  void LookAt(const Vec3& target, const Vec3& up = kUp);
  /// Changes whenever this node's world pose changes (own or an ancestor's move).
  uint64_t PoseVersion() const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), CallsOverriddenBy<T>());
    return raw;
  }
  /// Adds a component made elsewhere. Its calls are looked up by its type in the registry; a
  /// type the registry does not know gets every call.
  Component* AttachComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && IsLiveComponent(c.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && IsLiveComponent(c.get())) out.push_back(typed);
    }
    return out;
  }
  /// This node first, then descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy && !IsTemplate()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy && !IsTemplate()) return;
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (const auto& child : children) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  /// This node first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n != nullptr; n = n->parent) {
      if (T* found = n->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  /// Deferred destroy: the node goes at the end of the frame.
  void Destroy();
  bool IsDestroyQueued() const { return destroyQueued; }

 private:
  friend class Scene;
  friend class World;
  friend class SceneBuilder;
  friend class Component;
  Node(World& world, Scene* scene, std::string name);

  static bool IsLiveComponent(const Component* c);
  Component* Attach(std::unique_ptr<Component> component, uint8_t calls);
  /// Sets the active-in-hierarchy flag and the copy of it each component keeps.
  void SetActiveInHierarchy(bool value);
  void MarkWorldDirty();
  void UpdateWorldMatrix() const;
  void SetSceneRecursive(Scene* newScene);
  void RefreshActiveInHierarchy();

  World* world;
  Scene* scene;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool destroyPending = false;  // being torn down: no longer active
  bool destroyQueued = false;   // a deferred destroy is waiting for the end of the frame
  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  std::vector<std::unique_ptr<Component>> components;

  Vec3 localPosition{0.0f};
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale{1.0f};
  mutable Mat4 worldMatrix{1.0f};
  mutable bool worldDirty = true;
  mutable uint64_t poseVersion = 1;
};

}  // namespace engine
