// Node: names, tree moves, active flags and component lookups.
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// Keeps a tree of named nodes in which a parent owns its children through unique_ptr and a scene
// owns the roots. Moving a node passes that ownership from one list to another, then updates the
// scene pointers, the local pose and finally the world, which is told about moves, reordering and
// attached components. Activation and destruction are handed to the world outright. Lookups by
// name walk the child lists and pass over nodes that are no longer alive.
Node::Node(World& world, Scene* scene, std::string name) : world(&world), scene(scene), name(std::move(name)) {}

Node::~Node() = default;

bool Node::IsTemplate() const { return scene != nullptr && scene->GetKind() == Scene::Kind::TemplateStore; }

bool Node::IsInLoadedScene() const { return IsAlive() && scene != nullptr && !IsTemplate(); }

bool Node::IsLiveComponent(const Component* c) { return c->IsAlive(); }

void Node::SetLayer(int value) {
  VEXA_ASSERT(value >= 0 && value < 32, "a layer is 0..31");
  layer = value;
}

void Node::SetActive(bool value) { world->SetNodeActive(*this, value); }

void Node::SetParent(Node* newParent, bool keepWorldPose) {
  VEXA_ASSERT(newParent != this, "a node cannot be its own parent");
  VEXA_ASSERT(newParent == nullptr || !newParent->IsChildOf(this), "a node cannot move under its own descendant");
  // Setting the same parent again leaves the sibling order alone and sends no notice to the world.
  if (newParent == parent) return;
  // The world pose and active state are read before the links change, because they describe the
  // node's place under its old parent.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = WorldScale();
  const bool wasActive = activeInHierarchy;

  // Holds the node between the two lists; without it, erasing the old entry would destroy the node
  // during its own call.
  std::unique_ptr<Node> self;
  if (parent != nullptr) {
    auto it = std::find_if(parent->children.begin(), parent->children.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    self = std::move(*it);
    parent->children.erase(it);
  } else {
    self = scene->Detach(*this);
  }
  parent = newParent;
  if (newParent != nullptr) {
    newParent->children.push_back(std::move(self));
    // A parent in another scene takes the whole subtree along. With a null parent the node becomes
    // a root of the scene it is already in.
    if (newParent->scene != scene) SetSceneRecursive(newParent->scene);
  } else {
    scene->AttachRoot(std::move(self));
  }
  if (keepWorldPose) {
    if (parent != nullptr) {
      const Quat parentRot = parent->Rotation();
      localPosition = parent->InverseTransformPoint(worldPos);
      localRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
      const Vec3 ps = parent->WorldScale();
      // Divides out the new parent's scale per axis: a world scale of 6 under a parent scale of 2
      // gives a local 3. An axis where the parent's scale is 0 gets 0, avoiding a division by
      // zero.
      localScale = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                        ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition = worldPos;
      localRotation = worldRot;
      localScale = worldScale;
    }
  }
  // Needed even when the local pose is kept, since the same local values mean another world pose
  // under a new parent.
  MarkWorldDirty();
  world->OnNodeReparented(*this, wasActive);
}

void Node::SetSceneRecursive(Scene* newScene) {
  scene = newScene;
  for (auto& child : children) child->SetSceneRecursive(newScene);
}

int Node::SiblingIndex() const {
  const auto& list = parent != nullptr ? parent->children : scene->roots;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent != nullptr ? parent->children : scene->roots;
  const int current = SiblingIndex();
  // The index is the final position, clamped to the list. Moving A to 2 in [A, B, C] first leaves
  // [B, C], then inserts at the end for [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (current == index) return;
  std::unique_ptr<Node> self = std::move(list[current]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(self));
  world->MarkStructureChanged();
}

// The walk starts at the parent, so a node is not a child of itself, which is why SetParent checks
// that case separately.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = parent; n != nullptr; n = n->parent) {
    if (n == ancestor) return true;
  }
  return false;
}

Node* Node::FindChild(std::string_view childName) const {
  for (const auto& child : children) {
    if (child->name == childName && child->IsAlive()) return child.get();
  }
  return nullptr;
}

// Follows one name per step from this node's children: "Panel/btn" finds Panel, then btn under it.
// An empty path gives this node, and a missing name ends the walk with null.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current != nullptr) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    current = current->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Node*>(current);
}

// Searches depth first, so a match deep under the first child wins over a match that is the second
// child. A node that is not alive hides its whole subtree.
Node* Node::FindDeep(std::string_view descendantName) const {
  for (const auto& child : children) {
    if (!child->IsAlive()) continue;
    if (child->name == descendantName) return child.get();
    if (Node* found = child->FindDeep(descendantName)) return found;
  }
  return nullptr;
}

// The topmost node's name is included, whereas Find starts below the node it is called on.
std::string Node::Path() const {
  if (parent == nullptr) return name;
  return parent->Path() + "/" + name;
}

Component* Node::AttachComponent(std::unique_ptr<Component> component) {
  VEXA_ASSERT(component != nullptr, "AttachComponent needs a component");
  uint8_t calls = component->overriddenCalls;
  if (!component->overriddenCallsKnown) {
    // Looks up the object's dynamic type, not Component. A type the registry does not know is
    // treated as overriding every call, so none is skipped for it.
    const ComponentType* type = ComponentRegistry::Global().Find(std::type_index(typeid(*component)));
    calls = type != nullptr ? type->calls : ComponentCall::All;
  }
  return Attach(std::move(component), calls);
}

Component* Node::Attach(std::unique_ptr<Component> component, uint8_t calls) {
  VEXA_ASSERT(component->node == nullptr, "a component belongs to one node only");
  component->overriddenCalls = calls;
  component->overriddenCallsKnown = true;
  component->node = this;
  component->nodeActive = activeInHierarchy;
  // The raw pointer is taken before the move empties `component`. The world is notified last, once
  // the node link, active flag and ownership are in place.
  Component* raw = component.get();
  components.push_back(std::move(component));
  world->OnComponentAttached(*raw);
  return raw;
}

void Node::SetActiveInHierarchy(bool value) {
  activeInHierarchy = value;
  // Each component carries a copy of the flag, so both must change together. Children are not
  // touched here.
  for (const auto& c : components) c->nodeActive = value;
}

void Node::Destroy() { world->Destroy(this); }

}  // namespace engine
