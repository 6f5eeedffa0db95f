// The unit's start (its children, weapons one after another, properties, stats), bad ids,
// signal routing in component order, stuns, and what "active" means.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "game/unit/UnitAnimation.h"
#include "game/unit/UnitBody.h"
#include "game/unit/UnitIdle.h"
#include "game/unit/UnitMove.h"
#include "game/unit/UnitProperty.h"
#include "game/unit/UnitWeapon.h"
#include "tests/game/GameFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Lumo::UnitSignal;

// Checks how a unit starts, hands signals to its properties, is stunned and counts as active.
// Units are built from JSON and stepped frame by frame. SpyProperty notes each signal it is
// offered, and SlowWeapon writes to this shared log when its start begins and ends, so a test can
// read the order from either. Set-up empties the log before each test.
std::vector<std::string> startLog;

/// Records the signals it is offered and takes one kind.
struct SpyProperty : Lumo::UnitProperty {
  // Given in JSON as a number. A node that leaves it out gets Jump, which the routing test never
  // sends, so that spy only watches.
  UnitSignal takes = UnitSignal::Jump;
  std::vector<UnitSignal> seen;
  int inits = 0;
  void Init() override {
    UnitProperty::Init();
    ++inits;
  }
  bool OnSignal(Lumo::Unit*, UnitSignal signal, const Lumo::SignalArg&) override {
    // Noted before deciding, so a signal that the spy takes is in the list too.
    seen.push_back(signal);
    // True ends the routing: properties further down the node are not offered the signal.
    return signal == takes;
  }
};

/// A weapon whose start takes a frame, so the order of starts shows.
struct SlowWeapon : Lumo::UnitWeapon {
  // Ignores the ID and the unit, so these weapons need no row in a table.
  engine::Task<bool> Init(int32_t, Lumo::Unit*) override {
    startLog.push_back("start " + GetNode().Name());
    // Were the weapons started together, this pause would let both "start" lines come before the
    // first "done".
    co_await engine::NextFrame();
    startLog.push_back("done " + GetNode().Name());
    co_return true;
  }
};

class UnitCoreTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    auto& r = engine::ComponentRegistry::Global();
    // The registry is global and outlives the fixture, so the two types are registered by the
    // first test only.
    if (r.Find("SpyProperty") == nullptr) {
      r.Register<SpyProperty>("SpyProperty").Field("takes", &SpyProperty::takes);
      r.Register<SlowWeapon>("SlowWeapon").Field("ID", &SlowWeapon::ID);
    }
    startLog.clear();
  }
};

TEST_F(UnitCoreTest, InitFindsTheNamedChildrenAndStartsTheWeaponsOneAfterAnotherInNodeOrder) {
  LoadNodes("[" +
            UnitJson("U", 10, "[0, 0, 0]", 10, R"({"type": "SpyProperty"})",
                     R"({"name": "nVisual", "children": [{"name": "nAnim"},
                                                      {"name": "GunA", "components": [{"type": "SlowWeapon"}]}]},
                        {"name": "nCollision", "components": [{"type": "CapsuleCollider", "radius": 0.3}]},
                        {"name": "GunB", "components": [{"type": "SlowWeapon"}]})") +
            "]");
  Lumo::Unit* u = UnitNamed("U");
  ASSERT_NE(u, nullptr);
  // The first weapon is still waiting for its frame, so the unit cannot be ready straight after
  // loading.
  EXPECT_FALSE(u->InitDone());
  EXPECT_FALSE(u->UnitHitBox->Enabled()) << "colliders stay off until the unit is ready";
  Frames(3);
  ASSERT_TRUE(u->InitSucceeded());
  EXPECT_EQ(startLog, (std::vector<std::string>{"start GunA", "done GunA", "start GunB", "done GunB"}));
  EXPECT_EQ(u->Visual()->Name(), "nVisual");
  EXPECT_EQ(u->Body()->Name(), "nBody");
  ASSERT_NE(u->UnitAnim(), nullptr) << "nAnim gets an animation adapter";
  ASSERT_NE(u->nBody->GetComponent<Lumo::UnitBody>(), nullptr);
  EXPECT_EQ(u->nBody->GetComponent<Lumo::UnitBody>()->Unit.Get(), u);
  EXPECT_TRUE(u->UnitHitBox->Enabled());
  EXPECT_TRUE(u->UnitCollider->Enabled());
  EXPECT_TRUE(u->IsActive());
  EXPECT_EQ(u->Stats->MaxHP(), 100);

  // Once more: the same lists, the properties started again, the stats rebuilt.
  u->Stats->SetHP(10);
  auto* spy = u->GetComponent<SpyProperty>();
  startLog.clear();
  // The unit is passed as a parameter rather than captured, because the coroutine outlives this
  // temporary lambda.
  u->StartRoutine([](Lumo::Unit* unit) -> engine::Routine {
    engine::Task<bool> again = unit->Init(11);
    co_await again;
  }(u));
  Frames(2);
  EXPECT_TRUE(startLog.empty()) << "the weapons are not started twice";
  EXPECT_EQ(u->listWeapons.size(), 2u);
  EXPECT_EQ(u->listProperties.size(), 1u);
  // Unlike the weapons, properties are started again: once at loading and once here.
  EXPECT_EQ(spy->inits, 2);
  EXPECT_EQ(u->Stats->HP(), 50) << "unit 11's stats";
}

