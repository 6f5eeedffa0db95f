// Scene: owns its root nodes.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine {

// Owns a scene's root nodes and tells the world when one is created, detached or attached. Detach
// and AttachRoot hand a whole subtree from one owner to another, while lookups and counts start
// from the same list.
Scene::Scene(World& world, std::string name, Kind kind) : world(&world), name(std::move(name)), kind(kind) {}

Scene::~Scene() = default;

Node* Scene::CreateRoot(std::string nodeName) {
  auto node = std::unique_ptr<Node>(new Node(*world, this, std::move(nodeName)));
  Node* raw = node.get();
  roots.push_back(std::move(node));
  // A root has no ancestors, so the scene's live flag and the node's own flag alone decide.
  raw->activeInHierarchy = live && raw->activeSelf;
  world->MarkStructureChanged();
  return raw;
}

Node* Scene::Find(std::string_view nodeName) const {
  for (const auto& root : roots) {
    if (!root->IsAlive()) continue;
    if (root->Name() == nodeName) return root.get();
    if (Node* found = root->FindDeep(nodeName)) return found;
  }
  return nullptr;
}

namespace {
size_t CountNodes(const Node& n) {
  size_t count = 1;
  for (const auto& c : n.Children()) count += CountNodes(*c);
  return count;
}
}  // namespace

size_t Scene::NodeCount() const {
  size_t count = 0;
  for (const auto& root : roots) count += CountNodes(*root);
  return count;
}

std::unique_ptr<Node> Scene::Detach(Node& root) {
  auto it = std::find_if(roots.begin(), roots.end(), [&root](const std::unique_ptr<Node>& r) { return r.get() == &root; });
  VEXA_ASSERT(it != roots.end(), "the node is not a root of this scene");
  // Ownership moves out first, so the erase below removes an empty pointer and not the node.
  std::unique_ptr<Node> out = std::move(*it);
  roots.erase(it);
  world->MarkStructureChanged();
  return out;
}

void Scene::AttachRoot(std::unique_ptr<Node> root, int index) {
  root->parent = nullptr;
  root->SetSceneRecursive(this);
  // The default -1 appends, and so does an index past the end; with three roots, 3 appends and 1
  // inserts before the second.
  if (index < 0 || index >= static_cast<int>(roots.size())) {
    roots.push_back(std::move(root));
  } else {
    roots.insert(roots.begin() + index, std::move(root));
  }
  world->MarkStructureChanged();
}

}  // namespace engine
