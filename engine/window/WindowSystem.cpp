// SDL window, GL context and the translation of SDL events into the engine's calls.
#include "engine/window/WindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/window/EglContext.h"

namespace engine {

namespace {

// Letters, digits and F keys are mapped by offset, so those runs of Key must stay contiguous and
// in SDL's order: SDLK_c is SDLK_a + 2 and becomes Key::A + 2. Other keys go through the table,
// and one missing there gives Key::Unknown.
Key KeyFromSdl(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  static const std::map<SDL_Keycode, Key> named{
      {SDLK_SPACE, Key::Space},       {SDLK_RETURN, Key::Enter},        {SDLK_ESCAPE, Key::Escape},
      {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab},           {SDLK_DELETE, Key::Delete},
      {SDLK_LEFT, Key::Left},         {SDLK_RIGHT, Key::Right},         {SDLK_UP, Key::Up},
      {SDLK_DOWN, Key::Down},         {SDLK_LSHIFT, Key::LeftShift},    {SDLK_RSHIFT, Key::RightShift},
      {SDLK_LCTRL, Key::LeftControl}, {SDLK_RCTRL, Key::RightControl},  {SDLK_LALT, Key::LeftAlt},
      {SDLK_RALT, Key::RightAlt},     {SDLK_BACKQUOTE, Key::Backquote}, {SDLK_KP_ENTER, Key::Enter},
  };
  auto it = named.find(code);
  return it == named.end() ? Key::Unknown : it->second;
}

// Fingers get small stable ids from 1 up while they touch; 0 is the mouse.
int PointerIdForFinger(SDL_FingerID finger, bool release) {
  // Shared by all calls for the life of the process; an id is free for another finger once its
  // holder lifts.
  static std::map<SDL_FingerID, int> ids;
  auto it = ids.find(finger);
  int id = 0;
  if (it != ids.end()) {
    id = it->second;
  } else {
    id = 1;
    // Raising the id can collide with an entry already passed, so the scan repeats until a whole
    // pass finds no match. With 2 and then 1 in map order, the first pass ends at 2, the second at
    // 3, and the third confirms 3.
    for (bool taken = true; taken;) {
      taken = false;
      for (const auto& [f, used] : ids) {
        if (used == id) {
          taken = true;
          ++id;
        }
      }
    }
    ids[finger] = id;
  }
  // Dropped only after the id was read, so the lifting finger's last event still carries the id it
  // went down with.
  if (release) ids.erase(finger);
  return id;
}

}  // namespace

WindowSystem::WindowSystem(World& w) : world(w) {}

WindowSystem::~WindowSystem() { Close(); }

bool WindowSystem::Open(const WindowSettings& wanted, std::string& error) {
  // Reopening replaces whatever is open, a window or an offscreen context, so the two never exist
  // together.
  Close();
  settings = wanted;
  bool opened = false;
  // Video drivers print what they probe on the way; only a window that cannot open counts, and
  // the caller says so once, with the last thing they printed.
  const std::string printed = log::Quietly([&] { opened = OpenWindow(error); });
  if (!opened && !log::LastLine(printed).empty()) error += " (" + log::LastLine(printed) + ")";
  return opened;
}

bool WindowSystem::OpenWindow(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video start failed: ") + SDL_GetError();
    return false;
  }
  // Set at once so that Close() on a later failure also shuts the SDL subsystems down.
  sdlVideo = true;
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* w = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, flags);
  if (w == nullptr) {
    // The SDL message is copied before Close(), whose own SDL calls could replace it.
    error = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  // Stored before the context is tried, so a failure there lets Close() destroy the window.
  window = w;
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (ctx == nullptr) {
    error = std::string("cannot create a GL 3.3 core context: ") + SDL_GetError();
    Close();
    return false;
  }
  glContext = ctx;
  // Applies to the current context, which SDL_GL_CreateContext has just set.
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  if (!LoadGlFunctions(error)) {
    Close();
    return false;
  }
  int dw = 0;
  int dh = 0;
  // With high DPI allowed the drawable can be larger than the window asked for: 1280x720 at double
  // density gives 2560x1440. The screen is kept in drawable pixels.
  SDL_GL_GetDrawableSize(w, &dw, &dh);
  UpdateScreen(dw, dh);
  SDL_StartTextInput();
  // A desktop window comes with a keyboard (a phone's backend would ask its platform); SDL's
  // stand-in driver for no display has nobody at it.
  Input::Of(world).SetHasKeyboard(DriverName() != "offscreen");
  log::Info("window", "opened {}x{} on the '{}' video driver", dw, dh, DriverName());
  return true;
}

