// Clicks and reads by widget name.
#include "engine/ui/UiProbe.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

/// The pointer lands on the widget itself: on it, on something inside it, or on what holds it
/// (a label that lets pointers through to its button). Anything else is on top of it.
bool Reaches(Node* hit, Node* target) {
  return hit != nullptr && (hit == target || hit->IsChildOf(target) || target->IsChildOf(hit));
}

}  // namespace

Node* UiProbe::Find(std::string_view name) const { return world.FindNode(name); }

bool UiProbe::CenterOf(std::string_view name, Vec2& out) const {
  Node* node = Find(name);
  if (node == nullptr || !node->ActiveInHierarchy()) return false;
  UiSystem::Of(world).Layout();
  auto* rect = node->GetComponent<UiRect>();
  if (rect == nullptr || rect->LaidOutCanvas() == nullptr) return false;
  out = rect->ScreenRect().Center();
  return true;
}

bool UiProbe::Click(std::string_view name, int pointerId) {
  Vec2 at;
  if (!CenterOf(name, at)) return false;
  UiSystem& ui = UiSystem::Of(world);
  Node* target = Find(name);
  Node* hit = ui.HitTest(at);
  bool reaches = Reaches(hit, target);
  ui.FeedPointer({pointerId, at, PointerPhase::Began});
  world.Tick(dt);
  ui.FeedPointer({pointerId, at, PointerPhase::Ended});
  world.Tick(dt);
  return reaches;
}

bool UiProbe::Drag(std::string_view name, Vec2 offset, int steps, int pointerId) {
  Vec2 at;
  if (!CenterOf(name, at)) return false;
  UiSystem& ui = UiSystem::Of(world);
  Node* target = Find(name);
  Node* hit = ui.HitTest(at);
  bool reaches = Reaches(hit, target);
  ui.FeedPointer({pointerId, at, PointerPhase::Began});
  world.Tick(dt);
  steps = steps < 1 ? 1 : steps;
  for (int i = 1; i <= steps; ++i) {
    ui.FeedPointer({pointerId, at + offset * (static_cast<float>(i) / static_cast<float>(steps)), PointerPhase::Moved});
    world.Tick(dt);
  }
  ui.FeedPointer({pointerId, at + offset, PointerPhase::Ended});
  world.Tick(dt);
  return reaches;
}

std::string UiProbe::ReadText(std::string_view name) const {
  Node* node = Find(name);
  if (node == nullptr) return {};
  Text* t = node->GetComponentInChildren<Text>(true);
  return t != nullptr ? t->PlainText() : std::string();
}

}  // namespace engine
