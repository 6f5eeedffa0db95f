// Opens the link of rich text under a click (<link=https://...>) in the system's browser.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Text;

class LinkHandlerForText : public Component, public PointerHandler {
 public:
  using UrlOpener = std::function<void(const std::string& url)>;

  void OnCreate() override;
  bool HandlesPointer(PointerEventKind kind) const override { return kind == PointerEventKind::Click; }
  void OnPointerClick(const PointerEvent& e) override;
  /// The link id last opened, "" before the first.
  const std::string& LastOpened() const { return lastOpened; }

  /// Replaces how addresses are opened (tests, platforms); null restores the default, which
  /// starts the desktop's opener for http and https addresses only.
  static void SetUrlOpener(UrlOpener opener);
  /// Opens an address through the current opener.
  static void OpenUrl(const std::string& url);

 private:
  Text* text = nullptr;
  std::string lastOpened;
};

}  // namespace engine
