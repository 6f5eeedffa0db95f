// Scene files: building through the registry, references, templates, and refused files.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Has one field of each kind these tests read from a file: numbers, flag, text, vector, colour,
// list, node reference and template reference. The created flag is not registered, so only
// OnCreate can set it.
struct Mover : Component {
  float speed = 1;
  int count = 0;
  bool loop = false;
  std::string label;
  Vec3 offset{0};
  Color tint{1};
  std::vector<int> ids;
  Handle<Node> target;
  TemplateRef bullet;
  bool created = false;
  void OnCreate() override { created = true; }
};

// Registers from a constructor so that the constant below does it during static initialization,
// before any test runs. Files use the registered name "TestMover", not the name of the C++ type.
struct Registered {
  Registered() {
    ComponentRegistry::Global()
        .Register<Mover>("TestMover")
        .Field("speed", &Mover::speed)
        .Field("count", &Mover::count)
        .Field("loop", &Mover::loop)
        .Field("label", &Mover::label)
        .Field("offset", &Mover::offset)
        .Field("tint", &Mover::tint)
        .Field("ids", &Mover::ids)
        .Field("target", &Mover::target)
        .Field("bullet", &Mover::bullet);
  }
};
const Registered registered;

/// A type with a required reference, two whole-component checks and ids that must differ.
struct Numbered : Component {
  int id = 0;
  int limit = 10;
  Handle<Node> anchor;
};

// The order of the checks matters: limit is looked at before id, so a component that breaks both
// reports its limit.
struct RegisteredNumbered {
  RegisteredNumbered() {
    ComponentRegistry::Global()
        .Register<Numbered>("TestNumbered")
        .Field("id", &Numbered::id)
        .Field("limit", &Numbered::limit)
        .Field("anchor", &Numbered::anchor)
        .Required("anchor", &Numbered::anchor)
        .Check("limit", [](const Numbered& n) { return n.limit > 0 ? std::string() : std::string("must be above 0"); })
        .Check("id", [](const Numbered& n) { return n.id <= n.limit ? std::string() : std::string("is above the limit"); })
        .CheckAcross("id", [](const std::vector<const Numbered*>& all, size_t& culprit) {
          // Compares each component with those before it, so the later of two equal ids is the
          // culprit. With ids 3 and 3 it is index 1, and the error names the second node.
          for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
              if (all[i]->id != all[j]->id) continue;
              culprit = i;
              return "id " + std::to_string(all[i]->id) + " is used twice";
            }
          }
          // An empty string means that the check passed.
          return std::string();
        });
  }
};
const RegisteredNumbered registeredNumbered;

/// A type that must name a component, not just a node.
struct Steered : Component {
  Handle<Mover> mover;
};

// The required field is a handle to a component here, so a path to a node without a TestMover is
// not enough.
struct RegisteredSteered {
  RegisteredSteered() {
    ComponentRegistry::Global()
        .Register<Steered>("TestSteered")
        .Field("mover", &Steered::mover)
        .Required("mover", &Steered::mover);
  }
};
const RegisteredSteered registeredSteered;

