// PopupGDPR: the two answers, stored before the ads start so that quitting later keeps them.
#include "ads/policy/PopupGDPR.h"

#include "ads/AdsController.h"
#include "ads/ConfigIdsAds.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/settings/StoredSettings.h"
#include "services/ScriptedUser.h"

namespace Lumo {

void PopupGDPR::OnCreate() {
  // Hidden until the controller decides the notice is due.
  if (!answered && !wired) GetNode().SetActive(false);
}

void PopupGDPR::SetUp() {
  if (!wired) {
    engine::Handle<PopupGDPR> self(this);
    if (EasyButton* b = btnAgree.Get()) b->act = [self] {
      if (PopupGDPR* p = self.Get()) p->Answer(true);
    };
    if (EasyButton* b = btnNoAgree.Get()) b->act = [self] {
      if (PopupGDPR* p = self.Get()) p->Answer(false);
    };
    wired = true;
  }
  Show();
}

void PopupGDPR::Show() {
  GetNode().SetActive(true);
  engine::log::Info("startup", "consent notice shown");
  services::ScriptedUser::Of(GetWorld()).AnswerQuestion(engine::Handle<engine::Button>(btnAgree.Get()),
                                                        engine::Handle<engine::Button>(btnNoAgree.Get()));
}

void PopupGDPR::Hide() { GetNode().SetActive(false); }

bool PopupGDPR::IsShown() const { return GetNode().ActiveInHierarchy(); }

void PopupGDPR::Answer(bool agree) {
  if (answered) return;
  answered = true;
  auto& prefs = engine::StoredSettings::Global();
  if (!ConfigIdsAds::ConsentKey.empty()) prefs.SetInt(ConfigIdsAds::ConsentKey, agree ? kAgree : kDisagree);
  // The mark goes with the answer: a notice closed by quitting the game comes back next time.
  prefs.SetInt(kShownKey, 1);
  prefs.Save();
  engine::log::Info("startup", "consent notice answered ({})", agree ? "agree" : "disagree");
  Hide();
  if (AdsController* ads = AdsController::instance.Get()) ads->InitStart();
}

}  // namespace Lumo
