// Scene changes by name: at once, at the end of a frame, and asynchronously with progress and
// held activation; kept nodes survive; hooks see each new scene.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/scene/LoadSceneOnStart.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StepUntil.h"
#include "tests/support/TempFolder.h"

using engine::SceneLoad;
using engine::SceneManager;
using testing_support::HeadlessWorld;
using testing_support::StepUntil;
using testing_support::TempFolder;

namespace {

// Asks for a scene change from inside a frame and notes what was active right after.
struct SceneSwitcher : engine::Component {
  // An empty name means there is nothing to ask for; OnFrame empties it after one request, so
  // later frames leave the scene alone.
  std::string target;
  // Holds the scene name read straight after the call, the only moment that shows whether the
  // change was put off.
  std::string activeAfterCall;
  void OnFrame() override {
    if (target.empty()) return;
    // The frame is still running here, so this call only asks for the change; the name read on the
    // next line is still that of the old scene.
    GetWorld().GetSystem<SceneManager>().LoadScene(target);
    activeAfterCall = GetWorld().ActiveScene().Name();
    target.clear();
  }
};

// Changes scene late in the frame in which an asynchronous load is becoming active.
struct LateSwitcher : engine::Component {
  std::shared_ptr<SceneLoad> watched;
  std::string target;
  void OnAfterFrame() override {
    // The null test comes first because the pointer is dropped after the switch. Activating is the
    // narrow window this component waits for: the load has been let through but its scene is not
    // active yet.
    if (watched == nullptr || watched->GetState() != SceneLoad::State::Activating) return;
    GetWorld().GetSystem<SceneManager>().LoadScene(target);
    // Forgetting the load makes this a single switch and gives up this component's share in it.
    watched = nullptr;
  }
};

// A component with one field, so that a test can tell whether values written in a scene file reach
// the component built from it.
struct Marker : engine::Component {
  int value = 0;
};

void RegisterOnce() {
  // SetUp runs before each test, but a function-local static is initialised once per process, so
  // the type is registered a single time. The names given here, SceneTestMarker and value, are the
  // ones the scene files must use.
  static const bool done = [] {
    engine::ComponentRegistry::Global().Register<Marker>("SceneTestMarker").Field("value", &Marker::value);
    return true;
  }();
  (void)done;
}

// Gives each test its own content folder with three good scenes and one bad one, and a fresh
// headless world. Tests ask the manager for scenes by name and step the world to let frames pass.
class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOnce();
    std::filesystem::create_directories(content / "scenes");
    Scene("Splash", "SplashRoot");
    Scene("Game", "GameRoot");
    Scene("Load", "LoadRoot");
    // This is valid JSON with a misspelt field, valu, so the file can be read and the failure
    // comes from building the component.
    TempFolder::Write(content / "scenes/Broken.json",
                      R"({"name":"Broken","nodes":[{"name":"Bad","components":[{"type":"SceneTestMarker","valu":1}]}]})");
    // Scene names are looked up below this folder, so "Game" leads to scenes/Game.json in the
    // temporary folder.
    engine::SetContentDir(content.path);
  }
  // The content folder is set for the whole process, so it must not go on pointing at a temporary
  // folder after the test. The fixture's members are destroyed only after TearDown.
  void TearDown() override { engine::SetContentDir({}); }

  // Writes a scene with one root node that carries a marker of value 7. The names are pasted into
  // the JSON without escaping, so they must hold no quotes or backslashes.
  void Scene(const std::string& name, const std::string& root) {
    TempFolder::Write(content / ("scenes/" + name + ".json"),
                      R"({"name":")" + name + R"(","nodes":[{"name":")" + root +
                          R"(","components":[{"type":"SceneTestMarker","value":7}]}]})");
  }
  SceneManager& Scenes() { return world->GetSystem<SceneManager>(); }

  // Declared before the world and so destroyed after it: the files are still there while the world
  // shuts down.
  TempFolder content;
  HeadlessWorld world;
};

}  // namespace

