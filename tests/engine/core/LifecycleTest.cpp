// Lifecycle calls and their order: components in node order, nodes depth first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/HeadlessWorld.h"

using engine::Component;
using engine::Node;
using testing_support::HeadlessWorld;

namespace {

// Every Spy writes here, whichever world it lives in, so a single list shows the order across
// components, nodes and systems. It outlives the worlds, so a test has to clear it just before the
// part it measures.
std::vector<std::string> calls;

// Turns each callback into one text entry of the form name.event. Two spies named "a1" and "a2"
// can then be told apart in one flat list, and a whole frame is checked with one vector
// comparison.
class Spy : public Component {
 public:
  explicit Spy(std::string name = "spy") : name(std::move(name)) {}
  std::string name;
  void Record(const char* what) { calls.push_back(name + "." + what); }
  void OnCreate() override { Record("create"); }
  void OnActivate() override { Record("activate"); }
  void OnDeactivate() override { Record("deactivate"); }
  void OnStart() override { Record("start"); }
  void OnStep() override { Record("step"); }
  void OnFrame() override { Record("frame"); }
  void OnAfterFrame() override { Record("after"); }
  void OnDestroyed() override { Record("destroyed"); }
  // The flag picks the word, so both directions of the event are visible: OnPause(true) on "s"
  // records "s.pause", and OnPause(false) records "s.resume".
  void OnPause(bool p) override { Record(p ? "pause" : "resume"); }
  void OnFocus(bool f) override { Record(f ? "focus" : "blur"); }
  void OnQuit() override { Record("quit"); }
};

class LifecycleTest : public testing::Test {
 protected:
  // Runs after the world member is built and before each test body, so entries from an earlier
  // test cannot leak in.
  void SetUp() override { calls.clear(); }
  HeadlessWorld world;
};

// The tree is a with child b, then c as a second root. Depth first gives a, b, c, and the
// components of a node run in the order they were added, so a1 and a2 come before b1.
TEST_F(LifecycleTest, FrameCallsFollowComponentThenDepthFirstOrder) {
  Node* a = world->CreateNode("a");
  Node* b = world->CreateNode("b", a);
  Node* c = world->CreateNode("c");
  a->AddComponent<Spy>("a1");
  a->AddComponent<Spy>("a2");
  b->AddComponent<Spy>("b1");
  c->AddComponent<Spy>("c1");
  // Adding to an active node records create and activate at once; they are dropped here so that
  // only the frame's calls remain.
  calls.clear();
  // 0.02 s is exactly one fixed step, so each spy steps once. A shorter first frame would leave
  // the step entries out.
  world->Tick(0.02);
  // Each phase walks the whole tree before the next phase begins: c1.step comes before a1.frame,
  // instead of each node finishing all its phases in turn.
  const std::vector<std::string> expected = {
      "a1.start", "a2.start", "b1.start", "c1.start",                         // before the first step
      "a1.step",  "a2.step",  "b1.step",  "c1.step",  "a1.frame", "a2.frame", "b1.frame", "c1.frame",
      "a1.after", "a2.after", "b1.after", "c1.after"};
  EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, CallsThroughActivationAndDestroy) {
  struct Case {
    const char* name;
    // Receives the world as well as the node and the spy, because some cases act through the world
    // (a frame, an immediate destroy, a quit).
    std::function<void(Node&, Spy&, HeadlessWorld&)> act;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"add to active node", [](Node&, Spy&, HeadlessWorld&) {}, {}},
      {"deactivate then activate", [](Node& n, Spy&, HeadlessWorld&) { n.SetActive(false); n.SetActive(true); },
       {"s.deactivate", "s.activate"}},
      {"disable then enable", [](Node&, Spy& s, HeadlessWorld&) { s.SetEnabled(false); s.SetEnabled(true); },
       {"s.deactivate", "s.activate"}},
      {"deferred destroy waits for the end of the frame",
       [](Node& n, Spy&, HeadlessWorld& w) {
         // Destroy only queues the node. The "queued" marker is pushed right after it, and as it
         // comes first in the expected list, no callback ran inside Destroy. The node still gets
         // its whole frame before the teardown, and a frame of 0.01 s is too short for a fixed
         // step, so no "s.step" appears.
         n.Destroy();
         calls.push_back("queued");
         w.Step(1, 0.01);
       },
       {"queued", "s.start", "s.frame", "s.after", "s.deactivate", "s.destroyed"}},
      {"immediate destroy", [](Node& n, Spy&, HeadlessWorld& w) { w->DestroyImmediate(&n); },
       {"s.deactivate", "s.destroyed"}},
      {"quit calls quit once, then tears down",
       [](Node&, Spy&, HeadlessWorld& w) {
         w->Quit();
         // The second call has to add nothing; the expected list holds a single "s.quit" and one
         // teardown.
         w->Quit();
       },
       {"s.quit", "s.deactivate", "s.destroyed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The world of the previous pass dies after that pass's last clear, so anything its teardown
    // records is dropped here.
    calls.clear();
    // Each case has its own world, since a quit or a destroyed node would spoil the next case.
    HeadlessWorld w;
    Node* n = w->CreateNode("n");
    Spy* s = n->AddComponent<Spy>("s");
    // Create and activate arrive inside AddComponent, without a frame, when the node is active.
    // They are checked once here and left out of the expected lists.
    EXPECT_EQ(calls, (std::vector<std::string>{"s.create", "s.activate"}));
    calls.clear();
    c.act(*n, *s, w);
    EXPECT_EQ(calls, c.expected);
    calls.clear();
  }
}

TEST_F(LifecycleTest, InactiveNodeDefersCreateUntilActive) {
  Node* n = world->CreateNode("n");
  n->SetActive(false);
  n->AddComponent<Spy>("s");
  world.Step(1, 0.01);
  // With the node inactive, a whole frame passes without even the create call.
  EXPECT_TRUE(calls.empty());
  n->SetActive(true);
  // The two frames add up to 0.015 s, below the fixed step of 0.02 s, which is why the list below
  // has no "s.step".
  world.Step(1, 0.005);
  EXPECT_EQ(calls, (std::vector<std::string>{"s.create", "s.activate", "s.start", "s.frame", "s.after"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButGetsNoFrameCalls) {
  Node* n = world->CreateNode("n");
  Spy* s = n->AddComponent<Spy>("s");
  // Disabling comes after AddComponent, so the spy has already been created and activated. The
  // clear below drops those entries and the deactivate, leaving only what the frame adds.
  s->SetEnabled(false);
  calls.clear();
  world.Step();
  EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, DeactivatingParentDeactivatesChildrenOnly) {
  Node* parent = world->CreateNode("p");
  Node* child = world->CreateNode("c", parent);
  child->AddComponent<Spy>("c");
  calls.clear();
  parent->SetActive(false);
  // The child's own flag stays true while its state in the hierarchy follows the parent.
  // Activating the parent again therefore needs no record of which children were on.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(calls, (std::vector<std::string>{"c.deactivate"}));
}

TEST_F(LifecycleTest, HandlesReadNullAfterDestroy) {
  Node* n = world->CreateNode("n");
  engine::Handle<Spy> spy(n->AddComponent<Spy>());
  engine::Handle<Node> node(n);
  n->Destroy();
  // The destroy is deferred, so the handle still resolves until the frame ends.
  EXPECT_TRUE(node);
  world.Step();
  // After the frame the raw pointer n dangles and must not be used; the handles notice the loss
  // themselves, for the component as well as for the node.
  EXPECT_FALSE(node);
  EXPECT_FALSE(spy);
  EXPECT_EQ(node.Get(), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedDuringFrameStartsNextFrame) {
  struct Adder : Component {
    bool added = false;
    void OnFrame() override {
      // OnFrame runs every frame; without the flag the second frame would add another spy and its
      // create and activate entries.
      if (!added) {
        added = true;
        GetNode().AddComponent<Spy>("late");
      }
    }
  };
  Node* n = world->CreateNode("n");
  n->AddComponent<Adder>();
  world.Step(1, 0.01);
  // The new component is created and activated on the spot but sits out the rest of this frame,
  // including the after-frame phase that has not run yet.
  EXPECT_EQ(calls, (std::vector<std::string>{"late.create", "late.activate"}));
  calls.clear();
  // 0.01 + 0.001 = 0.011 s, still short of a fixed step, so only start, frame and after are
  // expected.
  world.Step(1, 0.001);
  EXPECT_EQ(calls, (std::vector<std::string>{"late.start", "late.frame", "late.after"}));
}

TEST_F(LifecycleTest, PauseAndFocusArriveAtTheStartOfTheNextFrame) {
  Node* n = world->CreateNode("n");
  n->AddComponent<Spy>("s");
  world.Step();
  calls.clear();
  world->InjectPause(true);
  world->InjectFocus(false);
  // Injecting only queues the events; components hear nothing until a frame begins.
  EXPECT_TRUE(calls.empty());
  world.Step();
  // The frame's ordinary calls follow the two events, so only the front of the list is checked.
  // The assertion stops the test before the indexing could run past the end.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "s.pause");
  EXPECT_EQ(calls[1], "s.blur");
}

TEST_F(LifecycleTest, TheAppEventHookSeesEachFramesPauseAndFocusAndMayReplaceThem) {
  Node* n = world->CreateNode("n");
  n->AddComponent<Spy>("s");
  world.Step();
  calls.clear();
  size_t seen = 0;
  world->SetAppEventHook([&](std::vector<engine::World::AppEvent>& events) {
    // Counted before the list is overwritten, so this is what the world had queued: the single
    // pause.
    seen += events.size();
    // The hook edits the list in place, and what it leaves is what gets delivered. The pause
    // disappears and a focus loss, which nobody injected, reaches the spy as "s.blur".
    events = {{engine::World::AppEvent::Kind::Focus, false}};
  });
  world->InjectPause(true);
  world.Step();
  EXPECT_EQ(seen, 1u);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "s.pause"), 0) << "the pause was replaced";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "s.blur"), 1);
  // The hook refers to the local counter, and the fixture's world lives longer than this body, so
  // it is taken off before the counter goes.
  world->SetAppEventHook({});
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatorAndStopAtTimeScaleZero) {
  struct StepCounter : Component {
    int steps = 0;
    void OnStep() override { ++steps; }
  };
  auto* counter = world->CreateNode("n")->AddComponent<StepCounter>();
  world.Step(1, 0.05);  // 2 steps, 0.01 left
  EXPECT_EQ(counter->steps, 2);
  world.Step(1, 0.01);  // 0.02 reached
  EXPECT_EQ(counter->steps, 3);
  world->SetTimeScale(0);
  // Ten frames, a full second of real time, add nothing to the accumulator at scale 0.
  world.Step(10, 0.1);
  EXPECT_EQ(counter->steps, 3);
  EXPECT_DOUBLE_EQ(world->Time().deltaTime, 0.0);
  EXPECT_GT(world->Time().unscaledDeltaTime, 0.0);
  world->SetTimeScale(1);
  // Unbounded, 10 s would mean 500 steps of 0.02 s in one frame. The check allows at most
  // maxStepsPerFrame on top of the 3 already taken.
  world.Step(1, 10.0);  // clamped frame time and bounded steps
  EXPECT_LE(counter->steps, 3 + world->Settings().maxStepsPerFrame);
}

TEST_F(LifecycleTest, AHoldStopsGameTimeWhateverTheTimeScaleUntilItsLastRelease) {
  struct StepCounter : Component {
    int steps = 0;
    void OnStep() override { ++steps; }
  };
  auto* counter = world->CreateNode("n")->AddComponent<StepCounter>();
  // Holds are counted: two calls here need two releases before game time moves again.
  world->HoldTime();
  world->HoldTime();
  world->SetTimeScale(2);
  world.Step(5, 0.05);
  EXPECT_EQ(counter->steps, 0);
  EXPECT_DOUBLE_EQ(world->Time().time, 0.0);
  // Five frames of 0.05 s make 0.25 s of real time, while game time stays at 0.
  EXPECT_DOUBLE_EQ(world->Time().unscaledTime, 0.25) << "real time goes on";
  EXPECT_EQ(world->TimeScale(), 2) << "the scale set meanwhile is kept for later";
  world->ReleaseTime();
  world.Step(1, 0.05);
  EXPECT_TRUE(world->TimeHeld());
  EXPECT_EQ(counter->steps, 0) << "one hold is still on";
  world->ReleaseTime();
  world.Step(1, 0.05);
  EXPECT_FALSE(world->TimeHeld());
  // One frame of 0.05 s at scale 2 gives 0.1 s of game time, which is 5 steps of 0.02 s. The
  // frames spent on hold leave no backlog, or there would be more.
  EXPECT_DOUBLE_EQ(world->Time().time, 0.1) << "the scale of 2 counts again";
  EXPECT_EQ(counter->steps, 5);
}

TEST_F(LifecycleTest, FirstCopyWinsWhenOnCreateDeactivatesItsNode) {
  // Static because member functions of a local struct cannot use the ordinary locals of the
  // function around it. It is set back to 0 below since a static keeps its value if the test runs
  // again in the same process.
  static int live;
  live = 0;
  struct Single : Component {
    void OnCreate() override {
      if (live > 0) {
        // The second copy finds live at 1 and switches its own node off while it is still being
        // created.
        GetNode().SetActive(false);
        return;
      }
      ++live;
    }
  };
  Node* first = world->CreateNode("first");
  first->AddComponent<Single>();
  first->AddComponent<Spy>("first");
  Node* second = world->CreateNode("second");
  second->AddComponent<Single>();
  // The node is already inactive when this spy is added, so its create is held back and no
  // "second" entry reaches the list.
  second->AddComponent<Spy>("second");
  EXPECT_TRUE(first->ActiveInHierarchy());
  EXPECT_FALSE(second->ActiveInHierarchy());
  EXPECT_EQ(calls, (std::vector<std::string>{"first.create", "first.activate"}));
}

TEST_F(LifecycleTest, KeptNodesSurviveSceneReplacement) {
  Node* kept = world->CreateNode("kept");
  kept->AddComponent<Spy>("kept");
  Node* gone = world->CreateNode("gone");
  gone->AddComponent<Spy>("gone");
  world->KeepAcrossScenes(kept);
  calls.clear();
  world->ReplaceActiveScene(world->NewScene("next"));
  // The replacement is asked for outside a frame and takes effect at once, with no Step needed.
  // The kept node is not switched off and on again on the way, so it records nothing.
  EXPECT_EQ(calls, (std::vector<std::string>{"gone.deactivate", "gone.destroyed"}));
  EXPECT_TRUE(kept->IsAlive());
  EXPECT_TRUE(kept->ActiveInHierarchy());
  EXPECT_EQ(world->FindNode("gone"), nullptr);
}

TEST_F(LifecycleTest, SceneReplacedInsideAFrameWaitsForTheEndOfTheFrame) {
  struct Changer : Component {
    void OnFrame() override { GetWorld().ReplaceActiveScene(GetWorld().NewScene("next")); }
  };
  Node* n = world->CreateNode("n");
  n->AddComponent<Changer>();
  n->AddComponent<Spy>("s");
  calls.clear();
  world.Step(1, 0.01);
  // The spy sits behind the component that asked for the change, yet it still gets its frame and
  // after-frame calls; the old scene is torn down only after both.
  EXPECT_EQ(calls, (std::vector<std::string>{"s.start", "s.frame", "s.after", "s.deactivate", "s.destroyed"}));
  EXPECT_EQ(world->ActiveScene().Name(), "next");
}

TEST_F(LifecycleTest, FailingCallbackIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void OnFrame() override { throw std::runtime_error("boom"); }
  };
  Node* n = world->CreateNode("n");
  n->AddComponent<Thrower>();
  n->AddComponent<Spy>("after");
  calls.clear();
  world.Step(1, 0.01);
  // The thrower comes first on the same node, so "after.frame" shows that the exception ended only
  // its own callback. The spy is itself named "after", hence "after.after".
  EXPECT_EQ(calls, (std::vector<std::string>{"after.start", "after.frame", "after.after"}));
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ComponentsComeAndGoAtRunTime) {
  Node* n = world->CreateNode("n");
  Spy* first = n->AddComponent<Spy>("first");
  n->AddComponent<Spy>("second");
  world.Step(1, 0.01);
  calls.clear();
  // Destroying a component is deferred just like destroying a node: it takes part in the next
  // frame in full and goes at its end.
  first->Destroy();
  EXPECT_EQ(n->GetComponent<Spy>(), first);  // still there until the end of the frame
  world.Step(1, 0.005);
  EXPECT_EQ(calls, (std::vector<std::string>{"first.frame", "second.frame", "first.after", "second.after",
                                             "first.deactivate", "first.destroyed"}));
  ASSERT_NE(n->GetComponent<Spy>(), nullptr);
  // The lookup returns the first match, so with the first spy gone it moves on to the second. The
  // old pointer must not be followed from here on.
  EXPECT_EQ(n->GetComponent<Spy>()->name, "second");
  EXPECT_EQ(n->Components().size(), 1u);
}

}  // namespace