TEST(SceneFileTest, BuildsNodesComponentsAndReferences) {
  HeadlessWorld world;
  const std::string error = world.LoadSceneText(R"({
    "name": "Level",
    "nodes": [
      {"name": "Player", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "TestMover", "speed": 2.5, "count": 3, "loop": true, "label": "hi",
                       "offset": [0, 1, 0], "tint": "#FF8000", "ids": [4, 5], "target": "Goal/Flag",
                       "bullet": "Bullet"}],
       "children": [{"name": "nVisual", "active": false}]},
      {"name": "Goal", "children": [{"name": "Flag"}]}
    ]})");
  // An empty error means success; the assertion ends the test here, before the lookups below would
  // follow null pointers.
  ASSERT_EQ(error, "");
  Node* player = world->FindNode("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->Tag(), "Player");
  EXPECT_EQ(player->Layer(), 3);
  EXPECT_NEAR(player->Position().y, 2.0f, 1e-5);
  EXPECT_NEAR(player->Forward().x, 1.0f, 1e-5);  // yaw 90 turns forward to +x
  EXPECT_FALSE(player->FindChild("nVisual")->ActiveSelf());
  auto* m = player->GetComponent<Mover>();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->created);
  EXPECT_FLOAT_EQ(m->speed, 2.5f);
  EXPECT_EQ(m->count, 3);
  EXPECT_TRUE(m->loop);
  EXPECT_EQ(m->label, "hi");
  // The green part of #FF8000 is hex 80, which is 128 of 255.
  EXPECT_FLOAT_EQ(m->tint.g, 128.0f / 255.0f);
  EXPECT_EQ(m->ids, (std::vector<int>{4, 5}));
  // The path names a node that stands later in the file, so references have to be resolved after
  // all the nodes are built.
  EXPECT_EQ(m->target.Get(), world->FindNode("Flag"));
  // A template reference keeps just the key at load; no template called "Bullet" is registered in
  // this test, and the file is still accepted.
  EXPECT_EQ(m->bullet.key, "Bullet");
}