TEST_F(SceneManagerTest, LoadByNameReplacesTheSceneKeepsKeptNodesAndCallsHooks) {
  std::vector<std::string> hooked;
  // The hook is added before the first load, so it should see both scenes. It refers to a local
  // vector, so no scene may be loaded after the test body ends.
  Scenes().AddLoadedHook([&](engine::Scene& s) { hooked.push_back(s.Name()); });
  ASSERT_TRUE(Scenes().LoadScene("Splash"));
  engine::Node* kept = world->CreateNode("Managers");
  world->KeepAcrossScenes(kept);
  // A handle, not a raw pointer, because the node is about to be destroyed and the handle can
  // still be tested afterwards.
  engine::Handle<engine::Node> splashRoot = world->FindNode("SplashRoot");
  ASSERT_TRUE(splashRoot);

  ASSERT_TRUE(Scenes().LoadScene("Game"));
  EXPECT_EQ(world->ActiveScene().Name(), "Game");
  EXPECT_FALSE(splashRoot);
  ASSERT_NE(world->FindNode("GameRoot"), nullptr);
  // The 7 comes from the scene file; a marker built without reading its field would hold 0.
  EXPECT_EQ(world->FindNode("GameRoot")->GetComponent<Marker>()->value, 7);
  // Compares addresses, so the kept node must be the very same object and not a copy made for the
  // new scene.
  EXPECT_EQ(world->FindNode("Managers"), kept);
  EXPECT_EQ(hooked, (std::vector<std::string>{"Splash", "Game"}));
}

TEST_F(SceneManagerTest, LoadAskedForInsideAFrameIsAppliedAtTheEndOfThatFrame) {
  ASSERT_TRUE(Scenes().LoadScene("Splash"));
  engine::Node* node = world->CreateNode("Switcher");
  world->KeepAcrossScenes(node);  // so it can still be read after the change
  auto* switcher = node->AddComponent<SceneSwitcher>();
  switcher->target = "Game";
  // One step covers both halves: OnFrame asks for Game, and the change is carried out before the
  // step returns.
  world.Step();
  EXPECT_EQ(switcher->activeAfterCall, "Splash");
  EXPECT_EQ(world->ActiveScene().Name(), "Game");
}

TEST_F(SceneManagerTest, FailedLoadKeepsTheSceneAndNamesTheProblem) {
  struct Case {
    const char* name;
    const char* scene;
    // Text that must appear in the load's error as well as in the log, so that the message points
    // at the cause.
    const char* inError;
  };
  const Case cases[] = {
      {"missing file", "Nowhere", "Nowhere.json"},
      {"unknown field", "Broken", "valu"},
  };
  // A scene must be active first, or there would be nothing for the failed loads to leave in
  // place.
  ASSERT_TRUE(Scenes().LoadScene("Splash"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log(engine::log::Level::Warn);
    EXPECT_FALSE(Scenes().LoadScene(c.scene));
    auto load = Scenes().LoadSceneAsync(c.scene);
    // An asynchronous load reports its failure through the returned object, and only after some
    // frames, so the world has to be stepped before Failed is read.
    StepUntil(world, [&] { return load->IsDone(); });
    EXPECT_TRUE(load->Failed());
    EXPECT_NE(load->Error().find(c.inError), std::string::npos) << load->Error();
    EXPECT_EQ(world->ActiveScene().Name(), "Splash");
    // Two errors are expected because each scene is tried twice, once directly and once
    // asynchronously. The capture is made anew for each case, so counts do not add up across
    // cases.
    EXPECT_EQ(log.Count(c.inError, engine::log::Level::Error), 2u);
  }
}

TEST_F(SceneManagerTest, AsyncLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
  ASSERT_TRUE(Scenes().LoadScene("Splash"));
  int hooks = 0;
  // Added after Splash is loaded, so the count covers the asynchronous load alone.
  Scenes().AddLoadedHook([&](engine::Scene&) { ++hooks; });
  // The false holds activation back: the scene may be read, but must not replace the current one
  // yet.
  auto load = Scenes().LoadSceneAsync("Game", false);
  EXPECT_EQ(load->Progress(), 0.0f);
  StepUntil(world, [&] { return load->Progress() >= 0.9f; });
  // Thirty more frames show that the load stays held however long it waits, and does not merely
  // need another frame.
  world.Step(30);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(world->ActiveScene().Name(), "Splash");
  EXPECT_NE(world->FindNode("SplashRoot"), nullptr);
  EXPECT_EQ(hooks, 0);

  load->SetAllowActivation(true);
  // With reading already finished, one frame is enough to go from 0.9 to done.
  world.Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Failed());
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(world->ActiveScene().Name(), "Game");
  EXPECT_EQ(world->FindNode("SplashRoot"), nullptr);
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(Scenes().PendingLoads(), 0u);
}

TEST_F(SceneManagerTest, WaitingForReadsMakesAnAsyncLoadTakeOneFrame) {
  ASSERT_TRUE(Scenes().LoadScene("Splash"));
  // With this set, the frame waits for the file to be read, so the test can count on exactly one
  // step instead of stepping until the load is done.
  Scenes().waitForReads = true;
  auto load = Scenes().LoadSceneAsync("Game");
  world.Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Failed());
  EXPECT_EQ(world->ActiveScene().Name(), "Game");
}

