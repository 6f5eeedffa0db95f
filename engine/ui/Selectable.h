// Base of the widgets a player operates (buttons, sliders, toggles, text fields): the
// interactable switch, colour feedback on the graphic of the same node, and listeners.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class UiGraphic;

struct SelectableColors {
  Color normal{1, 1, 1, 1};
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// Listeners called in the order they were added.
template <class... A>
class UiEvent {
 public:
  void Add(std::function<void(A...)> listener) { listeners.push_back(std::move(listener)); }
  void Clear() { listeners.clear(); }
  size_t Count() const { return listeners.size(); }
  void Invoke(A... args) const {
    // A listener may add or clear listeners; call the ones present when the event fired.
    auto copy = listeners;
    for (auto& l : copy) l(args...);
  }

 private:
  std::vector<std::function<void(A...)>> listeners;
};

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  /// Tints the graphic on the same node by state; off leaves its colour alone.
  bool tint = true;
  SelectableColors colors;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  /// Own switch and every alpha group above.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed; }
  bool IsHovered() const { return hovered; }

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerEnter(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  void OnFrame() override;

 private:
  bool pressed = false;
  bool hovered = false;
  // The graphic on the same node, found on first use.
  Handle<UiGraphic> graphic;
  bool graphicLooked = false;
};

}  // namespace engine
