// The interface of a world: lays out every canvas for the screen, hit-tests pointers in draw
// order and sends widgets their pointer events, and routes typing to the focused text field.
// It works the same with or without a window.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class UiGraphic;
class TextInput;

/// The screen the interface lays out for: pixels, and the safe area (origin bottom left).
struct UiScreen {
  int width = 1920;
  int height = 1080;
  RectBox safeArea{{0, 0}, {1920, 1080}};
};

/// One graphic to draw, in draw order.
struct UiDrawItem {
  UiGraphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  /// Product of the alpha groups above it.
  float groupAlpha = 1;
  /// Hit by pointers (a raycast target under groups that block input).
  bool hittable = false;
};

enum class UiKey { Backspace, Enter, Escape };

/// Main thread only.
class UiSystem : public System {
 public:
  explicit UiSystem(World& world);
  ~UiSystem() override;
  static UiSystem& Of(World& world);

  /// After the platform's input (which runs at lower orders) so this frame's pointers are in.
  int Order() const override { return -800; }
  void OnInput(World& world) override;

  void SetScreen(const UiScreen& screen);
  /// A full-screen safe area of the given size.
  void SetScreenSize(int width, int height);
  const UiScreen& Screen() const { return screen; }

  /// Queues a pointer sample for the next frame's input phase (the window's touches arrive this
  /// way through UiRenderer; tests and the autoplay player call it directly).
  void FeedPointer(const PointerSample& sample) { pending.push_back(sample); }
  /// Typing for the focused text field, applied in the next input phase.
  void FeedText(std::string utf8) { pendingText += utf8; }
  void FeedKey(UiKey key) { pendingKeys.push_back(key); }

  /// Lays out every canvas now (the input phase does it every frame).
  void Layout();
  /// Graphics in draw order from the last layout: canvases by sort order, then tree order. Laid
  /// out again first when nodes or components came or went since, so no entry is stale.
  const std::vector<UiDrawItem>& DrawList();
  /// The topmost graphic that catches a pointer at a screen point, or null (by the last layout,
  /// refreshed as DrawList is).
  Node* HitTest(Vec2 screenPoint);

  /// What a pointer is over and whether it is pressed (for tests and tools).
  Node* HoveredBy(int pointerId) const;
  bool IsPressed(int pointerId) const;
  TextInput* FocusedInput() const;
  void Focus(TextInput* input);

 private:
  struct PointerRecord {
    Vec2 position{0};
    Vec2 pressPosition{0};
    bool pressed = false;
    Handle<Node> hovered;
    Handle<Node> press;
    Handle<Node> click;
    Handle<Node> drag;
  };
  void Process(const PointerSample& sample);
  void UpdateHover(PointerRecord& p, int id, Node* now);
  void Send(Node* node, PointerEventKind kind, const PointerRecord& p, int id, Vec2 delta);
  static Node* FindHandler(Node* from, PointerEventKind kind);

  World& world;
  UiScreen screen;
  std::vector<PointerSample> pending;
  std::string pendingText;
  std::vector<UiKey> pendingKeys;
  std::map<int, PointerRecord> pointers;
  std::vector<UiDrawItem> drawList;
  uint64_t drawListVersion = 0;
  std::unique_ptr<class UiPartsCache> parts;
  Handle<TextInput> focused;
};

}  // namespace engine
