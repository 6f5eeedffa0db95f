// Link clicks in rich text, handed to the device's address opener.
#include "engine/ui/LinkHandlerForText.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

void LinkHandlerForText::OnCreate() {
  text = GetComponent<Text>();
  if (!text) log::Warn("ui", "link handler on '{}' has no text beside it", GetNode().Name());
}

void LinkHandlerForText::OnPointerClick(const PointerEvent& e) {
  // Looks again in case the text was added after OnCreate.
  if (!text) text = GetComponent<Text>();
  const Text* label = text.Get();
  if (label == nullptr) return;
  const UiRect* rect = label->Rect();
  if (rect == nullptr || rect->LaidOutCanvas() == nullptr) return;
  // The event is in screen pixels while the lookup takes canvas units, so a rectangle without a
  // laid-out canvas cannot be tested and is left out above.
  std::string link = label->LinkAt(rect->LaidOutCanvas()->ToCanvas(e.position));
  if (link.empty()) return;
  // Recorded before the call, so it holds the clicked link whatever OpenUrl does with it.
  lastOpened = link;
  Device::OpenUrl(link);
}

}  // namespace engine
