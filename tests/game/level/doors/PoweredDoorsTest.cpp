// The push, scan and powered doors, the charge point and the claw, fired at with the rig's hands.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "game/hands/IronStair.h"
#include "game/level/doors/ClawElectric.h"
#include "game/level/doors/DoorElectric.h"
#include "game/level/doors/DoorPush.h"
#include "game/level/doors/DoorScan.h"
#include "game/level/doors/ElectricPoint.h"
#include "game/level/doors/RoadElectric.h"
#include "tests/game/hands/HandsFixture.h"

namespace {

// Charges a hand at an electric point, fires it at a door or the claw, and checks when things
// move, close or stay put. Scenes are joined from JSON pieces and loaded before anything is fired.
// Shots follow one aim ray, so Show keeps a single target on it and sends the others to this
// parking place. Charge returns the frame in which its hand was fired, and FireAt counts its delay
// from there, at 50 frames a second.
constexpr engine::Vec3 Park{40, 0, 0};

class PoweredDoorsTest : public testing_support::HandsFixture {
 protected:
  /// A charge point, and the panels "Left"/"Right" with the blocking "Gate" off the aim ray.
  static std::string Point(float electricTime) {
    return Target("Point", {1, 1, 0.2f}, fmt::format(R"({{"type": "ElectricPoint", "electricTime": {}}})", electricTime));
  }
  // The panels stand 2 apart on the x axis with the gate between them. With the valueMove of 1
  // that Door sets, opening takes Left from 29 to 28 and Right from 31 to 32.
  static std::string Panels() {
    return R"({"name": "Left", "position": [29, 0, 0]}, {"name": "Right", "position": [31, 0, 0]},
        {"name": "Gate", "layer": 8, "position": [30, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 0.2]}]})";
  }
  // The extra fields are pasted right after timeOpen, so they must begin with a comma. A test may
  // give timeOpen again there: the later value replaces the 0.5, as the one-second scan shows.
  static std::string Door(const std::string& type, const std::string& extra = "", const std::string& children = "") {
    return Target("Panel", {1, 1, 0.2f},
                  fmt::format(R"({{"type": "{}", "nDoor": "Left", "nDoor2": "Right", "colDoor": "Gate", "valueMove": 1,
                  "timeOpen": 0.5{}}})", type, extra),
                  children);
  }
  void Show(const std::string& name) {
    // These are the names that get moved off the ray. A scene need not have all three, hence the
    // null check, but a target under another name would stay where it is and could catch the shot.
    for (const char* n : {"Point", "Panel", "Probe"}) {
      if (engine::Node* node = NodeNamed(n); node != nullptr && name != n) node->SetPosition(Park + engine::Vec3(0, 0, 5));
    }
    PlaceOnAim(name, 3, 0.2f);
    // One frame with the new positions passes before a shot is fired.
    Frame();
  }
  Lumo::ControlHand& Hand(bool isLeft) { return isLeft ? static_cast<Lumo::ControlHand&>(*left) : *right; }
  uint64_t Now() { return world->Time().frameCount; }
  /// Fires a hand at the charge point and waits for it to come home; the frame it was fired in.
  uint64_t Charge(bool isLeft) {
    Show("Point");
    // Taken before the shot, so the flight to the point is part of the delay. The later shot has a
    // flight of the same length, which cancels it out: fired 14 s after the first, it also arrives
    // 14 s after it.
    const uint64_t fired = Now();
    Fire(isLeft);
    EXPECT_TRUE(UntilHome(Hand(isLeft)));
    return fired;
  }
  /// Fires a hand at what is shown `seconds` after frame `since` and waits for it to come home.
  void FireAt(const std::string& name, bool isLeft, uint64_t since, double seconds) {
    Show(name);
    // Adding 0.5 rounds to the nearest frame: 14 s gives 700.5, cut to 700. If that frame has
    // already passed, because the hand took longer to come home, the shot goes off at once.
    const uint64_t at = since + static_cast<uint64_t>(seconds * 50 + 0.5);
    while (Now() < at) Frame();
    // Returns as soon as the hand is fired, so the caller waits for the door to open or the hand
    // to come home.
    Fire(isLeft);
  }
  engine::Vec3 At(const char* n) { return NodeNamed(n)->Position(); }
  bool GateBlocks() { return NodeNamed("Gate")->GetComponent<engine::BoxCollider>()->Enabled(); }
};