namespace {

struct LateSystem : engine::System {
  explicit LateSystem(engine::World&) {}
  int frames = 0;
  void OnFrame(engine::World&) override { ++frames; }
};

struct EarlySystem : engine::System {
  explicit EarlySystem(engine::World&) {}
  // Input runs before the frame phase, so a system created here can still take part in the same
  // frame. The request is repeated each frame, and the same system has to come back.
  void OnInput(engine::World& world) override {
    // Creating systems from inside a system's call must not disturb the walk.
    for (int i = 0; i < 1; ++i) world.GetSystem<LateSystem>();
  }
};

TEST(SystemTest, SystemCreatedDuringAPhaseJoinsSafely) {
  HeadlessWorld world;
  world->GetSystem<EarlySystem>();
  world.Step(3);
  ASSERT_NE(world->FindSystem<LateSystem>(), nullptr);
  // Three frames and three calls: the late system joined in the very frame that created it and was
  // not made anew afterwards.
  EXPECT_EQ(world->FindSystem<LateSystem>()->frames, 3);
}

}  // namespace

namespace {

struct QuitSystem : engine::System {
  explicit QuitSystem(engine::World&) {}
  // Writes into the same list as the spies, which makes the order between components and systems
  // comparable.
  void OnQuit(engine::World&) override { calls.push_back("system.quit"); }
};

TEST(SystemTest, SystemsHearTheQuitAfterTheComponentsOnce) {
  // This test does not use the fixture, so nothing else clears the list for it.
  calls.clear();
  HeadlessWorld world;
  world->GetSystem<QuitSystem>();
  world->CreateNode("a")->AddComponent<Spy>("a");
  world.Step();
  calls.clear();
  world->Quit();
  world->Quit();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "a.quit");
  EXPECT_EQ(calls[1], "system.quit");
  // Counts instead of comparing the whole list, because the component's teardown entries follow
  // the two quit calls.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "system.quit"), 1);
}

}  // namespace
