// HeadlessWorld: scene loading from text for tests.
#include "tests/support/HeadlessWorld.h"

#include "engine/core/SceneFile.h"

namespace testing_support {

std::string HeadlessWorld::LoadSceneText(const std::string& json, const std::string& name) {
  std::string error;
  auto scene = engine::LoadSceneText(*world, json, name, error);
  if (scene == nullptr) return error;
  world->ReplaceActiveScene(std::move(scene));
  return {};
}

}  // namespace testing_support
