// The checkpoints' and the development panels' scene fields, with the checks that refuse bad values.
#include "game/level/checkpoints/RegisterCheckpointComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/fx/FxComponents.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/level/checkpoints/CheckPointObject.h"
#include "game/level/checkpoints/DevPanels.h"
#include "game/level/checkpoints/LosePanel.h"
#include "game/player/RegisterPlayerComponents.h"

namespace Lumo {

void RegisterCheckpointComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // CheckPointObject is the first type registered below, so finding it means an earlier call has
  // been here. Keep it first, or change the name tested along with it.
  if (r.Find("CheckPointObject") != nullptr) return;
  // The player, interface and effect types are registered ahead of the components here, whose
  // fields refer to such types.
  RegisterPlayerComponents();
  engine::RegisterUiComponents();
  engine::RegisterFxComponents();
  // IDs must be above 0, which keeps the level number that Reach logs, ID - 1, from going
  // negative. The check across all checkpoints then makes IDs unique in the scene.
  r.Register<CheckPointObject>("CheckPointObject")
      .Field("checkPointData", &CheckPointObject::checkPointData,
             [](const CheckPointData& d) { return d.ID > 0 ? std::string() : std::string("ID must be above 0"); })
      .Field("psAura", &CheckPointObject::psAura)
      .Field("psAuraAfter", &CheckPointObject::psAuraAfter)
      .Field("isShowRateUs", &CheckPointObject::isShowRateUs)
      .CheckAcross("checkPointData", [](const std::vector<const CheckPointObject*>& all, size_t& culprit) {
        // Each checkpoint is compared with those before it, so the later of two equals is named as
        // the culprit and the message gives the path of the earlier one. With IDs 1, 2, 2 the
        // culprit is index 2. Uniqueness matters because reaching one of two equals would make the
        // other count as passed.
        for (size_t i = 0; i < all.size(); ++i) {
          for (size_t j = 0; j < i; ++j) {
            if (all[i]->checkPointData.ID != all[j]->checkPointData.ID) continue;
            culprit = i;
            return "checkpoint ID " + std::to_string(all[i]->checkPointData.ID) + " is used by '" + all[j]->GetNode().Path() +
                   "' too";
          }
        }
        // An empty string reports no fault, and `culprit` is then left as it came.
        return std::string();
      });
  // The order check is what lets NextCheckPoint stop at the first higher ID. An empty list passes,
  // and the panel then hides its skip button.
  r.Register<LosePanel>("LosePanel")
      .Field("btnTryAgain", &LosePanel::btnTryAgain)
      .Field("btnSkip", &LosePanel::btnSkip)
      .Field("listCheckpoint", &LosePanel::listCheckpoint)
      .Required("btnTryAgain", &LosePanel::btnTryAgain)
      .Required("btnSkip", &LosePanel::btnSkip)
      .Check("listCheckpoint", [](const LosePanel& p) { return CheckPointsInLevelOrder(p.listCheckpoint); });
  // Confirm turns a level number straight into an index, so a gap or a swapped pair in the list
  // would send the player to the wrong place; the check refuses both unset and misplaced entries.
  r.Register<ChoseMapPanel>("ChoseMapPanel")
      .Field("btnClose", &ChoseMapPanel::btnClose)
      .Field("btnConfirm", &ChoseMapPanel::btnConfirm)
      .Field("inputLevel", &ChoseMapPanel::inputLevel)
      .Field("player", &ChoseMapPanel::player)
      .Field("listCheckPoint", &ChoseMapPanel::listCheckPoint)
      .Field("lv", &ChoseMapPanel::lv)
      .Field("nPanel", &ChoseMapPanel::nPanel)
      .Required("btnClose", &ChoseMapPanel::btnClose)
      .Required("btnConfirm", &ChoseMapPanel::btnConfirm)
      .Required("inputLevel", &ChoseMapPanel::inputLevel)
      .Required("player", &ChoseMapPanel::player)
      .Required("nPanel", &ChoseMapPanel::nPanel)
      .Check("listCheckPoint", [](const ChoseMapPanel& p) { return CheckPointsInLevelOrder(p.listCheckPoint); });
  // No order check here, since CheatPanel sorts its own list in OnCreate and steps over unset
  // entries. `canvasGroup` and the list are not required either: without them ToggleInterface and
  // Step do nothing.
  r.Register<CheatPanel>("CheatPanel")
      .Field("unit", &CheatPanel::unit)
      .Field("btnUnlockAllSkin", &CheatPanel::btnUnlockAllSkin)
      .Field("btnPrev", &CheatPanel::btnPrev)
      .Field("btnNext", &CheatPanel::btnNext)
      .Field("btnHide", &CheatPanel::btnHide)
      .Field("canvasGroup", &CheatPanel::canvasGroup)
      .Field("listCheckPoint", &CheatPanel::listCheckPoint)
      .Field("currentCheckPoint", &CheatPanel::currentCheckPoint)
      .Required("unit", &CheatPanel::unit)
      .Required("btnUnlockAllSkin", &CheatPanel::btnUnlockAllSkin)
      .Required("btnPrev", &CheatPanel::btnPrev)
      .Required("btnNext", &CheatPanel::btnNext)
      .Required("btnHide", &CheatPanel::btnHide);
}

}  // namespace Lumo
