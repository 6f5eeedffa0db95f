// The traps and hazards in small levels of their own, with the shipped player driven by keys:
// the motion loops and their timing, the kills, the one-shot volumes and their edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "framework/core/ManagerEvent.h"
#include "game/level/traps/ConveyorBelt.h"
#include "game/level/traps/GroundCollapse.h"
#include "game/level/traps/PushArea.h"
#include "game/level/traps/TrapBoxing.h"
#include "game/level/traps/TrapCollapse.h"
#include "game/level/traps/TrapTNT.h"
#include "game/level/traps/TrapThorn.h"
#include "game/level/traps/TriggerLight.h"
#include "game/level/traps/TubeShooterManager.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using engine::Key;
using engine::Vec3;
using Lumo::ControlType;

/// Quadratic ease-in-out, as the strokes use it.
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2; }
/// From `a` to `b` over `d` seconds, `t` seconds in.
float StrokeAt(float a, float b, float d, float t) { return a + (b - a) * InOutQuad(std::clamp(t / d, 0.0f, 1.0f)); }

// Fixture for the tests that build traps from JSON snippets. TwoParts gives both two-armed traps
// the same durations, so their loops can be worked out by hand, and ShooterTest adds the tube
// shooter's setup on top.
class TrapsTest : public testing_support::LevelFixture {
 protected:
  /// A trap root with a kinematic body and two small parts at x -1 and 1 (local), 0.5 up.
  static std::string TwoParts(const std::string& name, const std::string& type, Vec3 at) {
    // Doubled braces come out of fmt as single JSON braces. The name {0} also builds the paths
    // "{0}/L" and "{0}/R", so a second trap in the same level needs a name of its own or its parts
    // could not be told apart.
    return fmt::format(R"({{"name": "{0}", "position": [{2}, {3}, {4}], "components": [
        {{"type": "Rigidbody", "isKinematic": true, "useGravity": false}},
        {{"type": "{1}", "leftPart": "{0}/L", "rightPart": "{0}/R", "targetValue": -2, "moveDuration": 0.5,
          "timeDelay": 0.5, "returnDuration": 1, "timeAttack": 1}}],
        "children": [
          {{"name": "L", "position": [-1, 0.5, 0], "components": [{{"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}}]}},
          {{"name": "R", "position": [1, 0.5, 0], "components": [{{"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}}]}}]}})",
                       name, type, at.x, at.y, at.z);
  }
  bool Dead() const { return center->GetControlType() == ControlType::DEAD; }
};

TEST_F(TrapsTest, NothingMovesBeforeOneSecondAndTheThornsLeftRowStartsOut) {
  // The press gets nothing but its target here: this test looks at the start, so the length of its
  // strokes does not matter.
  LoadAt(1, {0, 1, 0}, TwoParts("Boxing", "TrapBoxing", {0, 1, 30}) + ", " + TwoParts("Thorn", "TrapThorn", {8, 1, 30}) +
                           R"(, {"name": "Press", "position": [-8, 4, 30], "components": [{"type": "TrapCollapse", "targetValue": 1}]})");
  const double start = Now();
  auto* boxing = Node("Boxing")->GetComponent<Lumo::TrapBoxing>();
  auto* thorn = Node("Thorn")->GetComponent<Lumo::TrapThorn>();
  auto* press = Node("Press")->GetComponent<Lumo::TrapCollapse>();
  // The thorns' left row already stands at targetValue -2 and the right one at 0, so their first
  // stroke swaps the two rows instead of sending both out.
  EXPECT_NEAR(Node("Thorn/L")->LocalPosition().z, -2.0f, 1e-5f) << "out from the start";
  EXPECT_NEAR(Node("Thorn/R")->LocalPosition().z, 0.0f, 1e-5f);
  // The window closes at 0.97 because the check follows the frame: a last frame begun just under
  // 0.97 must still end before the loops start at one second. The 0.1 s afterwards carries the
  // clock safely past that start.
  while (Now() - start < 0.97) {
    Frame();
    EXPECT_FALSE(boxing->s.IsActive());
    EXPECT_FALSE(thorn->s.IsActive());
    EXPECT_FALSE(press->s.IsActive());
    EXPECT_EQ(Node("Boxing/L")->LocalPosition(), Vec3(-1, 0.5f, 0));
    EXPECT_EQ(Node("Boxing/R")->LocalPosition(), Vec3(1, 0.5f, 0));
    EXPECT_NEAR(Node("Thorn/L")->LocalPosition().z, -2.0f, 1e-5f);
    EXPECT_EQ(Node("Press")->LocalPosition(), Vec3(-8, 4, 30));
  }
  Seconds(0.1);
  EXPECT_TRUE(boxing->s.IsActive());
  EXPECT_TRUE(thorn->s.IsActive());
  EXPECT_TRUE(press->s.IsActive());
}

TEST_F(TrapsTest, StrokesFollowTheirEaseThroughTwoLoops) {
  LoadAt(1, {0, 1, 0}, TwoParts("Boxing", "TrapBoxing", {0, 1, 30}) + ", " + TwoParts("Thorn", "TrapThorn", {8, 1, 30}) +
                           R"(, {"name": "Press", "position": [-8, 4, 30], "components": [{"type": "TrapCollapse",
                              "targetValue": 1, "moveDuration": 0.4, "timeDelay": 0.2, "returnDuration": 0.8, "timeAttack": 0.6}]})");
  auto* boxing = Node("Boxing")->GetComponent<Lumo::TrapBoxing>();
  auto* thorn = Node("Thorn")->GetComponent<Lumo::TrapThorn>();
  auto* press = Node("Press")->GetComponent<Lumo::TrapCollapse>();
  // This takes the traps past their one-second wait. The sequences have to be running before the
  // sampling below calls s.Get() and reads Elapsed from them.
  Seconds(1.1);
  ASSERT_TRUE(boxing->s.IsActive());
  // Boxing: both out together in 0.5, 0.5 still, back in 1, 1 still (3 s a loop).
  auto boxingZ = [](float t) {
    // The time is folded into one loop first. At t = 4.2 it becomes 1.2, which is 0.2 into the
    // return stroke: the ease gives 0.08, so z is -2 + 2 * 0.08 = -1.84.
    t = std::fmod(t, 3.0f);
    if (t < 0.5f) return StrokeAt(0, -2, 0.5f, t);
    if (t < 1.0f) return -2.0f;
    if (t < 2.0f) return StrokeAt(-2, 0, 1, t - 1);
    return 0.0f;
  };
  // Thorns: left back in 1 while right out in 0.5; 0.5 still; left out in 0.5 while right back
  // in 1; 1 still (3.5 s a loop).
  auto thornLeftZ = [](float t) {
    t = std::fmod(t, 3.5f);
    // StrokeAt clamps its time, so the pause needs no branch: from 1 to 1.5 s the left row simply
    // stays at 0. After 2 s it likewise stays at -2, which is where the next loop begins.
    if (t < 1.5f) return StrokeAt(-2, 0, 1, t);
    return StrokeAt(0, -2, 0.5f, t - 1.5f);
  };
  auto thornRightZ = [](float t) {
    t = std::fmod(t, 3.5f);
    // The right row runs opposite to the left one but with the durations swapped, since going out
    // takes 0.5 and coming back takes 1. At t = 1.75 the left row is halfway out at -1 while the
    // right one has only come back to -1.75.
    if (t < 1.5f) return StrokeAt(0, -2, 0.5f, t);
    return StrokeAt(-2, 0, 1, t - 1.5f);
  };
  // The press: down to y 1 in 0.4, 0.2 still, up in 0.8, 0.6 still (2 s a loop).
  auto pressY = [](float t) {
    t = std::fmod(t, 2.0f);
    // The target is the y the press reaches, not a distance: it goes from 4 to 1. At 0.2 s it is
    // halfway, at 2.5. The clamp holds it at 1 until 0.6 and at 4 from 1.4 to the end of the loop.
    if (t < 0.6f) return StrokeAt(4, 1, 0.4f, t);
    return StrokeAt(1, 4, 0.8f, t - 0.6f);
  };
  int samples = 0;
  for (int f = 0; f < 350; ++f) {
    Frame();
    // Frames 0, 7, 14 and so on up to 343 are compared, which makes the 50 samples counted at the
    // end. That count shows the comparisons really ran.
    if (f % 7 != 0) continue;
    ++samples;
    // The expected positions are computed from the sequence's own elapsed time, not from the world
    // clock, so the exact frame on which a loop started cannot shift the comparison.
    const float tb = boxing->s.Get()->Elapsed();
    const float tt = thorn->s.Get()->Elapsed();
    const float tp = press->s.Get()->Elapsed();
    SCOPED_TRACE(testing::Message() << "boxing " << tb << " s, thorns " << tt << " s, press " << tp << " s into their loops");
    EXPECT_NEAR(Node("Boxing/L")->LocalPosition().z, boxingZ(tb), 1e-4f);
    EXPECT_NEAR(Node("Boxing/R")->LocalPosition().z, boxingZ(tb), 1e-4f);
    EXPECT_EQ(Node("Boxing/L")->LocalPosition().x, -1.0f) << "x and y stay";
    EXPECT_EQ(Node("Boxing/R")->LocalPosition().y, 0.5f);
    EXPECT_NEAR(Node("Thorn/L")->LocalPosition().z, thornLeftZ(tt), 1e-4f);
    EXPECT_NEAR(Node("Thorn/R")->LocalPosition().z, thornRightZ(tt), 1e-4f);
    EXPECT_NEAR(Node("Press")->LocalPosition().y, pressY(tp), 1e-4f);
    EXPECT_EQ(Node("Press")->LocalPosition().z, 30.0f);
  }
  EXPECT_GE(boxing->s.Get()->Elapsed(), 6.0f) << "two whole loops";
  EXPECT_EQ(samples, 50);
}

TEST_F(TrapsTest, TimeScaleZeroFreezesTheLoops) {
  LoadAt(1, {0, 1, 0}, TwoParts("Boxing", "TrapBoxing", {0, 1, 30}) +
                           R"(, {"name": "Press", "position": [-8, 4, 30], "components": [{"type": "TrapCollapse", "targetValue": 1}]})");
  // The loops start at one second, so the boxing arm is about 0.2 s into its 0.5 s stroke, near z
  // -0.64. A freeze during a pause would prove nothing, hence the check that the arm has left 0.
  Seconds(1.2);
  const Vec3 arm = Node("Boxing/L")->LocalPosition();
  const Vec3 press = Node("Press")->LocalPosition();
  ASSERT_NE(arm.z, 0.0f) << "mid-stroke";
  world->SetTimeScale(0);
  Seconds(2);
  // The comparison is exact on purpose: even a tiny step taken while time stands still has to
  // fail.
  EXPECT_EQ(Node("Boxing/L")->LocalPosition(), arm);
  EXPECT_EQ(Node("Press")->LocalPosition(), press);
  world->SetTimeScale(1);
  // About 0.3 s of the stroke was left when time stopped, so a tenth of a second is enough to see
  // the arm move on.
  Seconds(0.1);
  EXPECT_NE(Node("Boxing/L")->LocalPosition(), arm);
}

TEST_F(TrapsTest, ADeathOnTheThornsIsFinalAndEndsTheGame) {
  // The right row comes out of z 3 to z 1, where the player stands.
  LoadAt(1, {1, 1, 1}, TwoParts("Thorn", "TrapThorn", {0, 1, 3}) + ", " + SoundNode(R"("aTrapHit": "trap_hit", "aDead": "death")"));
  // The spy has to listen before the death, or the counts below would stay at zero whatever
  // happens.
  spy->Listen(Lumo::EventCMD::EVENT_END_GAME);
  Seconds(0.9);
  EXPECT_FALSE(Dead()) << "the left row is out beside the player, the right one still in";
  // The wait begins at about 0.9 s and lasts up to one second, which covers the right row's whole
  // first stroke from 1.0 to 1.5 s.
  ASSERT_TRUE(RunUntil(1, [&] { return Dead(); })) << "the right row's first stroke";
  EXPECT_TRUE(Playing("trap_hit")) << "the strike is heard";
  EXPECT_TRUE(Playing("death"));
  EXPECT_EQ(player->Stats->HP(), 0);
  EXPECT_EQ(spy->Count("bus EVENT_END_GAME"), 0u) << "after the death animation";
  Seconds(2);
  // The count must be exactly one: the row is still there after the death, and touching it further
  // must not end the game again.
  EXPECT_EQ(spy->Count("bus EVENT_END_GAME"), 1u);
}

TEST_F(TrapsTest, TheTNTGoesOffOnceAndKillsOnlyWhatCanDie) {
  struct Case {
    const char* name;
    bool shield;
    bool crateFirst;
    bool playerWalksIn;
    bool dead;
  };
  // The shielded player sets the charge off and lives. In the last case the crate has used the
  // charge up, so the player crosses the same volume unharmed.
  const Case cases[] = {
      {"the player", false, false, true, true},
      {"a shielded player", true, false, true, false},
      {"a crate", false, true, false, false},
      {"a crate, then the player", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The volume spans z 3 to 5 and y 1 to 3. The player starts at z 0, outside it, and the box
    // waits above it at y 4, switched off, so the test decides which of them gets in first. The
    // particles do not play on awake, so a live blast means the trap started it.
    LoadAt(1, {0, 1, 0}, R"({"name": "TNT", "position": [0, 2, 4], "components": [
          {"type": "BoxCollider", "size": [6, 2, 2], "isTrigger": true},
          {"type": "TrapTNT", "psExplose": "TNT/Blast", "warning": "TNT/Sign", "visual": "TNT/Crate"}],
        "children": [{"name": "Blast", "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 20}]},
          {"name": "Sign", "position": [0, 1.5, 0]}, {"name": "Crate", "position": [2.5, -0.5, 0]}]},
      {"name": "Shelf", "children": [{"name": "Box", "active": false, "position": [-2, 4, 4],
          "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}]})");
    auto* tnt = Node("TNT")->GetComponent<Lumo::TrapTNT>();
    if (c.shield) Tap(Key::G);
    if (c.crateFirst) {
      Node("Shelf/Box")->SetActive(true);
      ASSERT_TRUE(RunUntil(2, [&] { return tnt->isExpls; })) << "the crate falls in";
      EXPECT_FALSE(Dead());
      EXPECT_TRUE(tnt->psExplose->IsAlive());
    }
    if (c.playerWalksIn) {
      // The walk ends beyond the volume's far edge at z 5 or with a death, so it succeeds in both
      // outcomes and leaves the verdict to the check of Dead below.
      EXPECT_TRUE(HoldUntil(Key::W, 3, [&] { return Pos().z > 5.5f || Dead(); }));
    }
    Seconds(0.2);
    EXPECT_TRUE(tnt->isExpls);
    EXPECT_EQ(Dead(), c.dead);
    EXPECT_FALSE(Node("TNT/Crate")->ActiveSelf());
    EXPECT_FALSE(Node("TNT/Sign")->ActiveSelf());
  }
}

TEST_F(TrapsTest, TNTWithoutItsPartsStillGoesOff) {
  // The blast, sign and crate references are left unset, and the trap must still kill. It loads
  // switched off because the player already stands within its volume; switching it on then counts
  // as the entry.
  LoadAt(1, {0, 1, 0}, R"({"name": "TNT", "active": false, "position": [0, 2, 0], "components": [
      {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "TrapTNT"}]})");
  Node("TNT")->SetActive(true);
  Seconds(0.1);
  EXPECT_TRUE(Node("TNT")->GetComponent<Lumo::TrapTNT>()->isExpls);
  EXPECT_TRUE(Dead());
}

TEST_F(TrapsTest, AFloorPieceGivesWayUnderThePlayerAndGoesBelowMinusFifty) {
  // The ledge and the piece both have their tops at y 3: the piece hangs 1.5 below its parent at y
  // 4 and is 1 high. The trigger sits right above the piece, from y 3 to 5 and z 1 to 3, so the
  // player is not in it at the start.
  LoadAt(1, {0, 3, -2}, R"({"name": "Ledge", "layer": 8, "position": [0, 2.5, -3], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
      {"name": "Collapse", "layer": 12, "position": [0, 4, 2], "components": [
          {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
          {"type": "GroundCollapse", "rg": "Collapse/Piece", "coll": "Collapse/Piece"}],
        "children": [{"name": "Piece", "layer": 8, "position": [0, -1.5, 0], "components": [
          {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 2}, {"type": "BoxCollider", "size": [2, 1, 2]}]}]})",
         false);
  auto* collapse = Node("Collapse")->GetComponent<Lumo::GroundCollapse>();
  engine::Node* piece = Node("Collapse/Piece");
  Seconds(0.5);
  EXPECT_EQ(piece->Position().y, 2.5f) << "it holds until the player comes";
  ASSERT_TRUE(HoldUntil(Key::W, 3, [&] { return collapse->Fallen(); }));
  // Giving way means two changes on the piece: its collider goes off, so it no longer carries the
  // player, and gravity comes on, so it drops.
  EXPECT_FALSE(piece->GetComponent<engine::BoxCollider>()->Enabled());
  EXPECT_TRUE(piece->GetComponent<engine::Rigidbody>()->useGravity);
  // -1 stands for "not seen below -50 yet". The depth is tested before the active flag, so a piece
  // switched off in the very frame it passes -50 still gets its time recorded.
  double below = -1;
  ASSERT_TRUE(RunUntil(6, [&] {
    if (below < 0 && piece->Position().y < -50) below = Now();
    return !piece->ActiveSelf();
  }));
  EXPECT_GE(below, 0) << "switched off once below -50";
  // The allowance is a little over two steps of 0.02 s, so the piece may not linger once it is
  // deep enough.
  EXPECT_LT(Now() - below, 0.05);
  EXPECT_LT(piece->Position().y, -50.0f);
}

TEST_F(TrapsTest, APushAreaPushesOnlyOnceThePlayerHasComeInOncePerStayingCollider) {
  // The volume is 12 m wide, so the player can drift sideways for the whole test without leaving
  // it.
  LoadAt(1, {0, 1, 0}, R"({"name": "Blower", "layer": 12, "position": [0, 2, 6], "components": [
      {"type": "BoxCollider", "size": [12, 3, 3], "isTrigger": true},
      {"type": "PushArea", "pushDirection": [2, 0, 0], "pushForce": 6}]})");
  auto* push = Node("Blower")->GetComponent<Lumo::PushArea>();
  Seconds(1);
  // The area holds no body until the player enters; afterwards rg is the player's own rigidbody,
  // which is what gets pushed.
  EXPECT_EQ(push->rg.Get(), nullptr);
  EXPECT_NEAR(Pos().x, 0.0f, 1e-4f) << "no push before the first entry";
  ASSERT_TRUE(HoldUntil(Key::W, 3, [&] { return push->PlayerInside() && Pos().z > 6; }));
  EXPECT_EQ(push->rg.Get(), player->Rigidbody());
  // Standing inside: both capsules stay, each adding 6 m/s^2 along +x; the drag of 10 holds the
  // speed where a step's two pushes make up for what the drag takes.
  Seconds(1);
  // In a step of 0.02 s the two pushes add 2 * 6 * 0.02 = 0.24 m/s and the drag takes 0.02 * 10 =
  // 0.2 of the speed. They balance at 0.24 / 0.2 = 1.2 m/s; a single push per step would settle at
  // 0.6 and fail.
  const float expected = 2 * 6 * 0.02f / (0.02f * 10);
  EXPECT_NEAR(player->Rigidbody()->Velocity().x, expected, expected * 0.1f);
  EXPECT_GT(Pos().x, 1.0f);
  EXPECT_NEAR(Pos().z, 6.5f, 1.0f);
}

TEST_F(TrapsTest, TheConveyorScrollsItsTextureAndCarriesNothing) {
  LoadAt(1, {0, 1, 0}, R"({"name": "Belt", "position": [0, 1.01, 0], "components": [{"type": "Material"},
      {"type": "ConveyorBelt", "scrollSpeed": 0.5, "mat": "Belt"}]})");
  const Vec3 at = Pos();
  Seconds(2);
  auto* mat = Node("Belt")->GetComponent<engine::Material>();
  // The offset follows the world clock itself, at minus scrollSpeed per second, so it is compared
  // with Now() and not with the two seconds just waited.
  EXPECT_NEAR(mat->textureOffset.y, -0.5f * static_cast<float>(Now()), 1e-4f);
  EXPECT_EQ(mat->textureOffset.x, 0.0f);
  EXPECT_NEAR(glm::length(Pos() - at), 0.0f, 1e-3f);
}

class ShooterTest : public TrapsTest {
 protected:
  // One bullet leaving a tube: the seconds since the player's entry, and 'L' or 'R' for the side
  // it came from.
  struct Shot {
    double at;
    char tube;
  };
  /// A shooter around the spawn (off until `Enter`), its two tubes 5 m to each side, facing in.
  void LoadShooter(const std::string& pattern) {
    // A bullet lives 0.3 s and volleys are 2 s apart, so at most two of the six pooled bullets are
    // out at once. Without gravity they keep the height of their tube. The pattern is pasted in as
    // raw JSON and must be empty, for the default, or begin with a comma.
    LoadAt(1, {0, 1, 0}, R"({"name": "Pool", "components": [{"type": "ProjectilePool", "listProjectile": ["Bullet"], "poolSize": 6}]},
        {"name": "Bullet", "active": false, "components": [{"type": "Rigidbody", "useGravity": false},
          {"type": "SphereCollider", "radius": 0.1}, {"type": "Projectile", "lifetime": 0.3}]},
        {"name": "Left", "position": [-5, 4, 10], "rotation": [0, 90, 0]},
        {"name": "Right", "position": [5, 4, 10], "rotation": [0, -90, 0]},
        {"name": "Shooter", "active": false, "layer": 12, "position": [0, 2, 0], "components": [
          {"type": "BoxCollider", "size": [3, 3, 3], "isTrigger": true},
          {"type": "TubeShooterManager", "leftTubes": "Left", "rightTubes": "Right", "interval": 2, "timerShot": 1, "force": 4)" +
               pattern + "}]}");
    shooter = Node("Shooter")->GetComponent<Lumo::TubeShooterManager>();
  }
  /// Switches the volume on and records every bullet that leaves a tube, with its time from the
  /// player's entry, for `seconds`.
  std::vector<Shot> Enter(double seconds) {
    Node("Shooter")->SetActive(true);
    // The player already stands inside the volume, so switching it on is the entry. isShot marks
    // that moment, and the shot times count from it.
    EXPECT_TRUE(RunUntil(1, [&] { return shooter->isShot; }));
    const double entered = Now();
    std::vector<Shot> shots;
    std::map<uint64_t, float> flying;  // a bullet in the air and how far from the middle it left
    while (Now() - entered < seconds) {
      Frame();
      for (const auto& b : Node("Pool")->Children()) {
        const float off = std::abs(b->Position().x);
        if (!b->ActiveSelf()) {
          // A bullet that has gone inactive is forgotten, because the pool may hand the same node
          // out again and that has to count as a new shot.
          flying.erase(b->Id());
        } else if (auto it = flying.find(b->Id()); it == flying.end()) {
          flying[b->Id()] = off;
          // The side is read from the sign of x, which works because a bullet is first seen at its
          // muzzle, 5 m from the middle.
          shots.push_back({Now() - entered, b->Position().x < 0 ? 'L' : 'R'});
          EXPECT_NEAR(off, 5.0f, 1e-4f) << "at its muzzle";
          EXPECT_NEAR(b->Position().y, 4.0f, 1e-4f);
        } else {
          EXPECT_LT(off, it->second) << "along the muzzle's forward axis, into the room";
          it->second = off;
        }
      }
    }
    return shots;
  }
  Lumo::TubeShooterManager* shooter = nullptr;
};

TEST_F(ShooterTest, TheDefaultPatternShootsLeftRightBothLeft) {
  LoadShooter("");
  const std::vector<Shot> shots = Enter(7.5);
  // The first volley comes after timerShot, 1 s, and the others follow at the interval of 2 s. The
  // volley at 5 s fires both tubes and so fills two entries; the one at 7 s is the pattern
  // starting over.
  const std::vector<Shot> expected = {{1, 'L'}, {3, 'R'}, {5, 'L'}, {5, 'R'}, {7, 'L'}};
  ASSERT_EQ(shots.size(), expected.size());
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shots[i].tube, expected[i].tube);
    EXPECT_NEAR(shots[i].at, expected[i].at, 0.021);
  }
  // Four volleys have gone through a pattern of three, so the index has wrapped once: 4 mod 3 is
  // 1.
  EXPECT_EQ(shooter->modeIndex, 1);
}

TEST_F(ShooterTest, APatternOfBothShootsFromBothTubesEveryInterval) {
  LoadShooter(R"(, "pattern": [2])");
  const std::vector<Shot> shots = Enter(5.5);
  ASSERT_EQ(shots.size(), 6u);
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(i);
    // Integer division pairs the shots: 0 and 1 are due at 1 s, 2 and 3 at 3 s, 4 and 5 at 5 s.
    // The tolerance is one 0.02 s frame and a little rounding.
    EXPECT_NEAR(shots[i].at, 1.0 + 2.0 * static_cast<double>(i / 2), 0.021);
  }
  // Coming in again starts nothing new.
  Node("Shooter")->SetActive(false);
  // A frame passes while the volume is off, so switching it back on is a separate entry.
  Frame();
  Node("Shooter")->SetActive(true);
  EXPECT_EQ(Enter(0.5).size(), 0u);
}

TEST_F(TrapsTest, LightsComeOnInTurnThreeTenthsOfASecondApart) {
  LoadAt(1, {0, 1, 0}, R"({"name": "Lights", "active": false, "layer": 12, "position": [0, 2, 0], "components": [
      {"type": "BoxCollider", "size": [3, 3, 3], "isTrigger": true},
      {"type": "TriggerLight", "listLight": ["L0", "L1", "L2", "L3"]}]},
      {"name": "L0", "active": false, "position": [0, 5, 2], "components": [{"type": "Light"}]},
      {"name": "L1", "active": false, "position": [0, 5, 4], "components": [{"type": "Light"}]},
      {"name": "L2", "active": false, "position": [0, 5, 6], "components": [{"type": "Light"}]},
      {"name": "L3", "active": false, "position": [0, 5, 8], "components": [{"type": "Light"}]})");
  auto* lights = Node("Lights")->GetComponent<Lumo::TriggerLight>();
  Node("Lights")->SetActive(true);
  std::vector<double> on(4, -1);
  double entered = -1;
  ASSERT_TRUE(RunUntil(2, [&] {
    // The entry is noted before the lights are looked at, so a first light that comes on in the
    // same frame gets a delay of 0, not a negative one.
    if (entered < 0 && lights->isActive) entered = Now();
    for (int i = 0; i < 4; ++i) {
      // Testing for a negative time keeps the first moment a light was seen on; later frames do
      // not overwrite it.
      if (on[i] < 0 && Node("L" + std::to_string(i))->ActiveSelf()) on[i] = Now();
    }
    return on[3] >= 0;
  }));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The lights are due 0, 0.3, 0.6 and 0.9 s after the entry. One that never came on would still
    // hold -1 and fail here.
    EXPECT_NEAR(on[i] - entered, 0.3 * i, 0.021);
  }
}

}  // namespace
