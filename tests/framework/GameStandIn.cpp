// The stand-in controller and the fixture content folder of the scene tests.
#include "tests/framework/GameStandIn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "framework/scene/ManagerLoading.h"

namespace testing_support {

void GameStandIn::OnStart() { Lumo::ManagerLoading::HideLoadScene(1); }

void GameStandIn::Register() {
  auto& registry = engine::ComponentRegistry::Global();
  if (registry.Find("GameStandIn") == nullptr) registry.Register<GameStandIn>("GameStandIn");
}

FixtureContent::FixtureContent() {
  namespace fs = std::filesystem;
  const fs::path shipped = engine::ContentDir();
  // Links to everything shipped, except the scenes folder, which is linked file by file so
  // that the game scene can be the fixture's.
  for (const auto& entry : fs::directory_iterator(shipped)) {
    if (entry.path().filename() == "scenes") continue;
    fs::create_directory_symlink(entry.path(), folder / entry.path().filename().string());
  }
  fs::create_directory(folder / "scenes");
  for (const auto& entry : fs::directory_iterator(shipped / "scenes")) {
    if (entry.path().filename() == "SceneGameVexa.json") continue;
    fs::create_symlink(entry.path(), folder / ("scenes/" + entry.path().filename().string()));
  }
  fs::copy_file(fs::path(VEXA_TEST_FIXTURES) / "SceneGameVexa.json", folder / "scenes/SceneGameVexa.json");
  engine::SetContentDir(folder.path);
}

FixtureContent::~FixtureContent() { engine::SetContentDir({}); }

}  // namespace testing_support
