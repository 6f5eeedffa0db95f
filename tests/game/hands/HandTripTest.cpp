// A hand's trips: where it goes, how long it takes, what it ignores while out, trips of no
// length, and the right hand's charge.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "tests/game/hands/HandsFixture.h"

namespace {

using engine::Vec3;

class HandTripTest : public testing_support::HandsFixture {
 protected:
  static bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

TEST_F(HandTripTest, AMissGoesToTheReachAlongTheAimRayFromTheCameraAndComesBack) {
  LoadRig(Target("Wall", {6, 6, 0.2f}));
  left->Range = 10;
  PlaceOnAim("Wall", 15, 0.2f);
  Frame();
  const engine::Ray r = Aim();
  Fire(true);
  EXPECT_TRUE(left->isFiring);
  EXPECT_FALSE(left->raycastHit) << "nothing within reach";
  EXPECT_LT(glm::length(left->HitPos - r.GetPoint(10)), 1e-3f);
  float farthest = 0;
  for (int f = 0; f < 200 && !Home(*left); ++f) {
    Frame();
    farthest = std::max(farthest, glm::length(left->Hand->Position() - r.origin));
  }
  EXPECT_TRUE(Home(*left));
  EXPECT_NEAR(farthest, glm::length(r.GetPoint(10) - r.origin), 0.05f) << "as far as the reach, no farther";
}

TEST_F(HandTripTest, ATripTakesItsLengthOverTheSpeedThenAFrame) {
  // 1/64 s frames are exact in binary; 4.999 units at 10 a second end within the 32nd frame.
  constexpr double dt = 1.0 / 64.0;
  LoadRig(Target("Wall", {6, 6, 0.2f}, R"({"type": "TestHandProbe"})"));
  auto* probe = NodeNamed("Wall")->GetComponent<testing_support::HandProbe>();
  ASSERT_NE(probe, nullptr);
  PlaceOnAim("Wall", AimDistanceFromHand(*left, 4.999f), 0.2f);
  Frame(dt);
  const engine::Vec2 at = CentreOf("BtnHandL");
  PointerDown(at, 7);
  Frame(dt);
  PointerUp(at, 7);
  Frame(dt);  // the press: the hand leaves
  ASSERT_TRUE(left->isFiring);
  const Vec3 hit = left->HitPos;
  int frames = 0;
  while (probe->arrivals == 0 && frames < 100) {
    Frame(dt);
    ++frames;
  }
  EXPECT_EQ(frames, 32) << "0.5 s of frames after the one it left in, and the frame that sees it done";
  EXPECT_EQ(probe->lastHand, left);
  EXPECT_TRUE(Finite(left->Hand->Position()));
  EXPECT_TRUE(UntilHome(*left));
  EXPECT_NE(hit, Vec3(0.0f));
}

TEST_F(HandTripTest, FiringWhileOutIsIgnoredAndEachHandGoesOnItsOwn) {
  LoadRig(Target("Wall", {6, 6, 0.2f}, R"({"type": "TestHandProbe"})"));
  auto* probe = NodeNamed("Wall")->GetComponent<testing_support::HandProbe>();
  PlaceOnAim("Wall", 8, 0.2f);
  Frame();
  Fire(true);
  const Vec3 hit = left->HitPos;
  Frames(3);
  Fire(true);
  EXPECT_EQ(left->HitPos, hit) << "the second press changed nothing";
  Fire(false);
  EXPECT_TRUE(right->isFiring) << "the other hand is free to go";
  ASSERT_TRUE(UntilHome(*left));
  ASSERT_TRUE(UntilHome(*right));
  EXPECT_EQ(probe->arrivals, 2) << "one arrival per hand";
  Fire(true);
  EXPECT_TRUE(left->isFiring) << "home again, it fires";
}

TEST_F(HandTripTest, TripsOfNoLengthTakeNoTimeAndLeaveNoNaN) {
  // The wall's face passes through the hand at rest: out and back are both of no length.
  LoadRig(Target("Wall", {6, 6, 0.2f}, R"({"type": "TestHandProbe"})"));
  auto* probe = NodeNamed("Wall")->GetComponent<testing_support::HandProbe>();
  const engine::Ray r = Aim();
  engine::Node* rig = NodeNamed("Rig");
  // Put the rig so the left hand rests on the aim ray 3 units out.
  rig->SetPosition(rig->Position() + (r.GetPoint(3) - left->Hand->Position()));
  PlaceOnAim("Wall", 3, 0.2f);
  Frame();
  Fire(true);
  EXPECT_EQ(probe->arrivals, 1) << "arrived in the frame it left";
  EXPECT_TRUE(Home(*left)) << "and home at once";
  EXPECT_TRUE(Finite(left->Hand->Position()));
  EXPECT_LT(glm::length(left->Hand->Position() - left->parentHand->Position()), 1e-4f);
  Fire(true);
  EXPECT_EQ(probe->arrivals, 2) << "free to fire again";
}

TEST_F(HandTripTest, TheRightHandIsChargedForItsTimeAndTheLeftNever) {
  LoadRig(Target("Probe", {6, 6, 0.2f}, R"({"type": "TestHandProbe"})"));
  auto* probe = NodeNamed("Probe")->GetComponent<testing_support::HandProbe>();
  PlaceOnAim("Probe", 2, 0.2f);
  Frame();
  right->OnElectric(15);
  const double t0 = world->Time().time;
  struct Arrival {
    const char* name;
    double firedAt;
    bool isLeft;
    bool charged;
  };
  // A trip of 2 units and the press take about a quarter of a second: each arrival comes just
  // after the time named.
  const Arrival rows[] = {{"right at 1 s", 1, false, true},
                          {"left at 2 s", 2, true, false},
                          {"right at 14 s", 13.8, false, true},
                          {"right at 16 s", 15.8, false, false}};
  for (const Arrival& a : rows) {
    SCOPED_TRACE(a.name);
    while (world->Time().time - t0 < a.firedAt) Frame();
    const int arrivals = probe->arrivals;
    const int charged = probe->chargedArrivals;
    Fire(a.isLeft);
    for (int f = 0; f < 30 && probe->arrivals == arrivals; ++f) Frame();
    ASSERT_EQ(probe->arrivals, arrivals + 1);
    EXPECT_LT(world->Time().time - t0, a.firedAt + 0.4);
    EXPECT_EQ(probe->chargedArrivals - charged, a.charged ? 1 : 0);
    ASSERT_TRUE(UntilHome(a.isLeft ? *left : static_cast<Lumo::ControlHand&>(*right)));
  }
  EXPECT_FALSE(right->IsCharged());
  EXPECT_FALSE(right->nFxElectric.WasSet() && right->nFxElectric->ActiveSelf());
}

}  // namespace
