// The sandbox scene loaded into a world as the app does it, headless or drawing offscreen.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/SandboxDemo.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/render/Presentation.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace sandbox_test {

struct Sandbox {
  std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
  engine::Presentation presentation;

  /// Opens the presentation (offscreen when drawing) at 1280x720 and loads the scene.
  explicit Sandbox(bool draw) {
    engine::RegisterUiComponents();
    engine::RegisterCameraComponents();
    vexa::RegisterSandboxComponents();
    engine::PresentationSettings ps;
    ps.headless = true;
    ps.offscreen = draw;
    std::string error;
    EXPECT_TRUE(presentation.Open(*world, ps, error)) << error;
    engine::ConnectUi(*world);
    world->GetSystem<engine::CameraBrain>();
    auto scene = engine::LoadSceneFile(*world, engine::ResolveScenePath("SceneSandbox"), error);
    EXPECT_NE(scene, nullptr) << error;
    if (scene) world->ReplaceActiveScene(std::move(scene));
    Step();
  }
  ~Sandbox() { presentation.Close(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Tick(1.0 / 60);
  }
  /// A widget's rectangle on the screen, pixels from the bottom left.
  engine::RectBox ScreenRectOf(const std::string& name) {
    engine::UiSystem::Of(*world).Layout();
    engine::Node* n = world->FindNode(name);
    EXPECT_NE(n, nullptr) << name;
    return n != nullptr ? n->GetComponent<engine::UiRect>()->ScreenRect() : engine::RectBox{};
  }
};

}  // namespace sandbox_test