TEST_F(UnitCoreTest, AnIdWithoutARowLeavesTheUnitOffWithOneErrorNamingItsNodeAndTheId) {
  struct Case {
    const char* name;
    int unitId;
    const char* weapon;
    const char* expected;
  };
  const Case cases[] = {
      {"unit row", 99, "", "unit 'Stray' has no DataUnit row with ID 99"},
      {"weapon row", 10, R"(, {"name": "Gun", "components": [{"type": "Weapon", "ID": 98}]})",
       "unit 'Stray' has a weapon with ID 98"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    // The weapon text brings its own leading comma, so the empty one in the first case still
    // leaves a valid list of children.
    LoadNodes("[" + UnitJson("Stray", c.unitId, "[0, 0, 0]", 10, "", std::string(R"({"name": "nCollision", "components": [{"type": "CapsuleCollider"}]})") + c.weapon) + "]");
    Frames(2);
    Lumo::Unit* u = UnitNamed("Stray");
    // Done means only that the start has ended; a failed start is done as well, but has not
    // succeeded.
    ASSERT_TRUE(u->InitDone());
    EXPECT_FALSE(u->InitSucceeded());
    EXPECT_FALSE(u->IsActive());
    EXPECT_FALSE(u->UnitHitBox->Enabled());
    EXPECT_FALSE(u->UnitCollider->Enabled());
    EXPECT_EQ(log.Count(c.expected, engine::log::Level::Error), 1u);
    // An empty text matches every line, so this counts all errors of the run and not just the
    // expected one.
    EXPECT_EQ(log.Count("", engine::log::Level::Error), 1u) << "one error, not one per layer";
  }
}

TEST_F(UnitCoreTest, ASignalStopsAtTheFirstPropertyThatTakesIt) {
  // Spy (takes GetHit), UnitIdle, UnitMove, Spy (takes nothing).
  LoadNodes("[" +
            UnitJson("U", 10, "[0, 0, 0]", 10,
                     R"({"type": "SpyProperty", "takes": 8}, {"type": "UnitIdle"},
                        {"type": "UnitMove", "moveSolution": 1}, {"type": "SpyProperty"})") +
            "]");
  Lumo::Unit* u = UnitNamed("U");
  auto spies = u->GetNode().GetComponents<SpyProperty>();
  ASSERT_EQ(spies.size(), 2u);
  Lumo::SignalMove by;
  by.MoveType = Lumo::MoveType::BY;
  by.MoveTarget = {1, 0, 0};
  // Signals are routed within the call, so the results can be checked without stepping a frame.
  u->OnSignal(UnitSignal::Move, by);
  u->OnSignal(UnitSignal::Idle);
  u->OnSignal(UnitSignal::GetHit);
  // No property here takes GoRandom, so it travels the whole list and is the only one to reach the
  // last spy.
  u->OnSignal(UnitSignal::GoRandom);
  EXPECT_TRUE(u->GetComponent<Lumo::UnitMove>()->IsMoving) << "Move passes the spy and UnitIdle";
  EXPECT_EQ(spies[0]->seen, (std::vector<UnitSignal>{UnitSignal::Move, UnitSignal::Idle, UnitSignal::GetHit, UnitSignal::GoRandom}));
  EXPECT_EQ(spies[1]->seen, (std::vector<UnitSignal>{UnitSignal::GoRandom}))
      << "Move stops at UnitMove, Idle at UnitIdle, GetHit at the first spy";
}

TEST_F(UnitCoreTest, AShorterStunDoesNotCutALongerOne) {
  struct Case {
    const char* name;
    float second;
    float expectLeft;  // seconds of stun left right after the second call
  };
  // After 1 s of a 4 s stun, 3 s are left. A second stun of 2 s would end sooner and changes
  // nothing; one of 5 s replaces the rest.
  const Case cases[] = {{"shorter is ignored", 2, 3}, {"longer restarts", 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadNodes("[" + UnitJson("U", 10, "[0, 0, 0]", 10, R"({"type": "UnitIdle"}, {"type": "SpyProperty", "takes": 0})") + "]");
    Lumo::Unit* u = UnitNamed("U");
    u->Disable(4);
    Frames(50);  // 1 s: 3 s left
    EXPECT_FALSE(u->IsActive());
    u->Disable(c.second);
    // The margin is just over one frame of 0.02 s.
    EXPECT_NEAR(u->Timers().Get(Lumo::Unit::DISABLE).Remain(), c.expectLeft, 0.021);
    // Stops two frames short of the end, 148 or 248 frames on, to show that the stun lasts until
    // then.
    Frames(static_cast<int>(c.expectLeft * 50) - 2);
    EXPECT_TRUE(u->Stats->IsDisable);
    Frames(4);  // a timer completes on the frame after it runs out
    EXPECT_FALSE(u->Stats->IsDisable);
    EXPECT_TRUE(u->IsActive());
    const auto& seen = u->GetComponent<SpyProperty>()->seen;
    // The spy sees one Move for each stun that took effect, so the ignored one adds none.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), UnitSignal::Move), c.second > 3 ? 2 : 1) << "a stun stops the unit";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), UnitSignal::Idle), 0) << "the stun's end sends Idle, which UnitIdle takes";
  }
}

TEST_F(UnitCoreTest, AUnitAtZeroHpIsNotActiveThoughItsComponentIsOn) {
  LoadNodes("[" + UnitJson("U", 10, "[0, 0, 0]", 10) + "]");
  Lumo::Unit* u = UnitNamed("U");
  // With no weapon to wait for, the unit is ready as soon as it is loaded, so no frame is stepped
  // first.
  ASSERT_TRUE(u->IsActive());
  u->Stats->SetHP(0);
  // Losing all HP does not switch the component off; IsActive looks at the HP as well.
  EXPECT_TRUE(u->Enabled());
  EXPECT_FALSE(u->IsActive());
}

}  // namespace
