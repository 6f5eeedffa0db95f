// Frame time for drawing many lit boxes with shadows, offscreen on the software renderer
// (Mesa's llvmpipe, forced with LIBGL_ALWAYS_SOFTWARE): a number to follow over time.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/fx/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"

namespace {

// Times whole world ticks that draw a grid of boxes under one shadow-casting directional light
// into an offscreen 1280 x 720 presentation. The first benchmark argument sets the number of boxes
// and the second the quality level. The presentation has to open before the renderer is configured
// and the scene filled; if it can't, the benchmark is reported as skipped with the error text. The
// renderer's counts for the last frame are read before the presentation closes.
void BM_DrawBoxes(benchmark::State& state) {
  // Has to be set before Open(), because Mesa reads it while the GL context is being created.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  engine::log::SetLevel(engine::log::Level::Warn);
  engine::World world;
  engine::Presentation presentation;
  engine::PresentationSettings settings;
  settings.headless = true;
  settings.offscreen = true;
  settings.width = 1280;
  settings.height = 720;
  std::string error;
  if (!presentation.Open(world, settings, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  world.GetSystem<engine::Renderer>().SetQualityLevel(static_cast<int>(state.range(1)));
  engine::Node* cam = world.CreateNode("camera");
  cam->SetPosition({0, 30, -60});
  cam->SetEulerAngles({25, 0, 0});
  cam->AddComponent<engine::Camera>();
  engine::Node* sun = world.CreateNode("sun");
  sun->SetEulerAngles({50, -30, 0});
  auto* light = sun->AddComponent<engine::Light>();
  light->kind = engine::LightKind::Directional;
  light->shadows = true;
  auto count = static_cast<int>(state.range(0));
  // Rounds up so that the square grid holds all boxes: 2000 gives 45, with room for 2025.
  int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (int i = 0; i < count; ++i) {
    engine::Node* box = world.CreateNode("box");
    // With a side of 45, columns run from -22 to 22, so x spans -33 to 33, and rows run from 0 to
    // 44, so z spans 0 to 66.
    box->SetPosition({static_cast<float>(i % side - side / 2) * 1.5f, 0.5f, static_cast<float>(i / side) * 1.5f});
    box->AddComponent<engine::MeshRenderer>();
    box->AddComponent<engine::Material>()->color = {0.2f + 0.6f * static_cast<float>(i % 7) / 7, 0.5f, 0.6f, 1};
  }
  // One frame is drawn and finished untimed, so that first-use work doesn't count.
  world.Tick(1.0 / 60);
  glFinish();
  for (auto _ : state) {
    world.Tick(1.0 / 60);
    glFinish();  // count the drawing, not just the queuing of it
  }
  const engine::RenderStats& stats = world.GetSystem<engine::Renderer>().LastStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["objects"] = stats.objects;
  presentation.Close();
}

}  // namespace

// Arguments: boxes, quality level (0 no shadows, 2 high).
BENCHMARK(BM_DrawBoxes)->Args({2000, 2})->Args({2000, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