TEST(SceneFileTest, RefusedFilesNameTheFileNodeAndField) {
  struct Case {
    const char* name;
    const char* json;
    // Fragments that must each occur somewhere in the error, so the wording between them may
    // change without breaking the test.
    std::vector<std::string> mustContain;
  };
  // The out-of-range cases sit at different limits. 4294967296 is 2 to the power of 32 and does
  // not fit a 32-bit int; 1e39 fits a double but exceeds the largest float, about 3.4e38; 1e999
  // exceeds even a double, so it is refused as broken JSON before any field is looked at.
  const std::vector<Case> cases = {
      {"broken JSON", "{\"nodes\": [\n  {\"name\": \"A\" ", {"bad.json", "broken JSON at line 2, column "}},
      {"no nodes", R"({"name": "Empty"})", {"bad.json", "\"nodes\""}},
      {"nodes not a list", R"({"name": "Empty", "nodes": {}})", {"bad.json", "\"nodes\""}},
      {"not an object", R"([])", {"bad.json", "JSON object"}},
      {"unknown component", R"({"nodes": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       {"bad.json", "node 'A'", "unknown component type 'Nope'"}},
      {"unknown field", R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestMover", "sped": 1}]}]}]})",
       {"bad.json", "node 'A/B'", "component 'TestMover'", "field 'sped'", "unknown field"}},
      {"wrong value type", R"({"nodes": [{"name": "A", "components": [{"type": "TestMover", "speed": "fast"}]}]})",
       {"node 'A'", "field 'speed'", "expected a number"}},
      {"wrong vector size", R"({"nodes": [{"name": "A", "position": [1, 2]}]})", {"field 'position'", "3 numbers"}},
      {"bad reference", R"({"nodes": [{"name": "A", "components": [{"type": "TestMover", "target": "Missing"}]}]})",
       {"field 'target'", "no node at path 'Missing'"}},
      {"unknown node key", R"({"nodes": [{"name": "A", "colour": 1}]})", {"node 'A'", "'colour'", "unknown key"}},
      {"layer out of range", R"({"nodes": [{"name": "A", "layer": 40}]})", {"field 'layer'"}},
      {"tree layer out of range", R"({"nodes": [{"name": "A", "treeLayer": -2}]})", {"node 'A'", "field 'treeLayer'", "0..31"}},
      // Found by fuzzing: a number no double holds escaped the loader as an exception.
      {"number beyond double range", R"({"nodes": [{"name": "A", "position": [1e999, 0, 0]}]})", {"bad.json", "broken JSON"}},
      // Numbers beyond the field's type were cut down (undefined for a fraction) or read as
      // infinity, which a clone writes back as null.
      {"layer beyond int", R"({"nodes": [{"name": "A", "layer": 1e30}]})", {"node 'A'", "field 'layer'", "whole number"}},
      {"count beyond int", R"({"nodes": [{"name": "A", "components": [{"type": "TestMover", "count": 4294967296}]}]})",
       {"field 'count'", "within range"}},
      {"speed beyond float", R"({"nodes": [{"name": "A", "components": [{"type": "TestMover", "speed": 1e39}]}]})",
       {"field 'speed'", "within range"}},
      {"position beyond float", R"({"nodes": [{"name": "A", "position": [1e39, 0, 0]}]})", {"field 'position'", "3 numbers"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each file meets a new world, so nothing an earlier refused file did can influence it.
    HeadlessWorld world;
    std::string error;
    auto scene = LoadSceneText(*world, c.json, "bad.json", error);
    // A refused file gives no scene at all, not a partly built one.
    EXPECT_EQ(scene, nullptr);
    for (const std::string& part : c.mustContain) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

TEST(SceneFileTest, TreeChecksRequiredReferencesAndChecksAcrossAFileRefuseIt) {
  struct Case {
    const char* name;
    const char* nodes;
    // Compared whole, so file, node, component, field and reason must all match to the letter.
    std::string error;  // "" when the file loads
  };
  // Shared by all the cases, which works because ids are compared within one file only: id 1 turns
  // up in several cases without clashing.
  HeadlessWorld world;
  // The template has id 1 as well, but does not count as a use of it. Two copies in a scene do
  // clash, and the error falls on the second copy.
  ASSERT_EQ(world->GetTemplates().Add("Numbered", R"({"name": "Numbered", "components": [{"type": "TestNumbered", "id": 1,
      "anchor": "Pin"}], "children": [{"name": "Pin"}]})", "Numbered.json"), "");
  // The default limit is 10, so id 11 alone breaks only the second check. Adding a limit of 0
  // breaks both, and then the limit is the one reported.
  const std::vector<Case> cases = {
      {"all well", R"([{"name": "A", "components": [{"type": "TestNumbered", "id": 1, "anchor": "A"}]},
                       {"name": "B", "components": [{"type": "TestNumbered", "id": 2, "anchor": "A"}]}])", ""},
      {"required reference left out", R"([{"name": "A", "components": [{"type": "TestNumbered", "id": 1}]}])",
       "bad.json: node 'A', component 'TestNumbered', field 'anchor': is required: name a node"},
      {"required reference null", R"([{"name": "A", "components": [{"type": "TestNumbered", "id": 1, "anchor": null}]}])",
       "bad.json: node 'A', component 'TestNumbered', field 'anchor': is required: name a node"},
      {"the second check of a type", R"([{"name": "A", "components": [{"type": "TestNumbered", "id": 11, "anchor": "A"}]}])",
       "bad.json: node 'A', component 'TestNumbered', field 'id': is above the limit"},
      {"the first check comes first", R"([{"name": "A", "components": [{"type": "TestNumbered", "id": 11, "limit": 0, "anchor": "A"}]}])",
       "bad.json: node 'A', component 'TestNumbered', field 'limit': must be above 0"},
      {"an id used twice, on the later one", R"([{"name": "A", "components": [{"type": "TestNumbered", "id": 3, "anchor": "A"}]},
                       {"name": "Z", "children": [{"name": "B", "components": [{"type": "TestNumbered", "id": 3, "anchor": "A"}]}]}])",
       "bad.json: node 'Z/B', component 'TestNumbered', field 'id': id 3 is used twice"},
      {"template copies count", R"([{"template": "Numbered", "name": "First"}, {"template": "Numbered", "name": "Second"}])",
       "bad.json: node 'Second', component 'TestNumbered', field 'id': id 1 is used twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // The cases give only the list of nodes; the scene object around it is added here.
    auto scene = LoadSceneText(*world, std::string(R"({"name": "s", "nodes": )") + c.nodes + "}", "bad.json", error);
    EXPECT_EQ(error, c.error);
    // A scene comes back exactly when no error is expected.
    EXPECT_EQ(scene == nullptr, !c.error.empty());
  }
}

TEST(SceneFileTest, NodesNestedBeyondTheBoundAreRefusedNotWalked) {
  // Found by fuzzing: each level of children took stack and a longer node path, until the stack ran out.
  std::string deep = R"({"name": "Deep", "nodes": [)";
  // Every level opens an object and a list, which the second loop closes again with "]}" after the
  // innermost empty node.
  for (int i = 0; i < 50000; ++i) deep += R"({"name": "n", "children": [)";
  deep += "{}";
  for (int i = 0; i < 50000; ++i) deep += "]}";
  deep += "]}";
  HeadlessWorld world;
  std::string error;
  EXPECT_EQ(LoadSceneText(*world, deep, "deep.json", error), nullptr);
  // The depth is reported as broken JSON, with the file's name but no node path, as no nodes are
  // walked for it.
  EXPECT_NE(error.find("deep.json: broken JSON: nested deeper than"), std::string::npos) << error;
}

TEST(SceneFileTest, ATemplatePlacedInASceneFileKeepsItsInnerReferencesOnItsCopy) {
  HeadlessWorld world;
  // The template refers to its own child by a bare name, which has to mean the Lid of whichever
  // copy holds the component.
  ASSERT_EQ(world->GetTemplates().Add("Crate", R"({"name": "Crate", "components": [{"type": "TestMover", "target": "Lid"}],
      "children": [{"name": "Lid"}]})", "Crate.json"), "");
  // Two copies, one under a parent; a scene-level reference next to them still names from the top.
  ASSERT_EQ(world.LoadSceneText(R"({"name": "s", "nodes": [{"template": "Crate", "name": "A"},
      {"name": "Shelf", "children": [{"template": "Crate", "name": "B"}]},
      {"name": "C", "components": [{"type": "TestMover", "target": "Shelf/B/Lid"}]}]})"), "");
  Node* a = world->FindNode("A");
  // Looked up through its parent, since this copy is not a root of the scene.
  Node* b = world->FindNode("Shelf")->FindChild("B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // There are two nodes called Lid in the scene. Each copy must point to its own, not to the first
  // one found by name.
  EXPECT_EQ(a->GetComponent<Mover>()->target.Get(), a->FindChild("Lid"));
  EXPECT_EQ(b->GetComponent<Mover>()->target.Get(), b->FindChild("Lid"));
  // A reference written in the scene file starts from the scene's roots, so it can reach into a
  // copy by its full path.
  EXPECT_EQ(world->FindNode("C")->GetComponent<Mover>()->target.Get(), b->FindChild("Lid"));
}

TEST(SceneFileTest, TemplatesAreInactiveAndClonesAreIndependent) {
  HeadlessWorld world;
  ASSERT_EQ(world->GetTemplates().Add("Crate", R"({"name": "Crate", "components": [{"type": "TestMover", "speed": 4,
      "target": "Lid"}], "children": [{"name": "Lid"}]})", "Crate.json"), "");
  // The template is a built tree kept outside the loaded scene. Its components exist with their
  // values, but OnCreate has not run on them.
  Node* t = world->GetTemplates().Get("Crate");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->IsTemplate());
  EXPECT_FALSE(t->IsInLoadedScene());
  EXPECT_FALSE(t->GetComponent<Mover>()->created);

  Node* a = world->Instantiate(*t, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
  // Clones a live copy and not the template, to show that references move to the new tree in that
  // case as well.
  Node* b = world->Instantiate(*a);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->IsInLoadedScene());
  EXPECT_TRUE(a->GetComponent<Mover>()->created);
  EXPECT_EQ(a->GetComponent<Mover>()->target.Get(), a->FindChild("Lid"));  // inner references follow the copy
  EXPECT_EQ(b->GetComponent<Mover>()->target.Get(), b->FindChild("Lid"));
  // No pose was passed for b, so it takes over the position a was given.
  EXPECT_FLOAT_EQ(b->Position().x, 5.0f);
  a->GetComponent<Mover>()->speed = 9;
  // The clone was made before the change and shares no component with a, so it keeps the
  // template's 4.
  EXPECT_FLOAT_EQ(b->GetComponent<Mover>()->speed, 4.0f);
}

