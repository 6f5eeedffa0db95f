// The tutorial panel and the pointing hand.
#include "game/player/Tutorial.h"

#include <cmath>

#include "engine/core/World.h"
#include "framework/data/GlobalData.h"

namespace Lumo {

namespace {
void Show(engine::Handle<engine::Node>& n, bool on) {
  if (engine::Node* node = n.Get()) node->SetActive(on);
}
}  // namespace

void LogicTutorial::OnStart() {
  engine::Handle<LogicTutorial> self(this);
  // Gives a button an action that calls the member function through a handle, so a click after the
  // panel is destroyed does nothing.
  auto wire = [&](engine::Handle<EasyButton>& b, void (LogicTutorial::*m)()) {
    if (EasyButton* btn = b.Get()) {
      btn->act = [self, m] {
        if (LogicTutorial* t = self.Get()) (t->*m)();
      };
    }
  };
  wire(btnClose, &LogicTutorial::Close);
  wire(btnLeft, &LogicTutorial::LeftImage);
  wire(btnRight, &LogicTutorial::RightImage);
  // The flag is static and cleared as soon as the hint is shown, so a later start of the panel
  // skips it.
  if (GlobalData::MoveTut) {
    Show(nMoveTut, true);
    GlobalData::MoveTut = false;
  }
}

void LogicTutorial::LeftImage() {
  Show(img_1, true);
  Show(img_2, false);
  // Each page shows only the button that leads to the other page.
  if (EasyButton* b = btnRight.Get()) b->GetNode().SetActive(true);
  if (EasyButton* b = btnLeft.Get()) b->GetNode().SetActive(false);
}

void LogicTutorial::RightImage() {
  Show(img_1, false);
  Show(img_2, true);
  if (EasyButton* b = btnRight.Get()) b->GetNode().SetActive(false);
  if (EasyButton* b = btnLeft.Get()) b->GetNode().SetActive(true);
}

void LogicTutorial::ShowHandTut(bool isLeft) {
  // After a close the panel and its background are hidden: show them again, or the popup flag
  // would hold the player behind nothing.
  GetNode().SetActive(true);
  Show(nBG, true);
  Show(nMoveTut, false);
  // Stays set until Close clears it, so hiding the panel another way would leave the flag on.
  GlobalData::isShowPopUp = true;
  Show(nHandTut, true);
  Show(nLTut, isLeft);
  Show(nRTut, !isLeft);
}

void LogicTutorial::Close() {
  Show(nBG, false);
  GlobalData::isShowPopUp = false;
  GetNode().SetActive(false);
}

engine::Vec2 HandTutorial::PositionAt(float t) const {
  const float a = t * speed;
  // cos(a) * sin(a) is half of sin(2a), so y swings twice for each swing of x and reaches only
  // half of height. With width 200 and height 100, a = 0 gives the centre and a = pi/4 an offset
  // of about (141, 50).
  return {centerPosition.x + std::sin(a) * width, centerPosition.y + std::cos(a) * std::sin(a) * height};
}

void HandTutorial::OnStart() {
  if (imageRect.Get() == nullptr) imageRect = GetComponent<engine::UiRect>();
  // Read once, before OnFrame first moves the rect; reading it later would take a moved position
  // as the centre.
  if (engine::UiRect* r = imageRect.Get()) centerPosition = r->AnchoredPosition();
}

void HandTutorial::OnFrame() {
  if (engine::UiRect* r = imageRect.Get()) r->SetAnchoredPosition(PositionAt(static_cast<float>(GetWorld().Time().time)));
}

}  // namespace Lumo
