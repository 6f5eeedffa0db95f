// The attack kinds: how many an instant hits, a shot piercing each unit once, straight moves,
// tosses that arc or not, homing with and without a target, direct hits, and bad weapon rows.
#include <gtest/gtest.h>

#include "game/combat/AttackHoming.h"
#include "game/combat/AttackInstant.h"
#include "game/combat/AttackMove.h"
#include "game/combat/AttackShot.h"
#include "game/combat/AttackTarget.h"
#include "game/combat/AttackToss.h"
#include "game/combat/UnitGetHit.h"
#include "tests/game/GameFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Each attack kind is driven along the same path: Stage builds a row of victims and one attack
// object from JSON, StartAttack hands that object a request, Frames steps the world, and the test
// reads HP, position and whether the attack's node is still active. An inactive node is how an
// ended attack shows. The weapon rows sit in the static DataWeapon::listData, which two tests
// change before they start an attack. Stage has to run first, since it sets the attack pointer,
// and it runs again for each case of a table.
class AttackKindsTest : public testing_support::GameFixture {
 protected:
  /// Victims V1... (unit 10, layer Enemy) at the given x positions (z = 0), and an attack object.
  void Stage(const std::vector<float>& xs, const std::string& attackType, int id, float life = 3) {
    std::string nodes = "[";
    for (size_t i = 0; i < xs.size(); ++i) {
      nodes += UnitJson("V" + std::to_string(i + 1), 10, "[" + std::to_string(xs[i]) + ", 0, 0]", 10,
                        R"({"type": "UnitGetHit"})") +
               ", ";
    }
    // The attack object closes the list, so the comma after each victim is valid JSON and an empty
    // xs still gives a list of one node.
    nodes += R"({"name": "Atk", "components": [{"type": ")" + attackType + R"(", "ID": )" + std::to_string(id) +
             R"(, "timeLife": )" + std::to_string(life) + R"(}], "children": [{"name": "nVisual"}]}])";
    LoadNodes(nodes);
    // Held as the base type so that one fixture serves each kind. It is looked up after the load,
    // so a test that stages several cases works on the current one's attack.
    attack = NodeNamed("Atk")->GetComponent<Lumo::Attack>();
  }
  // Victims count from 1, like their names. A unit starts with 100 HP and these requests take 10,
  // so 90 means exactly one hit.
  float Hp(int i) { return UnitNamed("V" + std::to_string(i))->Stats->HP(); }
  int HitCount(int n) {
    int hits = 0;
    for (int i = 1; i <= n; ++i) hits += Hp(i) < 100 ? 1 : 0;
    return hits;
  }
  Lumo::Attack* attack = nullptr;
};