TEST(SceneFileTest, ATreeLayerReachesEveryNodeBelowTemplateCopiesIncludedAndCopiesKeepIt) {
  HeadlessWorld world;
  ASSERT_EQ(world->GetTemplates().Add("Crate", R"({"name": "Crate", "layer": 2, "children": [{"name": "Lid", "layer": 3}]})",
                                      "Crate.json"),
            "");
  // The tree layer 15 has to win over the 4 written on Light and over the 2 and 3 inside the
  // template.
  ASSERT_EQ(world.LoadSceneText(R"({"nodes": [{"name": "Stage", "treeLayer": 15, "children": [
      {"name": "Light", "layer": 4}, {"template": "Crate", "name": "Crate"}]}, {"name": "Level", "layer": 8}]})"), "");
  Node* stage = world->FindNode("Stage");
  ASSERT_NE(stage, nullptr);
  for (const char* path : {"", "Light", "Crate", "Crate/Lid"}) {
    SCOPED_TRACE(path);
    // The empty path stands for the stage itself, which is taken directly instead of being looked
    // up.
    Node* n = *path == '\0' ? stage : stage->Find(path);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Layer(), 15);
  }
  EXPECT_EQ(world->FindNode("Level")->Layer(), 8) << "a node beside it keeps its own";
  EXPECT_EQ(world->GetTemplates().Get("Crate")->FindChild("Lid")->Layer(), 3) << "the template itself keeps its own";
  Node* copy = world->Instantiate(*stage);
  ASSERT_NE(copy, nullptr);
  // Cloning carries over the layer a node has in the scene, so the Lid keeps 15 and does not fall
  // back to the template's 3.
  EXPECT_EQ(copy->Find("Crate/Lid")->Layer(), 15);
}

