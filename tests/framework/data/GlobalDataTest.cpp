// Stored player state: fresh-install defaults, values that only move forward, what Reset keeps,
// which values survive into the next run, and an unreadable stored checkpoint.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AtomicFile.h"
#include "engine/savedata/SaveStore.h"
#include "framework/data/GlobalData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using Lumo::CheckPointData;
using Lumo::GlobalData;

namespace {

/// A store in a fresh folder that counts its writes.
class GlobalDataTest : public testing::Test {
 protected:
  // Every test begins as a new run on its own empty folder.
  void SetUp() override { NextRun(); }
  // The store's write callback captures this fixture, so GlobalData must release the store before
  // the fixture is destroyed.
  void TearDown() override { GlobalData::UseStore(nullptr); }
  /// A new run of the game on the same data folder.
  void NextRun() {
    // A new store on the same folder sees only what was written there, and taking it makes
    // GlobalData drop its copies. The callback counts each write and then performs it.
    GlobalData::UseStore(std::make_shared<engine::SaveStore>(folder.path, [this](const auto& path, auto bytes) {
      ++writes;
      return engine::WriteFileAtomically(path, bytes);
    }));
  }
  engine::SaveStore& Store() { return *GlobalData::Store(); }

  testing_support::TempFolder folder;
  int writes = 0;
};

// Reading a value that was never stored gives its default without storing that default, so the
// write count stays 0.
TEST_F(GlobalDataTest, FreshInstallStartsFromTheDefaultsAndWritesNothing) {
  EXPECT_TRUE(GlobalData::Sound());
  EXPECT_TRUE(GlobalData::Music());
  EXPECT_FLOAT_EQ(GlobalData::Sensitivity(), 0.5f);
  EXPECT_EQ(GlobalData::SkinSelected(), 0);
  EXPECT_EQ(GlobalData::ListSkin(), std::vector<int32_t>{0});
  EXPECT_EQ(GlobalData::StatusHand(), 0);
  EXPECT_EQ(GlobalData::BlindBoxStatus(), 0);
  EXPECT_EQ(GlobalData::CheckPoint(), (CheckPointData{0, {0, 1, -4}, {0, 0, 0}}));
  EXPECT_FALSE(GlobalData::FirstShield());
  EXPECT_FALSE(GlobalData::IsRate());
  EXPECT_EQ(writes, 0);
}

TEST_F(GlobalDataTest, CheckpointAndHandStatusOnlyMoveForward) {
  GlobalData::SetCheckPoint({3, {10, 1, 5}, {0, 90, 0}});
  GlobalData::SetStatusHand(2);
  // Taken as a baseline, so the test does not depend on how many writes the two advances needed.
  const int afterAdvance = writes;

  // Only the ID decides: 3 is not above 3, so the new position is dropped as well.
  GlobalData::SetCheckPoint({3, {99, 99, 99}, {0, 0, 0}});  // same ID
  GlobalData::SetCheckPoint({2, {1, 1, 1}, {0, 0, 0}});
  GlobalData::SetStatusHand(1);
  GlobalData::SetStatusHand(2);
  EXPECT_EQ(writes, afterAdvance);
  EXPECT_EQ(GlobalData::CheckPoint().Position, engine::Vec3(10, 1, 5));
  EXPECT_EQ(GlobalData::StatusHand(), 2);

  // Reads from disk, to show that the refused values did not reach the store either.
  NextRun();
  EXPECT_EQ(GlobalData::CheckPoint(), (CheckPointData{3, {10, 1, 5}, {0, 90, 0}}));
  EXPECT_EQ(GlobalData::StatusHand(), 2);
}

TEST_F(GlobalDataTest, ACheckpointWrittenDirectlyIsStoredAtOnceAndTakenAtTheNextSceneChange) {
  GlobalData::SetCheckPoint({4, {0, 1, 190}, {0, 0, 0}});
  const int before = writes;
  // Skips the forward-only rule and leaves the copy in memory alone, so the store holds 2 while
  // this scene still reads 4.
  GlobalData::WriteCheckPoint({2, {0, 1, 91}, {0, 90, 0}});
  EXPECT_EQ(writes, before + 1) << "stored at once, even though it goes back";
  EXPECT_EQ(GlobalData::CheckPoint().ID, 4) << "this scene keeps the copy it was placed by";
  GlobalData::OnSceneChange();
  EXPECT_EQ(GlobalData::CheckPoint(), (CheckPointData{2, {0, 1, 91}, {0, 90, 0}}));
  // A second scene change with nothing newly written must leave the checkpoint as it is.
  GlobalData::OnSceneChange();
  EXPECT_EQ(GlobalData::CheckPoint().ID, 2);
  // The usual rule holds from the written record on.
  GlobalData::SetCheckPoint({3, {0, 1, 141}, {0, 0, 0}});
  EXPECT_EQ(GlobalData::CheckPoint().ID, 3);
  GlobalData::WriteCheckPoint({1, {0, 1, 41}, {0, 0, 0}});
  NextRun();
  EXPECT_EQ(GlobalData::CheckPoint().ID, 1) << "a new run reads the store";
}

// The first four calls pass values equal to the defaults. Later, skin 3 is added twice but written
// once, which gives the single write.
TEST_F(GlobalDataTest, UnchangedValuesAndOwnedSkinsStoreNothing) {
  GlobalData::SetSkinSelected(0);
  GlobalData::SetSensitivity(0.5f);
  GlobalData::SetBlindBoxStatus(0);
  GlobalData::AddSkin(0);
  EXPECT_EQ(writes, 0);
  GlobalData::AddSkin(3);
  GlobalData::AddSkin(3);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(GlobalData::ListSkin(), (std::vector<int32_t>{0, 3}));
  // The switches store every time they are set, as the settings panel expects.
  GlobalData::SetSound(true);
  // The fallback -1 tells a stored 1 apart from a missing value, so this proves that setting the
  // default true was still written.
  EXPECT_EQ(Store().GetInt("SOUND", -1), 1);
}

TEST_F(GlobalDataTest, ResetStartsProgressOverButKeepsSettingsAndTheSelectedSkin) {
  GlobalData::SetSound(false);
  GlobalData::SetSensitivity(0.8f);
  // NaN is unequal to every number, so a check for a changed value alone would let it through.
  GlobalData::SetSensitivity(std::nanf(""));  // refused: the slider's value stays
  GlobalData::SetSkinSelected(4);
  GlobalData::AddSkin(4);
  GlobalData::SetStatusHand(2);
  GlobalData::SetBlindBoxStatus(2);
  GlobalData::SetCheckPoint({5, {1, 2, 3}, {0, 0, 0}});
  GlobalData::SetFirstShield(true);

  GlobalData::Reset();
  // The first pass checks the copies in memory. NextRun at its end makes the second pass check
  // what Reset left in the store.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "same run" : "next run");
    EXPECT_EQ(GlobalData::ListSkin(), std::vector<int32_t>{0});
    EXPECT_EQ(GlobalData::StatusHand(), 0);
    EXPECT_EQ(GlobalData::BlindBoxStatus(), 0);
    EXPECT_EQ(GlobalData::CheckPoint(), CheckPointData::Default());
    EXPECT_EQ(GlobalData::SkinSelected(), 4);
    EXPECT_FALSE(GlobalData::Sound());
    EXPECT_FLOAT_EQ(GlobalData::Sensitivity(), 0.8f);
    EXPECT_TRUE(GlobalData::FirstShield());
    NextRun();
  }
  // After a reset the checkpoint can advance again from the start.
  GlobalData::SetCheckPoint({1, {0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(GlobalData::CheckPoint().ID, 1);
}

TEST_F(GlobalDataTest, FlagsThatAreNeverReadBackStartFalseEachRun) {
  GlobalData::SetIsRate(true);
  GlobalData::SetFirstOpenDoor(true);
  GlobalData::SetFirstScan(true);
  GlobalData::SetFirstShoes(true);
  GlobalData::isShowPopUp = true;
  // Reads the store directly, past GlobalData, to show that the flag was written although the next
  // run ignores it.
  EXPECT_TRUE(Store().GetBool("ISRATE", false));  // stored all the same

  NextRun();
  EXPECT_FALSE(GlobalData::IsRate());
  EXPECT_FALSE(GlobalData::FirstOpenDoor());
  EXPECT_FALSE(GlobalData::FirstScan());
  EXPECT_FALSE(GlobalData::isShowPopUp);
  // The exception among these flags: this one is read back from the store.
  EXPECT_TRUE(GlobalData::FirstShoes());
}

TEST_F(GlobalDataTest, FirstShieldFollowsTheStoreOnEveryRead) {
  EXPECT_FALSE(GlobalData::FirstShield());
  Store().SetBool("FIRSTSHIELD", true);  // written by someone else, e.g. another copy of the flag
  EXPECT_TRUE(GlobalData::FirstShield());
  // Stored before BlindBoxStatus is first called in this test, so the first call picks up 2 and
  // the later change to 1 goes unseen.
  Store().SetInt("BLIND_BOX", 2);
  EXPECT_EQ(GlobalData::BlindBoxStatus(), 2);  // first use loads it
  Store().SetInt("BLIND_BOX", 1);
  EXPECT_EQ(GlobalData::BlindBoxStatus(), 2);  // later uses read the copy
}

TEST_F(GlobalDataTest, UnreadableStoredCheckpointGivesTheFirstCheckpoint) {
  // The ID alone would be readable, but the position is a string; the whole record is given up
  // rather than taken in part.
  Store().SetRecord("CHECK_POINT", {{"ID", 4}, {"Position", "nowhere"}});
  NextRun();
  testing_support::LogCapture log;
  EXPECT_EQ(GlobalData::CheckPoint(), CheckPointData::Default());
  EXPECT_EQ(log.Count("checkpoint", engine::log::Level::Error), 1u);
  // Counting goes on from the default ID 0, so checkpoint 1 is an advance and replaces the
  // unreadable record.
  GlobalData::SetCheckPoint({1, {2, 2, 2}, {0, 0, 0}});
  NextRun();
  EXPECT_EQ(GlobalData::CheckPoint().ID, 1);
}

// An ID above 9 becomes 9 and keeps its stored position, while one below 0 gives the whole default
// record. So 12 reads as 9 at {0, 1, 500}, and -3 reads as the start.
TEST_F(GlobalDataTest, AStoredCheckpointOutsideTheLevelIsTakenAsTheNearestOne) {
  struct Case {
    const char* name;
    int stored;
    CheckPointData read;
  };
  const Case cases[] = {
      {"below the start", -3, CheckPointData::Default()},
      {"beyond the last", 12, {9, {0, 1, 500}, {0, 90, 0}}},
      {"far beyond", 2147483647, {9, {0, 1, 500}, {0, 90, 0}}},
      {"the last itself", 9, {9, {0, 1, 500}, {0, 90, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written straight to the store, since SetCheckPoint would apply its own rule to the ID.
    Store().SetRecord("CHECK_POINT", CheckPointData{c.stored, {0, 1, 500}, {0, 90, 0}}.ToJson());
    NextRun();
    testing_support::LogCapture log;
    EXPECT_EQ(GlobalData::CheckPoint(), c.read);
    // Only a corrected ID is reported; 9 is in range and passes silently.
    EXPECT_EQ(log.Count("not in the level", engine::log::Level::Warn), c.stored == 9 ? 0u : 1u);
    // Reaching checkpoint 1 from below the start moves the save on as from the start.
    GlobalData::SetCheckPoint({1, {0, 1, 42}, {0, 0, 0}});
    // From -3 the save counts as 0, so 1 is an advance. In the other cases it counts as 9, and 1
    // is refused.
    EXPECT_EQ(GlobalData::CheckPoint().ID, c.stored < 0 ? 1 : 9);
  }
}

TEST_F(GlobalDataTest, WithoutAStoreValuesLastForTheRunAndTheGapIsReportedOnce) {
  // Takes away the store that SetUp provided, so everything below lives in memory only.
  GlobalData::UseStore(nullptr);
  testing_support::LogCapture log;
  GlobalData::SetStatusHand(1);
  GlobalData::AddSkin(2);
  EXPECT_EQ(GlobalData::StatusHand(), 1);
  EXPECT_EQ(GlobalData::ListSkin(), (std::vector<int32_t>{0, 2}));
  // Two setters and two getters ran without a store, yet the warning comes once and not with each
  // call.
  EXPECT_EQ(log.Count("no save store", engine::log::Level::Warn), 1u);
}

}  // namespace
