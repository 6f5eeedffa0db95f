// The SDK's host hooks: settings as text, bare resource names only.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/NorvoBridge.h"
#include "engine/device/DataFolder.h"
#include "engine/settings/GameSettings.h"

namespace {

// Checks what NorvoBridgeHost hands to the SDK: settings as text, the data folder, and no text for
// resource names that are empty or contain a path. The first test changes the process-wide data
// folder and settings, so it resets both before it ends.
TEST(NorvoBridgeTest, SettingsReachTheSdkAsText) {
  const auto dir = std::filesystem::temp_directory_path() / ("vexa-bridge-" + std::to_string(::getpid()));
  engine::SetDataFolder(dir);
  engine::GameSettings::ResetGlobal();
  vexa::NorvoBridgeHost host;
  EXPECT_EQ(host.Setting("norvo.platform"), "android");
  EXPECT_EQ(host.Setting("norvo.quitJoinMs"), "2000");
  EXPECT_EQ(host.Setting("norvo.androidId"), "");
  // An unknown key gives nullopt rather than some default text.
  EXPECT_EQ(host.Setting("norvo.noSuchKey"), std::nullopt);
  EXPECT_EQ(host.PersistentDataPath(), dir.string());
  engine::ResetDataFolder();
  engine::GameSettings::ResetGlobal();
  std::filesystem::remove_all(dir);
}

TEST(NorvoBridgeTest, TextResourcesAreBareNames) {
  vexa::NorvoBridgeHost host;
  for (const char* name : {"../config/settings", "config/settings", "", ".."}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(host.LoadTextResource(name), std::nullopt);
  }
}

}  // namespace