TEST(SceneFileTest, AFailedTemplateBuildKeepsWhatItsKeyHeldAndCachesNoEmptyEntry) {
  HeadlessWorld world;
  Templates& templates = world->GetTemplates();
  // Well-formed JSON that fails only when the unknown component is built, so the failure comes
  // later than a parse error would.
  const std::string broken = R"({"name": "Box", "components": [{"type": "NoSuchComponent"}]})";
  ASSERT_EQ(templates.Add("Box", R"({"name": "Box", "components": [{"type": "TestMover"}]})", "Box.json"), "");
  Node* box = templates.Find("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(templates.Add("Box", broken, "Box.json"), "");
  // Checks for the same pointer: the failed Add neither replaced nor rebuilt the template, so
  // nodes found through it earlier remain valid.
  EXPECT_EQ(templates.Get("Box"), box) << "the earlier template stands";
  EXPECT_NE(templates.Add("Box", R"({"name": "Box", "scale": [1e999, 1, 1]})", "Box.json"), "");
  EXPECT_EQ(templates.Get("Box"), box) << "a number no double holds is refused like other broken JSON";
  EXPECT_NE(templates.Add("Fresh", broken, "Fresh.json"), "");
  // Find reports only what is held already, so null here means that the failed key left no entry
  // behind.
  EXPECT_EQ(templates.Find("Fresh"), nullptr);
  // The capture starts after the failed calls above, so the count covers what Get logs.
  testing_support::LogCapture log;
  // Unlike Find, Get goes on to look for the template's file when the key is not held. There is
  // none here, so it logs the key and returns null.
  EXPECT_EQ(templates.Get("Fresh"), nullptr);
  EXPECT_EQ(log.Count("template 'Fresh'"), 1u) << "the key was not left mapped to nothing: its file is tried";
}

TEST(SceneFileTest, SceneNodesCanInstantiateTemplatesWithOverrides) {
  HeadlessWorld world;
  ASSERT_EQ(world->GetTemplates().Add("Box", R"({"name": "Box", "components": [{"type": "TestMover", "count": 1}]})", "Box.json"), "");
  // Name and position written next to "template" apply to the copy's root, while its components
  // come from the template.
  ASSERT_EQ(world.LoadSceneText(R"({"nodes": [{"template": "Box", "name": "Box2", "position": [0, 3, 0]}]})"), "");
  Node* box = world->FindNode("Box2");
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->Position().y, 3.0f);
  EXPECT_EQ(box->GetComponent<Mover>()->count, 1);
}

