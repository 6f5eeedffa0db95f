// The layer table: the shipped names and matrix, refused files, masks by name, masks in scene files.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerTable.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Checks the layer table from its file text up to the masks that components hold. The shipped
// table is read through LayerTable::Global and LayerMask::NameToLayer, while parsing is tested on
// local tables so the shared one stays unchanged. The last test registers a small component with a
// mask field and loads scene text, which ties layer names, mask bits and scene files together.
TEST(LayersTest, ShippedTableNamesTheGameLayers) {
  const LayerTable& t = LayerTable::Global();
  for (const char* name : {"Default", "Ground", "Player", "Enemy", "Bot", "PlayerTrigger", "HandTarget", "Ladder"}) {
    SCOPED_TRACE(name);
    const int index = t.IndexOf(name);
    ASSERT_GE(index, 0);
    EXPECT_EQ(t.NameOf(index), name);
  }
  EXPECT_EQ(t.IndexOf("Default"), 0);
  EXPECT_FALSE(t.Collide(t.IndexOf("PlayerTrigger"), t.IndexOf("Ground")));
  // The same pair is asked in both orders, because an ignored pair must be ignored from either
  // side.
  EXPECT_FALSE(t.Collide(t.IndexOf("Ground"), t.IndexOf("PlayerTrigger")));
  EXPECT_TRUE(t.Collide(t.IndexOf("Player"), t.IndexOf("PlayerTrigger")));
  // Checkpoint and push volumes hear the player only: no crate, bot, enemy or unnamed layer.
  const int trigger = t.IndexOf("PlayerTrigger");
  // Every index is tried, named or not, and PlayerTrigger itself is among them: two such volumes
  // do not hear each other.
  for (int other = 0; other < LayerTable::kCount; ++other) {
    SCOPED_TRACE(other);
    EXPECT_EQ(t.Collide(trigger, other), other == t.IndexOf("Player"));
  }
}

TEST(LayersTest, BrokenTablesAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"not json", "{", "broken JSON at line 1, column 2"},
      {"not an object", "[]", "not a JSON object"},
      {"no layers", R"({"names": {}})", "\"layers\""},
      {"index out of range", R"({"layers": {"Sky": 32}})", "layer 'Sky' needs an index from 0 to 31"},
      {"shared index", R"({"layers": {"A": 3, "B": 3}})", "share index 3"},
      {"unknown layer in the matrix", R"({"layers": {"A": 3}, "ignoreCollisions": [["A", "Z"]]})", "unknown layer 'Z'"},
      {"malformed pair", R"({"layers": {"A": 3}, "ignoreCollisions": [["A"]]})", "[layer, layer] pairs"},
      {"only-with not a map", R"({"layers": {"A": 3}, "collideOnlyWith": [["A"]]})", "\"collideOnlyWith\" must map"},
      {"only-with unknown layer", R"({"layers": {"A": 3}, "collideOnlyWith": {"Z": ["A"]}})", "unknown layer 'Z'"},
      {"only-with unknown partner", R"({"layers": {"A": 3}, "collideOnlyWith": {"A": ["Q"]}})", "unknown layer 'Q'"},
      {"only-with not a list", R"({"layers": {"A": 3}, "collideOnlyWith": {"A": "A"}})", "needs a list of layer names"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayerTable t;
    // This cleared pair is a marker. If a refused text still reset or partly filled the table, the
    // pair could be back to colliding when it is checked after the parse.
    t.SetCollide(0, 0, false);
    const std::string error = LayerTable::Parse(c.text, t);
    // Only a fragment of the message is compared, so its wording may change around the part that
    // names the cause.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(t.Collide(0, 0));  // left unchanged
  }
  LayerTable ok;
  ASSERT_EQ(LayerTable::Parse(R"({"layers": {"A": 3, "B": 7}, "ignoreCollisions": [["A", "B"]]})", ok), "");
  EXPECT_EQ(ok.IndexOf("B"), 7);
  // The file lists the pair as A, B (3, 7) and it is asked as 7, 3, so one entry has to cover both
  // directions.
  EXPECT_FALSE(ok.Collide(7, 3));
  EXPECT_TRUE(ok.Collide(3, 3));
  // A parsed table knows just the names in its text; even Default is absent unless it is listed,
  // and an unknown name gives -1.
  EXPECT_EQ(ok.IndexOf("Default"), -1);
  LayerTable only;
  ASSERT_EQ(LayerTable::Parse(R"({"layers": {"A": 3, "B": 7, "C": 9}, "collideOnlyWith": {"A": ["B"]}})", only), "");
  EXPECT_TRUE(only.Collide(3, 7));
  // A lists only B, so A does not even collide with itself.
  EXPECT_FALSE(only.Collide(3, 3));
  // C has no rule of its own, yet it loses its pair with A, because A's list binds whichever side
  // is asked about.
  EXPECT_FALSE(only.Collide(9, 3));
  EXPECT_FALSE(only.Collide(3, 20)) << "unnamed layers too";
  EXPECT_TRUE(only.Collide(9, 7)) << "other layers keep their pairs";
}

