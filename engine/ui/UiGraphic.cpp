// What every interface graphic shares.
#include "engine/ui/UiGraphic.h"

#include "engine/ui/UiRect.h"

namespace engine {

UiRect* UiGraphic::Rect() const { return GetComponent<UiRect>(); }

}  // namespace engine