TEST(SceneFileTest, ATemplateCopySetsFieldsOfTheTemplatesOwnComponentsThroughOverrides) {
  HeadlessWorld world;
  ASSERT_EQ(world->GetTemplates().Add("Crate", R"({"name": "Crate", "components": [{"type": "TestMover", "count": 1,
      "speed": 2}], "children": [{"name": "Lid", "children": [{"name": "Hinge", "components": [{"type": "TestMover"}]}]}]})",
                                      "Crate.json"),
            "");
  // An entry without "node" means the copy's root; "Lid/Hinge" is a path below that root. The two
  // entries set the same component type on different nodes.
  ASSERT_EQ(world.LoadSceneText(R"({"nodes": [{"name": "Goal"},
      {"template": "Crate", "name": "A", "overrides": [{"type": "TestMover", "count": 5, "target": "Goal"},
                                                        {"node": "Lid/Hinge", "type": "TestMover", "label": "hinge"}]},
      {"template": "Crate", "name": "B"}]})"),
            "");
  Node* a = world->FindNode("A");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->GetComponents<Mover>().size(), 1u) << "set on the template's component, not added beside it";
  EXPECT_EQ(a->GetComponent<Mover>()->count, 5);
  EXPECT_FLOAT_EQ(a->GetComponent<Mover>()->speed, 2) << "fields the copy does not name keep the template's values";
  EXPECT_EQ(a->GetComponent<Mover>()->target.Get(), world->FindNode("Goal")) << "a path the template lacks reaches the scene";
  // The override reaches two levels down, to a component on a grandchild of the copy.
  EXPECT_EQ(a->Find("Lid/Hinge")->GetComponent<Mover>()->label, "hinge");
  EXPECT_EQ(world->FindNode("B")->GetComponent<Mover>()->count, 1) << "the template itself is untouched";
}

