// Checkpoints in small levels of their own, crossed by the shipped player on the keys: which are
// gone at the start, what reaching one stores and reports and in which order, what does not
// count as reaching one.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "framework/data/GlobalData.h"
#include "game/level/checkpoints/CheckPointObject.h"
#include "game/player/PlayerVolume.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using engine::Key;
using engine::Vec3;
using Lumo::GlobalData;

// Walks the player through checkpoint volumes and compares the stored progress with the calls a
// spy recorded. Tests load a level with a chosen stored checkpoint, subscribe the spy to the bus
// where they need its events, then hold keys until a condition or time limit is met. Bus events,
// level logs and analytics land in one list, so their order can be checked as well as their
// number. One test feeds colliders straight to the volume helper that tells the player's entry and
// exit from single capsule contacts.
class CheckpointsTest : public testing_support::LevelFixture {
 protected:
  /// A checkpoint volume across the floor at `z`.
  static std::string CheckPoint(int id, float z, const std::string& extra = "") {
    // `extra` is placed inside the checkpoint component after its data, so it must start with a
    // comma. The volume is 12 wide, more than the player can miss on a straight walk, and reaches
    // half a unit before and behind `z`.
    return fmt::format(R"({{"name": "CP{0}", "layer": 12, "position": [0, 1, {1}], "components": [
        {{"type": "BoxCollider", "center": [0, 1.5, 0], "size": [12, 3, 1], "isTrigger": true}},
        {{"type": "CheckPointObject", "checkPointData": {{"ID": {0}, "Direction": [0, 0, 0]}}{2}}}]}})",
                       id, z, extra);
  }
  void ListenToTheBus() {
    spy->Listen(Lumo::EventCMD::EVENT_CHECK_POINT);
    spy->Listen(Lumo::EventCMD::EVENT_SHOW_RATE_US);
  }
};

TEST_F(CheckpointsTest, ThePlayerComesInWithItsFirstCapsuleAndLeavesWithItsLast) {
  LoadAt(1, {0, 1, 0}, R"({"name": "Crate", "position": [3, 1, 3], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]})");
  auto* body = Node("Player/nBody")->GetComponent<engine::Collider>();
  auto* solid = Node("Player/nCollision")->GetComponent<engine::Collider>();
  auto* crate = Node("Crate")->GetComponent<engine::Collider>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(solid, nullptr);
  // A volume of the test's own, called by hand; the level only supplies real colliders.
  Lumo::PlayerVolume volume;
  EXPECT_FALSE(volume.Enter(*crate)) << "not the player's";
  // Enter is true only when the player was wholly outside, and Exit only when its last capsule
  // leaves. Whatever happens in between gives false.
  EXPECT_TRUE(volume.Enter(*body));
  EXPECT_FALSE(volume.Enter(*solid)) << "already in";
  // A repeated entry must not count twice, or the single exit of each capsule below would not
  // empty the volume.
  EXPECT_FALSE(volume.Enter(*body)) << "the same capsule again";
  EXPECT_FALSE(volume.Exit(*body));
  EXPECT_TRUE(volume.PlayerInside());
  EXPECT_FALSE(volume.Exit(*crate));
  EXPECT_TRUE(volume.Exit(*solid)) << "the last one out";
  EXPECT_FALSE(volume.PlayerInside());
  EXPECT_TRUE(volume.Enter(*solid)) << "and in again";
}

TEST_F(CheckpointsTest, CheckpointsUpToTheStoredOneAreGoneAtTheStart) {
  const std::string level = CheckPoint(1, 4) + ", " + CheckPoint(2, 8) + ", " + CheckPoint(3, 12) + ", " + CheckPoint(4, 16) +
                            ", " + CheckPoint(5, 20);
  // Covers none, some and all of the five being gone.
  for (int stored : {0, 3, 5}) {
    SCOPED_TRACE(stored);
    LoadAt(stored, {0, 1, 0}, level);
    for (int id = 1; id <= 5; ++id) {
      SCOPED_TRACE(id);
      // With 3 stored, checkpoints 1 to 3 are off and 4 and 5 are still on.
      EXPECT_EQ(Node("CP" + std::to_string(id))->ActiveSelf(), id > stored);
    }
  }
}

TEST_F(CheckpointsTest, CrossingTwiceStoresOnceAndThePlayerWalksOn) {
  // The second checkpoint stands at z 30, far beyond this walk, so the counts below concern the
  // first one alone.
  LoadAt(0, {0, 1, -4}, CheckPoint(1, 0) + ", " + CheckPoint(2, 30));
  ListenToTheBus();
  KeyDown(Key::W);
  ASSERT_TRUE(RunUntil(3, [&] { return spy->Count("bus EVENT_CHECK_POINT") == 1; }));
  const float reachedAt = Pos().z;
  // W is still held here, so half a second of walking must carry the player clearly forward.
  Seconds(0.5);
  EXPECT_GT(Pos().z - reachedAt, 1.0f) << "no panel opened, so nothing stops the player";
  EXPECT_FALSE(GlobalData::isShowPopUp);
  KeyUp(Key::W);
  // Back out past the volume's near side at -0.5, then forward through its far side at 0.5, for a
  // full second crossing.
  EXPECT_TRUE(HoldUntil(Key::S, 3, [&] { return Pos().z < -1; }));
  EXPECT_TRUE(HoldUntil(Key::W, 3, [&] { return Pos().z > 2; }));
  EXPECT_EQ(spy->Count("bus EVENT_CHECK_POINT"), 1u);
  EXPECT_EQ(spy->Count("analytics level_start level=1 level_str=level_1"), 1u);
  EXPECT_EQ(GlobalData::CheckPoint(), (Lumo::CheckPointData{1, {0, 1, 0}, {0, 0, 0}})) << "stored at its own position";
}

