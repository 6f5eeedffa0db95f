// The runner in-process on the sandbox scene: keys, drags and clicks reach the scene through the
// engine's input, conditions are met or time out, and unplayable routes fail before they start.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autoplay/AutoplayRunner.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/ConsoleOverlay.h"
#include "engine/ui/Image.h"
#include "framework/core/ManagerEvent.h"
#include "framework/popup/ManagerPopup.h"
#include "game/offers/RegisterOfferComponents.h"
#include "tests/app/SandboxFixture.h"

using namespace vexa::autoplay;

namespace {

// Plays routes written as JSON in the tests on a sandbox scene inside the test process, and checks
// the runner's report lines, its end state and what happened in the scene. Parse turns the text
// into a Route, and Play hands it to the world's AutoplayRunner and steps the sandbox until the
// runner has finished or the frames are used up. The outcome comes back as a Played, in which Has
// searches the lines and All joins them for failure messages. Tests that need to change the route
// or the runner first call the runner directly.
struct Played {
  std::vector<std::string> lines;
  AutoplayRunner::State state = AutoplayRunner::State::Idle;
  bool quitAsked = false;
  bool Has(const std::string& text) const {
    for (const std::string& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::string All() const {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
  }
};

Route Parse(const std::string& text) {
  RouteResult r = ReadRoute(text, "test.json");
  EXPECT_TRUE(r.route) << r.error;
  // The check above records a failure but doesn't leave the function, so an unreadable route must
  // not be dereferenced here; an empty one is returned instead.
  return r.route ? *r.route : Route{};
}

/// Plays `route` on the sandbox, frame by frame, until it ends or `frames` pass; `each` runs
/// before every frame.
Played Play(sandbox_test::Sandbox& box, const std::string& route, AutoplayProbes probes = {}, int frames = 1200,
            const std::function<void()>& each = {}) {
  Played p;
  auto& runner = box.world->GetSystem<AutoplayRunner>();
  runner.Play({Parse(route)}, std::move(probes), [&p](const std::string& line) { p.lines.push_back(line); });
  // The limit keeps a route that never ends from hanging the test: 1200 frames are 20 s at 60
  // frames a second. Such a run comes back in a state that is neither Done nor Failed.
  for (int i = 0; i < frames && !runner.Finished(); ++i) {
    // Called before the frame is stepped, so it sees the input as the last frame left it, and an
    // event it raises is there for the frame that follows.
    if (each) each();
    box.Step();
  }
  p.state = runner.GetState();
  p.quitAsked = box.world->QuitRequested();
  return p;
}

TEST(AutoplayRunnerTest, HeldKeyMovesTheCapsuleForItsHoldAndTheBoxSeesIt) {
  sandbox_test::Sandbox box(false);
  // At 3 m/s the capsule gets from z = 0 to about 3 in the second that W is held, which lies
  // inside the box from 2.8 to 3.2.
  const Played p = Play(box, R"({"steps": [
      {"name": "walk", "key": "W", "hold": 1.0},
      {"name": "arrived", "wait": 0, "until": {"inBox": {"min": [-0.5, 0, 2.8], "max": [0.5, 2, 3.2]}}, "timeout": 1}]})");
  EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
  EXPECT_TRUE(p.Has("autoplay: walk ok at ")) << p.All();
  EXPECT_TRUE(p.Has("autoplay: arrived ok at ")) << p.All();
  ASSERT_FALSE(p.lines.empty());
  EXPECT_EQ(p.lines.back(), "autoplay: route done");
  EXPECT_TRUE(p.quitAsked);
  // 3 m/s for one second of game time, give or take the frame the key went up in.
  EXPECT_NEAR(box.world->FindNode("Player")->Position().z, 3.0f, 0.06f);
}

TEST(AutoplayRunnerTest, ANodesBoxFollowsTheNodeByItsPath) {
  sandbox_test::Sandbox box(false);
  // keyDown leaves W pressed while the next step waits, and keyUp lets go of it. The name tag
  // moves along with the player it hangs under, so it gets into the box between z = 2 and 4.
  const Played p = Play(box, R"({"steps": [
      {"name": "walk", "keyDown": "W"},
      {"name": "tag ahead", "wait": 0, "until": {"nodeInBox": {"node": "Player/NameTag", "min": [-1, 0, 2], "max": [1, 5, 4]}}, "timeout": 3},
      {"name": "stop", "keyUp": "W"}]})");
  EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
  const float z = box.world->FindNode("Player")->Position().z;
  // The player's own position confirms what the tag's box reported: the walk was stopped inside
  // the range, not beyond it.
  EXPECT_GE(z, 2.0f);
  EXPECT_LT(z, 4.0f);
  // A path that leads to no node fails the step with a message of its own, so a misspelt path is
  // told apart from a node that came too late.
  const Played lost = Play(box, R"({"steps": [{"name": "look", "wait": 0,
      "until": {"nodeInBox": {"node": "Player/Nowhere", "min": [0, 0, 0], "max": [1, 1, 1]}}}]})");
  EXPECT_EQ(lost.state, AutoplayRunner::State::Failed) << lost.All();
  EXPECT_TRUE(lost.Has("autoplay: look failed: no node at 'Player/Nowhere'")) << lost.All();
}

