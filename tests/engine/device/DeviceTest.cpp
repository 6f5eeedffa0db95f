// The data folder choice, device facts, and which addresses may be opened.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/device/DataFolder.h"
#include "engine/device/Device.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;

// Checks where data is kept, what the device reports about itself, and which links may be opened.
// The chosen folder, the headless switch and the counters belong to the process, not to a test, so
// the tests reset the folder and compare counts before and after. A chosen folder wins over the
// one from the environment, and resetting drops that choice.
TEST(DataFolder, ChosenFolderWinsOverTheXdgFolderAndIsCreated) {
  TempFolder dir;
  setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
  engine::ResetDataFolder();
  EXPECT_EQ(engine::DataFolder(), dir.path / "vexa");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "vexa"));

  // The environment variable is still set here, so this shows that the explicit choice comes
  // first.
  engine::SetDataFolder(dir / "chosen");
  EXPECT_EQ(engine::DataFolder(), dir.path / "chosen");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path / "chosen"));
  engine::ResetDataFolder();
}

TEST(Device, FactsNameThePlatformAndComeFromTheSettings) {
  TempFolder dir;
  // Must come before the facts are read, because persistentFolder is compared with this folder.
  engine::SetDataFolder(dir.path);
  const engine::DeviceFacts& f = engine::Device::Facts();
  EXPECT_EQ(f.platform, "Linux");
  EXPECT_FALSE(f.model.empty());
  EXPECT_FALSE(f.os.empty());
  EXPECT_EQ(f.language.size(), 2u);
  EXPECT_FALSE(f.packageId.empty());
  EXPECT_FALSE(f.version.empty());
  EXPECT_EQ(f.persistentFolder, dir.path);
  engine::ResetDataFolder();
}

TEST(Device, HeadlessOpenLogsTheHostOnlyAndOtherSchemesAreRefused) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/page?id=secret-id", true},
      {"market://details?id=com.vexa.escape", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"no-scheme-at-all", false},
  };
  // Headless, an accepted address is counted and logged instead of being handed to the desktop.
  engine::Device::SetHeadless(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    testing_support::LogCapture log;
    const int before = engine::Device::OpenedUrlCount();
    // The scheme decides: https and market are accepted, while file, javascript and text without a
    // scheme are refused and leave the counter as it was.
    EXPECT_EQ(engine::Device::OpenUrl(c.url), c.opened);
    EXPECT_EQ(engine::Device::OpenedUrlCount() - before, c.opened ? 1 : 0);
    // Query values can be private, so they must stay out of the log for accepted addresses too.
    EXPECT_EQ(log.Count("secret-id"), 0u);
    EXPECT_EQ(log.Count("com.vexa.escape"), 0u);
  }
}

TEST(Device, VibrateIsCountedAndLogged) {
  // The capture must exist before the call to see its line.
  testing_support::LogCapture log;
  const int before = engine::Device::VibrationCount();
  engine::Device::Vibrate(50);
  EXPECT_EQ(engine::Device::VibrationCount(), before + 1);
  EXPECT_TRUE(log.Contains("vibrate 50 ms"));
}
