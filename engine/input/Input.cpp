// Applies queued input events at the start of each frame.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/World.h"

namespace engine {

namespace {

// Turns a queue of input events into the state that components read for one frame, and maps keys
// to names and back. OnInput first wipes what lasts a single frame, then asks who holds the
// keyboard, takes the queue, and passes each event to Apply or holds it back for the next frame.
// Apply is where events change the held state, the one-frame press and release flags, and the
// touch list. ReleaseAll works through the same queue, so its effect shows only after the next
// OnInput.
struct NamedKey {
  const char* name;
  Key key;
};

// The array size must match the entries, since a spare one would have a null name for KeyFromName
// to compare with. Where two names share a key, the earlier is the one KeyName returns: "Return"
// reads as Key::Enter, which is written back as "Enter".
constexpr std::array<NamedKey, 30> kNamedKeys{{
    {"Space", Key::Space},         {"Enter", Key::Enter},           {"Escape", Key::Escape},
    {"Backspace", Key::Backspace}, {"Tab", Key::Tab},               {"Delete", Key::Delete},
    {"Left", Key::Left},           {"Right", Key::Right},           {"Up", Key::Up},
    {"Down", Key::Down},           {"LeftShift", Key::LeftShift},   {"RightShift", Key::RightShift},
    {"LeftControl", Key::LeftControl}, {"RightControl", Key::RightControl}, {"LeftAlt", Key::LeftAlt},
    {"RightAlt", Key::RightAlt},   {"F1", Key::F1},                 {"F2", Key::F2},
    {"F3", Key::F3},               {"F4", Key::F4},                 {"F5", Key::F5},
    {"F6", Key::F6},               {"F7", Key::F7},                 {"F8", Key::F8},
    {"F9", Key::F9},               {"F10", Key::F10},               {"F11", Key::F11},
    {"F12", Key::F12},             {"Backquote", Key::Backquote},   {"Return", Key::Enter},
}};

}  // namespace

// Single letters match in either case, while the longer names must match exactly.
Key KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Relies on the letters being consecutive in Key: "w" becomes 'W', 22 places after A. The
    // digits need the same.
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
  }
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.name) return k.key;
  }
  return Key::Unknown;
}

// Letters and digits are computed and the rest come from the table. A key with no entry gives an
// empty string.
std::string KeyName(Key key) {
  const auto k = static_cast<int>(key);
  if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + (k - static_cast<int>(Key::A))));
  if (key >= Key::Num0 && key <= Key::Num9) return std::string(1, static_cast<char>('0' + (k - static_cast<int>(Key::Num0))));
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return named.name;
  }
  return {};
}

Input& Input::Of(World& world) { return world.GetSystem<Input>(); }

bool Input::AnyKeyDown() const {
  for (size_t i = 0; i < down.size(); ++i) {
    // Goes through GetKeyDown, so hidden keys, and all keys while the keyboard is held, do not
    // count.
    if (GetKeyDown(static_cast<Key>(i))) return true;
  }
  return false;
}

// The pointer leads into the touch list and must not be kept past the next OnInput, which erases
// and adds entries.
const Touch* Input::FindTouch(int id) const {
  for (const Touch& t : touches) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

// Only queues events, so the lists looped over here do not change meanwhile. Touches that have
// already finished are skipped, as the next OnInput drops them anyway.
void Input::ReleaseAll() {
  for (size_t i = 0; i < held.size(); ++i) {
    if (held[i]) Inject(InputEvent::KeyUp(static_cast<Key>(i)));
  }
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) Inject(InputEvent::PointerCancel(t.id));
  }
  for (size_t b = 0; b < 2; ++b) {
    if (mouseHeld[b]) Inject(InputEvent::MouseUp(static_cast<MouseButton>(b)));
  }
}

