// Window input into the interface, and the interface and console drawn over the cameras.
#include "engine/ui/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ConsoleOverlay.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/detail/ConsolePainter.h"
#include "engine/ui/detail/UiPainter.h"
#include "engine/window/WindowSystem.h"

namespace engine {
namespace {

PointerPhase PhaseOf(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return PointerPhase::Began;
    case TouchPhase::Moved: return PointerPhase::Moved;
    case TouchPhase::Stationary: return PointerPhase::Stationary;
    case TouchPhase::Ended: return PointerPhase::Ended;
    case TouchPhase::Canceled: return PointerPhase::Canceled;
  }
  // A value outside the five cases ends up here and is reported as a canceled pointer.
  return PointerPhase::Canceled;
}

// Null when the world's console is of another type, so callers test the result before using it.
ConsoleOverlay* OverlayOf(World& world) { return dynamic_cast<ConsoleOverlay*>(&world.Console()); }

/// The open console or a focused text field: either takes the keys from the game.
bool TypingTakesKeyboard(World& world) {
  ConsoleOverlay* console = OverlayOf(world);
  return (console != nullptr && console->IsStarted() && console->Visible()) || UiSystem::Of(world).FocusedInput() != nullptr;
}

}  // namespace

UiRenderer::UiRenderer(World& w) : world(w) {
  w.GetSystem<Renderer>().AddOverlay(this, 100);
  // Asked only while frames run, so it holds the world, not this system.
  Input::Of(w).SetKeyboardHolder([&w] { return TypingTakesKeyboard(w); });
}

// Defined here because the unique_ptr members need the complete painter types, which the header
// only forward-declares.
UiRenderer::~UiRenderer() = default;

// The steps depend on their order: the screen size is set before pointers are fed, and the console
// toggle is handled before the keyboard is held and typing is routed. Typing then goes either to
// the console or to the interface, not to both in one frame.
void UiRenderer::OnInput(World& w) {
  UiSystem& ui = UiSystem::Of(w);
  if (WindowSystem* window = w.FindSystem<WindowSystem>()) {
    const Screen& s = window->GetScreen();
    UiScreen screen;
    screen.width = s.width;
    screen.height = s.height;
    // Turns origin and size into two corners: x 40 with width 1000 becomes min.x 40 and max.x
    // 1040.
    screen.safeArea = {{static_cast<float>(s.safeArea.x), static_cast<float>(s.safeArea.y)},
                       {static_cast<float>(s.safeArea.x + s.safeArea.width), static_cast<float>(s.safeArea.y + s.safeArea.height)}};
    ui.SetScreen(screen);
  }
  Input& input = Input::Of(w);
  ConsoleOverlay* console = OverlayOf(w);
  if (console != nullptr && console->IsStarted() && input.TypingKeyDown(Key::Backquote)) console->ToggleVisible();
  // Read after the toggle, so the frame that opens the console already sends its typing there.
  const bool consoleTyping = console != nullptr && console->IsStarted() && console->Visible();
  // Whatever takes typing holds the keyboard for this frame: the game reads no keys meanwhile.
  input.HoldKeyboard(TypingTakesKeyboard(w));
  for (const Touch& t : input.Touches()) ui.FeedPointer({t.id, t.position, PhaseOf(t.phase)});
  // A mouse over the screen with no button down hovers.
  if (input.FindTouch(0) == nullptr && input.MousePosition() != lastMouse) {
    // Updated only when a hover is fed, so a resting mouse sends nothing, and a drag that ends
    // elsewhere is followed by a hover at the new position.
    lastMouse = input.MousePosition();
    ui.FeedPointer({0, lastMouse, PointerPhase::Hover});
  }
  if (consoleTyping) {
    // The backquote that opened the console is not text.
    for (char c : input.TypingText()) {
      if (c != '`') console->input.push_back(c);
    }
    if (input.TypingKeyDown(Key::Backspace) && !console->input.empty()) {
      // Removes a whole code point rather than a byte: "aé" is three bytes but two code points, so
      // popping one leaves "a".
      std::u32string cps = DecodeUtf8(console->input);
      cps.pop_back();
      console->input.clear();
      for (char32_t cp : cps) AppendUtf8(console->input, cp);
    }
    // Comes after the text was appended, so characters typed in the same frame as Enter are part
    // of the submitted line.
    if (input.TypingKeyDown(Key::Enter)) console->SubmitInput();
    if (input.TypingKeyDown(Key::Escape)) console->SetVisible(false);
    // Keeps these keys from a text field that is still focused behind the console.
    return;
  }
  if (!input.TypingText().empty()) ui.FeedText(input.TypingText());
  if (input.TypingKeyDown(Key::Backspace)) ui.FeedKey(UiKey::Backspace);
  if (input.TypingKeyDown(Key::Enter)) ui.FeedKey(UiKey::Enter);
  if (input.TypingKeyDown(Key::Escape)) ui.FeedKey(UiKey::Escape);
}

// Painters are built on the first draw that needs them, not in the constructor.
void UiRenderer::DrawOverlay(World& w, int width, int height) {
  if (painterFailed) return;
  if (!painter) {
    painter = std::make_unique<detail::UiPainter>();
    if (!painter->Error().empty()) {
      log::Error("ui", "cannot draw the interface: {}", painter->Error());
      painter.reset();
      // Stops later frames from building the painter again and logging the same error each time.
      painterFailed = true;
      return;
    }
  }
  UiSystem& ui = UiSystem::Of(w);
  // Lay out again: the frame's components may have moved things since the input phase.
  ui.Layout();
  // Set once per painter; one rebuilt after ReleaseOverlayGpu starts without the callback and gets
  // it here.
  if (!painter->cameraTexture) {
    painter->cameraTexture = [&w](const CameraImage& shot) {
      const Node* n = shot.camera.Get();
      const Camera* cam = n != nullptr ? n->GetComponent<Camera>() : nullptr;
      // Texture 0 stands for a camera whose node is gone or has no Camera component.
      return cam != nullptr ? w.GetSystem<Renderer>().TextureOf(*cam).texture : 0u;
    };
  }
  // Drawn before the console, which therefore covers the interface.
  lastQuads = painter->Draw(ui.DrawList(), width, height);
  ConsoleOverlay* overlay = OverlayOf(w);
  if (overlay != nullptr && overlay->IsStarted() && overlay->Visible()) {
    if (!console) {
      console = std::make_unique<detail::ConsolePainter>();
      if (!console->Error().empty()) log::Error("ui", "console overlay: {}", console->Error());
    }
    // Unscaled time keeps the console independent of the game's time scale.
    console->Draw(*overlay, width, height, static_cast<float>(w.Time().unscaledDeltaTime));
  }
}

// The next DrawOverlay builds new painters as needed.
void UiRenderer::ReleaseOverlayGpu() {
  console.reset();
  painter.reset();
}

UiRenderer& ConnectUi(World& world, bool withConsole) {
  // Returning early means withConsole has no effect once the system exists.
  if (UiRenderer* existing = world.FindSystem<UiRenderer>()) return *existing;
  // A console that is already a ConsoleOverlay is kept; another type is replaced.
  if (withConsole && OverlayOf(world) == nullptr) world.SetConsole(std::make_unique<ConsoleOverlay>(world));
  return world.GetSystem<UiRenderer>();
}

}  // namespace engine
