// A whole run against a data folder: the settings file is left there, and a folder whose
// files are all garbage still runs and keeps the bad files aside.
#include <gtest/gtest.h>

#include "engine/device/DataFolder.h"
#include "engine/settings/GameSettings.h"
#include "engine/settings/StoredSettings.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;

namespace {

// What a headless run does with stored data: open the settings, count the run, play 60 frames.
int RunOnce(const std::filesystem::path& dataDir) {
  engine::SetDataFolder(dataDir);
  engine::GameSettings::ResetGlobal();
  engine::StoredSettings::CloseGlobal();
  int runs = 0;
  {
    testing_support::HeadlessWorld world;
    world->GetSystem<engine::StoredSettingsSaver>();
    (void)engine::GameSettings::Global().GetString("app.version");
    runs = engine::StoredSettings::Global().GetInt("RUNS") + 1;
    engine::StoredSettings::Global().SetInt("RUNS", runs);
    world.Step(60);
  }
  engine::StoredSettings::CloseGlobal();
  engine::GameSettings::ResetGlobal();
  engine::ResetDataFolder();
  return runs;
}

}  // namespace

TEST(DataFolderRun, RunLeavesItsSettingsFileAndGarbageIsKeptAside) {
  TempFolder dir;
  EXPECT_EQ(RunOnce(dir.path), 1);
  ASSERT_TRUE(std::filesystem::exists(dir / "settings.json"));
  EXPECT_EQ(RunOnce(dir.path), 2);

  TempFolder::Write(dir / "config.json", "{ garbage");
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) files.push_back(e.path());
  for (const auto& f : files) TempFolder::Write(f, "\x7f\x45\x4c\x46 garbage \xff\xfe");

  testing_support::LogCapture log(engine::log::Level::Warn);
  EXPECT_EQ(RunOnce(dir.path), 1);  // empty settings after the broken file
  size_t keptAside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++keptAside;
  }
  EXPECT_EQ(keptAside, files.size());
  EXPECT_EQ(RunOnce(dir.path), 2);  // the new file is sound
}
