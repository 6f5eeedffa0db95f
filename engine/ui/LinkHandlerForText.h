// Opens the link of rich text under a click (<link=https://...>) in the system's browser.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Text;

/// Links open through Device::OpenUrl, which refuses anything but web and store addresses and
/// only logs them in headless runs.
class LinkHandlerForText : public Component, public PointerHandler {
 public:
  void OnCreate() override;
  bool HandlesPointer(PointerEventKind kind) const override { return kind == PointerEventKind::Click; }
  void OnPointerClick(const PointerEvent& e) override;
  /// The link id last clicked, "" before the first.
  const std::string& LastOpened() const { return lastOpened; }

 private:
  Handle<Text> text;
  std::string lastOpened;
};

}  // namespace engine
