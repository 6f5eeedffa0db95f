// The cat room: rounds decided as soon as they can be, the timing of the game's steps, one spawn
// loop at a time, the verdicts, hands that arrive late or together, and the rising floor.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/minigames/CatMiniGame.h"
#include "tests/game/minigames/CatRoomFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::LogCapture;

// Plays the room through its fixture and judges it by frame counts, tally marks, log lines and the
// floor's height. A test loads four round targets, closes the room to start the game, then hits or
// misses monsters in turn. Fifty frames make one second, which is how the waits below are to be
// read. A log capture made after the load sees that game's messages, and a second load replaces
// the room, manager and spawner the test reads.
class CatRoomTest : public testing_support::CatRoomFixture {};

// With a target of 3, two misses leave two monsters, so the round is lost at the second. With a
// target of 1, one hit is still possible until the fourth has gone.
TEST_F(CatRoomTest, ARoundIsDecidedAsSoonAsItsTargetIsReachedOrOutOfReach) {
  struct Case {
    const char* name;
    int target;
    const char* moves;
    int decidedAt;      // the monster whose end decides the round
    const char* verdict;  // "won", "lost" or "completed"
    const char* icons;  // index 0 to 3
    float floor;        // below the raised floor
  };
  // Marks fill from index 3 down, so H M H H reads "DDMD". A target of 0 with no hit is neither
  // won nor lost: no win is counted and the floor stays up.
  const std::vector<Case> cases = {
      {"2; H H", 2, "HH", 2, "won", "..DD", 0},
      {"3; M M", 3, "MM", 2, "lost", "..MM", -0.8f},
      {"4; M", 4, "M", 1, "lost", "...M", -0.8f},
      {"1; M M M M", 1, "MMMM", 4, "lost", "MMMM", -0.8f},
      {"3; H M H H", 3, "HMHH", 4, "won", "DDMD", 0},
      {"0; M M M M", 0, "MMMM", 4, "completed", "MMMM", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRoom({c.target, 1, 1, 1});
    LogCapture log;
    room->Close();
    const std::string moves = c.moves;
    int decided = 0;
    for (size_t i = 0; i < moves.size(); ++i) {
      Play(moves[i]);
      // Keeps the first monster after which the round was over, counted from 1.
      if (spawner->isEndRound && decided == 0) decided = static_cast<int>(i) + 1;
    }
    // With all four out the round closes after the last one's pause.
    if (decided == 0) {
      // 160 frames are 3.2 s, enough for the 3 s pause that follows a miss.
      Frames(160);
      if (spawner->isEndRound) decided = static_cast<int>(moves.size());
    }
    EXPECT_EQ(decided, c.decidedAt);
    EXPECT_EQ(Icons(), c.icons);
    // Comparing both messages with the verdict means a "completed" round must log neither.
    EXPECT_EQ(log.Contains("cat room: round 1 won"), std::string(c.verdict) == "won");
    EXPECT_EQ(log.Contains("cat room: round 1 lost"), std::string(c.verdict) == "lost");
    EXPECT_EQ(manager->countRoundWin, std::string(c.verdict) == "won" ? 1 : 0);
    Frames(60);  // the floor has moved; round 2 has begun
    EXPECT_EQ(manager->indexRound, 1);
    // The floor loads at -30 and rises to -29.2; a lost round brings it back to -30, which is -0.8
    // here.
    EXPECT_NEAR(GroundY() - (groundStart + 0.8f), c.floor, 1e-3);
    EXPECT_EQ(spawner->currentCat.Get(), nullptr) << "no further monster came in the decided round";
  }
}

// The opening waits add up to 9.5 s, or 475 frames, and the tolerance of 5 frames is 0.1 s. The
// second room's target of 2 keeps the round open after one miss and then one hit, so both pauses
// can be measured inside one round.
TEST_F(CatRoomTest, TheFirstMonsterComesAfterFloorTitleCountdownAndBannersAndTheNextAfterItsPause) {
  LoadRoom({4, 1, 1, 1});
  room->Close();
  // Floor 1 s, title 1 s, countdown 5 × 1 s, banners 2.5 s.
  EXPECT_NEAR(UntilCat(), 475, 5);
  // A miss: the next monster comes 3 s after the sink ends.
  LoadRoom({2, 1, 1, 1});
  room->Close();
  ASSERT_GE(UntilCat(), 0);
  ASSERT_GE(UntilNoCat(), 0);
  // Counting starts at the frame in which the missed monster was found gone.
  EXPECT_NEAR(UntilCat(), 150, 5);
  // A hit: 1 s after it.
  Frames(30);
  Fire(true);
  ASSERT_GE(UntilNoCat(), 0);
  EXPECT_NEAR(UntilCat(), 50, 5);
}

TEST(CatRoomTextTest, TheGoalEnlargesAndColoursItsNumber) {
  EXPECT_EQ(Lumo::GoalText(3), "Whack <size=12><color=#FFF800>3</color></size> monster");
}

TEST_F(CatRoomTest, TheCountdownShowsFiveToOneOnePerSecondWithItsRing) {
  LoadRoom({1, 1, 1, 1});
  room->Close();
  engine::Node* countDown = NodeNamed("CountDown");
  int f = 0;
  // The bound of 150 frames ends the wait if the countdown does not show; the check after it then
  // fails.
  for (; f < 150 && !countDown->ActiveSelf(); ++f) Frame();
  EXPECT_NEAR(f, 100, 5) << "floor 1 s and title 1 s";
  EXPECT_FALSE(NodeNamed("Title")->ActiveSelf());
  Frames(25);  // half-way through the first second
  // Half a second is half a turn. One frame turns the ring by 360 / 50 = 7.2, so a tolerance of 8
  // allows for about one frame.
  EXPECT_NEAR(manager->arc2, 180, 8);
  std::string digits;
  // The digits are read at 0.5, 1.5, 2.5, 3.5 and 4.5 s, in the middle of each second and away
  // from the moment they change.
  for (int second = 0; second < 5; ++second) {
    digits += manager->txtTimer->GetText();
    if (second < 4) Frames(50);
  }
  EXPECT_EQ(digits, "54321") << "one a second";
  Frames(20);
  EXPECT_TRUE(countDown->ActiveSelf()) << "still counting at 4.9 s";
  Frames(10);
  EXPECT_FALSE(countDown->ActiveSelf()) << "done at 5 s";
  EXPECT_EQ(manager->indexRound, 0);
}

// Two hits decide round 1 with two monsters still to come. If its loop lived on, round 2 would
// have two loops running.
TEST_F(CatRoomTest, TheRoundAfterAnEarlyDecisionOffersFourMonstersWithOneLoopAtATime) {
  LoadRoom({2, 2, 1, 1});
  room->Close();
  Play('H');
  Play('H');
  EXPECT_EQ(manager->indexRound, 1);
  int most = 0;
  // With a target of 2 the second hit is the fourth monster, so this round cannot be decided early
  // and has to offer all four.
  for (char m : std::string("MHMH")) {
    ASSERT_GE(UntilCat(), 0);
    most = std::max(most, spawner->LiveLoops());
    Play(m);
  }
  EXPECT_EQ(Icons(), "DMDM");
  EXPECT_EQ(manager->countRoundWin, 2);
  EXPECT_EQ(most, 1);
}

// No hand fires, so with targets of 4 the first miss loses each round and the game restarts
// quickly. The limit of 10000 frames is 200 s.
TEST_F(CatRoomTest, OneLoopRunsAfterThreeRestarts) {
  LoadRoom({4, 4, 4, 4});
  LogCapture log;
  room->Close();
  int most = 0;
  for (int f = 0; f < 50 * 200 && log.Count("cat room: restart") < 3; ++f) {
    Frame();
    // Sampled after each frame, so that even a short overlap of two loops is seen.
    most = std::max(most, spawner->LiveLoops());
  }
  ASSERT_EQ(log.Count("cat room: restart"), 3u);
  ASSERT_GE(UntilCat(), 0);
  EXPECT_EQ(spawner->LiveLoops(), 1);
  EXPECT_EQ(most, 1);
}

TEST_F(CatRoomTest, TwoWonRoundsOpenTheRoomAndOneStartsItOver) {
  {
    LoadRoom({1, 1, 4, 4});
    LogCapture log;
    room->Close();
    // The last two targets are 4, so one miss ends each of those rounds and four monsters are
    // enough for the whole game.
    for (char m : std::string("HHMM")) Play(m);
    Frames(130);
    EXPECT_TRUE(log.Contains("cat room: won"));
    EXPECT_FALSE(NodeNamed("Trap")->ActiveSelf());
    EXPECT_FALSE(NodeNamed("TrapColl")->ActiveSelf());
    EXPECT_FALSE(NodeNamed("Kill")->ActiveSelf());
    // The door was loaded at -30, so opening lifts it by 3.
    EXPECT_NEAR(NodeNamed("Door")->Position().y, -27, 1e-3);
  }
  LoadRoom({1, 4, 4, 4});
  LogCapture log;
  room->Close();
  ASSERT_GE(UntilCat(), 0);
  EXPECT_TRUE(spawner->currentCat->iconHand->ActiveSelf()) << "the game's first monster shows the hint";
  EXPECT_EQ(spawner->currentCat->iconHand->Parent(), &spawner->currentCat->GetNode()) << "its own hint, not the template's";
  // The copy's collider must also be its own; a reference left on the template would point at an
  // inactive node.
  EXPECT_EQ(&spawner->currentCat->coll->GetNode(), &spawner->currentCat->GetNode());
  Play('H');
  ASSERT_GE(UntilCat(), 0);
  EXPECT_FALSE(spawner->currentCat->iconHand->ActiveSelf());
  for (char m : std::string("MMM")) Play(m);
  Frames(55);
  // Read after 55 frames, when the last lost round's one-second drop is over, so a later change
  // could come from the restart alone.
  const float floor = GroundY();
  EXPECT_TRUE(log.Contains("cat room: restart"));
  EXPECT_FALSE(log.Contains("cat room: won"));
  EXPECT_TRUE(NodeNamed("Title")->ActiveSelf());
  EXPECT_TRUE(NodeNamed("Kill")->ActiveSelf());
  Frames(100);
  EXPECT_NEAR(GroundY(), floor, 1e-3) << "a restart leaves the floor where it is";
  ASSERT_GE(UntilCat(), 0);
  EXPECT_TRUE(spawner->currentCat->iconHand->ActiveSelf()) << "the new game's first monster shows the hint";
}

TEST_F(CatRoomTest, HandsThatComeLateOrTogetherCountOneHitAtMost) {
  LoadRoom({4, 1, 1, 1});
  room->Close();
  // Reaching a sinking monster: fired so it arrives during the sink.
  ASSERT_GE(UntilCat(), 0);
  // The monster starts to sink after 3 s, 150 frames. Firing 20 frames earlier lets the hand
  // arrive once the miss is already marked.
  Frames(50 * 3 - 20);
  Fire(true);
  ASSERT_TRUE(UntilHome(*left));
  EXPECT_EQ(Icons(), "...M");
  EXPECT_EQ(spawner->countReach, 0);

  // A target of 2 survives the first miss and leaves room for two separate hits.
  LoadRoom({2, 1, 1, 1});
  room->Close();
  // Destroyed before it arrives.
  ASSERT_GE(UntilCat(), 0);
  Frames(50 * 3 + 10);
  Fire(true);
  ASSERT_TRUE(UntilHome(*left));
  EXPECT_EQ(spawner->countReach, 0);
  // Both hands in one frame count one hit, and both fire again.
  ASSERT_GE(UntilCat(), 0);
  Frames(30);
  Fire(true);
  Fire(false);
  ASSERT_TRUE(UntilHome(*left));
  ASSERT_TRUE(UntilHome(*right));
  // Two counted hits would already have reached the target and ended the round here.
  EXPECT_EQ(spawner->countReach, 1);
  EXPECT_EQ(Icons(), "..DM");
  ASSERT_GE(UntilCat(), 0);
  Frames(30);
  Fire(true);
  Fire(false);
  ASSERT_TRUE(UntilHome(*left));
  ASSERT_TRUE(UntilHome(*right));
  EXPECT_EQ(spawner->countReach, 2);
}

}  // namespace