TEST(AutoplayRunnerTest, AnyOfIsMetByWhicheverConditionComesFirst) {
  sandbox_test::Sandbox box(false);
  // Walking ahead meets the second box; the first, behind the player, never comes.
  const Played p = Play(box, R"({"steps": [
      {"name": "walk", "keyDown": "W"},
      {"name": "either way", "wait": 0, "until": {"anyOf": [
        {"inBox": {"min": [-1, 0, -4], "max": [1, 2, -2]}},
        {"nodeInBox": {"node": "Player/NameTag", "min": [-1, 0, 2], "max": [1, 5, 4]}}]}, "timeout": 3},
      {"name": "stop", "keyUp": "W"}]})");
  EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
  // The box behind the player lies at negative z, so a z of 2 or more shows that the second
  // condition was the one met.
  EXPECT_GE(box.world->FindNode("Player")->Position().z, 2.0f);
  // The boxes lie 50 m to either side, and nothing moves the player, so neither can be met before
  // the 0.2 s are over.
  const Played neither = Play(box, R"({"steps": [{"name": "neither", "wait": 0, "until": {"anyOf": [
      {"inBox": {"min": [50, 0, 0], "max": [51, 1, 1]}}, {"inBox": {"min": [-51, 0, 0], "max": [-50, 1, 1]}}]}, "timeout": 0.2}]})");
  EXPECT_EQ(neither.state, AutoplayRunner::State::Failed) << neither.All();
  EXPECT_TRUE(neither.Has(" or ")) << "the failure names what each side waited for\n" << neither.All();
}

TEST(AutoplayRunnerTest, WidgetDragAndClickGoThroughThePointerPath) {
  sandbox_test::Sandbox box(false);
  // The drag to the right has to move the capsule along x and leave z within 0.2 of its start. The
  // wait at the end keeps frames running after the click, before the clicks are counted.
  const Played p = Play(box, R"({"steps": [
      {"name": "pad right", "drag": "DragPad", "by": [120, 0], "hold": 0.5},
      {"name": "moved", "wait": 0, "until": {"inBox": {"min": [0.3, 0, -0.2], "max": [5, 2, 0.2]}}, "timeout": 1},
      {"name": "press", "click": "btnChange"},
      {"name": "settle", "wait": 0.2}]})");
  EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
  auto* demo = box.world->FindComponents<vexa::SandboxDemo>().front();
  EXPECT_EQ(demo->Clicks(), 1);
}

