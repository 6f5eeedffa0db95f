// The scene tests' stand-in for the game scene's controller, and the content folder they run in:
// the shipped content with the game scene replaced by a fixture that only lifts the curtain, so
// scene changes are tested without the game's own components.
#pragma once

#include <filesystem>

#include "engine/core/Component.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

/// Lifts the curtain when the scene starts, as the game's controller does.
class GameStandIn : public engine::Component {
 public:
  void OnStart() override;
  /// Registers the stand-in under its scene name ("GameStandIn").
  static void Register();
};

/// While it lives, the content folder is the shipped one with scenes/SceneGameVexa.json taken
/// from tests/framework/fixtures.
class FixtureContent {
 public:
  FixtureContent();
  ~FixtureContent();
  FixtureContent(const FixtureContent&) = delete;
  FixtureContent& operator=(const FixtureContent&) = delete;

 private:
  TempFolder folder;
};

}  // namespace testing_support
