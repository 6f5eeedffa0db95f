// A headless world with one canvas, and a short way to add rectangles and widgets to it.
#pragma once

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace ui_test {

struct UiFixture {
  testing_support::HeadlessWorld world;
  engine::Canvas* canvas = nullptr;
  engine::Node* root = nullptr;

  explicit UiFixture(int width = 1920, int height = 1080) {
    root = world->CreateNode("Canvas");
    canvas = root->AddComponent<engine::Canvas>();
    Ui().SetScreenSize(width, height);
  }
  engine::UiSystem& Ui() { return engine::UiSystem::Of(world.Get()); }

  /// A rectangle of `size` whose pivot sits at `pos` from the anchor point (anchors at `anchor`).
  engine::UiRect* Rect(const std::string& name, engine::Node* parent, engine::Vec2 size, engine::Vec2 pos = {0, 0},
                       engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::Node* n = world->CreateNode(name, parent != nullptr ? parent : root);
    auto* r = n->AddComponent<engine::UiRect>();
    r->sizeDelta = size;
    r->anchoredPosition = pos;
    r->anchorMin = r->anchorMax = anchor;
    return r;
  }
  /// A rectangle with an image, so pointers can hit it.
  engine::UiRect* Box(const std::string& name, engine::Node* parent, engine::Vec2 size, engine::Vec2 pos = {0, 0}) {
    engine::UiRect* r = Rect(name, parent, size, pos);
    r->GetNode().AddComponent<engine::Image>();
    return r;
  }
  void Layout() { Ui().Layout(); }
  void Pointer(int id, engine::Vec2 at, engine::PointerPhase phase) {
    Ui().FeedPointer({id, at, phase});
    world.Step();
  }
};

}  // namespace ui_test
