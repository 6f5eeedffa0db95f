// Movement: the position and physics solutions, arrival and OnDone, retargeting, stopping by
// CanMove and by disabling, facing, and the aiming control that leaves facing alone.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "game/unit/UnitMove.h"
#include "game/unit/UnitSeams.h"
#include "tests/game/GameFixture.h"

namespace {

using Lumo::MoveType;
using Lumo::UnitSignal;

// Implements the aiming seam as a component, so node JSON can put it on a unit. It aims by
// default, so a unit that has it is aiming from the start.
struct AimingControl : engine::Component, Lumo::AimSeam {
  bool aiming = true;
  bool IsAiming() const override { return aiming; }
};

class UnitMoveTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    auto& r = engine::ComponentRegistry::Global();
    // The registry is global and outlives each test's fixture, so the type is registered only when
    // an earlier test has not done it.
    if (r.Find("AimingControl") == nullptr) r.Register<AimingControl>("AimingControl");
  }
  /// A unit of speed 100 with the given solution; physics units stand on a floor.
  Lumo::Unit* MakeMover(int solution, const std::string& extra = "") {
    // The physics fragment ends in a comma because it goes in front of the UnitMove object in the
    // component list. The position solution gets an empty fragment and so no Rigidbody from here.
    const std::string body = solution == 0 ? R"({"type": "Rigidbody", "useGravity": false, "drag": 10, "constraints": 56}, )" : "";
    // The floor is 1 high with its centre at y -0.5, so its top lies at y 0, where the unit
    // starts.
    LoadNodes(R"([{"name": "Floor", "layer": 8, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]}, )" +
              UnitJson("U", 10, "[0, 0, 0]", 10,
                       body + R"({"type": "UnitMove", "moveSolution": )" + std::to_string(solution) +
                           R"(, "layerGround": ["Ground"]})" + extra,
                       R"({"name": "nVisual", "children": [{"name": "nAnim"}]})") +
              "]");
    return UnitNamed("U");
  }
  // Without a done argument OnDone stays an empty function, which suits the tests that do not
  // watch arrival.
  static Lumo::SignalMove Move(MoveType type, engine::Vec3 target, std::function<void()> done = {}) {
    Lumo::SignalMove m;
    m.MoveType = type;
    m.MoveTarget = target;
    m.OnDone = std::move(done);
    return m;
  }
};

TEST_F(UnitMoveTest, ByOnThePositionSolutionGoesATenthPerFrameUntilStop) {
  Lumo::Unit* u = MakeMover(1);
  u->OnSignal(UnitSignal::Move, Move(MoveType::BY, {1, 0, 0}));
  EXPECT_NEAR(u->Position().x, 0.1f, 1e-4) << "the first step comes with the signal";
  for (int f = 1; f <= 5; ++f) {
    Frame(0.02);
    // The step taken at the signal comes on top of one per frame, so after f frames the unit has
    // gone f + 1 steps: 0.2 after the first frame, 0.6 after the fifth.
    EXPECT_NEAR(u->Position().x, 0.1f * static_cast<float>(f + 1), 1e-4) << "frame " << f;
  }
  EXPECT_NEAR(u->Position().z, 0, 1e-5);
  u->OnSignal(UnitSignal::Move, Move(MoveType::STOP, {}));
  // Read after the STOP signal, so the check below is about the frames alone: none of the five may
  // add a step.
  const float stoppedAt = u->Position().x;
  Frames(5);
  EXPECT_FLOAT_EQ(u->Position().x, stoppedAt);
  EXPECT_FALSE(u->GetComponent<Lumo::UnitMove>()->IsMoving);
}