TEST(AutoplayRunnerTest, AFingerKeptOnAWidgetStaysDownWhileTheOtherThumbClicks) {
  sandbox_test::Sandbox box(false);
  engine::Input& input = engine::Input::Of(*box.world);
  size_t most = 0;
  // Collects each touch id once. Two at the end means that the pad's finger kept its id while the
  // other one clicked, and that no further pointer was used.
  std::vector<int> ids;
  const Played p = Play(box, R"({"steps": [
      {"name": "thumb on the pad", "press": "DragPad", "by": [120, 0]},
      {"name": "other thumb", "click": "btnChange"},
      {"name": "moved", "wait": 0, "until": {"inBox": {"min": [0.3, 0, -0.2], "max": [5, 2, 0.2]}}, "timeout": 1},
      {"name": "thumb off", "release": "DragPad"},
      {"name": "settle", "wait": 0.2}]})",
                        {}, 1200, [&] {
                          // The highest number is kept because the second finger is down only
                          // briefly; a single look after the route would miss it.
                          most = std::max(most, input.TouchCount());
                          for (const engine::Touch& t : input.Touches()) {
                            if (std::find(ids.begin(), ids.end(), t.id) == ids.end()) ids.push_back(t.id);
                          }
                        });
  EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
  // The click comes between the press and the release of the pad, so the held finger must not
  // swallow it.
  EXPECT_EQ(box.world->FindComponents<vexa::SandboxDemo>().front()->Clicks(), 1) << "clicked while the pad was held";
  EXPECT_EQ(most, 2u) << "two fingers at once";
  EXPECT_EQ(ids.size(), 2u) << "each its own pointer";
  EXPECT_EQ(input.TouchCount(), 0u) << "lifted at its release";

  // A finger still down when the route ends is lifted with it.
  sandbox_test::Sandbox left(false);
  const Played q = Play(left, R"({"steps": [{"name": "thumb on the pad", "press": "DragPad", "by": [0, 60]}, {"wait": 0.1}]})");
  EXPECT_EQ(q.state, AutoplayRunner::State::Done) << q.All();
  // The route has ended with the finger still down, so further frames are stepped for the input to
  // take in that it was lifted.
  left.Step(2);
  EXPECT_EQ(engine::Input::Of(*left.world).TouchCount(), 0u);
}

TEST(AutoplayRunnerTest, EventConditionCountsOnlyRaisesSinceTheStepStarted) {
  // The first step takes 0.5 s, about 30 frames, and the second then listens for up to 1 s, about
  // until frame 90.
  const std::string route = R"({"steps": [
      {"name": "first", "wait": 0.5},
      {"name": "stop heard", "wait": 0, "until": {"event": "EVENT_STOP"}, "timeout": 1}]})";
  {
    sandbox_test::Sandbox box(false);
    int frame = 0;
    // Raised during the first step only: the second step must not take it.
    const Played p = Play(box, route, {}, 600, [&] {
      // Frame 5 lies within the first step, so the second one must wait in vain and time out.
      if (++frame == 5) Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_STOP);
    });
    EXPECT_EQ(p.state, AutoplayRunner::State::Failed) << p.All();
    EXPECT_TRUE(p.Has("autoplay: stop heard failed: timed out after 1 s waiting for event EVENT_STOP")) << p.All();
  }
  {
    sandbox_test::Sandbox box(false);
    int frame = 0;
    const Played p = Play(box, route, {}, 600, [&] {
      // Frame 60 is at about 1 s, half a second into the second step and well before its timeout.
      if (++frame == 60) Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_STOP);
    });
    EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
  }
}

// Runs in one process (the soak test plays five) leave no listeners on the bus behind.
TEST(AutoplayRunnerTest, ItsEventListenersGoWithItsPlayAndWithTheRunner) {
  // The first step hears the event, the second gets no further raise and times out, so the route
  // ends there. The third step never runs, yet its command has a listener too: they are set up for
  // the whole route when play begins.
  const std::string route = R"({"steps": [
      {"name": "stop heard", "wait": 0, "until": {"event": "EVENT_STOP"}, "timeout": 0.2},
      {"name": "again", "wait": 0, "until": {"event": "EVENT_STOP"}, "timeout": 0.2},
      {"name": "attack heard", "wait": 0, "until": {"event": "EVENT_ATTACK"}, "timeout": 0.2}]})";
  // A raise that nobody hears lets the bus drop the listeners whose owners are gone.
  const auto permanent = [] {
    Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_NONE);
    return Lumo::ManagerEvent::ListEventCore().size();
  };
  // What was on the bus before the test, so the counts below hold whatever listeners are already
  // there.
  const size_t before = permanent();
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    sandbox_test::Sandbox box(false);
    // The second play is on the same runner. If it only added its listeners to those of the first,
    // the count would be 4 above the start instead of 2.
    for (int play = 0; play < 2; ++play) {
      int frame = 0;
      const Played p = Play(box, route, {}, 120, [&] {
        // Frame 3 lies well within the first step's 0.2 s, which are about 12 frames.
        if (++frame == 3) Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_STOP);
      });
      EXPECT_TRUE(p.Has("autoplay: stop heard ok at")) << p.All();
      // One listener per command, for the running play only.
      EXPECT_EQ(permanent(), before + 2) << p.All();
    }
  }
  // By now the last sandbox is gone and its runner with it, so no listener of theirs may be left.
  EXPECT_EQ(permanent(), before);
}

