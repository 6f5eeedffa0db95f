// A one-line text field: a click focuses it, typed text and backspace edit it, Enter or a
// click elsewhere ends the edit. Typed text is shown literally, never as markup.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class TextInput : public Selectable {
 public:
  /// Where the value is shown (its markup is switched off).
  Handle<Text> textComponent;
  /// Shown while the value is empty.
  Handle<Node> placeholder;
  /// Characters at most; 0 for no limit.
  int characterLimit = 0;
  /// Called after each edit with the new value.
  UiEvent<const std::string&> onValueChanged;
  /// Called when the edit ends (Enter, or focus moving away).
  UiEvent<const std::string&> onEndEdit;

  const std::string& Value() const { return value; }
  void SetValue(std::string v);
  bool IsFocused() const { return focused; }

  void OnStart() override;
  void OnPointerClick(const PointerEvent&) override;
  void OnDeactivate() override;

  // Called by UiSystem while focused.
  void TypeText(const std::string& utf8);
  void Backspace();
  void Submit();
  void SetFocused(bool value);

  /// Scene field; use SetValue from code.
  std::string value;

 private:
  void Refresh();
  bool focused = false;
};

}  // namespace engine