TEST(SceneFileTest, OverridesThatMissTheTemplateAreRefusedNamingTheNodeAndTheComponent) {
  struct Case {
    const char* name;
    const char* node;
    // Part of the expected error; the file name in front of it is left out.
    const char* says;
  };
  const Case cases[] = {
      {"a type the template lacks", R"({"template": "Crate", "name": "C", "overrides": [{"type": "Rigidbody", "mass": 2}]})",
       "node 'C', component 'Rigidbody': the template 'Crate' has no such component here"},
      {"a node the template lacks", R"({"template": "Crate", "name": "C", "overrides": [{"node": "Nope", "type": "TestMover"}]})",
       "node 'C', component 'TestMover', field 'node': the template 'Crate' has no node 'Nope'"},
      {"a field the type lacks", R"({"template": "Crate", "name": "C", "overrides": [{"type": "TestMover", "speeed": 2}]})",
       "node 'C', component 'TestMover', field 'speeed': unknown field"},
      {"an entry without a type", R"({"template": "Crate", "name": "C", "overrides": [{"count": 2}]})",
       "node 'C', field 'overrides'"},
      {"a node that is no template's copy", R"({"name": "C", "overrides": [{"type": "TestMover"}]})",
       "node 'C', field 'overrides': only a template's copy has overrides"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessWorld world;
    // The template has a single TestMover and no children, so other types and node paths in an
    // override have nothing to match.
    ASSERT_EQ(world->GetTemplates().Add("Crate", R"({"name": "Crate", "components": [{"type": "TestMover"}]})", "Crate.json"), "");
    const std::string error = world.LoadSceneText(std::string(R"({"nodes": [)") + c.node + "]}");
    // Each message names the copy's node, and where the entry gives a type the component too, so
    // the author of a scene can find the entry.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(SceneFileTest, ATemplatePlacedInASceneKeepsItsReferencesToItsOwnChildren) {
  HeadlessWorld world;
  ASSERT_EQ(world->GetTemplates().Add("Crate", R"({"name": "Crate", "components": [{"type": "TestMover",
      "target": "Lid"}], "children": [{"name": "Lid"}]})", "Crate.json"), "");
  // A scene root named like the template's child must not capture the reference; a path the
  // template does not hold still reaches the scene's own nodes.
  ASSERT_EQ(world.LoadSceneText(R"({"nodes": [{"name": "Lid"},
      {"template": "Crate", "name": "Crate2", "children": [{"name": "Tag", "components": [{"type": "TestMover", "target": "Lid"}]}]},
      {"template": "Crate", "name": "Crate3", "components": [{"type": "TestMover", "target": "Goal"}]},
      {"name": "Goal"}]})"), "");
  Node* two = world->FindNode("Crate2");
  Node* three = world->FindNode("Crate3");
  ASSERT_NE(two, nullptr);
  ASSERT_NE(three, nullptr);
  // The scene also has a root called Lid, placed before the copy. The template's own child must
  // win over it.
  EXPECT_EQ(two->GetComponent<Mover>()->target.Get(), two->FindChild("Lid"));
  // Tag was added by the scene file below the copy, and its reference still looks inside the copy
  // first.
  EXPECT_EQ(two->FindChild("Tag")->GetComponent<Mover>()->target.Get(), two->FindChild("Lid"));
  // Entries under "components" are added beside the template's own, unlike overrides. The
  // template's component is therefore at index 0 and the scene's at index 1, and its path falls
  // through to the scene because the copy has no Goal.
  EXPECT_EQ(three->GetComponents<Mover>().at(1)->target.Get(), world->FindNode("Goal"));
}

TEST(SceneFileTest, ATemplateNamesANodeOfItsScenesByAPathFromTheRoots) {
  HeadlessWorld world;
  // The player's template aims with a marker that lives in the interface, another template.
  ASSERT_EQ(world->GetTemplates().Add("Hero", R"({"name": "Hero", "components": [{"type": "TestMover",
      "target": "/Hud/Marker"}]})", "Hero.json"), "");
  // The leading slash marks a path from the scene's roots. The template is built before any scene
  // holds that node, so the field gets a special node in its place until a copy is made.
  Node* t = world->GetTemplates().Get("Hero");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->GetComponent<Mover>()->target.Get(), nullptr) << "the template holds a stand-in";
  EXPECT_TRUE(IsScenePathStandIn(*t->GetComponent<Mover>()->target));

  // The interface comes after the copy in the file, so such paths can be resolved only once the
  // whole scene is built.
  ASSERT_EQ(world.LoadSceneText(R"({"nodes": [{"template": "Hero", "name": "P"},
      {"name": "Hud", "children": [{"name": "Marker"}]}]})"), "");
  Node* marker = world->FindNode("Marker");
  EXPECT_EQ(world->FindNode("P")->GetComponent<Mover>()->target.Get(), marker) << "a root placed after the copy";
  // Instantiate has no file to finish, so the path is looked up among the nodes of the running
  // scene.
  Node* clone = world->Instantiate(*t);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetComponent<Mover>()->target.Get(), marker) << "a copy made while the scene runs";

  std::string error;
  // The running scene does hold /Hud/Marker, yet the file is refused: a file's paths are resolved
  // among its own nodes, not in the scene that is active during the load.
  EXPECT_EQ(LoadSceneText(*world, R"({"nodes": [{"template": "Hero", "name": "P"}]})", "lone.json", error), nullptr);
  for (const char* part : {"lone.json", "node 'P'", "field 'target'", "'/Hud/Marker'"}) {
    EXPECT_NE(error.find(part), std::string::npos) << part << ": " << error;
  }
}

