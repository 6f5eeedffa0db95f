// The game scene's attack pool: keys for ids, reuse and copies, templates, the fallback to
// attack 0 and the drop without it, and objects that are still exploding.
#include <gtest/gtest.h>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Templates.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/ManagerAsset.h"
#include "game/combat/AttackInstant.h"
#include "game/combat/LogicGame.h"
#include "game/combat/UnitGetHit.h"
#include "tests/game/GameFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Lumo::LogicGame;

// Requests are raised as EVENT_ATTACK, as a weapon would do it, and LogicGame picks an attack
// object from its pool to serve them. The victim's HP shows whether the request was served, and
// the number of pool entries with a given ID shows whether an object was reused, copied or loaded
// from a template. Stage must run before Raise, so that a controller is there to hear the event.
// The asset caches are static and are cleared around each test.
class LogicGameTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Lumo::ManagerAsset::ClearCaches();
  }
  void TearDown() override {
    // Keeps this test's templates from answering for the same key in a later test.
    Lumo::ManagerAsset::ClearCaches();
    GameFixture::TearDown();
  }
  /// A controller over the given attack objects (JSON list of children of "Attacks") and a victim.
  void Stage(const std::string& attacks) {
    // nAttack names the node whose children form the pool. The victim stands at z = 1, right where
    // Raise aims.
    LoadNodes(R"([{"name": "Game", "components": [{"type": "LogicGame", "nAttack": "Attacks"}]},
                  {"name": "Attacks", "children": )" + attacks + "}, " +
              UnitJson("V", 10, "[0, 0, 1]", 10, R"({"type": "UnitGetHit"})") + "]");
    game = NodeNamed("Game")->GetComponent<LogicGame>();
  }
  void Raise(int32_t id) {
    Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_ATTACK, Request(id, {0, 0.9f, 0}, {0, 0.9f, 1}));
  }
  // A template needs two entries: the catalogue maps the key to a file name, and the template
  // store gets the JSON text itself, so no file has to exist on disk. Both calls return an empty
  // text on success.
  void UseTemplate(const std::string& key, const std::string& json) {
    ASSERT_EQ(world->GetSystem<engine::ContentCatalog>().LoadCatalogueText(
                  R"({"keys": {")" + key + R"(": {"type": "template", "file": "templates/)" + key + R"(.json"}}})", "test"),
              "");
    ASSERT_EQ(world->GetTemplates().Add(key, json, key + ".json"), "");
  }
  int Count(int id) {
    int n = 0;
    // Pool entries are handles; one whose object is gone gives null and is not counted.
    for (const auto& h : game->listAttack) n += h.Get() != nullptr && h->ID == id ? 1 : 0;
    return n;
  }
  LogicGame* game = nullptr;
};

// Shorter ids are padded with zeros and longer ones are kept whole, so 12345 does not lose a
// digit.
TEST(LogicGameKeys, AnIdIsWrittenWithAtLeastFourDigits) {
  struct Case {
    int32_t id;
    const char* key;
  };
  for (const Case& c : {Case{0, "Attack_0000"}, Case{7, "Attack_0007"}, Case{1002, "Attack_1002"}, Case{12345, "Attack_12345"}}) {
    EXPECT_EQ(LogicGame::AttackKey(c.id), c.key);
  }
}

TEST_F(LogicGameTest, AFreeObjectIsReusedAndABusyOneIsCopied) {
  Stage(R"([{"name": "A1", "components": [{"type": "AttackInstant", "ID": 1}]}])");
  EXPECT_FALSE(NodeNamed("Attacks/A1")->ActiveSelf()) << "attack objects start off";
  Raise(1);
  EXPECT_EQ(UnitNamed("V")->Stats->HP(), 90);
  EXPECT_EQ(Count(1), 1) << "the instant ended at once, so it was free again";
  Raise(1);
  EXPECT_EQ(UnitNamed("V")->Stats->HP(), 80);
  EXPECT_EQ(Count(1), 1);
}

TEST_F(LogicGameTest, AnExplodingObjectIsNotReusedUntilItsExplosionIsOver) {
  // With psExplode set, the instant no longer switches its node off at once. The burst lasts at
  // most 0.2 s of emission plus 0.2 s of particle life.
  Stage(R"([{"name": "A1", "components": [{"type": "AttackInstant", "ID": 1, "psExplode": "Attacks/A1/Boom"}],
             "children": [{"name": "Boom", "components": [
               {"type": "ParticleSystem", "playOnAwake": false, "duration": 0.2, "burstCount": 5, "emissionRate": 0,
                "startLifetime": 0.2},
               {"type": "AttackListener"}]}]}])");
  Raise(1);
  // Kept as a pointer to the object itself, since the list grows when the second request adds a
  // copy.
  auto* first = game->listAttack[0].Get();
  EXPECT_TRUE(first->GetNode().ActiveSelf()) << "exploding";
  Raise(1);
  EXPECT_EQ(Count(1), 2) << "a copy served the second request";
  // 40 frames are 0.8 s, twice the longest time the burst can take.
  Frames(40);
  EXPECT_FALSE(first->GetNode().ActiveSelf()) << "the explosion's end took it off";
  Raise(1);
  EXPECT_EQ(Count(1), 2) << "then it is reused";
}

// The cases follow the order of choice: the id's own template, then attack 0, then nothing. A
// missing template is quiet as long as attack 0 can serve, while a template without an Attack is
// reported even though attack 0 still lands the hit.
TEST_F(LogicGameTest, AnIdWithoutAnObjectLoadsItsTemplateOrFallsBackToAttackZero) {
  struct Case {
    const char* name;
    bool templ;
    bool templHasAttack;
    bool zero;
    const char* error;  // expected error text, or ""
    float hp;
  };
  const Case cases[] = {
      {"its template", true, true, true, "", 90},
      {"no template: attack 0", false, false, true, "", 90},
      {"a template without an Attack: attack 0", true, false, true, "template 'Attack_0007' has no Attack", 90},
      {"neither: dropped", false, false, false, "no attack object serves weapon 7", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, Attack_0007 from an earlier case could still be found in the cache.
    Lumo::ManagerAsset::ClearCaches();
    if (c.templ) {
      UseTemplate("Attack_0007", c.templHasAttack ? R"({"name": "Shot", "components": [{"type": "AttackInstant", "ID": 7}]})"
                                                  : R"({"name": "Shot"})");
    } else {
      // An empty catalogue makes sure that the key has no template in this case.
      ASSERT_EQ(world->GetSystem<engine::ContentCatalog>().LoadCatalogueText(R"({"keys": {}})", "test"), "");
    }
    Stage(c.zero ? R"([{"name": "A0", "components": [{"type": "AttackInstant", "ID": 0}]}])" : "[]");
    testing_support::LogCapture log;
    Raise(7);
    EXPECT_EQ(UnitNamed("V")->Stats->HP(), c.hp);
    if (*c.error != '\0') {
      EXPECT_EQ(log.Count(c.error, engine::log::Level::Error), 1u);
    } else {
      EXPECT_EQ(log.Count("", engine::log::Level::Error), 0u);
    }
    // An object made from the template joins the pool with ID 7. Attack 0 keeps its own ID while
    // serving weapon 7, so the fallback cases count none.
    EXPECT_EQ(Count(7), c.templ && c.templHasAttack ? 1 : 0);
  }
}

}  // namespace
