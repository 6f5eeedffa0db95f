// Platform events through a real SDL window (SDL's offscreen driver, so no display is needed):
// quit, focus, minimise, keys and the mouse reach the world and components as the engine's calls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/window/WindowSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Records into a list that outlives it: the quit path destroys the component.
struct AppSpy : engine::Component {
  // Must be set before any callback arrives, since Record uses it without a null check.
  std::vector<std::string>* log = nullptr;
  void Record(const char* what) { log->push_back(what); }
  void OnPause(bool paused) override { Record(paused ? "pause" : "resume"); }
  void OnFocus(bool focused) override { Record(focused ? "focus" : "blur"); }
  void OnQuit() override { Record("quit"); }
};

// Gives each test its own world with a real 320x200 window and a spy component. Tests queue SDL
// events, step the world so the window system handles them, then read the input state, the screen
// or the spy's calls.
class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video part starts, so it has to be set before Open. The
    // final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowSettings s;
    s.width = 320;
    s.height = 200;
    std::string error;
    ASSERT_TRUE(window.Open(s, error)) << error;
    world->CreateNode("spy")->AddComponent<AppSpy>()->log = &calls;
    // This step must leave the call list empty, because the focus test compares the whole list.
    world.Step(1);
  }
  // Only queues the event; nothing reaches the world until the next Step.
  void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    // Relies on the test window having SDL id 1.
    e.window.windowID = SDL_GetWindowID(SDL_GetWindowFromID(1));
    SDL_PushEvent(&e);
  }

  // Declared before the world so that it is destroyed after it; the spy may still record while the
  // world is torn down.
  std::vector<std::string> calls;
  testing_support::HeadlessWorld world;
  // Bound from the world, so it must stay below it in the declaration order.
  engine::WindowSystem& window = world->GetSystem<engine::WindowSystem>();
};

TEST_F(WindowEvents, OpensAGl33ContextAndKnowsTheScreen) {
  EXPECT_TRUE(window.HasContext());
  EXPECT_EQ(window.GetScreen().width, 320);
  EXPECT_EQ(window.GetScreen().height, 200);
  EXPECT_EQ(window.GetScreen().safeArea.width, 320);
  EXPECT_EQ(window.DriverName(), "offscreen");
}

TEST_F(WindowEvents, CloseRequestsQuitAndComponentsHearQuitOnce) {
  Push(SDL_QUIT);
  // Both ways of closing arrive in the same frame, and together they still lead to one quit call.
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
  world.Step(1);
  EXPECT_TRUE(world->QuitRequested());
  world->Quit();
  world->Quit();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "quit"), 1);
}

TEST_F(WindowEvents, FocusAndMinimiseBecomeFocusAndPauseCalls) {
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);  // a second minimise is not a second pause
  world.Step(1);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
  world.Step(1);
  // Comparing the whole list checks the order as well as the absence of a second pause.
  EXPECT_EQ(calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(WindowEvents, KeysAndTheMouseBecomeInputWithYUp) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_a;
  SDL_PushEvent(&key);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10;
  click.button.y = 50;
  SDL_PushEvent(&click);
  world.Step(1);
  auto& input = engine::Input::Of(*world);
  EXPECT_TRUE(input.GetKeyDown(engine::Key::A));
  // The left mouse button appears as the touch with id 0.
  const engine::Touch* touch = input.FindTouch(0);
  ASSERT_NE(touch, nullptr);
  // SDL counts y from the top, so 50 in a window 200 high becomes 200 - 50 = 150.
  EXPECT_EQ(touch->position, engine::Vec2(10, 150));
}

TEST_F(WindowEvents, SdlsStandInDriverHasNoKeyboardUntilAKeyArrives) {
  auto& input = engine::Input::Of(*world);
  EXPECT_FALSE(input.HasKeyboard()) << "no display, nobody at a keyboard";
  input.Inject(engine::InputEvent::KeyDown(engine::Key::W));
  world.Step(1);
  EXPECT_FALSE(input.HasKeyboard()) << "a key from the queue (a test, the scripted player) is no keyboard";
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_a;
  // Unlike the injected key, this one comes in through SDL, and that is what counts as a keyboard.
  SDL_PushEvent(&key);
  world.Step(1);
  EXPECT_TRUE(input.HasKeyboard());
}

TEST_F(WindowEvents, LosingFocusReleasesHeldKeys) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&key);
  world.Step(1);
  // Without a key that is really held, the last check would pass for no reason.
  ASSERT_TRUE(engine::Input::Of(*world).GetKey(engine::Key::Space));
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
  world.Step(1);
  // The second step allows the release to land one frame after the focus event.
  world.Step(1);
  EXPECT_FALSE(engine::Input::Of(*world).GetKey(engine::Key::Space));
}

}  // namespace

namespace {

TEST_F(WindowEvents, ResizingTheWindowResizesTheScreen) {
  // Finds the window through the GL context that Open left current on this thread.
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  ASSERT_NE(w, nullptr);
  SDL_SetWindowSize(w, 400, 300);
  world.Step(1);
  EXPECT_EQ(window.GetScreen().width, 400);
  EXPECT_EQ(window.GetScreen().height, 300);
  // The safe area has to follow the new size and not keep the old 200.
  EXPECT_EQ(window.GetScreen().safeArea.height, 300);
}

}  // namespace