bool WindowSystem::OpenOffscreen(const WindowSettings& wanted, std::string& error) {
  Close();
  settings = wanted;
  auto egl = std::make_unique<EglContext>();
  if (!egl->Create(error)) return false;
  // Kept only once creation succeeded, so after a failure HasContext() stays false.
  offscreen = std::move(egl);
  Input::Of(world).SetHasKeyboard(false);
  UpdateScreen(settings.width, settings.height);
  log::Info("window", "offscreen GL context, {}x{}", settings.width, settings.height);
  return true;
}

// Tears down in reverse order of opening: context, window, then SDL. Each step checks and clears
// its own member, so this also works on a half-finished open and when called twice.
void WindowSystem::Close() {
  if (glContext != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext));
  glContext = nullptr;
  if (window != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(window));
  window = nullptr;
  if (sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlVideo = false;
  offscreen.reset();
}

void WindowSystem::Present() {
  if (window != nullptr) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

void WindowSystem::SetScreenSize(int width, int height) {
  VEXA_ASSERT(width > 0 && height > 0, "the screen needs a positive size");
  // Remembers the size and updates the screen, but does not resize an SDL window; a later size
  // event would overwrite the screen's size.
  settings.width = width;
  settings.height = height;
  UpdateScreen(width, height);
}

std::string WindowSystem::DriverName() const {
  if (offscreen) return "egl-surfaceless";
  if (window == nullptr) return {};
  const char* name = SDL_GetCurrentVideoDriver();
  return name == nullptr ? std::string() : name;
}

void WindowSystem::UpdateScreen(int width, int height) {
  screen.width = width;
  screen.height = height;
  screen.safeArea.x = settings.safeInsetLeft;
  screen.safeArea.y = settings.safeInsetBottom;
  // Insets of 40 left and 40 right on a width of 1280 leave x 40 and width 1200. Insets wider than
  // the screen give 0, not a negative size.
  screen.safeArea.width = std::max(0, width - settings.safeInsetLeft - settings.safeInsetRight);
  screen.safeArea.height = std::max(0, height - settings.safeInsetBottom - settings.safeInsetTop);
}

void WindowSystem::OnInput(World& w) {
  // An offscreen context never starts SDL video, so there are no events to poll.
  if (!sdlVideo) return;
  // The window holds a captured mouse: hidden, kept inside, reporting relative motion.
  const bool captured = Input::Of(w).MouseCaptured() && window != nullptr;
  // Called only on a change, because SDL discards pending mouse motion when the mode is set.
  if (captured != (SDL_GetRelativeMouseMode() == SDL_TRUE)) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(w, &event);
}

void WindowSystem::HandleEvent(World& w, const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  Input& input = Input::Of(w);
  // SDL pixels have y down; the engine's screen has y up.
  auto toScreen = [&](int x, int y) {
    // Mouse events use window units, the screen drawable pixels. For a 1280 wide window with a
    // 2560x1440 drawable the scale is 2, and (100, 50) becomes (200, 1340).
    float scale = 1.0f;
    if (window != nullptr) {
      int ww = 0;
      int wh = 0;
      SDL_GetWindowSize(static_cast<SDL_Window*>(window), &ww, &wh);
      if (ww > 0) scale = static_cast<float>(screen.width) / static_cast<float>(ww);
    }
    return Vec2(static_cast<float>(x) * scale, static_cast<float>(screen.height) - static_cast<float>(y) * scale);
  };
  switch (e.type) {
    case SDL_QUIT:
      // SDL follows the closing of the last window with SDL_QUIT, so both cases check for an
      // earlier request.
      if (!w.QuitRequested()) w.RequestQuit();
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      w.InjectPause(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      w.InjectPause(false);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (!w.QuitRequested()) w.RequestQuit();
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          w.InjectFocus(true);
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys let go while another window has the focus send no event here, so held input is
          // released before the world hears of the loss.
          input.ReleaseAll();
          w.InjectFocus(false);
          return;
        case SDL_WINDOWEVENT_MINIMIZED:
          // The flag pairs each pause with one resume: maximising a window that was not minimised
          // must not unpause the world.
          if (!minimised) w.InjectPause(true);
          minimised = true;
          return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (minimised) w.InjectPause(false);
          minimised = false;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          // The event's size is in window units and serves only as a fallback; the drawable size
          // replaces it.
          int dw = e.window.data1;
          int dh = e.window.data2;
          if (window != nullptr) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &dw, &dh);
          UpdateScreen(dw, dh);
          return;
        }
        default:
          return;
      }
    case SDL_KEYDOWN:
      input.SetHasKeyboard(true);
      // Auto-repeat is dropped for key presses, while repeated characters still arrive through
      // SDL_TEXTINPUT.
      if (e.key.repeat == 0) input.Inject(InputEvent::KeyDown(KeyFromSdl(e.key.keysym.sym)));
      return;
    case SDL_KEYUP:
      input.Inject(InputEvent::KeyUp(KeyFromSdl(e.key.keysym.sym)));
      return;
    case SDL_TEXTINPUT:
      input.Inject(InputEvent::Text(e.text.text));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also makes mouse events out of touches; without this a finger would act both as its
      // own pointer and as pointer 0.
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_RIGHT) {
        input.Inject(down ? InputEvent::MouseDown(MouseButton::Right) : InputEvent::MouseUp(MouseButton::Right));
      } else if (e.button.button == SDL_BUTTON_LEFT && input.MouseCaptured()) {
        // A captured mouse has no meaningful position, so the left button is sent as a plain
        // button instead of pointer 0.
        input.Inject(down ? InputEvent::MouseDown(MouseButton::Left) : InputEvent::MouseUp(MouseButton::Left));
      } else if (e.button.button == SDL_BUTTON_LEFT) {
        const Vec2 p = toScreen(e.button.x, e.button.y);
        input.Inject(down ? InputEvent::PointerDown(0, p) : InputEvent::PointerUp(0, p));
      }
      return;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      if (input.MouseCaptured()) {
        // Relative motion skips the drawable scale; only y is flipped, to point up.
        input.Inject(InputEvent::MouseMotion(Vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel))));
      } else {
        input.Inject(InputEvent::PointerMove(0, toScreen(e.motion.x, e.motion.y)));
      }
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window with y down: (0.25, 0.25) on a 1280x720
      // screen becomes (320, 540).
      Vec2 p(e.tfinger.x * static_cast<float>(screen.width), (1.0f - e.tfinger.y) * static_cast<float>(screen.height));
      int id = PointerIdForFinger(e.tfinger.fingerId, e.type == SDL_FINGERUP);
      if (e.type == SDL_FINGERDOWN) input.Inject(InputEvent::PointerDown(id, p));
      if (e.type == SDL_FINGERMOTION) input.Inject(InputEvent::PointerMove(id, p));
      if (e.type == SDL_FINGERUP) input.Inject(InputEvent::PointerUp(id, p));
      return;
    }
    default:
      return;
  }
}

}  // namespace engine