TEST(LayersTest, MasksFromNames) {
  const int ground = LayerMask::NameToLayer("Ground");
  const int ladder = LayerMask::NameToLayer("Ladder");
  const LayerMask mask = LayerMask::FromNames({"Ground", "Ladder"});
  // Layer n is bit n of the mask: an index of 3, for example, would give 1u << 3 = 8.
  EXPECT_EQ(mask.bits, (1u << ground) | (1u << ladder));
  EXPECT_TRUE(mask.Contains(ground));
  EXPECT_FALSE(mask.Contains(0));
  testing_support::LogCapture log(log::Level::Warn);
  // An unknown name is left out with a warning and the names that are known still count, so the
  // result equals a mask of Ground alone.
  EXPECT_EQ(LayerMask::FromNames({"Ground", "Lava"}), LayerMask::Of(ground));
  EXPECT_TRUE(log.Contains("no layer is named 'Lava'"));
}

// Carries a single mask field, so scene text has something to fill in.
struct Prober : Component {
  LayerMask layerCheck;
};

TEST(LayersTest, SceneFilesWriteMasksAsLayerNames) {
  // Has to come before the scene is loaded, because the text refers to the component by the name
  // given here.
  ComponentRegistry::Global().Register<Prober>("TestProber").Field("layerCheck", &Prober::layerCheck);
  testing_support::HeadlessWorld world;
  // The three nodes use the three accepted spellings: a list of names, a raw number, and
  // everything except some names. The number is the bits themselves, so 5 means layers 0 and 2.
  ASSERT_EQ(world.LoadSceneText(R"({"name": "S", "nodes": [
      {"name": "Hand", "components": [{"type": "TestProber", "layerCheck": ["Ground", "HandTarget"]}]},
      {"name": "Bits", "components": [{"type": "TestProber", "layerCheck": 5}]},
      {"name": "AllBut", "components": [{"type": "TestProber", "layerCheck": {"except": ["Ground"]}}]}]})"),
            "");
  const LayerMask allBut = world->FindNode("AllBut")->GetComponent<Prober>()->layerCheck;
  EXPECT_EQ(allBut, ~LayerMask::FromNames({"Ground"}));
  EXPECT_TRUE(allBut.Contains(31)) << "layers without a name too";
  // Written back the same way, so a copy of the node keeps the mask.
  Node* copy = world->Instantiate(*world->FindNode("AllBut"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Prober>()->layerCheck, allBut);
  EXPECT_EQ(world->Instantiate(*world->FindNode("Bits"))->GetComponent<Prober>()->layerCheck.bits, 5u);
  EXPECT_EQ(world->FindNode("Hand")->GetComponent<Prober>()->layerCheck,
            LayerMask::FromNames({"Ground", "HandTarget"}));
  EXPECT_EQ(world->FindNode("Bits")->GetComponent<Prober>()->layerCheck.bits, 5u);

  // Scene files are stricter than FromNames: an unknown layer fails the whole load, in the plain
  // list as well as under "except".
  for (const char* mask : {R"(["Lava"])", R"({"except": ["Lava"]})"}) {
    SCOPED_TRACE(mask);
    const std::string error = world.LoadSceneText(std::string(R"({"name": "S", "nodes": [
        {"name": "Hand", "components": [{"type": "TestProber", "layerCheck": )") + mask + "}]}]}");
    // The message must name both the field and the layer, so the mistake can be found in a large
    // scene.
    EXPECT_NE(error.find("layerCheck"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown layer 'Lava'"), std::string::npos) << error;
  }
}

}  // namespace
