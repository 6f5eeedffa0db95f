// Text field focus and editing.
#include "engine/ui/TextInput.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Typed text and backspace change the value only while the field is focused and interactable, then
// Refresh copies it to the text component and toggles the placeholder. Submit and deactivation
// give up focus through UiSystem instead of clearing the flag here.
void TextInput::OnStart() {
  if (textComponent.Get() == nullptr) textComponent = GetNode().GetComponentInChildren<Text>(true);
  Refresh();
}

void TextInput::SetValue(std::string v) {
  value = std::move(v);
  Refresh();
}

void TextInput::Refresh() {
  if (Text* t = textComponent.Get()) {
    t->richText = false;
    t->text = value;
  }
  if (Node* p = placeholder.Get()) p->SetActive(value.empty());
}

void TextInput::OnPointerClick(const PointerEvent&) {}

void TextInput::OnDeactivate() {
  if (focused) UiSystem::Of(GetWorld()).Focus(nullptr);
}

void TextInput::SetFocused(bool v) {
  if (v && !IsInteractable()) return;
  bool was = focused;
  focused = v;
  // Fires only on the change from focused to unfocused, so repeated calls with false end the edit
  // once.
  if (was && !v) onEndEdit.Invoke(value);
}

void TextInput::TypeText(const std::string& utf8) {
  if (!focused || !IsInteractable()) return;
  std::u32string current = DecodeUtf8(value);
  bool changed = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (c < 0x20 || c == 0x7F) continue;  // control characters are keys, not text
    // The limit counts code points, not bytes: with a limit of 3, typing "cde" after "ab" leaves
    // "abc".
    if (characterLimit > 0 && static_cast<int>(current.size()) >= characterLimit) break;
    current.push_back(c);
    changed = true;
  }
  if (!changed) return;
  std::string out;
  for (char32_t c : current) AppendUtf8(out, c);
  value = std::move(out);
  Refresh();
  onValueChanged.Invoke(value);
}

void TextInput::Backspace() {
  if (!focused || !IsInteractable() || value.empty()) return;
  std::u32string current = DecodeUtf8(value);
  // Working on code points removes a multi-byte character whole instead of leaving a broken
  // sequence.
  current.pop_back();
  std::string out;
  for (char32_t c : current) AppendUtf8(out, c);
  value = std::move(out);
  Refresh();
  onValueChanged.Invoke(value);
}

void TextInput::Submit() {
  if (focused) UiSystem::Of(GetWorld()).Focus(nullptr);
}

}  // namespace engine
