// The meta game's component types and what a scene must give them.
#include "game/meta/RegisterMetaComponents.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/level/checkpoints/RegisterCheckpointComponents.h"
#include "game/meta/BlindBox.h"
#include "game/meta/BlindBoxPanel.h"
#include "game/meta/InventoryPanel.h"
#include "game/meta/LogicUI.h"
#include "game/meta/PopUpRateUs.h"
#include "game/meta/SettingPanel.h"

namespace Lumo {

namespace {

/// Every entry names an object.
template <class V>
std::string AllSet(const V& list) {
  // The search stops at the first empty handle. An empty list passes, because the loop body
  // doesn't run, so a list that must hold something needs a length rule on its field as well.
  for (size_t i = 0; i < list.size(); ++i) {
    // Positions count from 0: three entries with the second one empty give "item 1 names nothing".
    if (list[i].Get() == nullptr) return "item " + std::to_string(i) + " names nothing";
  }
  // An empty string means the value is accepted, the same convention the speed rule of
  // BlindBoxPanel follows; any text is the complaint.
  return {};
}

}  // namespace

// Fills the process-wide registry with one chained entry per component type. Field ties a scene
// name to a member, Required lists the handles a scene has to set, and Check runs a test over the
// whole component. A new member of these types has to be added here by hand, and under Required
// too if its code can't do without it.
void RegisterMetaComponents() {
  auto& r = engine::ComponentRegistry::Global();
  // One name stands for the whole group: once BlindBoxPanel is in the registry, a second call
  // returns before it registers anything. If BlindBoxPanel were registered somewhere else first,
  // the other types below would be skipped with it, so keep its registration in this function.
  if (r.Find("BlindBoxPanel") != nullptr) return;
  // Placed after the guard, so a repeated call doesn't reach the checkpoint registration either.
  RegisterCheckpointComponents();
  // The two rules on listSkins cover different mistakes. The length is tied to kSkins, so changing
  // that constant changes what scenes must supply, while AllSet catches a list of the right length
  // with an empty handle in it.
  r.Register<BlindBoxPreview>("BlindBoxPreview")
      .Field("listSkins", &BlindBoxPreview::listSkins, engine::Exactly(BlindBoxPreview::kSkins))
      .Check("listSkins", [](const BlindBoxPreview& p) { return AllSet(p.listSkins); });
  // psSpawn is the one field here without a Required entry, so a scene may leave it out and code
  // that uses it has to cope with an empty handle.
  r.Register<BlindBox>("BlindBox")
      .Field("anim", &BlindBox::anim)
      .Field("skin", &BlindBox::skin)
      .Field("preview", &BlindBox::preview)
      .Field("psSpawn", &BlindBox::psSpawn)
      .Required("anim", &BlindBox::anim)
      .Required("skin", &BlindBox::skin)
      .Required("preview", &BlindBox::preview);
  // The listener has nothing but its link to a box, and that link is required.
  r.Register<BlindBoxListener>("BlindBoxListener")
      .Field("blindBox", &BlindBoxListener::blindBox)
      .Required("blindBox", &BlindBoxListener::blindBox);
  // Thirteen of the fourteen fields are handles and required. The fourteenth, speed, is a number
  // with its own rule: 0 or -1 gives "must be above 0", 0.5 gives an empty string and passes. NaN
  // is refused too, since NaN > 0 is false.
  r.Register<BlindBoxPanel>("BlindBoxPanel")
      .Field("btnContinueProgress", &BlindBoxPanel::btnContinueProgress)
      .Field("btnNoThanks", &BlindBoxPanel::btnNoThanks)
      .Field("btnGetSkin", &BlindBoxPanel::btnGetSkin)
      .Field("btnContinueUnlock", &BlindBoxPanel::btnContinueUnlock)
      .Field("txtProgressValue", &BlindBoxPanel::txtProgressValue)
      .Field("nBlindBox", &BlindBoxPanel::nBlindBox)
      .Field("nNewSkin", &BlindBoxPanel::nNewSkin)
      .Field("nUnlock", &BlindBoxPanel::nUnlock)
      .Field("nVisual", &BlindBoxPanel::nVisual)
      .Field("imgBG", &BlindBoxPanel::imgBG)
      .Field("camPreview", &BlindBoxPanel::camPreview)
      .Field("fillImage", &BlindBoxPanel::fillImage)
      .Field("blindBox", &BlindBoxPanel::blindBox)
      .Field("speed", &BlindBoxPanel::speed,
             [](float s) { return s > 0 ? std::string() : std::string("must be above 0"); })
      .Required("btnContinueProgress", &BlindBoxPanel::btnContinueProgress)
      .Required("btnNoThanks", &BlindBoxPanel::btnNoThanks)
      .Required("btnGetSkin", &BlindBoxPanel::btnGetSkin)
      .Required("btnContinueUnlock", &BlindBoxPanel::btnContinueUnlock)
      .Required("txtProgressValue", &BlindBoxPanel::txtProgressValue)
      .Required("nBlindBox", &BlindBoxPanel::nBlindBox)
      .Required("nNewSkin", &BlindBoxPanel::nNewSkin)
      .Required("nUnlock", &BlindBoxPanel::nUnlock)
      .Required("nVisual", &BlindBoxPanel::nVisual)
      .Required("imgBG", &BlindBoxPanel::imgBG)
      .Required("camPreview", &BlindBoxPanel::camPreview)
      .Required("fillImage", &BlindBoxPanel::fillImage)
      .Required("blindBox", &BlindBoxPanel::blindBox);
  // btnBuy may be left unset, unlike the other two buttons. listSkinSpr has to match kSkins in
  // length, but its entries aren't tested one by one here. ID has no rule at all, so any value of
  // its type is taken.
  r.Register<SkinItem>("SkinItem")
      .Field("ID", &SkinItem::ID)
      .Field("btnBuy", &SkinItem::btnBuy)
      .Field("btnUse", &SkinItem::btnUse)
      .Field("btnPreview", &SkinItem::btnPreview)
      .Field("nUsing", &SkinItem::nUsing)
      .Field("nLock", &SkinItem::nLock)
      .Field("nPreview", &SkinItem::nPreview)
      .Field("imgSkin", &SkinItem::imgSkin)
      .Field("listSkinSpr", &SkinItem::listSkinSpr, engine::Exactly(SkinItem::kSkins))
      .Required("btnUse", &SkinItem::btnUse)
      .Required("btnPreview", &SkinItem::btnPreview)
      .Required("nUsing", &SkinItem::nUsing)
      .Required("nLock", &SkinItem::nLock)
      .Required("nPreview", &SkinItem::nPreview)
      .Required("imgSkin", &SkinItem::imgSkin);
  // listItem needs both of its rules: NotEmpty turns away a list with no entries, which AllSet
  // would let through, and AllSet turns away a list with a gap.
  r.Register<InventoryPanel>("InventoryPanel")
      .Field("btnBack", &InventoryPanel::btnBack)
      .Field("listItem", &InventoryPanel::listItem, engine::NotEmpty())
      .Field("parent", &InventoryPanel::parent)
      .Field("camPreview", &InventoryPanel::camPreview)
      .Required("btnBack", &InventoryPanel::btnBack)
      .Required("parent", &InventoryPanel::parent)
      .Required("camPreview", &InventoryPanel::camPreview)
      .Check("listItem", [](const InventoryPanel& p) { return AllSet(p.listItem); });
  // Unlike the list in BlindBoxPreview, this one has no fixed length; one entry or more will do,
  // as long as none is empty.
  r.Register<PlayerPreview>("PlayerPreview")
      .Field("listSkins", &PlayerPreview::listSkins, engine::NotEmpty())
      .Check("listSkins", [](const PlayerPreview& p) { return AllSet(p.listSkins); });
  // The eight handles are required. The two picture keys are plain strings without a rule, so a
  // missing key isn't reported here.
  r.Register<SettingPanel>("SettingPanel")
      .Field("btnResume", &SettingPanel::btnResume)
      .Field("btnRestart", &SettingPanel::btnRestart)
      .Field("btnMusic", &SettingPanel::btnMusic)
      .Field("btnSound", &SettingPanel::btnSound)
      .Field("btnVibra", &SettingPanel::btnVibra)
      .Field("btnClose", &SettingPanel::btnClose)
      .Field("sprToggleOn", &SettingPanel::sprToggleOn)
      .Field("sprToggleOff", &SettingPanel::sprToggleOff)
      .Field("aim", &SettingPanel::aim)
      .Field("sliderAim", &SettingPanel::sliderAim)
      .Required("btnResume", &SettingPanel::btnResume)
      .Required("btnRestart", &SettingPanel::btnRestart)
      .Required("btnMusic", &SettingPanel::btnMusic)
      .Required("btnSound", &SettingPanel::btnSound)
      .Required("btnVibra", &SettingPanel::btnVibra)
      .Required("btnClose", &SettingPanel::btnClose)
      .Required("sliderAim", &SettingPanel::sliderAim)
      .Required("aim", &SettingPanel::aim);
  // starButton has to hold exactly kStars entries, none of them empty. starDone and starBase carry
  // no rule, so their lengths can differ from kStars and code that indexes them can't rely on this
  // registration.
  r.Register<PopUpRateUs>("PopUpRateUs")
      .Field("starButton", &PopUpRateUs::starButton, engine::Exactly(PopUpRateUs::kStars))
      .Field("starDone", &PopUpRateUs::starDone)
      .Field("starBase", &PopUpRateUs::starBase)
      .Field("objThankYou", &PopUpRateUs::objThankYou)
      .Field("btnLater", &PopUpRateUs::btnLater)
      .Field("btnConfirm", &PopUpRateUs::btnConfirm)
      .Field("nVisual", &PopUpRateUs::nVisual)
      .Required("objThankYou", &PopUpRateUs::objThankYou)
      .Required("btnLater", &PopUpRateUs::btnLater)
      .Required("btnConfirm", &PopUpRateUs::btnConfirm)
      .Required("nVisual", &PopUpRateUs::nVisual)
      .Check("starButton", [](const PopUpRateUs& p) { return AllSet(p.starButton); });
  // btnMap is the only optional handle: a scene may have no map button, yet the map itself must be
  // set.
  r.Register<LogicUI>("LogicUI")
      .Field("btnPause", &LogicUI::btnPause)
      .Field("btnInventory", &LogicUI::btnInventory)
      .Field("btnMap", &LogicUI::btnMap)
      .Field("btnOffUI", &LogicUI::btnOffUI)
      .Field("setting", &LogicUI::setting)
      .Field("inven", &LogicUI::inven)
      .Field("map", &LogicUI::map)
      .Field("cvGroup", &LogicUI::cvGroup)
      .Required("btnPause", &LogicUI::btnPause)
      .Required("btnInventory", &LogicUI::btnInventory)
      .Required("btnOffUI", &LogicUI::btnOffUI)
      .Required("setting", &LogicUI::setting)
      .Required("inven", &LogicUI::inven)
      .Required("map", &LogicUI::map)
      .Required("cvGroup", &LogicUI::cvGroup);
}

}  // namespace Lumo
