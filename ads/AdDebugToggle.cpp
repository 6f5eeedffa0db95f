// AdDebugToggle: the console command that opens the second network's ad inspector.
#include "ads/AdDebugToggle.h"

#include "ads/appopen/AppOpenAdManager.h"
#include "engine/core/World.h"

namespace Lumo {

void AdDebugToggle::ActiveDebugInspector() { AppOpenAdManager::Instance().OpenAdInspector(); }

void AdDebugToggle::RegisterCommand(engine::World& world) {
  world.Console().AddCommand("adinspector", "adinspector: opens the second ad network's ad inspector",
                             [](const std::vector<std::string>&) {
                               ActiveDebugInspector();
                               return std::string("ad inspector opened");
                             });
}

}  // namespace Lumo