TEST_F(CheckpointsTest, ReachingOneReportsTheLevelLogThenTheRatingPromptThenTheLevelStart) {
  struct Case {
    const char* name;
    bool showRateUs;
    bool rated;
    bool playTimeKnown;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"an unrated game at a rating checkpoint", true, false, true,
       {"bus EVENT_CHECK_POINT", "level 4 default Start 65 s", "bus EVENT_SHOW_RATE_US", "analytics checkpoint_level_5", "analytics level_start level=5 level_str=level_5"}},
      {"a rated game", true, true, true, {"bus EVENT_CHECK_POINT", "level 4 default Start 65 s", "analytics checkpoint_level_5", "analytics level_start level=5 level_str=level_5"}},
      {"a plain checkpoint", false, false, true,
       {"bus EVENT_CHECK_POINT", "level 4 default Start 65 s", "analytics checkpoint_level_5", "analytics level_start level=5 level_str=level_5"}},
      {"no start time", false, false, false, {"bus EVENT_CHECK_POINT", "level 4 default Start 0 s", "analytics checkpoint_level_5", "analytics level_start level=5 level_str=level_5"}},
  };
  // A fixed moment instead of the real time, so the play time comes out the same on each run.
  const auto started = std::chrono::system_clock::time_point(std::chrono::hours(500000));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stored checkpoint is 4 and the one reached is 5: the level log names the former, the
    // analytics calls the latter.
    LoadAt(4, {0, 1, 0}, CheckPoint(5, 3, c.showRateUs ? R"(, "isShowRateUs": true)" : ""));
    GlobalData::SetIsRate(c.rated);
    // A default time point stands for an unknown start, and the log then has to say 0 s, not the
    // time since the epoch.
    GlobalData::lastTime = c.playTimeKnown ? started : std::chrono::system_clock::time_point{};
    // The clock is replaced by one 65.4 s after the start, which the log gives as 65 whole
    // seconds. `started` is captured by value, so the function does not depend on this test's
    // local variable.
    Lumo::CheckPointObject::clock = [started] { return started + std::chrono::milliseconds(65400); };
    ListenToTheBus();
    // Drops what was recorded before the walk, because the whole list is compared, not just a part
    // of it.
    spy->Clear();
    EXPECT_TRUE(HoldUntil(Key::W, 3, [&] { return GlobalData::CheckPoint().ID == 5; }));
    EXPECT_EQ(spy->Calls(), c.calls);
  }
}

TEST_F(CheckpointsTest, AReachedCheckpointGoesHalfASecondLater) {
  LoadAt(0, {0, 1, -4}, CheckPoint(1, -2));
  ListenToTheBus();
  ASSERT_TRUE(HoldUntil(Key::W, 3, [&] { return spy->Count("bus EVENT_CHECK_POINT") == 1; }));
  const double reached = Now();
  auto* cp = Node("CP1")->GetComponent<Lumo::CheckPointObject>();
  // The mark is set on reaching the checkpoint, ahead of the node being switched off.
  EXPECT_TRUE(cp->isCheck);
  // The limit of 1 s is twice the expected delay, so a late switch-off still gets measured below.
  ASSERT_TRUE(RunUntil(1, [&] { return !Node("CP1")->ActiveSelf(); }));
  EXPECT_NEAR(Now() - reached, 0.5, 0.05);
}

TEST_F(CheckpointsTest, ACrateOrABotComingInDoesNothing) {
  // The player starts 12 units short of the checkpoint and no key is pressed, so anything reported
  // would come from the crate or the bot.
  LoadAt(0, {0, 1, -8}, CheckPoint(1, 4) + R"(,
      {"name": "Crate", "position": [3, 4, 4], "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}]},
      )" + UnitJson("Bot", 10, "[-3, 1, 4]", 11));
  ListenToTheBus();
  Seconds(1.5);
  // Makes sure the crate has moved down within the volume before the silence that follows is taken
  // as a result.
  EXPECT_LT(Node("Crate")->Position().y, 2.0f) << "the crate fell through the volume";
  EXPECT_TRUE(spy->Calls().empty());
  EXPECT_EQ(GlobalData::CheckPoint().ID, 0);
  EXPECT_TRUE(Node("CP1")->ActiveSelf());
  EXPECT_FALSE(Node("CP1")->GetComponent<Lumo::CheckPointObject>()->isCheck);
}

}  // namespace