TEST_F(UnitMoveTest, ArrivalCallsOnDoneOnceWhereverTheTargetIs) {
  struct Case {
    const char* name;
    int solution;
    engine::Vec3 target;
    int frames;
    bool pushed;  // the body got a push before arriving
  };
  // At 0.1 a step, 0.25 is reached as 0.1, 0.2 and then a shortened step of 0.05, which is why the
  // unit can be expected on the point within 1e-5. A target at the unit's own place has no
  // direction to go in, yet must still count as an arrival.
  const Case cases[] = {
      {"physics, 0.05 away: on the first step, no push", 0, {0.05f, 0, 0}, 1, false},
      {"position, onto the point", 1, {0.25f, 0, 0}, 5, false},
      {"position, own place", 1, {0, 0, 0}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lumo::Unit* u = MakeMover(c.solution);
    int done = 0;
    u->OnSignal(UnitSignal::Move, Move(MoveType::TO, c.target, [&done] { ++done; }));
    // The three extra frames are there to catch a second OnDone call or a movement that goes on
    // after arriving.
    Frames(c.frames + 3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(u->GetComponent<Lumo::UnitMove>()->IsMoving);
    if (c.solution == 1) {
      EXPECT_NEAR(glm::length(u->Position() - c.target), 0, 1e-5);
    } else {
      EXPECT_EQ(u->Rigidbody()->Velocity(), engine::Vec3(0.0f)) << "no force for a target within 0.1";
    }
  }
}

TEST_F(UnitMoveTest, ASecondSignalRetargetsTheRunningMovement) {
  Lumo::Unit* u = MakeMover(1);
  u->OnSignal(UnitSignal::Move, Move(MoveType::BY, {1, 0, 0}));
  // A signal to a running movement only changes its direction and takes no step itself. Had it
  // started a new movement, z would be 0.2 after the frame below, not 0.1.
  u->OnSignal(UnitSignal::Move, Move(MoveType::BY, {0, 0, 1}));
  Frame(0.02);
  EXPECT_NEAR(u->Position().z, 0.1f, 1e-4) << "one step per frame, the second direction";
  EXPECT_NEAR(u->Position().x, 0.1f, 1e-4) << "only the first signal's step at its start";
}

TEST_F(UnitMoveTest, TurningCanMoveOffOrDisablingStopsWithoutOnDoneAndMovingWorksAgainAfter) {
  struct Case {
    const char* name;
    bool disable;
  };
  for (const Case& c : {Case{"CanMove off", false}, Case{"component disabled", true}}) {
    SCOPED_TRACE(c.name);
    Lumo::Unit* u = MakeMover(1);
    auto* move = u->GetComponent<Lumo::UnitMove>();
    int done = 0;
    // The target is 5 away and three frames bring the unit only about 0.4 closer, so a call of
    // OnDone could not come from a real arrival.
    u->OnSignal(UnitSignal::Move, Move(MoveType::TO, {5, 0, 0}, [&done] { ++done; }));
    Frames(3);
    if (c.disable) {
      move->SetEnabled(false);
    } else {
      move->SetCanMove(false);
    }
    // Taken after the stop, and used again below as the start of the second movement.
    const float at = u->Position().x;
    Frames(5);
    EXPECT_FLOAT_EQ(u->Position().x, at);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(move->IsMoving);
    // Back on: the next signal starts a movement again.
    if (c.disable) {
      move->SetEnabled(true);
    } else {
      move->SetCanMove(true);
    }
    // The expected 0.2 also shows that the old movement had ended: a signal to one still running
    // would only retarget it, leaving the single step of the frame.
    u->OnSignal(UnitSignal::Move, Move(MoveType::BY, {1, 0, 0}));
    Frame(0.02);
    EXPECT_NEAR(u->Position().x, at + 0.2f, 1e-4) << "a step at the signal and one at the end of the frame";
  }
}

TEST_F(UnitMoveTest, PhysicsPushesTheBodyAfterEachStepAndTheModelTurnsTheWayItGoes) {
  Lumo::Unit* u = MakeMover(0);
  // Half a second of a held stick: a BY signal every frame, as the movement control sends it.
  for (int f = 0; f < 25; ++f) {
    // Every signal after the first reaches a movement that is already running, so this also covers
    // repeated retargeting in the same direction.
    u->OnSignal(UnitSignal::Move, Move(MoveType::BY, {1, 0, 0}));
    Frame(0.02);
  }
  EXPECT_GT(u->Position().x, 1.0f);
  EXPECT_NEAR(u->Position().z, 0, 1e-3);
  // For a forward vector of length 1, 0.9 allows about 26 degrees off +x, so the turn need not be
  // complete after 25 frames.
  EXPECT_GT(u->Visual()->Forward().x, 0.9f) << "the model faces +x";
  u->OnSignal(UnitSignal::Move, Move(MoveType::STOP, {}));
  Frames(50);
  // Compared with a small bound and not with zero, because drag lowers the speed gradually.
  EXPECT_LT(glm::length(u->Rigidbody()->Velocity()), 0.01f) << "drag stops the body once the push ends";
}

TEST_F(UnitMoveTest, AnAimingUnitKeepsItsFacing) {
  // The extra JSON starts with a comma because it is appended after the UnitMove object.
  Lumo::Unit* u = MakeMover(1, R"(, {"type": "AimingControl"})");
  u->OnSignal(UnitSignal::Move, Move(MoveType::BY, {1, 0, 0}));
  Frames(10);
  // Shows that the unit really moved along x, so the unchanged facing below is not just that of a
  // unit standing still.
  EXPECT_GT(u->Position().x, 0.5f);
  EXPECT_NEAR(u->Visual()->Forward().z, 1, 1e-4) << "still facing +z";
}

}  // namespace

namespace {

TEST(NormalisedTest, ShortVectorsGiveZeroAndNothingGivesNaN) {
  struct Case {
    const char* name;
    engine::Vec3 in;
    engine::Vec3 out;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The limit of 1e-5 itself still gives zero, while 2e-5 already gives a full unit vector.
  // Comparisons with NaN are false, so a guard that only asks whether the length is below the
  // limit would let the NaN row through.
  const Case cases[] = {
      {"unit length", {0, 0, 3}, {0, 0, 1}},
      {"just above the limit", {2e-5f, 0, 0}, {1, 0, 0}},
      {"at the limit", {1e-5f, 0, 0}, {0, 0, 0}},
      {"zero", {0, 0, 0}, {0, 0, 0}},
      {"not a number", {nan, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Vec3 n = Lumo::Normalised(c.in);
    // EXPECT_NEAR fails on a NaN, so this also catches one in any component of the result.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], c.out[i], 1e-5);
  }
}

}  // namespace