TEST_F(SceneManagerTest, AsyncLoadsBecomeActiveInTheOrderAskedFor) {
  std::vector<std::string> order;
  Scenes().AddLoadedHook([&](engine::Scene& s) { order.push_back(s.Name()); });
  auto held = Scenes().LoadSceneAsync("Load", false);
  auto next = Scenes().LoadSceneAsync("Game", true);
  // Both loads get to 0.9, so the second one is held up by its place in the queue and not by
  // unfinished reading.
  StepUntil(world, [&] { return held->Progress() >= 0.9f && next->Progress() >= 0.9f; });
  // Gives the later load, which is allowed to activate, three frames in which it could wrongly
  // overtake.
  world.Step(3);
  EXPECT_TRUE(order.empty());  // the later load waits behind the held one
  held->SetAllowActivation(true);
  // Waiting for the second load is enough, since it can finish only after the first has had its
  // turn.
  StepUntil(world, [&] { return next->IsDone(); });
  EXPECT_EQ(order, (std::vector<std::string>{"Load", "Game"}));
  EXPECT_TRUE(held->IsDone() && !held->Failed());
}

TEST_F(SceneManagerTest, SceneChangedElsewhereBeforeActivationFailsTheAsyncLoad) {
  ASSERT_TRUE(Scenes().LoadScene("Splash"));
  auto load = Scenes().LoadSceneAsync("Game");
  // This node is not kept across scenes, so it goes away with Splash; the pointer must not be used
  // once the world has been stepped.
  auto* switcher = world->CreateNode("Switcher")->AddComponent<LateSwitcher>();
  switcher->watched = load;
  switcher->target = "Load";
  StepUntil(world, [&] { return load->IsDone(); });
  EXPECT_EQ(world->ActiveScene().Name(), "Load");
  // The direct change wins. The overtaken load must end as failed, or code waiting on it would
  // believe that Game is active.
  EXPECT_TRUE(load->Failed());
}

TEST_F(SceneManagerTest, LoadSceneOnStartHandsOverToTheNamedScene) {
  // Makes the LoadSceneOnStart type known; without it the Boot file would name an unknown
  // component.
  engine::RegisterSceneComponents();
  TempFolder::Write(content / "scenes/Boot.json",
                    R"({"name":"Boot","nodes":[{"name":"Boot","components":[{"type":"LoadSceneOnStart","scene":"Game"}]}]})");
  // Called outside a frame, so Boot is active at once, but its component has not started yet and
  // Game has not been asked for.
  ASSERT_TRUE(Scenes().LoadScene("Boot"));
  EXPECT_EQ(world->ActiveScene().Name(), "Boot");
  world.Step(1, 0.01);  // starts in this frame, and the change lands at its end
  EXPECT_EQ(world->ActiveScene().Name(), "Game");
  EXPECT_NE(world->FindNode("GameRoot"), nullptr);
}

TEST_F(SceneManagerTest, RedirectedHandOverLoadsTheAskedSceneOnceAndFailuresReachTheHooks) {
  engine::RegisterSceneComponents();
  TempFolder::Write(content / "scenes/Boot.json",
                    R"({"name":"Boot","nodes":[{"name":"Boot","components":[{"type":"LoadSceneOnStart","scene":"Game"}]}]})");
  std::vector<std::string> failed;
  // Collects failures as "name: error", so the checks below can tell which load each message
  // belongs to.
  Scenes().AddFailedHook([&](const std::string& name, const std::string& error) { failed.push_back(name + ": " + error); });
  ASSERT_TRUE(Scenes().LoadScene("Boot"));
  // Set after Boot is loaded, so it applies to the next request, the one for Game that Boot's
  // component makes when it starts.
  Scenes().RedirectNextLoad("Load");
  world.Step(1, 0.01);
  EXPECT_EQ(world->ActiveScene().Name(), "Load");
  ASSERT_TRUE(Scenes().LoadScene("Game"));  // the redirect was used up
  // An extra frame would bring up any second hand-over left waiting from Boot; Game must still be
  // active after it.
  world.Step(1, 0.01);
  EXPECT_EQ(world->ActiveScene().Name(), "Game");
  EXPECT_TRUE(failed.empty());

  EXPECT_FALSE(Scenes().LoadScene("Broken"));
  auto load = Scenes().LoadSceneAsync("Missing");
  while (!load->IsDone()) world.Step(1, 0.01);
  // The direct failure comes first and the asynchronous one second, which fixes the indexes used
  // below.
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_NE(failed[0].find("Broken: "), std::string::npos);
  EXPECT_NE(failed[0].find("field 'valu'"), std::string::npos) << failed[0];
  EXPECT_NE(failed[1].find("Missing: cannot open"), std::string::npos) << failed[1];
}
