// The node tree editing operations.
#include "framework/effects/DoSomething.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Lumo {

namespace {

// Applies bulk edits to the component's node and its whole subtree: ForTree calls the given
// function on a node first, then on its children. Do and AddCollider skip nodes that are inactive
// in the hierarchy, while RemoveCollider and RemoveMesh reach those too. RemoveCollider only
// disables, so AddCollider can switch the same colliders on again.
template <class F>
void ForTree(engine::Node& node, F&& call) {
  call(node);
  for (const auto& child : node.Children()) ForTree(*child, call);
}

}  // namespace

void DoSomething::Do() {
  ForTree(GetNode(), [](engine::Node& n) {
    if (!n.ActiveInHierarchy()) return;
    for (auto* r : n.GetComponents<engine::MeshRenderer>()) r->castShadows = false;
    for (auto* r : n.GetComponents<engine::SkinnedMeshRenderer>()) r->castShadows = false;
  });
}

void DoSomething::RemoveCollider() {
  ForTree(GetNode(), [](engine::Node& n) {
    for (auto* c : n.GetComponents<engine::Collider>()) c->SetEnabled(false);
  });
}

void DoSomething::AddCollider() {
  ForTree(GetNode(), [](engine::Node& n) {
    if (!n.ActiveInHierarchy()) return;
    const auto colliders = n.GetComponents<engine::Collider>();
    for (auto* c : colliders) c->SetEnabled(true);
    auto* renderer = n.GetComponent<engine::MeshRenderer>();
    // A node that already had a collider, even a disabled one, gets no second; this keeps repeated
    // calls from piling up mesh colliders.
    if (!colliders.empty() || renderer == nullptr) return;
    engine::MeshPtr mesh = renderer->GetMesh();
    if (mesh == nullptr) return;
    std::vector<engine::Vec3> vertices;
    vertices.reserve(mesh->vertices.size());
    // Positions are copied in their original order, so the mesh's indices still point at the right
    // vertices.
    for (const auto& v : mesh->vertices) vertices.push_back(v.position);
    std::vector<int> indices(mesh->indices.begin(), mesh->indices.end());
    auto* collider = n.AddComponent<engine::MeshCollider>();
    collider->SetMesh(std::move(vertices), std::move(indices));
  });
}

void DoSomething::RemoveMesh() {
  // Renderers are collected during the walk and destroyed after it, so no component is removed
  // while the tree and its component lists are being read.
  std::vector<engine::Component*> doomed;
  ForTree(GetNode(), [&](engine::Node& n) {
    for (auto* r : n.GetComponents<engine::MeshRenderer>()) doomed.push_back(r);
    for (auto* r : n.GetComponents<engine::SkinnedMeshRenderer>()) doomed.push_back(r);
  });
  for (engine::Component* c : doomed) GetWorld().DestroyImmediate(c);
}

}  // namespace Lumo