TEST(AutoplayRunnerTest, MouseStepsArriveAsTheWindowReportsTheMouse) {
  const std::string route = R"({"steps": [
      {"name": "look", "mouse": {"move": [120, -30]}},
      {"name": "right hand", "mouse": {"click": "right"}},
      {"name": "left hand", "mouse": {"click": "left"}}]})";
  // The same steps have to arrive in two ways: with the mouse captured as motion and buttons, with
  // it free as a new position and, for the left button, as a touch.
  for (const bool captured : {true, false}) {
    SCOPED_TRACE(captured ? "captured" : "free");
    sandbox_test::Sandbox box(false);
    engine::Input& input = engine::Input::Of(*box.world);
    input.SetMouseCaptured(captured);
    const engine::Vec2 start = input.MousePosition();
    engine::Vec2 motion{0};
    bool right = false;
    bool leftButton = false;
    bool touch = false;
    const Played p = Play(box, route, {}, 60, [&] {
      // Motion and button presses last for one frame, so they are gathered before every frame
      // instead of being read once at the end.
      motion += input.MouseMotion();
      right = right || input.GetMouseButtonDown(engine::MouseButton::Right);
      leftButton = leftButton || input.GetMouseButtonDown(engine::MouseButton::Left);
      touch = touch || input.FindTouch(0) != nullptr;
    });
    EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
    EXPECT_TRUE(right) << "the right button is a button either way";
    if (captured) {
      EXPECT_EQ(motion, engine::Vec2(120, -30));
      EXPECT_TRUE(leftButton);
      EXPECT_FALSE(touch);
    } else {
      // Measured from where the mouse was before the route, so the starting position doesn't
      // matter.
      EXPECT_EQ(input.MousePosition(), start + engine::Vec2(120, -30));
      EXPECT_FALSE(leftButton);
      EXPECT_TRUE(touch) << "a free left button is touch 0";
    }
  }
}

TEST(AutoplayRunnerTest, ModeConditionReadsTheProbe) {
  sandbox_test::Sandbox box(false);
  int frame = 0;
  AutoplayProbes probes;
  // The probe answers RUN up to frame 30 and CLIMB_LADDER from 31 on. It captures the counter by
  // reference, so each call sees the current frame.
  probes.mode = [&frame] { return std::string(frame > 30 ? "CLIMB_LADDER" : "RUN"); };
  const Played p = Play(box, R"({"steps": [{"name": "on the ladder", "wait": 0, "until": {"mode": "CLIMB_LADDER"}}]})",
                        std::move(probes), 600, [&] { ++frame; });
  EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
  // The step must have waited for the change of mode and not been met by the first answer.
  EXPECT_GT(frame, 30);
}

TEST(AutoplayRunnerTest, AFullScreenAdThatComesUpByItselfHoldsTheNextStepBack) {
  sandbox_test::Sandbox box(false);
  int frame = 0;
  AutoplayProbes probes;
  // An ad the game brings up by itself from frame 20 to 620 (10 s at 60 frames a second), between
  // the first step (over at frame 25) and the second (met at frame 700, within its 2 s only if it
  // starts after the ad).
  probes.adUp = [&frame] { return frame >= 20 && frame < 620; };
  // Started at once, the second step would run from about frame 26 and time out near 146. Started
  // after the ad, it has until about frame 740, and its mode comes at 701.
  probes.mode = [&frame] { return std::string(frame > 700 ? "CLIMB" : frame > 25 ? "CLIMB_LADDER" : "RUN"); };
  const Played p = Play(box, R"({"steps": [{"name": "first", "wait": 0, "until": {"mode": "CLIMB_LADDER"}, "timeout": 2},
      {"name": "second", "wait": 0, "until": {"mode": "CLIMB"}, "timeout": 2}]})",
                        std::move(probes), 1200, [&] { ++frame; });
  EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
  EXPECT_GT(frame, 700);
}

