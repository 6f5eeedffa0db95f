// The player's input for the current frame: touches with ids and phases, keys, typed text.
//
// Every source (the window, tests, the autoplay player) feeds the same queue of InputEvents;
// the queue is applied at the start of each frame, so components see one consistent state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

enum class Key : uint16_t {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Enter, Escape, Backspace, Tab, Delete,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Backquote,
  Count
};

/// The key with a name like "W", "Space", "Escape", "F1"; Key::Unknown when there is none.
Key KeyFromName(std::string_view name);
/// The name KeyFromName reads back as `key` ("" for Key::Unknown).
std::string KeyName(Key key);

/// The mouse's buttons besides the pointer: the left one is touch 0 unless the mouse is captured.
enum class MouseButton : uint8_t { Left = 0, Right = 1 };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  /// 0 is the mouse; fingers get their own ids for as long as they touch.
  int id = 0;
  /// Screen pixels, origin at the bottom left (y up), like the interface.
  Vec2 position{0};
  /// Movement since the last frame.
  Vec2 delta{0};
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, PointerCancel, Text, MouseDown, MouseUp, MouseMotion };
  Kind kind = Kind::KeyDown;
  Key key = Key::Unknown;
  int pointer = 0;
  Vec2 position{0};
  std::string text;

  static InputEvent KeyDown(Key k) { return {Kind::KeyDown, k, 0, {}, {}}; }
  static InputEvent KeyUp(Key k) { return {Kind::KeyUp, k, 0, {}, {}}; }
  static InputEvent PointerDown(int id, Vec2 p) { return {Kind::PointerDown, Key::Unknown, id, p, {}}; }
  static InputEvent PointerMove(int id, Vec2 p) { return {Kind::PointerMove, Key::Unknown, id, p, {}}; }
  static InputEvent PointerUp(int id, Vec2 p) { return {Kind::PointerUp, Key::Unknown, id, p, {}}; }
  static InputEvent PointerCancel(int id) { return {Kind::PointerCancel, Key::Unknown, id, {}, {}}; }
  static InputEvent Text(std::string t) { return {Kind::Text, Key::Unknown, 0, {}, std::move(t)}; }
  /// A mouse button as a button, not a touch (the right one always; the left one while captured).
  static InputEvent MouseDown(MouseButton b) { return {Kind::MouseDown, Key::Unknown, static_cast<int>(b), {}, {}}; }
  static InputEvent MouseUp(MouseButton b) { return {Kind::MouseUp, Key::Unknown, static_cast<int>(b), {}, {}}; }
  /// Relative motion of a captured mouse, pixels (y up).
  static InputEvent MouseMotion(Vec2 delta) { return {Kind::MouseMotion, Key::Unknown, 0, delta, {}}; }
};

/// The world's input state; get it with world.GetSystem<Input>() or Input::Of(world).
/// Main thread only.
class Input : public System {
 public:
  explicit Input(World&) {}
  static Input& Of(World& world);

  /// Runs after the window has polled its events (the window's order is lower).
  int Order() const override { return -900; }
  void OnInput(World& world) override;

  /// Queues an event for the next frame: the path the window, tests and the autoplay player share.
  void Inject(InputEvent event) { queue.push_back(std::move(event)); }
  /// Sees (and may replace) each frame's queued events just before they are applied, in order:
  /// a recording copies them, a replay puts the recorded ones in their place.
  using QueueHook = std::function<void(std::vector<InputEvent>& events)>;
  void SetQueueHook(QueueHook hook) { queueHook = std::move(hook); }

  // Keys. While something holds the keyboard (HoldKeyboard) these read as if no key were
  // touched, and a key pressed meanwhile stays hidden until it is released.
  /// True in the frame the key went down.
  bool GetKeyDown(Key key) const { return Bit(down, key) && !Hidden(key); }
  /// True while the key is held: from the frame it went down until the frame it went up.
  bool GetKey(Key key) const { return Bit(held, key) && !Hidden(key); }
  /// True in the frame the key was released.
  bool GetKeyUp(Key key) const { return Bit(up, key) && !Hidden(key); }
  bool AnyKeyDown() const;

