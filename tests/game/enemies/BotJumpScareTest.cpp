// The one-shot jump scare: the dart across, the vanishing, and no second scare.
#include <gtest/gtest.h>

#include "game/enemies/BotJumpScare.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace {

class BotJumpScareTest : public testing_support::EnemyFixture {
 protected:
  /// A solid ball with a body that the test moves into the volume, as anything entering would.
  static std::string Probe(engine::Vec3 at) {
    return R"({"name": "Probe", "layer": 9, "position": )" + Vec(at) +
           R"(, "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "SphereCollider", "radius": 0.3}]})";
  }
};

TEST_F(BotJumpScareTest, TheFirstEntryDartsTheFigureAcrossAndItVanishesAndASecondEntryDoesNothing) {
  LoadWorld(Floor("Floor", {0, 0, 0}, {20, 0, 20}) + ", " + Probe({0, 1, -6}) + ", " +
            Copy("BotJumpScare", "Scare", {0, 0, 0}, R"({"type": "BotJumpScare", "from": [-4, 0, 1], "to": [4, 0, 1], "timeGo": 0.6})"));
  auto* scare = Get<Lumo::BotJumpScare>("Scare");
  engine::Node* probe = NodeNamed("Probe");
  engine::Node* figure = scare->GetNode().FindChild("nVisual");
  Run(0.5);
  EXPECT_FALSE(figure->ActiveSelf()) << "hidden until the scare";
  probe->SetPosition({0, 1, 0});
  ASSERT_TRUE(RunUntil(0.2, [&] { return scare->isScared; }));
  EXPECT_TRUE(figure->ActiveSelf());
  const double start = Now();
  EXPECT_LT(scare->Position().x, -3.8f) << "from `from`";
  // The volume darts off with the figure; the probe follows it in again.
  Run(0.3 - (Now() - start));
  EXPECT_NEAR(scare->Position().x, 0, 0.3f) << "halfway at half the time";
  probe->SetPosition({10, 1, 10});
  Step(2);
  probe->SetPosition(scare->Position() + engine::Vec3(0, 1, 0));
  Step(2);
  ASSERT_TRUE(RunUntil(0.5, [&] { return !scare->GetNode().ActiveSelf(); }));
  EXPECT_NEAR(Now() - start, 0.6, 2 * kDt);
  EXPECT_NEAR(scare->Position().x, 4, 0.01f) << "it vanishes at `to`";
  EXPECT_EQ(record.Count("sound jump_scare"), 1u);
}

}  // namespace
