// The named-clip and sprite-array assets: loaded by key through the asset manager, broken or
// missing ones give nothing with a reason, and names are looked up.
#include <gtest/gtest.h>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Content.h"
#include "framework/data/ManagerAsset.h"
#include "framework/data/SoundData.h"
#include "framework/data/SpriteData.h"
#include "tests/framework/data/RunTask.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace Lumo;
using testing_support::RunTask;
using testing_support::TempFolder;

namespace {

// Every test gets its own temporary content folder and headless world, with a catalogue that maps
// the keys "sounds" and "sprites" to two JSON files. SetUp does not create those files, so a test
// writes the ones it needs before it loads by key.
class CatalogueAssetTest : public testing::Test {
 protected:
  void SetUp() override {
    // The caches belong to the class, not to this world, so they are cleared on both sides of a
    // test to keep its answers out of the next one.
    ManagerAsset::ClearCaches();
    engine::SetContentDir(content.path);
    std::filesystem::create_directories(content / "data");
    // The call returns an error text, empty on success. A fatal failure inside SetUp makes gtest
    // skip the test body.
    ASSERT_EQ(world->GetSystem<engine::ContentCatalog>().LoadCatalogueText(
                  R"({"keys": {"sounds": {"type": "text", "file": "data/sounds.json"},
                               "sprites": {"type": "text", "file": "data/sprites.json"}}})",
                  "test catalogue"),
              "");
  }
  void TearDown() override {
    ManagerAsset::ClearCaches();
    engine::SetContentDir("");
  }
  TempFolder content;
  testing_support::HeadlessWorld world;
};

}  // namespace

TEST_F(CatalogueAssetTest, LoadsByKeyAndFindsByName) {
  TempFolder::Write(content / "data/sounds.json",
                    R"({"clips": [{"name": "door", "clip": "aNormalDoorOpen"}, {"name": "scare", "clip": "aJumpScare"}]})");
  TempFolder::Write(content / "data/sprites.json",
                    R"({"arrays": [{"name": "coin", "sprites": ["coin0", "coin1", "coin2"]}, {"name": "none", "sprites": []}]})");
  // Two layers of optional: the outer one tells whether the task finished, the inner one whether
  // it produced an asset.
  std::optional<std::optional<SoundData>> sound = RunTask(world, SoundData::Load("sounds"));
  ASSERT_TRUE(sound && *sound);
  EXPECT_EQ((*sound)->Find("scare"), "aJumpScare");
  EXPECT_EQ((*sound)->Find("missing"), std::nullopt);

  std::optional<std::optional<SpriteData>> sprite = RunTask(world, SpriteData::Load("sprites"));
  ASSERT_TRUE(sprite && *sprite);
  ASSERT_NE((*sprite)->Find("coin"), nullptr);
  EXPECT_EQ(*(*sprite)->Find("coin"), (std::vector<std::string>{"coin0", "coin1", "coin2"}));
  // An entry with an empty list is still found, so Find gives a pointer to an empty vector here
  // and null for a name that is absent.
  EXPECT_TRUE((*sprite)->Find("none")->empty());
  EXPECT_EQ((*sprite)->Find("missing"), nullptr);

  std::string error;
  // Writing the asset out and parsing it back has to give an equal asset, so a member missing from
  // either direction shows up here.
  EXPECT_EQ(SpriteData::FromJson((*sprite)->ToJson(), error), **sprite);
  EXPECT_EQ(SoundData::FromJson((*sound)->ToJson(), error), **sound);
}

TEST_F(CatalogueAssetTest, BrokenAssetsGiveNothingWithTheReason) {
  // Each row gives both loaders the same sort of fault, so one reason text must turn up for both
  // assets.
  struct Case {
    const char* sounds;
    const char* sprites;
    const char* reason;
  } cases[] = {
      {"not json", "not json", "not JSON"},
      {R"({"clips": {}})", R"({"arrays": {}})", "not an array"},
      {R"({"clips": [{"name": "a"}]})", R"({"arrays": [{"name": "a", "sprites": [1]}]})", "[0]"},
      {R"({"clips": [{"name": "a", "clip": "x"}, {"name": "a", "clip": "y"}]})",
       R"({"arrays": [{"name": "a", "sprites": []}, {"name": "a", "sprites": []}]})", "appears twice"},
  };
  // Nothing clears the caches between rows, so this loop also relies on a failed load being read
  // afresh the next time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sounds);
    TempFolder::Write(content / "data/sounds.json", c.sounds);
    TempFolder::Write(content / "data/sprites.json", c.sprites);
    testing_support::LogCapture log;
    // in_place with nullopt builds a filled outer optional around an empty inner one: the task
    // finished and gave nothing. A plain nullopt would mean it did not finish.
    EXPECT_EQ(RunTask(world, SoundData::Load("sounds")), std::optional<std::optional<SoundData>>(std::in_place, std::nullopt));
    EXPECT_EQ(RunTask(world, SpriteData::Load("sprites")), std::optional<std::optional<SpriteData>>(std::in_place, std::nullopt));
    // One line from each loader makes two. The capture is new for each row, so earlier reasons are
    // not counted.
    EXPECT_EQ(log.Count(c.reason), 2u) << "each broken asset names its reason";
  }
}

TEST_F(CatalogueAssetTest, UnknownKeyGivesNothing) {
  EXPECT_EQ(RunTask(world, SoundData::Load("no such key")), std::optional<std::optional<SoundData>>(std::in_place, std::nullopt));
}
