// Layout and hit testing of an interface of 500 widgets: 50 panels of 9 buttons with labels.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

// Builds the interface that the three benchmarks share and leaves it without a layout.
// BM_Layout500 times the layout alone, BM_HitTest500 lays out once and then times lookups, and
// BM_Frame500WithPointer feeds a moving pointer into full world ticks. The 50 panels and 450
// buttons make up the 500 widgets; the canvas and the labels come on top.
struct Scene500 {
  engine::World world;
  Scene500() {
    engine::UiSystem::Of(world).SetScreenSize(2400, 1080);
    engine::Node* root = world.CreateNode("Canvas");
    root->AddComponent<engine::Canvas>()->matchByAspect = true;
    for (int p = 0; p < 50; ++p) {
      engine::Node* panel = world.CreateNode("panel", root);
      auto* r = panel->AddComponent<engine::UiRect>();
      r->sizeDelta = {220, 500};
      // Ten columns 230 apart and five rows 100 apart: x runs from -1100 to 970 and y from -200 to
      // 200. Rows are closer together than the panels' height of 500, so panels overlap.
      r->anchoredPosition = {static_cast<float>((p % 10) * 230 - 1100), static_cast<float>((p / 10) * 100 - 200)};
      panel->AddComponent<engine::Image>();
      auto* g = panel->AddComponent<engine::LayoutGroup>();
      g->spacing = 4;
      // Leaves the buttons at their own height: nine of 50 with eight gaps of 4 take 482 of the
      // panel's 500.
      g->controlChildHeight = false;
      for (int b = 0; b < 9; ++b) {
        engine::Node* btn = world.CreateNode("btn", panel);
        btn->AddComponent<engine::UiRect>()->sizeDelta = {200, 50};
        btn->AddComponent<engine::Image>();
        btn->AddComponent<engine::Button>();
        if (b == 0) {
          engine::Node* label = world.CreateNode("label", btn);
          label->AddComponent<engine::UiRect>()->Stretch();
          auto* t = label->AddComponent<engine::Text>();
          t->text = "<color=#FFCC00>Item</color> " + std::to_string(p);
          // Takes the label out of hit testing, so the button beneath it gets the pointer.
          t->raycastTarget = false;
        }
      }
    }
  }
};

void BM_Layout500(benchmark::State& state) {
  Scene500 s;
  auto& ui = engine::UiSystem::Of(s.world);
  for (auto _ : state) {
    ui.Layout();
    benchmark::DoNotOptimize(ui.DrawList().data());
  }
  state.counters["graphics"] = static_cast<double>(ui.DrawList().size());
}
BENCHMARK(BM_Layout500);

void BM_HitTest500(benchmark::State& state) {
  Scene500 s;
  auto& ui = engine::UiSystem::Of(s.world);
  // Hit testing needs the rectangles that a layout works out, and nothing in the loop lays out
  // again.
  ui.Layout();
  float x = 0;
  for (auto _ : state) {
    // Sweeps across the screen at half its height: 37, 74 and so on up to 2405, then back to 0.
    x = x > 2400 ? 0 : x + 37;
    benchmark::DoNotOptimize(ui.HitTest({x, 540}));
  }
}
BENCHMARK(BM_HitTest500);

void BM_Frame500WithPointer(benchmark::State& state) {
  Scene500 s;
  auto& ui = engine::UiSystem::Of(s.world);
  float x = 100;
  // The press comes once, before the loop, so the moves that follow are a drag by the same pointer
  // 0.
  ui.FeedPointer({0, {x, 540}, engine::PointerPhase::Began});
  for (auto _ : state) {
    x = x > 2300 ? 100 : x + 13;
    ui.FeedPointer({0, {x, 540}, engine::PointerPhase::Moved});
    s.world.Tick(1.0 / 60);
  }
}
BENCHMARK(BM_Frame500WithPointer);

}  // namespace
