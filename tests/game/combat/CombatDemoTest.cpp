// The combat demo as shipped: every attack kind it uses lands, both sides lose units, nothing
// warns, and one seed gives one fight.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/SceneFile.h"
#include "engine/render/RenderComponents.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/DataUnit.h"
#include "framework/data/DataWeapon.h"
#include "framework/data/ManagerAsset.h"
#include "game/combat/CombatDemoReporter.h"
#include "game/combat/RegisterCombatComponents.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"

namespace {

// RunDemo plays the shipped combat scene without a display for a given time and returns what
// happened as a Fight. It clears the static managers and tables, loads and steps the scene, copies
// the referee's counts out while the world still exists, and then sorts the captured log into demo
// lines and warnings. One test checks the outcome of a 30 s fight, the other that two runs produce
// the same lines.
struct Fight {
  std::vector<std::string> lines;  // the hit and death lines, in order
  std::map<int32_t, int> hits;
  int red = -1;
  int blue = -1;
  size_t warnings = 0;
  bool reported = false;
};

/// Runs the shipped scene for `seconds` of 1/60 s frames.
Fight RunDemo(double seconds) {
  Lumo::RegisterCombatComponents();
  engine::RegisterRenderComponents();
  engine::RegisterAudioComponents();
  // These managers and tables are static and outlive a world. Each run has to start with them
  // empty, or the second run would not begin like the first.
  Lumo::ManagerGame::Clear();
  Lumo::ManagerEvent::ClearEvent();
  Lumo::ManagerAsset::ClearCaches();
  Lumo::DataUnit::Unload();
  Lumo::DataWeapon::Unload();
  Fight fight;
  // Declared outside the block below, so it also catches what is logged while the world is torn
  // down.
  testing_support::LogCapture log;
  {
    testing_support::HeadlessWorld world;
    std::string error;
    auto scene = engine::LoadSceneFile(*world, engine::ContentPath("scenes/CombatDemo.json"), error);
    EXPECT_NE(scene, nullptr) << error;
    // The caller then gets no lines and -1 for both sides, and the first test stops at its check
    // for empty lines.
    if (scene == nullptr) return fight;
    world->ReplaceActiveScene(std::move(scene));
    // The frame count is truncated to a whole number; 30 s give 1800 steps.
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) world.Step(1, 1.0 / 60.0);
    auto* referee = world->FindNode("Referee")->GetComponent<Lumo::CombatDemoReporter>();
    fight.hits = referee->HitsByWeapon();
    fight.red = referee->Standing(referee->redLayer);
    fight.blue = referee->Standing(referee->blueLayer);
    fight.reported = referee->Reported();
  }
  for (const auto& line : log.Lines()) {
    if (line.category == "demo") fight.lines.push_back(line.message);
    // Each warning or error fails the test at once with its own text, so the cause can be read
    // without running the demo again.
    if (line.level >= engine::log::Level::Warn) {
      ++fight.warnings;
      ADD_FAILURE() << line.category << ": " << line.message;
    }
  }
  Lumo::ManagerGame::Clear();
  Lumo::ManagerEvent::ClearEvent();
  Lumo::DataUnit::Unload();
  Lumo::DataWeapon::Unload();
  return fight;
}

TEST(CombatDemoTest, EveryKindLandsBothSidesLoseUnitsAndNothingWarns) {
  const Fight fight = RunDemo(30);
  // Weapon ids by attack kind, as the demo's data gives them.
  const std::map<std::string, std::set<int32_t>> kinds = {
      {"instant", {1001, 101}}, {"shot", {102, 1006}}, {"move", {1004}}, {"toss", {103, 1003}}};
  for (const auto& [kind, weapons] : kinds) {
    int hits = 0;
    // A weapon that never hit has no entry, and at() would throw for it. A kind passes when one of
    // its weapons has landed.
    for (int32_t w : weapons) hits += fight.hits.count(w) ? fight.hits.at(w) : 0;
    EXPECT_GT(hits, 0) << kind;
  }
  EXPECT_LT(fight.red, 5);
  EXPECT_LT(fight.blue, 3);
  EXPECT_TRUE(fight.red == 0 || fight.blue == 0) << "one side is gone within 30 s";
  EXPECT_TRUE(fight.reported);
  EXPECT_EQ(fight.warnings, 0u);
  ASSERT_FALSE(fight.lines.empty());
  // The summary must be the last demo line and match the counts read at the end, so no unit may
  // fall after it is written.
  EXPECT_EQ(fight.lines.back(), "CombatDemo: Red " + std::to_string(fight.red) + " standing, Blue " +
                                    std::to_string(fight.blue) + " standing");
  EXPECT_TRUE(std::any_of(fight.lines.begin(), fight.lines.end(),
                          [](const std::string& l) { return l.find(" took ") != std::string::npos && l.find(", HP ") != std::string::npos; }));
}

TEST(CombatDemoTest, OneSeedGivesOneFight) {
  const Fight first = RunDemo(12);
  const Fight second = RunDemo(12);
  // Two empty lists would also be equal, so the fight must first have produced some lines.
  EXPECT_GT(first.lines.size(), 10u);
  // Both the text and the order of the lines must agree.
  EXPECT_EQ(first.lines, second.lines);
}

}  // namespace