TEST_F(PoweredDoorsTest, OnlyTheRightHandStillChargedOpensAnElectricDoor) {
  // The charge is the point's electricTime, and the shot is the delay in seconds after the
  // charging hand was fired.
  struct Case {
    const char* name;
    bool chargeLeft;
    float charge;
    double shot;
    bool opens;
  };
  // Both charge lengths are tried one second before and one second after they run out. A door that
  // assumed 15 s for every point would wrongly open in the 5 s case shot at 6 s. The case with the
  // left hand shows that a charge belongs to the hand that fetched it.
  const Case cases[] = {
      {"right, 15 s charge, shot at 14 s", false, 15, 14, true},
      {"right, 15 s charge, shot at 16 s", false, 15, 16, false},
      {"left at the point, right shot at 1 s", true, 15, 1, false},
      {"right, 5 s charge, shot at 4 s", false, 5, 4, true},
      {"right, 5 s charge, shot at 6 s", false, 5, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A closeTime of 30 keeps an opened door from closing again before the checks.
    LoadRig(Point(c.charge) + ", " + Door("DoorElectric", R"(, "closeTime": 30)") + ", " + Panels());
    const engine::Vec3 left0 = At("Left"), right0 = At("Right");
    const uint64_t charged = Charge(c.chargeLeft);
    FireAt("Panel", false, charged, c.shot);
    ASSERT_TRUE(UntilHome(*right));
    Seconds(0.6);
    auto* door = NodeNamed("Panel")->GetComponent<Lumo::DoorElectric>();
    EXPECT_EQ(door->isOpen, c.opens);
    EXPECT_EQ(GateBlocks(), !c.opens);
    // A door that stayed shut has a slide of zero, so the same two checks then demand that the
    // panels have not moved.
    const engine::Vec3 slide = c.opens ? engine::Vec3(1, 0, 0) : engine::Vec3(0.0f);
    EXPECT_LT(glm::distance(At("Left"), left0 - slide), 1e-4f) << "the panels part along the line between them";
    EXPECT_LT(glm::distance(At("Right"), right0 + slide), 1e-4f);
  }
}

TEST_F(PoweredDoorsTest, AnElectricDoorClosesAfterItsTimeAndOpensAgainWhileTheHandIsCharged) {
  for (bool spider : {false, true}) {
    SCOPED_TRACE(spider ? "with the guard" : "plain");
    const std::string guard = R"(, {"name": "Guard", "position": [20, 1, 0]})";
    // No closeTime is given, so the checks at 2.9 s and 3.1 s hold the default to about 3 s. The
    // guard stands in both scenes, but only the spider door refers to it.
    LoadRig(Point(30) + ", " + Door(spider ? "DoorElectricWithSpider" : "DoorElectric", spider ? R"(, "spider": "Guard")" : "") + ", " +
            Panels() + guard);
    const engine::Vec3 left0 = At("Left"), right0 = At("Right");
    auto* door = NodeNamed("Panel")->GetComponent<Lumo::DoorElectric>();
    const uint64_t charged = Charge(false);
    FireAt("Panel", false, charged, 1);
    // The hand reaches the door in the same number of frames as it reached the point.
    for (int f = 0; f < 100 && !door->isOpen; ++f) Frame();
    ASSERT_TRUE(door->isOpen);
    // Noted in the frame the door is first seen open, before the hand flies home, because the
    // closing delay runs from the opening. Counting from the hand's return would make both checks
    // late.
    const uint64_t opened = Now();
    ASSERT_TRUE(UntilHome(*right));
    // A hand at the open door goes home and changes nothing: the door still closes on time.
    Fire(true);
    ASSERT_TRUE(UntilHome(*left));
    while (Now() < opened + 145) Frame();  // 2.9 s
    EXPECT_TRUE(door->isOpen);
    EXPECT_FALSE(GateBlocks());
    EXPECT_LT(glm::distance(At("Left"), left0 - engine::Vec3(1, 0, 0)), 1e-4f);
    if (spider) EXPECT_NEAR(At("Guard").y, 4, 1e-4f) << "the guard rose 3";
    Seconds(0.2);  // 3.1 s: closing
    EXPECT_FALSE(door->isOpen);
    // The gate blocks again as soon as the closing starts, while the panels still need their 0.5 s
    // to meet.
    EXPECT_TRUE(GateBlocks());
    Seconds(0.5);
    EXPECT_LT(glm::distance(At("Left"), left0), 1e-4f) << "back where it was";
    EXPECT_LT(glm::distance(At("Right"), right0), 1e-4f);
    if (spider) {
      // This is about 0.6 s into the closing. A guard sinking over the 0.5 s of timeOpen would
      // already be back at 1, while one that takes the 3 s closing time is still on its way; the
      // next 2.5 s take it past the end.
      EXPECT_GT(At("Guard").y, 1.5f) << "the guard sinks over the closing time, not the opening's";
      Seconds(2.5);
      EXPECT_NEAR(At("Guard").y, 1, 1e-4f);
    }
    Fire(false);
    ASSERT_TRUE(UntilHome(*right));
    EXPECT_TRUE(door->isOpen) << "the charge still runs";
    Seconds(0.6);
    EXPECT_LT(glm::distance(At("Left"), left0 - engine::Vec3(1, 0, 0)), 1e-4f);
  }
}

TEST_F(PoweredDoorsTest, ReopeningDuringTheCloseSlidesFromWhereThePanelsAre) {
  // The slide is stretched to 1 s so that a second shot can land while the panels are still
  // moving.
  LoadRig(Point(30) + ", " + Door("DoorElectric", R"(, "closeTime": 2, "timeOpen": 1)") + ", " + Panels());
  const engine::Vec3 left0 = At("Left");
  auto* door = NodeNamed("Panel")->GetComponent<Lumo::DoorElectric>();
  // The charge is an argument, so it finishes with the point on the ray before FireAt brings in
  // the panel.
  FireAt("Panel", false, Charge(false), 0.5);
  ASSERT_TRUE(UntilHome(*right));
  for (int f = 0; f < 200 && door->isOpen; ++f) Frame();
  Seconds(0.5);  // halfway back
  ASSERT_FALSE(door->isOpen);
  Fire(false);
  ASSERT_TRUE(UntilHome(*right));
  ASSERT_TRUE(door->isOpen);
  // Longer than the 1 s slide, yet meant to end before closeTime 2 is up; the next line confirms
  // that the door has not closed again.
  Seconds(1.1);
  ASSERT_TRUE(door->isOpen);
  // Left starts at 29 and is open at 28. If reopening added a full 1 to wherever the panel stood,
  // say 28.5, it would end at 27.5.
  EXPECT_LT(glm::distance(At("Left"), left0 - engine::Vec3(1, 0, 0)), 1e-4f) << "open once, not twice as far";
}

TEST_F(PoweredDoorsTest, TheScanHoldsTheHandThenOpensForGoodAndGlowsForFiveSeconds) {
  Lumo::GlobalData::SetFirstScan(false);
  int tutorial = 0;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_DONE_TUTORIAL, [&tutorial] { ++tutorial; });
  LoadRig(Door("DoorScan", R"(, "timeOpen": 1, "matScan": "Panel/Glow")", R"({"name": "Glow", "components": [{"type": "Material"}]})") +
          ", " + Panels() + ", " + Target("Probe", {1, 1, 0.2f}, R"({"type": "TestHandProbe"})"));
  const engine::Vec3 left0 = At("Left");
  auto* door = NodeNamed("Panel")->GetComponent<Lumo::DoorScan>();
  auto* glow = NodeNamed("Panel/Glow")->GetComponent<engine::Material>();
  // Set to 0 so that the first other value marks the frame in which the hand reached the scanner.
  glow->SetFloat("_Scan", 0);
  Show("Panel");
  Fire(true);
  for (int f = 0; f < 100 && glow->GetFloat("_Scan") == 0; ++f) Frame();
  // The glow runs down from 1 to 0 while the hand stays on the scanner.
  std::vector<float> trace{glow->GetFloat("_Scan")};
  EXPECT_GT(trace.front(), 0.95f);
  // This frame is not recorded in the trace, one reason why the count of about 50 is allowed to be
  // off by 2.
  Frame();
  Fire(false);  // the other hand arrives during the scan
  while (!door->isOpen && trace.size() < 200) {
    Frame();
    trace.push_back(glow->GetFloat("_Scan"));
    EXPECT_FALSE(Home(*left) && !door->isOpen) << "the scanning hand stays";
  }
  ASSERT_TRUE(door->isOpen);
  EXPECT_NEAR(static_cast<double>(trace.size()), 50, 2) << "one second of scan";
  // The last sample is left out, since the glow jumps back to 1 in the frame the door opens.
  for (size_t i = 1; i + 1 < trace.size(); ++i) EXPECT_LE(trace[i], trace[i - 1] + 1e-6f) << i;
  EXPECT_LT(trace[trace.size() - 2], 0.05f);
  EXPECT_EQ(trace.back(), 1) << "lit when it opens";
  const uint64_t opened = Now();
  EXPECT_TRUE(Home(*right)) << "the second hand went straight home";
  EXPECT_EQ(tutorial, 1);
  EXPECT_TRUE(Lumo::GlobalData::FirstScan());
  ASSERT_TRUE(UntilHome(*left)) << "the hand that started the scan is the one sent home";
  Seconds(1);
  EXPECT_LT(glm::distance(At("Left"), left0 - engine::Vec3(1, 0, 0)), 1e-4f);
  EXPECT_FALSE(GateBlocks());
  while (Now() < opened + 245) Frame();
  // 245 frames are 4.9 s, and the next wait makes 5.1 s, which pins the end of the glow from both
  // sides.
  EXPECT_EQ(glow->GetFloat("_Scan"), 1);
  Seconds(0.2);
  EXPECT_EQ(glow->GetFloat("_Scan"), 0) << "dark 5 s after opening";
  // Both hands fire again, and the open door stays open for good.
  Show("Probe");
  auto* probe = NodeNamed("Probe")->GetComponent<testing_support::HandProbe>();
  for (bool isLeft : {true, false}) {
    Fire(isLeft);
    ASSERT_TRUE(UntilHome(Hand(isLeft)));
  }
  // Two arrivals show that the scanner kept hold of neither hand; one still held could not have
  // reached the probe.
  EXPECT_EQ(probe->arrivals, 2);
  Seconds(10);
  EXPECT_TRUE(door->isOpen);
  EXPECT_EQ(tutorial, 1);
}