TEST(AutoplayRunnerTest, AConditionOnThePlayerWaitsWhileTheSceneChanges) {
  sandbox_test::Sandbox box(false);
  int frame = 0;
  // The intermediate scene from frame 10 to 60, as a retry goes through it; then the sandbox again.
  const auto change = [&] {
    ++frame;
    std::string error;
    // The retry step's 0.5 s end at about frame 30, in the middle of the change. The next step
    // thus begins in a scene without a player and has to wait there instead of failing.
    if (frame == 10) box.world->ReplaceActiveScene(box.world->NewScene("SceneLoadScene"));
    if (frame == 60) box.world->ReplaceActiveScene(engine::LoadSceneFile(*box.world, engine::ResolveScenePath("SceneSandbox"), error));
  };
  const Played p = Play(box, R"({"steps": [{"name": "retry", "wait": 0.5},
      {"name": "back", "wait": 0, "until": {"inBox": {"min": [-1, 0, -1], "max": [1, 2, 1]}}, "timeout": 3}]})",
                        {}, 600, change);
  EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
  EXPECT_TRUE(p.Has("autoplay: back ok at")) << p.All();
  // The player stands in the box before the change as well, so the frame number is what shows that
  // the condition was met in the new scene.
  EXPECT_GE(frame, 60) << "done only once the sandbox was back";
}

