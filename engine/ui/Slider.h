// A slider: a value between a minimum and a maximum set by pressing or dragging along it.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class UiRect;

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  /// Grows from the left; false grows from the right.
  bool leftToRight = true;
  /// Stretched from the start up to the value.
  Handle<UiRect> fillRect;
  /// Placed at the value.
  Handle<UiRect> handleRect;
  UiEvent<float> onValueChanged;

  float Value() const { return value; }
  /// Clamped (and rounded with wholeNumbers); listeners hear it when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0..1 between the minimum and the maximum.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void OnStart() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;

  /// Scene field; use SetValue from code.
  float value = 0;

 private:
  void Set(float v, bool notify);
  void FromPointer(const PointerEvent& e);
  void UpdateVisuals();
};

}  // namespace engine
