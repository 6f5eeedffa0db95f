// Unit and weapon stats built from the tables: the HP clamp, attack time from attack rate, and a
// missing row failing the initialisation.
#include <gtest/gtest.h>

#include "engine/device/DataFolder.h"
#include "framework/data/IDs.h"
#include "framework/data/UnitStats.h"
#include "framework/data/WeaponStats.h"
#include "tests/framework/data/RunTask.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace Lumo;
using testing_support::RunTask;

namespace {

// Builds unit and weapon stats through their asynchronous Init and compares the values they report
// with the row that was loaded. Each test steps the fixture's headless world through RunTask until
// Init has given true or false, and only then reads a value. The fixture points the engine's data
// folder at its own temporary folder before the test body and resets it afterwards.
class StatsTest : public testing::Test {
 protected:
  void SetUp() override { engine::SetDataFolder(data.path); }
  void TearDown() override { engine::ResetDataFolder(); }
  testing_support::TempFolder data;
  testing_support::HeadlessWorld world;
};

TEST_F(StatsTest, UnitStatsStartFromTheRowAndTheirOwnDefaults) {
  UnitStats stats;
  // RunTask gives an optional, so this comparison fails both for a false result and for a task
  // that never finished.
  ASSERT_EQ(RunTask(world, stats.Init(IDs::ENEMY_MELEE_1)), true);
  EXPECT_EQ(stats.baseData.ID, IDs::ENEMY_MELEE_1);
  EXPECT_FLOAT_EQ(stats.MaxHP(), static_cast<float>(stats.baseData.HP));
  EXPECT_FLOAT_EQ(stats.HP(), stats.MaxHP());
  EXPECT_FLOAT_EQ(stats.HpF(), 1);
  EXPECT_FLOAT_EQ(stats.Speed(), stats.baseData.MoveSpeed);
  EXPECT_FLOAT_EQ(stats.KnockbackRES(), stats.baseData.KnockbackRES);
  EXPECT_FLOAT_EQ(stats.ATK(), 1);
  EXPECT_FLOAT_EQ(stats.DEF(), 0);
  EXPECT_FALSE(stats.GOD_MODE || stats.IsBusy || stats.IsDisable);
}

TEST_F(StatsTest, HpNeverReportsMoreThanTheMaximumNorLessThanZero) {
  UnitStats stats;
  ASSERT_EQ(RunTask(world, stats.Init(IDs::MAIN_CHARACTER_1)), true);
  const float max = stats.MaxHP();
  stats.mMaxHP.SetValue("CURSE", -0.5f, -1, true);  // the maximum drops below the stored HP
  // Lowering the maximum leaves the stored mHP as it was; the clamp is applied when HP() is read.
  EXPECT_FLOAT_EQ(stats.mHP, max);
  EXPECT_FLOAT_EQ(stats.HP(), max / 2);
  stats.SetHP(-5);
  EXPECT_FLOAT_EQ(stats.HP(), 0);
  // The bound is the current maximum, so the result is max / 2 and not the original max.
  stats.SetHP(max * 10);
  EXPECT_FLOAT_EQ(stats.HP(), max / 2);
}

TEST_F(StatsTest, RaisingAttacksPerSecondShortensTheAttackTime) {
  WeaponStats weapon;
  ASSERT_EQ(RunTask(world, weapon.Init(IDs::WEAPON_ENEMY_1)), true);
  const float time = weapon.baseData.AttackTime;
  EXPECT_FLOAT_EQ(weapon.AttackTime(), time);
  EXPECT_FLOAT_EQ(weapon.AttackDamage(), static_cast<float>(weapon.baseData.AttackDamage));
  EXPECT_FLOAT_EQ(weapon.AttackRange(), weapon.baseData.AttackRange);
  // The time is divided by the rate factor: 1 + 1 = 2, hence time / 2 below.
  weapon.attackPerSecond.SetValue("RAGE", 1, -1, true);  // +100 %
  EXPECT_FLOAT_EQ(weapon.AttackTime(), time / 2);
}

TEST_F(StatsTest, AMissingRowFailsTheInitialisation) {
  testing_support::LogCapture log;
  UnitStats unit;
  WeaponStats weapon;
  EXPECT_EQ(RunTask(world, unit.Init(999)), false);
  EXPECT_EQ(RunTask(world, weapon.Init(999)), false);
  EXPECT_EQ(log.Count("ID 999", engine::log::Level::Error), 2u);
}

}  // namespace
