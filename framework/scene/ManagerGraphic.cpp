// The automatic graphics step-down.
#include "framework/scene/ManagerGraphic.h"

#include <string>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "framework/core/CoreGame.h"
#include "framework/util/Ez.h"

namespace Lumo {

namespace {

// Lowers the graphics one step at a time while frames are slow. Init notes which extras the scene
// has switched on and starts Run, which adds up the time of 60 frames, lets StepDown decide,
// pauses and measures again until no step is needed or left. The static flags carry the state
// between them: one is cleared when its feature goes off, so that step is not repeated.
engine::Node* FindTagged(engine::World& world, const std::string& tag) {
  // The search goes through components, so a tagged node is found only if it carries at least one.
  for (engine::Component* c : world.FindComponents<engine::Component>(true)) {
    if (c->GetNode().CompareTag(tag)) return &c->GetNode();
  }
  return nullptr;
}

}  // namespace

void ManagerGraphic::Reset() {
  IsAutoAdjust = false;
  started = false;
  shadow = false;
  nLight = nullptr;
  postProcessing = false;
  nPostProcessing = nullptr;
}

void ManagerGraphic::Init() {
  if (IsAutoAdjust || started) return;
  engine::World* world = engine::World::Current();
  if (world == nullptr) return;
  // Set only once a world exists, so a call that came too early can be repeated.
  started = true;
  engine::Node* light = FindTagged(*world, "Light");
  nLight = light != nullptr ? light->GetComponent<engine::Light>() : nullptr;
  shadow = nLight.Get() != nullptr && nLight->shadows;
  engine::Node* post = FindTagged(*world, "PostProcessing");
  nPostProcessing = post;
  postProcessing = post != nullptr && post->ActiveInHierarchy();
  if (CoreGame* boot = CoreGame::Instance()) {
    boot->StartRoutine(Run(), "auto-graphic");
  } else {
    world->Routines().Start(Run());
  }
}

bool ManagerGraphic::StepDown(double seconds) {
  // 60 frames in 2.5 s is 24 per second. A run of 3 s, or 20 per second, goes on to take one step.
  if (seconds < 2.5) return true;
  engine::World* world = engine::World::Current();
  if (world != nullptr) {
    engine::Renderer& renderer = world->GetSystem<engine::Renderer>();
    if (renderer.GetQualityLevel() > 0) {
      renderer.SetQualityLevel(renderer.GetQualityLevel() - 1);
      Ez::Log("Change Quality To: " + std::to_string(renderer.GetQualityLevel()));
      return false;
    }
  }
  // Reached only at quality level 0 or without a world.
  if (postProcessing) {
    postProcessing = false;
    if (engine::Node* post = nPostProcessing.Get()) post->SetActive(false);
    Ez::Log("Disable Postprocessing");
    return false;
  }
  if (shadow) {
    shadow = false;
    if (engine::Light* light = nLight.Get()) light->shadows = false;
    Ez::Log("Disable Shadow");
    return false;
  }
  // Nothing is left to turn off, so the run ends even though frames are still slow.
  return true;
}

engine::Routine ManagerGraphic::Run() {
  co_await engine::Seconds(2);
  IsAutoAdjust = true;
  for (;;) {
    int frames = 0;
    double total = 0;
    while (frames < 60) {
      co_await engine::NextFrame();
      engine::World* world = engine::World::Current();
      // Real frame times: a paused or slowed game says nothing about how fast frames are drawn.
      total += world != nullptr ? world->Time().unscaledDeltaTime : 0.0;
      ++frames;
    }
    Ez::Log("FPS: " + std::to_string(60 / total));
    const bool done = StepDown(total);
    // Keeps the frames right after a change out of the next measurement. It comes before the
    // check, so the closing log line is delayed too.
    co_await engine::Seconds(3);
    if (done) {
      Ez::Log("Done Auto Graphic");
      co_return;
    }
  }
}

}  // namespace Lumo