void Input::OnInput(World&) {
  // Last frame's ends are gone; what stays is stationary until an event says otherwise.
  std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches) {
    t.phase = TouchPhase::Stationary;
    t.delta = Vec2(0);
  }
  // Press and release flags last one frame; the held flags are left alone, as only events change
  // them.
  std::fill(down.begin(), down.end(), false);
  std::fill(up.begin(), up.end(), false);
  // A hidden key shows its release to nobody; from the frame after, it is a plain key again.
  for (size_t i = 0; i < hidden.size(); ++i) hidden[i] = hidden[i] && held[i];
  // Must come before the events are applied, because Apply hides a key according to this answer.
  // With a holder set, it overwrites whatever HoldKeyboard stored.
  if (keyboardHolder) keyboardHeld = keyboardHolder();
  text.clear();
  for (size_t b = 0; b < 2; ++b) mouseDown[b] = mouseUp[b] = false;
  mouseMotion = Vec2(0);

  // Leaves the member queue empty, so an event injected by the hook waits for the next frame
  // instead of changing the list being walked.
  std::vector<InputEvent> events = std::exchange(queue, {});
  if (queueHook) queueHook(events);
  std::vector<InputEvent> later;
  for (InputEvent& e : events) {
    // A touch that begins and ends within one frame shows Began now and Ended next frame, so
    // no reader misses either phase; a key pressed and released within a frame reports both.
    bool endsFreshTouch = false;
    if (e.kind == InputEvent::Kind::PointerUp || e.kind == InputEvent::Kind::PointerCancel) {
      // Looked up per event, since an earlier event in this same loop may have just created the
      // touch.
      const Touch* t = FindTouch(e.pointer);
      endsFreshTouch = t != nullptr && t->phase == TouchPhase::Began;
    }
    // Once one event of a pointer is held back, its later ones must wait too, or they would
    // overtake it. Other pointers are not delayed.
    bool afterDeferred = std::any_of(later.begin(), later.end(), [&](const InputEvent& l) {
      return (l.kind == InputEvent::Kind::PointerDown || l.kind == InputEvent::Kind::PointerMove ||
              l.kind == InputEvent::Kind::PointerUp || l.kind == InputEvent::Kind::PointerCancel) &&
             l.pointer == e.pointer;
    });
    bool pointerEvent = e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerMove ||
                        e.kind == InputEvent::Kind::PointerUp || e.kind == InputEvent::Kind::PointerCancel;
    if (endsFreshTouch || (pointerEvent && afterDeferred)) {
      later.push_back(std::move(e));
      continue;
    }
    Apply(e);
  }
  // Held-back events go in front of anything injected meanwhile, which keeps them in order of
  // arrival.
  queue.insert(queue.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
}

// The first switch finishes key, text and mouse button or motion events and returns. Pointer
// events fall out of it to the touch handling below.
void Input::Apply(const InputEvent& e) {
  auto index = static_cast<size_t>(e.key);
  switch (e.kind) {
    case InputEvent::Kind::KeyDown:
      // Keeps values outside the key range from indexing the flag lists.
      if (e.key == Key::Unknown || index >= held.size()) return;
      if (!held[index]) down[index] = true;  // repeats while held are not new presses
      held[index] = true;
      // The mark outlasts the hold: a key pressed while a console is open stays hidden after it
      // closes, until the key is released.
      if (KeyboardHeld()) hidden[index] = true;
      return;
    case InputEvent::Kind::KeyUp:
      if (e.key == Key::Unknown || index >= held.size()) return;
      // A release without a recorded press reports nothing.
      if (held[index]) up[index] = true;
      held[index] = false;
      return;
    case InputEvent::Kind::Text:
      text += e.text;
      return;
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp: {
      // For these events the pointer field carries the button number, used below as an index into
      // two-element arrays.
      if (e.pointer < 0 || e.pointer > 1) return;
      const auto b = static_cast<size_t>(e.pointer);
      const bool pressed = e.kind == InputEvent::Kind::MouseDown;
      // Flags are set only when the state changes, so a click within one frame sets both the down
      // and the up flag, yet ends as not held.
      if (pressed && !mouseHeld[b]) mouseDown[b] = true;
      if (!pressed && mouseHeld[b]) mouseUp[b] = true;
      mouseHeld[b] = pressed;
      return;
    }
    case InputEvent::Kind::MouseMotion:
      // Summed, as several motions can arrive in one frame.
      mouseMotion += e.position;
      return;
    default:
      break;
  }

  // A cancel event carries no real position, so using it would make the mouse position jump.
  if (e.pointer == 0 && e.kind != InputEvent::Kind::PointerCancel) mousePosition = e.position;
  auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == e.pointer; });
  switch (e.kind) {
    case InputEvent::Kind::PointerDown:
      if (it == touches.end()) {
        touches.push_back(Touch{e.pointer, e.position, Vec2(0), TouchPhase::Began});
      } else {
        // A second press for a known id adds no duplicate touch; it only moves the one there.
        it->delta += e.position - it->position;
        it->position = e.position;
      }
      return;
    case InputEvent::Kind::PointerMove:
      if (it == touches.end()) return;  // a hovering mouse is a position, not a touch
      // Steps add up over the frame: moves from 10 to 12 to 15 give a delta of 5.
      it->delta += e.position - it->position;
      it->position = e.position;
      // A touch that starts and moves in one frame still reads as Began, with the movement visible
      // in its delta.
      if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
      return;
    case InputEvent::Kind::PointerUp:
      if (it == touches.end()) return;
      it->delta += e.position - it->position;
      it->position = e.position;
      // The touch stays listed so that readers can see the end; the next OnInput removes it.
      it->phase = TouchPhase::Ended;
      return;
    case InputEvent::Kind::PointerCancel:
      // Position and delta stay as they were, since the event has none to give.
      if (it != touches.end()) it->phase = TouchPhase::Canceled;
      return;
    default:
      return;
  }
}

}  // namespace engine
