// The bullet pool: filling, handing out past its size, taking bullets back once however often
// they are returned, and a bullet's own timed return.
#include <gtest/gtest.h>

#include "game/combat/FxProjectile.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "tests/game/GameFixture.h"

namespace {

using Lumo::ProjectilePool;

class ProjectileTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The list names one bullet while poolSize is 2, so the pool has to make the second itself.
    // The first test checks this by expecting two waiting bullets before it takes any.
    LoadNodes(R"([{"name": "Bullet", "active": false, "components": [{"type": "Projectile", "lifetime": 1}]},
                  {"name": "Pool", "components": [{"type": "ProjectilePool", "listProjectile": ["Bullet"], "poolSize": 2}]}])");
    pool = ProjectilePool::Instance.Get();
  }
  ProjectilePool* pool = nullptr;
};

TEST_F(ProjectileTest, ThePoolHandsOutItsBulletsOldestFirstAndMakesMoreWhenEmpty) {
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->Waiting(), 2u);
  engine::Node* a = pool->GetProjectile();
  engine::Node* b = pool->GetProjectile();
  // The third request exceeds the pool size of 2 and must yield a new, active bullet, distinct
  // from a and b.
  engine::Node* c = pool->GetProjectile();
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_TRUE(c->ActiveSelf());
  EXPECT_EQ(pool->Waiting(), 0u);
  pool->ReturnToPool(a);
  // Nothing was waiting before a came back, so the next request can only be met with a itself.
  EXPECT_EQ(pool->GetProjectile(), a);
}

TEST_F(ProjectileTest, ABulletReturnedTwiceIsQueuedOnce) {
  engine::Node* a = pool->GetProjectile();
  auto* bullet = a->GetComponent<Lumo::Projectile>();
  // Two contacts in one step call Deactivate twice.
  bullet->Deactivate();
  bullet->Deactivate();
  pool->ReturnToPool(a);
  // The 2 is made up of a, queued once despite three returns, and the bullet that was never taken.
  EXPECT_EQ(pool->Waiting(), 2u);
  engine::Node* first = pool->GetProjectile();
  engine::Node* second = pool->GetProjectile();
  EXPECT_NE(first, second) << "never the same bullet twice";
}

TEST_F(ProjectileTest, ABulletGoesBackByItselfAfterItsLifetime) {
  engine::Node* a = pool->GetProjectile();
  // A frame is 0.02 s: 49 frames make 0.98 s, just short of the lifetime of 1, and three more
  // reach 1.04 s.
  Frames(49);
  EXPECT_TRUE(a->ActiveSelf());
  Frames(3);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(pool->Waiting(), 2u);
}

}  // namespace

namespace {

class FxProjectileTest : public testing_support::GameFixture {};

TEST_F(FxProjectileTest, ItFliesBurstsOnceAndGoesAfterItsHideTime) {
  LoadNodes(R"([{"name": "Fx", "components": [{"type": "Rigidbody", "useGravity": false},
                   {"type": "FxProjectile", "moveSpeed": 4, "timeLife": 0.5, "timeHide": 0.2, "fxCollision": "Fx/Burst"}],
                 "children": [{"name": "Burst", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]}])");
  auto* fx = NodeNamed("Fx")->GetComponent<Lumo::FxProjectile>();
  // The second vector is a direction, not a target. Its length of 10 does not count: the z speed
  // comes out as moveSpeed, 4.
  fx->Init({1, 2, 3}, {0, 0, 10});
  EXPECT_EQ(fx->Position(), engine::Vec3(1, 2, 3));
  EXPECT_NEAR(fx->RBody()->Velocity().z, 4, 1e-4) << "the direction at its own speed";
  EXPECT_FALSE(NodeNamed("Fx/Burst")->ActiveSelf());
  // 20 frames are 0.40 s, still within timeLife 0.5; the next 7 bring it to 0.54 s.
  Frames(20);
  EXPECT_FALSE(fx->IsHiding);
  Frames(7);  // past 0.5 s
  EXPECT_TRUE(fx->IsHiding);
  EXPECT_EQ(fx->RBody()->Velocity(), engine::Vec3(0.0f));
  EXPECT_TRUE(NodeNamed("Fx/Burst")->ActiveSelf());
  // The timer is read before the second Hide so that a restart of the hide time would show as a
  // changed value.
  const float hideTimer = fx->timerHide;
  fx->Hide();
  EXPECT_EQ(fx->timerHide, hideTimer) << "a second hide changes nothing";
  Frames(12);  // past 0.2 s more
  EXPECT_FALSE(fx->GetNode().ActiveSelf());
}

}  // namespace
