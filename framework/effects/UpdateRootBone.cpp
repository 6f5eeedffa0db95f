// Bone re-binding by name.
#include "framework/effects/UpdateRootBone.h"

#include "framework/util/Ez.h"

namespace Lumo {

namespace {

// Points a skinned renderer at another skeleton, either by looking up its bones' names under a new
// root or by giving back a list saved earlier. Both ways keep handles in arrBones and turn them
// into raw pointers just before SetBones. Length and order are preserved, with null for an empty
// handle, so an index keeps meaning the same bone.
std::vector<engine::Node*> Raw(const std::vector<engine::Handle<engine::Node>>& list) {
  std::vector<engine::Node*> out;
  out.reserve(list.size());
  for (const auto& h : list) out.push_back(h.Get());
  return out;
}

}  // namespace

void UpdateRootBone::UpdateRoot(engine::Node* rootbone) {
  RootBone = rootbone;
  if (skinnedMeshRenderer.Get() == nullptr) skinnedMeshRenderer = GetComponent<engine::SkinnedMeshRenderer>();
  engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get();
  if (renderer == nullptr) return;
  // Read afresh on each call, so the names looked up are those of the bones bound now.
  arrBones = renderer->bones;
  for (auto& bone : arrBones) {
    if (const engine::Node* old = bone.Get()) {
      if (engine::Node* found = Ez::FindNamed(rootbone, old->Name())) bone = found;
    }
  }
  renderer->SetBones(rootbone, Raw(arrBones));
}

void UpdateRootBone2::GetRoot() {
  skinnedMeshRenderer = GetComponent<engine::SkinnedMeshRenderer>();
  if (engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get()) arrBones = renderer->bones;
}

void UpdateRootBone2::UpdateRoot(engine::Node* rootbone) {
  RootBone = rootbone;
  // The renderer is not searched for here; without one, only RootBone changes.
  if (engine::SkinnedMeshRenderer* renderer = skinnedMeshRenderer.Get()) renderer->SetBones(rootbone, Raw(arrBones));
}

}  // namespace Lumo
