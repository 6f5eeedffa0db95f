// The configuration step of the initialisation.
#include "norvo/abtest/NConfigInit.h"

#include <memory>

#include "norvo/abtest/NorvoConfig.h"
#include "norvo/action/UnitAction.h"

namespace norvo {

NRoutine NConfigInit::Init() {
  auto update = std::make_shared<UnitAction<>>([] { NorvoConfig::UpdateFromWeb(); });
  update->Schedule();
  while (!update->Done() && !update->Exception()) co_yield nullptr;
}

}  // namespace norvo
