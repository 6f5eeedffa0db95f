// The bullet pool: filling, handing out past its size, taking bullets back once however often
// they are returned, and a bullet's own timed return.
#include <gtest/gtest.h>

#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "tests/game/GameFixture.h"

namespace {

using Lumo::ProjectilePool;

class ProjectileTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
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
  engine::Node* c = pool->GetProjectile();
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_TRUE(c->ActiveSelf());
  EXPECT_EQ(pool->Waiting(), 0u);
  pool->ReturnToPool(a);
  EXPECT_EQ(pool->GetProjectile(), a);
}

TEST_F(ProjectileTest, ABulletReturnedTwiceIsQueuedOnce) {
  engine::Node* a = pool->GetProjectile();
  auto* bullet = a->GetComponent<Lumo::Projectile>();
  // Two contacts in one step call Deactivate twice.
  bullet->Deactivate();
  bullet->Deactivate();
  pool->ReturnToPool(a);
  EXPECT_EQ(pool->Waiting(), 2u);
  engine::Node* first = pool->GetProjectile();
  engine::Node* second = pool->GetProjectile();
  EXPECT_NE(first, second) << "never the same bullet twice";
}

TEST_F(ProjectileTest, ABulletGoesBackByItselfAfterItsLifetime) {
  engine::Node* a = pool->GetProjectile();
  Frames(49);
  EXPECT_TRUE(a->ActiveSelf());
  Frames(3);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(pool->Waiting(), 2u);
}

}  // namespace
