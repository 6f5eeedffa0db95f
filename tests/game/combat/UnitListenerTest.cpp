// The animation events a unit's model receives: the attack moment and end reach the attack and
// end the AI action, climbing reaches the climbing control, and the end of death removes the unit.
#include <gtest/gtest.h>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/ManagerEvent.h"
#include "game/combat/UnitAttack.h"
#include "game/combat/UnitListener.h"
#include "game/unit/UnitSeams.h"
#include "tests/game/GameFixture.h"

namespace {

// Sits on the unit as its climbing control and writes down each call in order, so a test can
// compare the whole sequence at once.
struct ClimbSpy : engine::Component, Lumo::ClimbSeam {
  std::vector<std::string> calls;
  void ClimbUp() override { calls.push_back("up"); }
  void OffClimb() override { calls.push_back("off"); }
};

class UnitListenerTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    auto& r = engine::ComponentRegistry::Global();
    // The registry is global and outlives a single test, so the type is registered only if an
    // earlier test has not already done so.
    if (r.Find("ClimbSpy") == nullptr) r.Register<ClimbSpy>("ClimbSpy");
    LoadNodes("[" +
              UnitJson("U", 10, "[0, 0, 0]", 10, R"({"type": "UnitAttack", "LayerAttack": ["Bot"]}, {"type": "ClimbSpy"})",
                       R"({"name": "nVisual", "children": [
                            {"name": "nAnim", "components": [{"type": "Animator", "graph": "anim/Unit"}, {"type": "UnitListener"}],
                             "children": [{"name": "Model"}]},
                            {"name": "Gun", "position": [0, 1, 0.5], "components": [{"type": "Weapon", "ID": 1}]}]})") +
              "]");
    unit = UnitNamed("U");
    // The events belong to the node that carries both the Animator and the UnitListener.
    // Dispatching a name on them lets a test raise an animation event without playing the clip.
    events = &engine::AnimationEvents::On(*NodeNamed("U/nVisual/nAnim"));
  }
  Lumo::Unit* unit = nullptr;
  engine::AnimationEvents* events = nullptr;
};

// No frames run here: the events are dispatched by hand, so each change can be traced to the
// signal or to one event. The animator's Attack value goes to 1 with the signal and back to 0 with
// OnDoneAttack.
TEST_F(UnitListenerTest, TheAttacksMomentRaisesItsRequestAndItsEndResetsTheAnimatorAndEndsTheAction) {
  int raised = 0;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_ATTACK, [&raised] { ++raised; });
  int actionsDone = 0;
  unit->ActionDone = [&actionsDone] { ++actionsDone; };
  unit->OnSignal(Lumo::UnitSignal::Attack);
  auto* animator = NodeNamed("U/nVisual/nAnim")->GetComponent<engine::Animator>();
  EXPECT_EQ(animator->GetInt("Attack"), 1);
  EXPECT_TRUE(events->Dispatch("OnAttackEvent"));
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(events->Dispatch("OnDoneAttack"));
  EXPECT_EQ(animator->GetInt("Attack"), 0);
  EXPECT_EQ(actionsDone, 1);
}

TEST_F(UnitListenerTest, TheAnimatedAttackPlaysItsEventsOnTime) {
  int raised = 0;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_ATTACK, [&raised] { ++raised; });
  int actionsDone = 0;
  unit->ActionDone = [&actionsDone] { ++actionsDone; };
  unit->OnSignal(Lumo::UnitSignal::Attack);
  // The blow falls at 0.3 s and the clip ends at 0.6 s. The checks come at 12 frames (0.24 s), 17
  // frames (0.34 s) and 33 frames (0.66 s), one on each side of both moments.
  Frames(12);  // 0.24 s
  EXPECT_EQ(raised, 0);
  Frames(5);  // past 0.3 s
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(actionsDone, 0);
  Frames(16);  // past 0.6 s
  EXPECT_EQ(actionsDone, 1);
  // Another 0.8 s is longer than the whole attack, so an attack that repeated itself would raise a
  // second event here.
  Frames(40);
  EXPECT_EQ(raised, 1) << "one blow per attack";
}

TEST_F(UnitListenerTest, ClimbingEventsReachTheClimbControlAndTheEndOfDeathRemovesTheUnit) {
  events->Dispatch("OnClimbUp");
  events->Dispatch("OnClimbDone");
  EXPECT_EQ(unit->GetComponent<ClimbSpy>()->calls, (std::vector<std::string>{"up", "off"}));
  events->Dispatch("OnDoneDead");
  EXPECT_FALSE(unit->GetNode().ActiveSelf());
}

}  // namespace

namespace {

class CrosshairTest : public testing_support::GameFixture {};

TEST_F(CrosshairTest, ACrosshairAttackAimsWhereTheScreensCentreMeetsAnEnemyAndFarAheadWithout) {
  struct Case {
    const char* name;
    float enemyX;  // the enemy stands in the camera's line at 0, off it at 5
    float toZ;
  };
  // The camera is at z -5 and looks along z. The enemy's centre at z 5 less its radius of 0.4
  // gives 4.6. A miss ends at -5 + 0.1 + 1000 = 995.1, the 0.1 being the near plane's distance.
  for (const Case& c : {Case{"on the enemy's hit box", 0, 4.6f}, Case{"nothing there: 1000 from the ray's start on the near plane", 5, 995.1f}}) {
    SCOPED_TRACE(c.name);
    LoadNodes(R"([{"name": "Cam", "tag": "MainCamera", "position": [0, 0.9, -5], "components": [{"type": "Camera"}]}, )" +
              UnitJson("U", 10, "[2, 0, 0]", 11, R"({"type": "UnitAttack", "LayerAttack": ["Enemy"]})",
                       R"({"name": "Gun", "components": [{"type": "Weapon", "ID": 1}]})") +
              ", " + UnitJson("E", 10, "[" + std::to_string(c.enemyX) + ", 0, 5]", 10) + "]");
    std::vector<Lumo::DataEventAttack> raised;
    // Each pass registers a listener that holds a reference to its own local vector. Without
    // clearing, the second pass would also call the first pass's listener, whose vector no longer
    // exists.
    Lumo::ManagerEvent::ClearEvent();
    Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_ATTACK, [&raised](const Lumo::EventArg& e) {
      raised.push_back(std::any_cast<Lumo::DataEventAttack>(e));
    });
    Lumo::Unit* u = UnitNamed("U");
    u->OnSignal(Lumo::UnitSignal::Attack, Lumo::SignalAttack{Lumo::SignalAttackType::CROSSHAIR});
    // This unit has no Animator to play the attack clip, so the test calls the attack moment
    // itself.
    u->GetComponent<Lumo::UnitAttack>()->OnAttackEvent();
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_NEAR(raised[0].To.z, c.toZ, 0.05f);
    // The unit stands at x 2 and the camera at x 0, so an aim point at x 0 shows that the ray
    // starts from the camera and not from the unit.
    EXPECT_NEAR(raised[0].To.x, 0, 1e-3);
  }
}

}  // namespace