TEST(AutoplayRunnerTest, FailuresNameTheStepAndWhatWentWrong) {
  // A route that must fail, the text its report has to contain and, where needed, a change to the
  // sandbox made before the route starts.
  struct Case {
    const char* name;
    std::string route;
    std::string says;
    /// Fails before the first step runs: no step reports ok and the capsule stays put.
    bool beforeStart;
    std::function<void(sandbox_test::Sandbox&)> setup = {};
  };
  // A full-screen panel on top of every sandbox widget, as a popup would be.
  const auto cover = [](sandbox_test::Sandbox& box) {
    engine::Node* panel = box.world->CreateNode("Cover", box.world->FindNode("Canvas"));
    auto* rect = panel->AddComponent<engine::UiRect>();
    // Anchors from 0 to 1 with no extra size stretch the panel over its whole parent, the canvas,
    // so it lies over btnChange wherever that is.
    rect->anchorMin = engine::Vec2(0);
    rect->anchorMax = engine::Vec2(1);
    rect->sizeDelta = engine::Vec2(0);
    panel->AddComponent<engine::Image>();
  };
  // Unknown widgets are found when the route begins, even if a valid step comes first. A missing
  // player, a box out of reach and a covered or hidden widget show only when their step runs. The
  // text for the covered widget stops before the position, which is not checked.
  const std::vector<Case> cases = {
      {"unknown widget",
       R"({"steps": [{"name": "walk", "key": "W", "hold": 0.5}, {"name": "fly", "click": "BtnFly"}]})",
       "autoplay: fly failed: unknown widget 'BtnFly'", true},
      {"a node that is no widget", R"({"steps": [{"name": "poke", "click": "RedBox"}]})",
       "autoplay: poke failed: unknown widget 'RedBox'", true},
      {"mode without a player", R"({"steps": [{"name": "climbing", "wait": 0, "until": {"mode": "CLIMB"}}]})",
       "autoplay: climbing failed: no player", false},
      {"box not reached",
       R"({"steps": [{"name": "far", "wait": 0, "until": {"inBox": {"min": [10, 0, 10], "max": [11, 2, 11]}}, "timeout": 0.5}]})",
       "autoplay: far failed: timed out after 0.5 s waiting for the player inside (10.00, 0.00, 10.00) to (11.00, 2.00, "
       "11.00) (player at (0.00, 1.00, 0.00))",
       false},
      {"covered widget", R"({"steps": [{"name": "press", "click": "btnChange"}]})",
       "autoplay: press failed: widget 'btnChange' is covered at", false, cover},
      {"hidden widget", R"({"steps": [{"name": "press", "click": "btnChange"}]})",
       "autoplay: press failed: widget 'btnChange' is not shown", false,
       [](sandbox_test::Sandbox& box) { box.world->FindNode("btnChange")->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sandbox_test::Sandbox box(false);
    if (c.setup) c.setup(box);
    const Played p = Play(box, c.route);
    EXPECT_EQ(p.state, AutoplayRunner::State::Failed) << p.All();
    EXPECT_TRUE(p.Has(c.says)) << p.All();
    EXPECT_TRUE(p.quitAsked);
    // The cases with a setup are the ones that click btnChange, and a refused click must not have
    // reached the scene.
    if (c.setup) {
      EXPECT_EQ(box.world->FindComponents<vexa::SandboxDemo>().front()->Clicks(), 0);
    }
    if (c.beforeStart) {
      EXPECT_FALSE(p.Has(" ok at ")) << p.All();
      // In the first of these cases a walk comes before the bad step, so a capsule still at its
      // start shows that not even that step ran.
      EXPECT_EQ(box.world->FindNode("Player")->Position(), engine::Vec3(0, 1, 0));
    }
  }
}

TEST(AutoplayRunnerTest, AConsoleStepTypesItsLineAtTheKeyboardAndLeavesTheConsoleAsItFoundIt) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "console open" : "console closed");
    sandbox_test::Sandbox box(false);
    // The world hands out its console as a base type; the cast gives the overlay, and the test
    // stops here if it is something else.
    auto* console = dynamic_cast<engine::ConsoleOverlay*>(&box.world->Console());
    ASSERT_NE(console, nullptr);
    console->Start();
    console->SetVisible(open);
    std::vector<std::vector<std::string>> calls;
    // The command keeps the words it was called with, so the test can see both that the line was
    // entered once and how it was split.
    console->AddCommand("probe", "records its words", [&](const std::vector<std::string>& args) {
      calls.push_back(args);
      return std::string("probed");
    });
    const Played p = Play(box, R"({"steps": [{"name": "type", "console": "probe one two"}, {"name": "walk", "key": "W", "hold": 0.5}]})");
    EXPECT_EQ(p.state, AutoplayRunner::State::Done) << p.All();
    ASSERT_EQ(calls.size(), 1u);
    // The command's own name is not among its arguments.
    EXPECT_EQ(calls[0], (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(console->Visible(), open);
    EXPECT_TRUE(console->input.empty());
    // A closed console hands the keyboard back: the walk after it moves the capsule.
    EXPECT_EQ(box.world->FindNode("Player")->Position().z > 0.5f, !open);
  }
  // A new sandbox whose console is never started: the step has to fail and say so instead of
  // typing into nothing.
  sandbox_test::Sandbox box(false);
  const Played p = Play(box, R"({"steps": [{"name": "type", "console": "probe"}]})");
  EXPECT_EQ(p.state, AutoplayRunner::State::Failed);
  EXPECT_TRUE(p.Has("autoplay: type failed: the debug console is not running")) << p.All();
}

// A popup or an ad freezes the game (time scale 0); a route's seconds go on meanwhile.
TEST(AutoplayRunnerTest, WaitsAndTimeoutsRunOnWhileTheGameIsFrozen) {
  sandbox_test::Sandbox box(false);
  // Scene time stands still from here on, so a runner that counted it would never get past the
  // first wait.
  box.world->SetTimeScale(0);
  int frames = 0;
  const Played p = Play(box, R"({"steps": [{"name": "wait", "wait": 0.5},
      {"name": "never", "wait": 0, "until": {"event": "EVENT_STOP"}, "timeout": 0.5}]})",
                        {}, 600, [&] { ++frames; });
  EXPECT_TRUE(p.Has("autoplay: wait ok at 0.5")) << p.All();
  EXPECT_TRUE(p.Has("autoplay: never failed: timed out after 0.5 s")) << p.All();
  // The two steps take 0.5 s each, 60 frames together; the limit of 80 leaves some room and is far
  // below the 600 allowed.
  EXPECT_LT(frames, 80) << "about a second at 60 frames per second";
}

