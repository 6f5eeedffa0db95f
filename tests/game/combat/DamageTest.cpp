// Taking hits: the damage formula in 32-bit floats, the HP clamp and death, god mode, knockback
// on a known mass, and the weapon's own damage roll, critical hits and cooldown.
#include <gtest/gtest.h>

#include "framework/core/ManagerEvent.h"
#include "game/combat/AttackInstant.h"
#include "game/combat/UnitGetHit.h"
#include "game/combat/Weapon.h"
#include "tests/game/GameFixture.h"

namespace {

// One side of these tests takes hits: Stage places a victim and an instant attack, Hit sends a
// request with a chosen raw damage and critical multiplier, and the results are read from the
// victim's stats and its UnitGetHit. The other side looks at a Weapon: its damage roll, its
// cooldown, and the request it raises as EVENT_ATTACK. An instant hits within StartAttack, so HP
// can be read right after Hit, while knockback needs a physics step first.
class DamageTest : public testing_support::GameFixture {
 protected:
  /// A victim V (unit 10, HP 100) at the origin and an instant attack object, both started.
  void Stage(const std::string& victimExtra = "") {
    // victimExtra follows a component in the list, so a non-empty one has to start with its own
    // comma.
    LoadNodes("[" + UnitJson("V", 10, "[0, 0, 0]", 10, std::string(R"({"type": "UnitGetHit"})") + victimExtra) +
              R"(, {"name": "Atk", "components": [{"type": "AttackInstant", "ID": 1}]}])");
    victim = UnitNamed("V");
    attack = NodeNamed("Atk")->GetComponent<Lumo::AttackInstant>();
  }
  void Hit(int32_t raw, float crit = 1) {
    Lumo::DataEventAttack e = Request(1, {0, 0.9f, -0.5f}, {0, 0.9f, 1}, raw);
    e.CritDamage = crit;
    StartAttack(attack, std::move(e));
  }
  Lumo::Unit* victim = nullptr;
  Lumo::AttackInstant* attack = nullptr;
};

TEST_F(DamageTest, DamageIsRawLessDefenceThenTimesTheCriticalMultiplierEachTruncated) {
  struct Case {
    const char* name;
    float def;
    int32_t raw;
    float crit;
    int32_t damage;
  };
  const Case cases[] = {
      {"plain", 0, 10, 1, 10},
      {"half defence: 4.5 truncates", 0.5f, 9, 1, 4},
      {"and a critical 2", 0.5f, 9, 2, 8},
      {"0.7 x 7 is 4.9 in floats", 0.3f, 7, 1.5f, 6},
      {"defence above 1 blocks, never heals", 1.5f, 10, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage();
    victim->Stats->def.Reset(c.def);
    // HP starts below its maximum so that negative damage would show as a gain: defence 1.5 on raw
    // 10 comes to -5 before it is held at 0.
    victim->Stats->SetHP(50);
    Hit(c.raw, c.crit);
    EXPECT_EQ(victim->GetComponent<Lumo::UnitGetHit>()->gotDamage, c.damage);
    EXPECT_FLOAT_EQ(victim->Stats->HP(), 50.0f - static_cast<float>(c.damage));
  }
}

TEST_F(DamageTest, HpStopsAtZeroTheUnitDiesAndLaterHitsAreIgnored) {
  Stage();
  auto* getHit = victim->GetComponent<Lumo::UnitGetHit>();
  int deaths = 0;
  getHit->actOnDead = [&deaths](Lumo::UnitGetHit&) { ++deaths; };
  victim->Stats->SetHP(5);
  Hit(30);
  EXPECT_EQ(victim->Stats->HP(), 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(victim->GetNode().ActiveSelf()) << "the base death removes the unit";
  EXPECT_FALSE(victim->IsActive());
  // -1 is a marker that no hit computes, so finding it unchanged proves that OnHit left before
  // working out damage.
  getHit->gotDamage = -1;
  // OnHit is called directly because the unit is now inactive; this checks its own guard, whatever
  // a hit test would find.
  getHit->OnHit(attack);
  EXPECT_EQ(getHit->gotDamage, -1) << "no damage after 0 HP";
  EXPECT_EQ(deaths, 1);
}

// The speed is the effect value, less resistance, divided by the mass: 4 / 2 = 2 without
// resistance and 4 x 0.5 / 2 = 1 with half. The attack points along +z, so x must stay 0. God mode
// blocks both the push and the damage.
TEST_F(DamageTest, KnockbackIsTheEffectValueLessResistanceAsAnImpulseAlongTheAttack) {
  struct Case {
    const char* name;
    int unitId;  // 10: no resistance; 11: half
    bool god;
    float speed;  // after one step, mass 2, effect value 4
  };
  const Case cases[] = {{"no resistance", 10, false, 2}, {"half resistance", 11, false, 1}, {"god mode", 10, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadNodes("[" +
              UnitJson("V", c.unitId, "[0, 0, 0]", 10,
                       R"({"type": "Rigidbody", "mass": 2, "useGravity": false}, {"type": "UnitGetHit"})") +
              R"(, {"name": "Atk", "components": [{"type": "AttackInstant", "ID": 1}]}])");
    victim = UnitNamed("V");
    attack = NodeNamed("Atk")->GetComponent<Lumo::AttackInstant>();
    victim->Stats->GOD_MODE = c.god;
    const float hp = victim->Stats->HP();
    Hit(10);
    // The impulse is read as a velocity after one physics step.
    Frame(0.02);
    const engine::Vec3 v = victim->Rigidbody()->Velocity();
    EXPECT_NEAR(v.z, c.speed, 1e-3);
    EXPECT_NEAR(v.x, 0, 1e-4);
    EXPECT_EQ(victim->Stats->HP(), c.god ? hp : hp - 10);
  }
}

// The same weapon carries a knockback effect, so this shows that a missing Rigidbody skips the
// push without losing the damage.
TEST_F(DamageTest, AUnitWithoutABodyTakesDamageButNoKnockback) {
  Stage();
  Hit(10);
  EXPECT_EQ(victim->Stats->HP(), 90);
}

// Base damage is 10, so rolls from 0.8 up to 0.9 truncate to 8 and those above to 9. With ATK 2
// the range becomes 16 to 20. Over 400 rolls both 8 and 9 are practically certain to turn up.
TEST_F(DamageTest, TheWeaponRollsEightTenthsToAllOfItsDamageTimesAtkAndArmsItsCooldownOnce) {
  LoadNodes("[" + UnitJson("A", 10, "[0, 0, 0]", 11, R"({"type": "UnitGetHit"})",
                           R"({"name": "Gun", "position": [0, 1, 0.5], "components": [{"type": "Weapon", "ID": 1}]})") +
            "]");
  Lumo::Unit* owner = UnitNamed("A");
  auto* gun = NodeNamed("A/Gun")->GetComponent<Lumo::Weapon>();
  int low = 100, high = 0;
  for (int i = 0; i < 400; ++i) {
    const int d = gun->CalDamage();
    low = std::min(low, d);
    high = std::max(high, d);
  }
  EXPECT_EQ(low, 8);
  EXPECT_GE(high, 9);
  EXPECT_LE(high, 10) << "10 only for a roll of exactly 1.0, as the product is truncated";
  owner->Stats->atk.Reset(2);
  for (int i = 0; i < 50; ++i) {
    const int d = gun->CalDamage();
    EXPECT_TRUE(d >= 16 && d <= 20) << d;
  }

  std::vector<Lumo::DataEventAttack> raised;
  Lumo::ManagerEvent::RegEvent(Lumo::EventCMD::EVENT_ATTACK, [&raised](const Lumo::EventArg& e) {
    raised.push_back(std::any_cast<Lumo::DataEventAttack>(e));
  });
  EXPECT_TRUE(gun->ReadyToAttack());
  // Attack picks the target point and starts the cooldown; the request itself is counted after
  // OnAttackEvent, and the pair must raise one event.
  gun->Attack(engine::LayerMask::Of(10));
  EXPECT_FALSE(gun->ReadyToAttack());
  EXPECT_NEAR(gun->TimeWaitForAttack(), 1, 1e-4);
  // The gun sits at z = 0.5 and the point lies 1000 ahead of it.
  EXPECT_NEAR(gun->TargetPos.z, 1000.5f, 1e-2) << "straight ahead through the hand";
  gun->OnAttackEvent();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].ID, 1);
  EXPECT_EQ(raised[0].User.Get(), owner);
  EXPECT_EQ(raised[0].From, engine::Vec3(0, 1, 0.5f));
  EXPECT_EQ(raised[0].LayerTarget, engine::LayerMask::Of(10));
  // Damage is a callable in the request, so the roll is made when it is called and not when the
  // event is raised.
  const int d = raised[0].Damage();
  EXPECT_TRUE(d >= 16 && d <= 20) << "the roll follows the owner's current ATK";
  // 52 frames are 1.04 s, just past the cooldown of one second.
  Frames(52);
  EXPECT_TRUE(gun->ReadyToAttack()) << "one second of cooldown";
}

// Rates of 0 and 100 take the chance out of the roll, so each of the 20 attacks has a known
// multiplier: 1 for a normal hit, 2 from the weapon's row.
TEST_F(DamageTest, ACriticalRollBelowTheRateUsesTheWeaponsMultiplier) {
  struct Case {
    int rate;
    float expected;
  };
  for (const Case& c : {Case{0, 1}, Case{100, 2}}) {
    SCOPED_TRACE(c.rate);
    Lumo::DataWeapon::listData[0].CritRate = c.rate;
    LoadNodes("[" + UnitJson("A", 10, "[0, 0, 0]", 11, "", R"({"name": "Gun", "components": [{"type": "Weapon", "ID": 1}]})") + "]");
    auto* gun = NodeNamed("A/Gun")->GetComponent<Lumo::Weapon>();
    for (int i = 0; i < 20; ++i) {
      gun->Attack(engine::LayerMask::Of(10));
      EXPECT_EQ(gun->DataEventAttack().CritDamage, c.expected);
      gun->OnAttackEvent();
    }
  }
}

}  // namespace