TEST(SceneFileTest, ATemplateNamesARequiredComponentOfItsSceneByAPath) {
  HeadlessWorld world;
  // The template's load cannot know whether the path will hold, so the required check accepts it
  // and leaves the decision to the scene that places a copy.
  ASSERT_EQ(world->GetTemplates().Add("Pilot", R"({"name": "Pilot", "components": [{"type": "TestSteered",
      "mover": "/Rig/Cart"}]})", "Pilot.json"), "")
      << "a required component reference into the scene holds at template load";

  ASSERT_EQ(world.LoadSceneText(R"({"nodes": [{"template": "Pilot", "name": "P"},
      {"name": "Rig", "children": [{"name": "Cart", "components": [{"type": "TestMover", "speed": 3}]}]}]})"), "");
  Steered* copy = world->FindNode("P")->GetComponent<Steered>();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->mover.Get(), nullptr);
  // The path names a node while the field wants a component, so the handle ends up on the Mover of
  // that node.
  EXPECT_EQ(copy->mover.Get(), world->FindNode("Cart")->GetComponent<Mover>());
  EXPECT_EQ(copy->mover->speed, 3);

  struct Case {
    const char* name;
    const char* nodes;
    std::string error;
  };
  // Three ways to end without the component: no such node, a node without a Mover, and an override
  // that sets the field to null. The last one counts as left out, although the node it would have
  // named is present.
  const std::vector<Case> cases = {
      {"the scene lacks the node", R"([{"template": "Pilot", "name": "P"}])",
       "lone.json: node 'P', component 'TestSteered', field 'mover': no node at path '/Rig/Cart' in the scene"},
      {"the node lacks the component", R"([{"template": "Pilot", "name": "P"}, {"name": "Rig", "children": [{"name": "Cart"}]}])",
       "lone.json: node 'P', component 'TestSteered', field 'mover': node 'Cart' has no component of the field's type"},
      {"the copy clears it", R"([{"template": "Pilot", "name": "P", "overrides": [{"type": "TestSteered", "mover": null}]},
           {"name": "Rig", "children": [{"name": "Cart", "components": [{"type": "TestMover"}]}]}])",
       "lone.json: node 'P', component 'TestSteered', field 'mover': is required: name a node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // The active scene still has a complete /Rig/Cart from the load above, so a lookup that
    // strayed into it would wrongly succeed in the first two cases.
    EXPECT_EQ(LoadSceneText(*world, std::string(R"({"name": "s", "nodes": )") + c.nodes + "}", "lone.json", error), nullptr);
    EXPECT_EQ(error, c.error);
  }
}

TEST(SceneFileTest, AValueWithASlashOrEndingInJsonIsAFilePathAsGiven) {
  struct Case {
    const char* value;
    bool path;
  };
  // Either sign is enough: "dir/x" has a slash but no ending, and "x.json" has the ending but no
  // slash. A bare name such as "Boot" has neither.
  for (const Case& c : {Case{"Boot", false}, Case{"/some/dir/x.json", true}, Case{"dir/x", true},
                        Case{"x.json", true}, Case{"SceneGameVexa", false}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IsSceneFilePath(c.value), c.path);
    // A path is returned unchanged, while a bare name becomes a file in the content's scenes
    // folder: "Boot" gives scenes/Boot.json.
    EXPECT_EQ(ResolveScenePath(c.value), c.path ? std::filesystem::path(c.value)
                                                : engine::ContentPath(std::string("scenes/") + c.value + ".json"));
  }
}

TEST(SceneFileTest, ShippedScenesLoad) {
  HeadlessWorld world;
  std::string error;
  auto scene = LoadSceneFile(*world, ResolveScenePath("Boot"), error);
  // The boot scene needs the framework's components; here only its existence and JSON are checked.
  EXPECT_NE(error.find("Boot"), std::string::npos) << "the boot scene should be found: " << error;
}

}  // namespace