TEST_F(PoweredDoorsTest, TheTutorialEndsOnceARun) {
  Lumo::GlobalData::SetFirstScan(false);
  int tutorial = 0;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_DONE_TUTORIAL, [&tutorial] { ++tutorial; });
  // The second scan door is named Point because Show knows that name and can park it while the
  // other is on the ray. The first door to open sets the FirstScan flag that was cleared above, so
  // the second must not end the tutorial again.
  LoadRig(Door("DoorScan", R"(, "timeOpen": 0.2)") + ", " + Panels() +
          R"(, {"name": "Point", "layer": 13, "components": [{"type": "BoxCollider", "size": [1, 1, 0.2]},
              {"type": "DoorScan", "nDoor": "Gate", "timeOpen": 0.2}]})");
  for (const char* n : {"Panel", "Point"}) {
    Show(n);
    Fire(true);
    ASSERT_TRUE(UntilHome(*left));
    EXPECT_TRUE(NodeNamed(n)->GetComponent<Lumo::DoorScan>()->isOpen) << n;
  }
  EXPECT_EQ(tutorial, 1);
}

TEST_F(PoweredDoorsTest, AChargedHandStartsTheClawWhichFreesTheStairWhenTheBoxIsInPlace) {
  // The box hangs below the claw's grip, so it travels with the claw until it is put down at Spot.
  LoadRig(Point(30) + ", " +
          Target("Panel", {1, 1, 0.2f}, R"({"type": "ClawElectric", "nDoor": "Claw", "anim": "Claw", "doorCol": "Stair",
              "box": "Claw/Grip/Box", "point": "Spot", "iconHand": "StairIcon", "iconElecHand": "ClawIcon"})") +
          R"(, {"name": "Claw", "position": [20, 5, 0], "components": [{"type": "Animator", "graph": "anim/Claw"}],
                "children": [{"name": "Grip", "children": [{"name": "Box", "position": [0, -1, 0]}]}]},
              {"name": "Spot", "position": [24, 3.6, 0]},
              {"name": "Stair", "position": [20, 0, 10], "components": [{"type": "IronStair", "canMove": false}]},
              {"name": "StairIcon", "active": false}, {"name": "ClawIcon"})");
  auto* anim = NodeNamed("Claw")->GetComponent<engine::Animator>();
  auto* stair = NodeNamed("Stair")->GetComponent<Lumo::IronStair>();
  auto* claw = NodeNamed("Panel")->GetComponent<Lumo::ClawElectric>();
  EXPECT_FALSE(anim->Enabled()) << "off until powered";
  Show("Panel");
  Fire(true);
  ASSERT_TRUE(UntilHome(*left));
  // Longer than the roughly 2.5 s the claw needs, so even a late effect of the uncharged hand
  // would be seen.
  Seconds(3);
  EXPECT_FALSE(anim->Enabled()) << "an uncharged hand does nothing";
  EXPECT_TRUE(NodeNamed("ClawIcon")->ActiveSelf());
  FireAt("Panel", false, Charge(false), 1);
  for (int f = 0; f < 100 && !anim->Enabled(); ++f) Frame();
  ASSERT_TRUE(anim->Enabled());
  const uint64_t powered = Now();
  EXPECT_FALSE(NodeNamed("ClawIcon")->ActiveSelf());
  ASSERT_TRUE(UntilHome(*right)) << "the claw sends the hand home at once";
  EXPECT_FALSE(claw->isOpen);
  while (Now() < powered + 120) Frame();  // 2.4 s
  // The stair must still be locked at 2.4 s and free at 2.6 s, so it is the end of the clip that
  // frees it and not the hand's arrival.
  EXPECT_FALSE(stair->canMove);
  EXPECT_FALSE(NodeNamed("StairIcon")->ActiveSelf());
  Seconds(0.2);
  EXPECT_TRUE(stair->canMove) << "freed at the end of the clip";
  EXPECT_TRUE(NodeNamed("StairIcon")->ActiveSelf());
  // The path finds the box only as a child of Spot, so this shows that it has changed parents and
  // no longer follows the grip.
  EXPECT_EQ(NodeNamed("Spot/Box") != nullptr, true) << "the box stays where the claw put it";
  EXPECT_LT(glm::distance(NodeNamed("Spot/Box")->Position(), engine::Vec3(24, 3.6f, 0)), 1e-3f);
  EXPECT_FALSE(claw->isOpen) << "the claw never counts as open";
}

