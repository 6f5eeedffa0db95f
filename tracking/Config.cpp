// Config: the rating mark and the app-open switch.
#include "tracking/Config.h"

#include "engine/settings/StoredSettings.h"

namespace Lumo {

void Config::SetRate() {
  auto& prefs = engine::StoredSettings::Global();
  prefs.SetInt(kRateKey, 1);
  prefs.Save();
}

void Config::ActiveShowPopupRate() { showInterOnPause = false; }

}  // namespace Lumo