// V1 and V4 are equally far from the attack at x = 0.3, so it is the limit and not the reach that
// leaves V4 unhit. With V1 at 0 HP and a limit of 3, the places go to V1, V2 and V3: V1 takes
// nothing and V4 does not move up.
TEST_F(AttackKindsTest, AnInstantHitsTheFirstLivingUnitsUpToItsLimit) {
  struct Case {
    const char* name;
    int weapon;            // 1: MaxTarget 3; 7: MaxTarget 0
    bool firstLooksDead;   // V1 at 0 HP, still standing
    std::vector<int> hit;  // victims hit
  };
  const Case cases[] = {
      {"three of four", 1, false, {1, 2, 3}},
      {"a dead unit uses up a place in the query", 1, true, {2, 3}},
      {"MaxTarget 0 still hits one", 7, false, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage({0, 0.2f, 0.4f, 0.6f}, "AttackInstant", c.weapon);
    // HP is set directly instead of by a hit, so no death takes the node away and V1 still fills a
    // place.
    if (c.firstLooksDead) UnitNamed("V1")->Stats->SetHP(0);
    StartAttack(attack, Request(c.weapon, {0.3f, 0.9f, -0.6f}, {0.3f, 0.9f, 1}));
    for (int i = 1; i <= 4; ++i) {
      const bool expected = std::find(c.hit.begin(), c.hit.end(), i) != c.hit.end();
      // A V1 at 0 HP counts as unhit here, since 0 is not 90.
      EXPECT_EQ(Hp(i) == 90, expected) << "V" << i;
    }
    EXPECT_FALSE(attack->GetNode().ActiveSelf()) << "an instant ends at once";
  }
}

TEST_F(AttackKindsTest, AShotPiercesAndHitsEachUnitOnceThoughItStaysInsideItForFrames) {
  // Index 1 is the row with ID 2, the weapon fired below. A limit of 3 is more than the two
  // victims, so hits cannot end this shot.
  Lumo::DataWeapon::listData[1].MaxTarget = 3;
  Lumo::DataWeapon::listData[1].MoveValue = {5};  // 0.1 per frame: many frames inside each unit
  Stage({2, 4}, "AttackShot", 2);
  StartAttack(attack, Request(2, {0, 0.9f, 0}, {10, 0.9f, 0}));
  Frames(60);
  // A second hit on the same unit would leave 80.
  EXPECT_EQ(Hp(1), 90);
  EXPECT_EQ(Hp(2), 90);
  EXPECT_EQ(attack->CurrentHit, 2);
  // 60 frames of 0.1 make 6.0 and 59 make 5.9; the tolerance accepts either, so it does not matter
  // whether the starting frame moves the shot.
  EXPECT_NEAR(attack->Position().x, 5.9f, 0.11f) << "still flying";
  // 160 frames in all are 3.2 s, past the life of 3 s that Stage gives.
  Frames(100);
  EXPECT_FALSE(attack->GetNode().ActiveSelf()) << "its life ran out";
}

TEST_F(AttackKindsTest, AShotStopsOnTheHitThatReachesItsLimit) {
  Stage({3}, "AttackShot", 2);  // MaxTarget 1, speed 20
  StartAttack(attack, Request(2, {0, 0.9f, 0}, {10, 0.9f, 0}));
  // At 0.4 per frame the unit is met within 8 frames. The 20 frames are just 0.4 s, so the life of
  // 3 s cannot be what ends the shot.
  Frames(20);
  EXPECT_EQ(Hp(1), 90);
  EXPECT_FALSE(attack->GetNode().ActiveSelf());
  // The unit's centre is at x = 3, so contact with its near side lies short of that.
  EXPECT_LT(attack->Position().x, 3.0f) << "placed where it met the unit";
}

// The way of 4 at speed 10 takes 0.4 s, or 20 frames. After 10 the attack is at x = 2, too far
// from the unit for its area of 0.5; the next 12 leave two frames of slack for the arrival.
TEST_F(AttackKindsTest, AMovingAttackTravelsStraightAndHitsOnArrival) {
  Stage({4}, "AttackMove", 3);  // speed 10, area 0.5
  StartAttack(attack, Request(3, {0, 0.9f, 0}, {4, 0.9f, 0}));
  Frames(10);  // 0.2 s: half way
  EXPECT_NEAR(attack->Position().x, 2, 0.05f);
  EXPECT_EQ(Hp(1), 100);
  Frames(12);
  EXPECT_EQ(Hp(1), 90);
  EXPECT_FALSE(attack->GetNode().ActiveSelf());
}

TEST_F(AttackKindsTest, AMovingAttackReusedInFlightLeavesItsOldTravelBehind) {
  Stage({}, "AttackMove", 3);
  StartAttack(attack, Request(3, {0, 0.9f, 0}, {4, 0.9f, 0}));
  Frames(5);
  // The first flight has reached about x = 1 and has not ended. Starting again must replace both
  // position and direction: 10 frames at 0.2 lead from z = 10 to 12, and any speed kept from
  // before would show in x.
  StartAttack(attack, Request(3, {0, 0.9f, 10}, {0, 0.9f, 14}));
  Frames(10);
  EXPECT_NEAR(attack->Position().x, 0, 1e-4) << "no pull from the first flight";
  EXPECT_NEAR(attack->Position().z, 12, 0.05f);
}

TEST_F(AttackKindsTest, ATossArcsOnlyWhenItsFlightLastsHalfASecond) {
  struct Case {
    const char* name;
    float distance;  // at speed 10
    bool arcs;
  };
  for (const Case& c : {Case{"0.3 s flies straight", 3, false}, Case{"0.8 s arcs", 8, true}}) {
    SCOPED_TRACE(c.name);
    Stage({c.distance}, "AttackToss", 4);
    StartAttack(attack, Request(4, {0, 0.9f, 0}, {c.distance, 0.9f, 0}));
    // The cast holds because Stage has just built an AttackToss.
    auto* toss = static_cast<Lumo::AttackToss*>(attack);
    EXPECT_EQ(toss->Arcs(), c.arcs);
    // Half the flight in frames of 0.02 s, truncated: a distance of 3 gives 7.5 and so 7, a
    // distance of 8 gives 20.
    const int half = static_cast<int>(c.distance / 10 / 0.02f / 2);
    Frames(half);
    // Start and aim point are both at height 0.9, so a straight flight stays below 1.0 and just an
    // arc rises above it.
    EXPECT_EQ(attack->Position().y > 1.0f, c.arcs);
    // The three extra frames make up for the truncated half: 7 + 10 = 17 frames for a flight of
    // 15, and 20 + 23 = 43 for one of 40.
    Frames(half + 3);
    EXPECT_EQ(Hp(1), 90) << "it lands on the aim point and hits there";
    EXPECT_TRUE(attack->GetNode().ActiveSelf()) << "it stays until its life runs out";
  }
}

// V2 stays on the first aim point as a control: it would be hit if the attack went there instead
// of following V1. After the death the flight has to end at the last position seen, (6, 0, 2),
// which is 2 away from V2.
TEST_F(AttackKindsTest, HomingFollowsItsTargetAndFliesOnToItsLastPointWhenItDies) {
  Stage({6, 6}, "AttackHoming", 5);  // V1 the target, V2 standing on the same spot
  Lumo::Unit* target = UnitNamed("V1");
  Lumo::DataEventAttack e = Request(5, {0, 0, 0}, {6, 0, 0});
  e.Target = target;
  StartAttack(attack, e);
  Frames(5);
  target->GetNode().SetPosition({6, 0, 2});  // it steps aside...
  // These frames let the attack see the new position while the target is still alive; without them
  // its last known point would be the old one.
  Frames(5);
  target->Stats->SetHP(0);  // ...and dies
  target->GetNode().SetActive(false);
  Frames(60);
  EXPECT_EQ(attack->Position(), engine::Vec3(6, 0, 2)) << "it flew on to where the target was last";
  EXPECT_FALSE(attack->GetNode().ActiveSelf());
  EXPECT_EQ(Hp(2), 100) << "V2 was not at that point";
}

// No Target is set in either request, so the aim point alone steers. The second start uses an
// object that has already ended, and it must come back with a fresh direction.
TEST_F(AttackKindsTest, HomingWithoutATargetFliesToItsAimPointAndAReusedOneForgetsItsLastFlight) {
  Stage({3}, "AttackHoming", 5);
  StartAttack(attack, Request(5, {0, 0, 0}, {3, 0, 0}));
  Frames(30);
  EXPECT_EQ(Hp(1), 90);
  EXPECT_EQ(attack->Position(), engine::Vec3(3, 0, 0));
  EXPECT_FALSE(attack->GetNode().ActiveSelf());
  // Reused towards -z: it goes that way, not on along x.
  StartAttack(attack, Request(5, {0, 0, 0}, {0, 0, -4}));
  Frames(5);
  EXPECT_NEAR(attack->Position().x, 0, 1e-4);
  EXPECT_LT(attack->Position().z, -0.5f);
}

TEST_F(AttackKindsTest, ADirectAttackHitsItsTargetAndWithoutOneHitsNothingAndSaysSo) {
  Stage({20}, "AttackTarget", 6);
  Lumo::DataEventAttack e = Request(6, {0, 0, 0}, {1, 0, 0});
  e.Target = UnitNamed("V1");
  StartAttack(attack, e);
  EXPECT_EQ(Hp(1), 90) << "no hit test: the distance does not matter";

  testing_support::LogCapture log;
  StartAttack(attack, Request(6, {0, 0, 0}, {1, 0, 0}));
  EXPECT_EQ(log.Count("attack 6 on 'Atk' needs a target", engine::log::Level::Error), 1u);
  // Still 90 and not 80: the target of the first request is not used again for the second.
  EXPECT_EQ(Hp(1), 90);
  EXPECT_FALSE(attack->GetNode().ActiveSelf());
}

// The victim stands at x = 0.5, close to the start and on the way to the aim point, so full HP
// shows that the attack did not run. The toss case borrows weapon 2, whose single MoveValue is
// enough for a shot.
TEST_F(AttackKindsTest, AWeaponRowWithoutTheFieldsItsKindReadsHidesTheAttackUnhit) {
  struct Case {
    const char* name;
    const char* type;
    int weapon;
    const char* message;
  };
  const Case cases[] = {
      {"a shot without MoveValue", "AttackShot", 8, "weapon 8: DataWeapon field 'MoveValue'"},
      {"a toss with one MoveValue", "AttackToss", 2, "weapon 2: DataWeapon field 'MoveValue'"},
      {"an instant without AoE", "AttackInstant", 9, "weapon 9: DataWeapon field 'AoE'"},
  };
  // A copy of the first row with a new ID and no AoE, so the missing area is what the case tests.
  Lumo::DataWeapon noArea = Lumo::DataWeapon::listData[0];
  noArea.ID = 9;
  noArea.AoE.clear();
  Lumo::DataWeapon::listData.push_back(noArea);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage({0.5f}, c.type, c.weapon);
    testing_support::LogCapture log;
    StartAttack(attack, Request(c.weapon, {0, 0.9f, 0}, {5, 0.9f, 0}));
    Frames(10);
    // Exactly one error after 10 frames: the fault is reported at the start and not again on each
    // frame.
    EXPECT_EQ(log.Count(c.message, engine::log::Level::Error), 1u);
    EXPECT_EQ(Hp(1), 100);
    EXPECT_FALSE(attack->GetNode().ActiveSelf());
  }
}

}  // namespace