TEST_F(PoweredDoorsTest, APushDoorTurnsItsButtonGreenAndRisesForGood) {
  // Leaf is both the part that rises and the part that blocks. It goes from y 1 to 3.5 by its
  // valueMove of 2.5, and its collider must be off as well.
  LoadRig(Target("Panel", {1, 1, 0.2f}, R"({"type": "DoorPush", "nDoor": "Leaf", "btnGreen": "Green", "btnRed": "Red",
              "colDoor": "Leaf", "valueMove": 2.5, "timeOpen": 0.5})") +
          R"(, {"name": "Leaf", "layer": 8, "position": [30, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 0.2]}]},
              {"name": "Green", "active": false}, {"name": "Red"})");
  auto* door = NodeNamed("Panel")->GetComponent<Lumo::DoorPush>();
  Show("Panel");
  Fire(true);
  ASSERT_TRUE(UntilHome(*left));
  EXPECT_TRUE(door->isOpen);
  EXPECT_TRUE(NodeNamed("Green")->ActiveSelf());
  EXPECT_FALSE(NodeNamed("Red")->ActiveSelf());
  Seconds(0.6);
  EXPECT_NEAR(At("Leaf").y, 3.5, 1e-4f) << "risen by its value";
  EXPECT_FALSE(NodeNamed("Leaf")->GetComponent<engine::BoxCollider>()->Enabled()) << "the way is free";
  // Well past the 3 s after which an electric door closes by default, so a push door that closed
  // in the same way would be caught.
  Seconds(5);
  EXPECT_NEAR(At("Leaf").y, 3.5, 1e-4f) << "and stays up";
}

}  // namespace