// The widgets of a popup come with the popup: a scene that shows popups does not refuse them
// before the route begins, though they are not there yet; other unknown widgets it still does.
TEST(AutoplayRunnerTest, PopupWidgetsAreKnownBeforeThePopupOpens) {
  Lumo::RegisterOfferComponents();
  struct Case {
    const char* widget;
    const char* says;
  };
  // No popup is opened in either case. The known widget passes the check at the start and fails
  // only at its own step, as "gone"; the other is refused as unknown.
  for (const Case& c : {Case{"btnClaimShield", "autoplay: claim failed: widget 'btnClaimShield' is gone"},
                        Case{"btnNowhere", "autoplay: claim failed: unknown widget 'btnNowhere'"}}) {
    SCOPED_TRACE(c.widget);
    sandbox_test::Sandbox box(false);
    // The ManagerPopup in the scene is what makes it one that shows popups, so it has to be there
    // before the route is played.
    box.world->CreateNode("Popups", box.world->FindNode("Canvas"))->AddComponent<Lumo::ManagerPopup>();
    const Played p = Play(box, std::string(R"({"steps": [{"name": "walk", "key": "W"}, {"name": "claim", "click": ")") +
                                   c.widget + R"("}]})");
    EXPECT_EQ(p.state, AutoplayRunner::State::Failed);
    EXPECT_TRUE(p.Has(c.says)) << p.All();
  }
}

/// Stands for a development aid such as the cheat panel.
class TestDevPanel : public engine::Component {};

TEST(AutoplayRunnerTest, ZoneRouteMayNotTouchADevelopmentPanel) {
  // The registry is shared by the whole process, so the type is registered only if an earlier pass
  // hasn't done so.
  if (engine::ComponentRegistry::Global().Find("TestDevPanel") == nullptr) {
    engine::ComponentRegistry::Global().Register<TestDevPanel>("TestDevPanel");
  }
  for (const bool zone : {true, false}) {
    SCOPED_TRACE(zone ? "zone route" : "test route");
    sandbox_test::Sandbox box(false);
    // The panel component sits on the node "Safe" and not on the button, yet btnChange has to
    // count as being on a development panel.
    box.world->FindNode("Safe")->AddComponent<TestDevPanel>();
    auto& runner = box.world->GetSystem<AutoplayRunner>();
    runner.developmentPanels = {"TestDevPanel"};
    // The Play helper parses its route itself and gives no way to mark it as a zone route, so this
    // test talks to the runner directly.
    Route route = Parse(R"({"steps": [{"name": "press", "click": "btnChange"}]})");
    route.zone = zone;
    std::vector<std::string> lines;
    runner.Play({route}, {}, [&](const std::string& l) { lines.push_back(l); });
    box.Step(10);
    ASSERT_FALSE(lines.empty());
    if (zone) {
      EXPECT_EQ(runner.GetState(), AutoplayRunner::State::Failed);
      EXPECT_NE(lines.back().find("autoplay: press failed: 'btnChange' is on a development panel"), std::string::npos)
          << lines.back();
      // A zone route is stopped before the press, so the button has counted nothing; the same
      // route without the mark clicks it once.
      EXPECT_EQ(box.world->FindComponents<vexa::SandboxDemo>().front()->Clicks(), 0);
    } else {
      EXPECT_EQ(lines.back(), "autoplay: route done");
      EXPECT_EQ(box.world->FindComponents<vexa::SandboxDemo>().front()->Clicks(), 1);
    }
  }
}

TEST(AutoplayRunnerTest, AnUnfinishedRouteFailsAtTheStepThatRan) {
  sandbox_test::Sandbox box(false);
  auto& runner = box.world->GetSystem<AutoplayRunner>();
  std::vector<std::string> lines;
  // W is to be held for 30 s but only 10 frames are stepped, so the step is certain to be still
  // running when the route is stopped.
  runner.Play({Parse(R"({"steps": [{"name": "long walk", "key": "W", "hold": 30}]})")}, {},
              [&](const std::string& l) { lines.push_back(l); });
  box.Step(10);
  // The reason given here ends up word for word in the report, after the name of the step that was
  // running.
  runner.StopUnfinished("the run ended before the route did");
  EXPECT_EQ(runner.GetState(), AutoplayRunner::State::Failed);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "autoplay: long walk failed: the run ended before the route did");
}

}  // namespace