  /// Whether the player has a keyboard to press: the window says so (a desktop window has one,
  /// and any key from the platform shows one is there); headless and offscreen runs have none.
  /// Keys injected into the queue count either way; this only decides what the game shows.
  bool HasKeyboard() const { return hasKeyboard; }
  void SetHasKeyboard(bool value) { hasKeyboard = value; }

  /// The open console or a focused text field takes the keyboard: every key and all typed text
  /// go to it alone until it lets go. The holder reads them with the Typing... calls.
  void HoldKeyboard(bool hold) { keyboardHeld = hold; }
  /// Asked at the start of every frame, before its keys are applied, whether something holds the
  /// keyboard: a focus given or taken between frames counts from the next key on.
  void SetKeyboardHolder(std::function<bool()> holder) { keyboardHolder = std::move(holder); }
  bool KeyboardHeld() const { return keyboardHeld || keyboardTakers > 0; }
  /// Something over the whole app (an advertisement) takes the keyboard until it lets go, whatever
  /// the holder says; it reads the keys with the Typing... calls. Each take needs one release.
  void TakeKeyboard() { ++keyboardTakers; }
  void ReleaseKeyboard() {
    if (keyboardTakers > 0) --keyboardTakers;
  }
  /// The keyboard as it is, for the holder.
  bool TypingKeyDown(Key key) const { return Bit(down, key); }
  const std::string& TypingText() const { return text; }

  // Touches; the mouse is touch 0.
  const std::vector<Touch>& Touches() const { return touches; }
  size_t TouchCount() const { return touches.size(); }
  /// The touch with this id this frame, or null.
  const Touch* FindTouch(int id) const;
  /// Last known position of the pointer with id 0 (the mouse), pressed or not.
  Vec2 MousePosition() const { return mousePosition; }
  bool GetMouseButton() const { return FindTouch(0) != nullptr && FindTouch(0)->phase != TouchPhase::Ended; }

  // Mouse buttons and relative motion.
  bool GetMouseButtonDown(MouseButton b) const { return mouseDown[static_cast<size_t>(b)]; }
  bool GetMouseButtonHeld(MouseButton b) const { return mouseHeld[static_cast<size_t>(b)]; }
  bool GetMouseButtonUp(MouseButton b) const { return mouseUp[static_cast<size_t>(b)]; }
  /// Relative motion of the captured mouse this frame, pixels (y up).
  Vec2 MouseMotion() const { return mouseMotion; }
  /// Captured, the mouse is hidden and held by the window and reports relative motion; without a
  /// window this is only a flag.
  void SetMouseCaptured(bool value) { mouseCaptured = value; }
  bool MouseCaptured() const { return mouseCaptured; }

  /// Text typed this frame (UTF-8); nothing while the keyboard is held.
  const std::string& TextThisFrame() const { return KeyboardHeld() ? noText : text; }

  /// Forgets held keys and touches (focus loss): held keys report up, touches are cancelled.
  void ReleaseAll();

 private:
  static bool Bit(const std::vector<bool>& bits, Key key) { return bits[static_cast<size_t>(key)]; }
  bool Hidden(Key key) const { return KeyboardHeld() || Bit(hidden, key); }
  void Apply(const InputEvent& e);

  std::vector<InputEvent> queue;
  QueueHook queueHook;
  std::vector<bool> down = std::vector<bool>(static_cast<size_t>(Key::Count), false);
  std::vector<bool> held = std::vector<bool>(static_cast<size_t>(Key::Count), false);
  std::vector<bool> up = std::vector<bool>(static_cast<size_t>(Key::Count), false);
  std::vector<Touch> touches;
  Vec2 mousePosition{0};
  std::string text;
  const std::string noText;
  bool keyboardHeld = false;
  int keyboardTakers = 0;
  bool hasKeyboard = false;
  std::function<bool()> keyboardHolder;
  /// Keys that went down while the keyboard was held, hidden from the game until released.
  std::vector<bool> hidden = std::vector<bool>(static_cast<size_t>(Key::Count), false);
  bool mouseDown[2] = {false, false};
  bool mouseHeld[2] = {false, false};
  bool mouseUp[2] = {false, false};
  Vec2 mouseMotion{0};
  bool mouseCaptured = false;
};

}  // namespace engine
