// AnimationEvents: registration and dispatch.
#include "engine/anim/AnimationEvents.h"

#include <algorithm>

namespace engine {

AnimationEvents& AnimationEvents::On(Node& node) {
  if (auto* existing = node.GetComponent<AnimationEvents>()) return *existing;
  return *node.AddComponent<AnimationEvents>();
}

void AnimationEvents::Register(std::string name, Component& owner, std::function<void()> handler) {
  entries.push_back({std::move(name), Handle<Component>(&owner), std::move(handler)});
}

void AnimationEvents::Unregister(const Component& owner) {
  entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.owner.Get() == &owner; }),
                entries.end());
}

bool AnimationEvents::Dispatch(std::string_view name) {
  bool handled = false;
  // A handler may register or drop handlers; walk by index over the entries present now.
  const size_t count = entries.size();
  for (size_t i = 0; i < count && i < entries.size(); ++i) {
    if (entries[i].name != name || entries[i].owner.Get() == nullptr) continue;
    handled = true;
    auto handler = entries[i].handler;
    handler();
  }
  return handled;
}

}  // namespace engine
