// Which calls a component type overrides, however the component arrives, and the frame walks
// that visit only those components, in the engine's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

std::vector<std::string> walked;

struct Named : Component {
  std::string name;
  void Record(const char* what) { walked.push_back(name + "." + what); }
};
struct FrameOnly : Named {
  void OnFrame() override { Record("frame"); }
};
struct StepOnly : Named {
  void OnStep() override { Record("step"); }
};
struct AfterOnly : Named {
  void OnAfterFrame() override { Record("after"); }
};
// Overrides through its base, and one call of its own that it keeps private.
struct FrameAndHiddenStep : FrameOnly {
 private:
  void OnStep() override { Record("step"); }
};
struct Toucher : Component {
  void OnContactStay(const Collision&) override {}
};
struct Watcher : Component {
  void OnTriggerEnd(Collider&) override {}
};
struct Quiet : Component {
  void OnCreate() override {}
};
// Never registered: the engine cannot tell what it overrides when it comes as a Component.
struct Stranger : Component {
  void OnFrame() override {}
};

struct Registered {
  Registered() { ComponentRegistry::Global().Register<Toucher>("TestToucher"); }
};
const Registered registered;

template <class T>
T* Add(Node* node, const char* name) {
  T* c = node->AddComponent<T>();
  c->name = name;
  return c;
}

TEST(ComponentCallsTest, OverriddenCallsAreFoundFromTheType) {
  struct Case {
    const char* name;
    uint8_t calls;
    uint8_t expected;
  };
  const Case cases[] = {
      {"frame only", CallsOverriddenBy<FrameOnly>(), ComponentCall::Frame},
      {"step only", CallsOverriddenBy<StepOnly>(), ComponentCall::Step},
      {"after-frame only", CallsOverriddenBy<AfterOnly>(), ComponentCall::AfterFrame},
      {"through a base, and private", CallsOverriddenBy<FrameAndHiddenStep>(), ComponentCall::Frame | ComponentCall::Step},
      {"one contact call", CallsOverriddenBy<Toucher>(), ComponentCall::Contact},
      {"one trigger call", CallsOverriddenBy<Watcher>(), ComponentCall::Trigger},
      {"none of them", CallsOverriddenBy<Quiet>(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.calls, c.expected);
  }
}

TEST(ComponentCallsTest, EveryWayOfAddingAComponentKnowsItsCalls) {
  HeadlessWorld world;
  Node* n = world->CreateNode("n");
  EXPECT_EQ(n->AddComponent<Quiet>()->OverriddenCalls(), 0);
  // Made elsewhere: the registry knows the type, or nothing is assumed.
  EXPECT_EQ(n->AttachComponent(std::make_unique<Toucher>())->OverriddenCalls(), ComponentCall::Contact);
  EXPECT_EQ(n->AttachComponent(std::make_unique<Stranger>())->OverriddenCalls(), ComponentCall::All);
  // Built from a scene file through the registry.
  ASSERT_EQ(world.LoadSceneText(R"({"name": "s", "nodes": [{"name": "t", "components": [{"type": "TestToucher"}]}]})"),
            "");
  EXPECT_EQ(world->FindNode("t")->GetComponent<Toucher>()->OverriddenCalls(), ComponentCall::Contact);
}

TEST(ComponentCallsTest, EachWalkVisitsItsComponentsInComponentThenDepthFirstOrder) {
  HeadlessWorld world;
  Node* a = world->CreateNode("a");
  Node* b = world->CreateNode("b", a);
  Node* c = world->CreateNode("c");
  Add<StepOnly>(a, "a1");
  Add<FrameOnly>(a, "a2");
  Add<FrameAndHiddenStep>(b, "b1");
  Add<AfterOnly>(b, "b2");
  Add<FrameOnly>(c, "c1");
  auto* late = static_cast<Named*>(c->AttachComponent(std::make_unique<FrameOnly>()));
  late->name = "c2";
  world.Step(1, 0.02);
  const std::vector<std::string> expected = {"a1.step", "b1.step",  "a2.frame", "b1.frame",
                                             "c1.frame", "c2.frame", "b2.after"};
  EXPECT_EQ(walked, expected);

  // Disabled, deactivated and destroyed components drop out; the rest keep their places.
  walked.clear();
  a->GetComponent<StepOnly>()->SetEnabled(false);
  c->SetActive(false);
  b->GetComponent<AfterOnly>()->Destroy();
  world.Step(1, 0.02);
  EXPECT_EQ(walked, (std::vector<std::string>{"b1.step", "a2.frame", "b1.frame", "b2.after"}));
  walked.clear();
  c->SetActive(true);
  world.Step(1, 0.02);
  EXPECT_EQ(walked, (std::vector<std::string>{"b1.step", "a2.frame", "b1.frame", "c1.frame", "c2.frame"}));
}

}  // namespace

namespace {

// Destroys the next component on its node at once and asks for the memory back, mid-walk.
struct Remover : Named {
  void OnFrame() override {
    Record("frame");
    GetWorld().DestroyImmediate(GetNode().Components().back().get());
    GetWorld().FlushDestroyed();
  }
};

TEST(ComponentCallsTest, AComponentDestroyedDuringAWalkIsSkippedAndReleasedAtTheEndOfTheFrame) {
  walked.clear();
  HeadlessWorld world;
  Node* n = world->CreateNode("n");
  Add<Remover>(n, "remover");
  engine::Handle<FrameOnly> victim(Add<FrameOnly>(n, "victim"));
  world.Step(1, 0.01);
  EXPECT_EQ(walked, (std::vector<std::string>{"remover.frame"}));
  EXPECT_FALSE(victim);
  EXPECT_EQ(n->Components().size(), 1u);
}

}  // namespace
