// The GameData record in the key-value settings: fresh records, the exact ordered JSON, the
// focus-loss save, no write without a record, an unreadable text, and the one live instance.
#include <gtest/gtest.h>

#include "engine/settings/StoredSettings.h"
#include "framework/data/DataUseInGame.h"
#include "framework/data/RegisterDataComponents.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using Lumo::DataUseInGame;
using Lumo::GameData;

namespace {

// Fixture that gives each test its own settings file and one live DataUseInGame component. The
// record and the settings pointer are static in DataUseInGame, so both are set before the
// component exists and cleared afterwards.
class DataUseInGameTest : public testing::Test {
 protected:
  void SetUp() override {
    Lumo::RegisterDataComponents();
    DataUseInGame::gameData.reset();
    DataUseInGame::UseSettings(&settings);
    data = world->CreateNode("data")->AddComponent<DataUseInGame>();
  }
  void TearDown() override {
    // The settings object is a member of this fixture and is about to be destroyed, so the static
    // pointer must let go of it first.
    DataUseInGame::UseSettings(nullptr);
    DataUseInGame::gameData.reset();
  }
  /// The settings file as the next run reads it.
  std::string StoredText() { return engine::StoredSettings(file).GetString("gamedata", "<absent>"); }

  testing_support::TempFolder folder;
  // Member order matters here: the path is built from the folder and the settings from the path.
  std::filesystem::path file = folder / "settings.json";
  engine::StoredSettings settings{file};
  testing_support::HeadlessWorld world;
  DataUseInGame* data = nullptr;
};

TEST_F(DataUseInGameTest, NoStoredTextGivesAFreshRecordSavedAsOrderedJson) {
  data->LoadData();
  ASSERT_TRUE(DataUseInGame::gameData.has_value());
  EXPECT_EQ(*DataUseInGame::gameData, GameData{});
  data->SaveData();
  EXPECT_EQ(StoredText(),
            R"({"coin":0,"diamond":0,"hasHandLeft":false,"hasHandRight":false,"checkPointPos":{"x":0.0,"y":0.0,"z":0.0}})");
}

TEST_F(DataUseInGameTest, ChangesAreSavedAndReadBackInTheNextRun) {
  settings.SetString("gamedata", R"({"coin":50,"hasHandRight":true})");  // members may be missing
  // No LoadData came before this, so the stored 50 coins must be read on first use; 50 - 20 gives
  // the 30 expected below.
  data->MinusCoin(20);
  data->SaveCheckPoint({1, 2.5f, -4});
  // Drops the record in memory, so the values compared below can only come from the file.
  DataUseInGame::gameData.reset();
  engine::StoredSettings nextRun(file);
  DataUseInGame::UseSettings(&nextRun);
  data->LoadData();
  EXPECT_EQ(*DataUseInGame::gameData, (GameData{30, 0, false, true, {1, 2.5f, -4}}));
}

TEST_F(DataUseInGameTest, LosingFocusSavesOnlyARecordThatWasLoaded) {
  // No record is loaded yet. Writing defaults at this point could overwrite a stored record that
  // was never read.
  world->InjectFocus(false);
  world.Step();
  EXPECT_EQ(StoredText(), "<absent>");

  data->LoadData();
  DataUseInGame::gameData->diamond = 7;
  world->InjectFocus(false);
  world.Step();
  EXPECT_NE(StoredText().find(R"("diamond":7)"), std::string::npos);
}

TEST_F(DataUseInGameTest, UnreadableTextGivesAFreshRecordAndIsKept) {
  struct Case {
    const char* name;
    const char* text;
  };
  // The number cases are valid JSON but do not fit their members: 18446744073709551615 is 2^64 -
  // 1, above the signed 64-bit maximum, and 1e39 is above the largest float, about 3.4e38.
  const Case cases[] = {{"truncated", R"({"coin":5,"diam)"},
                        {"wrong type", R"({"coin":"five"})"},
                        {"array", "[1]"},
                        {"coin beyond 63 bits", R"({"coin":18446744073709551615})"},
                        {"position beyond float range", R"({"checkPointPos":{"x":1e39,"y":0,"z":0}})"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.SetString("gamedata", c.text);
    testing_support::LogCapture log;
    data->LoadData();
    EXPECT_EQ(*DataUseInGame::gameData, GameData{});
    EXPECT_EQ(log.Count("unreadable", engine::log::Level::Error), 1u);
    // Reads through a new StoredSettings, which shows that the unreadable text reached the file
    // under its own key.
    EXPECT_EQ(engine::StoredSettings(file).GetString(DataUseInGame::kBadKey), c.text);
  }
}

TEST_F(DataUseInGameTest, ANewerInstanceDestroysTheOlderOnesObject) {
  EXPECT_EQ(DataUseInGame::Instance(), data);
  // A handle instead of a pointer, because the node is destroyed during the test; Get then gives
  // null.
  engine::Handle<engine::Node> older = &data->GetNode();
  auto* newer = world->CreateNode("data2")->AddComponent<DataUseInGame>();
  world.Step();
  EXPECT_EQ(DataUseInGame::Instance(), newer);
  EXPECT_EQ(older.Get(), nullptr);
}

}  // namespace
