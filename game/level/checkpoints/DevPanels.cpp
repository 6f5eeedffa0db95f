// The level chooser and the cheat panel.
#include "game/level/checkpoints/DevPanels.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/CoreGame.h"
#include "framework/data/GlobalData.h"
#include "framework/sound/ClickButton.h"
#include "game/player/DesktopControls.h"

namespace Lumo {

namespace {

/// Puts the player's node (and its body, at rest) at `at`.
void MovePlayer(engine::Node& player, const engine::Vec3& at) {
  // Position alone would not be enough: a player moved in mid-fall would arrive with the old
  // speed, so the velocity is cleared too.
  player.SetPosition(at);
  if (auto* body = player.GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vec3(0.0f));
}

}  // namespace

// Callers with more to set up must stop when this returns false, since the panel's node is then
// already off.
bool KeepInDevelopment(engine::Component& panel) {
  if (CoreGame::DEV) return true;
  panel.GetNode().SetActive(false);
  return false;
}

// The level chooser.

std::optional<int32_t> ChoseMapPanel::ParseLevel(const std::string& text) {
  // `from` and `to` close in on the text from both ends until neither touches a space, so " 12 "
  // is parsed as "12". The casts to unsigned char are needed because std::isspace is undefined for
  // negative char values.
  size_t from = 0;
  size_t to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  if (from == to) return std::nullopt;
  const char* first = text.data() + from;
  const char* last = text.data() + to;
  // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
  if (*first == '+') ++first;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // `end` must reach `last`, or "12a" would pass as 12. A number too large for int32_t sets `ec`
  // and gives nothing as well.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

void ChoseMapPanel::OnStart() {
  // Outside development nothing is wired and the window is left as the scene has it, because the
  // whole node is off.
  if (!KeepInDevelopment(*this)) return;
  WireButton(btnClose, this, &ChoseMapPanel::Hide);
  WireButton(btnConfirm, this, &ChoseMapPanel::Confirm);
  if (engine::TextInput* input = inputLevel.Get()) {
    engine::Handle<ChoseMapPanel> self(this);
    input->onValueChanged.Add([self](const std::string& text) {
      if (ChoseMapPanel* p = self.Get()) p->OnEditLevel(text);
    });
  }
  // The window starts hidden whatever state the scene saved it in; Show and Hide both decide by
  // this active flag.
  if (engine::Node* panel = nPanel.Get()) panel->SetActive(false);
}

void ChoseMapPanel::OnFrame() {
  engine::World& world = GetWorld();
  // KeyboardFree keeps an M typed elsewhere, such as in a text field, from opening the chooser.
  if (IsShown() || !KeyboardFree(world)) return;
  if (engine::Input::Of(world).GetKeyDown(engine::Key::M)) Show();
}

bool ChoseMapPanel::IsShown() const {
  const engine::Node* panel = nPanel.Get();
  return panel != nullptr && panel->ActiveSelf();
}

void ChoseMapPanel::Show() {
  engine::Node* panel = nPanel.Get();
  // Returning early when already shown pairs each setting of `isShowPopUp` with a real opening.
  if (panel == nullptr || panel->ActiveSelf()) return;
  panel->SetActive(true);
  // The player stands still and the mouse is free while the chooser is up.
  GlobalData::isShowPopUp = true;
}

void ChoseMapPanel::Hide() {
  engine::Node* panel = nPanel.Get();
  // A hidden chooser must not run the rest: it would clear `isShowPopUp` although it was not the
  // one showing.
  if (panel == nullptr || !panel->ActiveSelf()) return;
  // Focus is dropped before the window goes, so that a hidden field does not keep the keyboard.
  if (engine::TextInput* input = inputLevel.Get()) input->SetFocused(false);
  panel->SetActive(false);
  GlobalData::isShowPopUp = false;
}

void ChoseMapPanel::OnEditLevel(const std::string& text) {
  // Text that does not parse, including an emptied field, keeps the last good number, and Confirm
  // then uses that one.
  if (auto value = ParseLevel(text)) lv = *value;
}

void ChoseMapPanel::Confirm() {
  const auto count = static_cast<int32_t>(listCheckPoint.size());
  // Level 1 has no entry in the list, so level n sits at index n - 2. With three checkpoints,
  // levels 2 to 4 are accepted and map to indexes 0 to 2.
  if (lv < 2 || lv > count + 1) return;
  const CheckPointObject* cp = listCheckPoint[static_cast<size_t>(lv - 2)].Get();
  engine::Node* p = player.Get();
  // Returns before Hide, so the chooser stays open when there is nowhere to go or no one to move.
  if (cp == nullptr || p == nullptr) return;
  MovePlayer(*p, cp->GetNode().Position());
  Hide();
}

// The cheat panel.

void CheatPanel::OnCreate() {
  // Sorts by ID with unset entries last. The comparison answers false for two unset entries and
  // for equal IDs, as the strict ordering std::stable_sort requires.
  std::stable_sort(listCheckPoint.begin(), listCheckPoint.end(), [](const auto& a, const auto& b) {
    const CheckPointObject* x = a.Get();
    const CheckPointObject* y = b.Get();
    return x != nullptr && (y == nullptr || x->checkPointData.ID < y->checkPointData.ID);
  });
  WireButton(btnUnlockAllSkin, this, &CheatPanel::UnlockAllSkins);
  WireButton(btnPrev, this, &CheatPanel::Prev);
  WireButton(btnNext, this, &CheatPanel::Next);
  WireButton(btnHide, this, &CheatPanel::ToggleInterface);
}

void CheatPanel::OnStart() { KeepInDevelopment(*this); }

void CheatPanel::UnlockAllSkins() {
  // Skin ids run from 0 to kSkins - 1.
  for (int32_t id = 0; id < kSkins; ++id) GlobalData::AddSkin(id);
}

void CheatPanel::ToggleInterface() {
  // Any alpha above 0 counts as shown, so a group at 0.5 goes to 0 and comes back at 1.
  if (engine::AlphaGroup* group = canvasGroup.Get()) group->SetAlpha(group->Alpha() > 0 ? 0.0f : 1.0f);
}

void CheatPanel::Step(int32_t by) {
  const auto count = static_cast<int32_t>(listCheckPoint.size());
  if (count == 0) return;
  // The first use starts from the stored checkpoint: if it is found at index 2, Next goes to 3 and
  // Prev to 1. If it is not in the list the index stays -1, so Next gives 0 and Prev wraps to the
  // last.
  if (currentCheckPoint == -1) {
    const int32_t stored = GlobalData::CheckPoint().ID;
    for (int32_t i = 0; i < count; ++i) {
      const CheckPointObject* cp = listCheckPoint[static_cast<size_t>(i)].Get();
      if (cp != nullptr && cp->checkPointData.ID == stored) currentCheckPoint = i;
    }
  }
  currentCheckPoint += by;
  // Steps wrap at both ends: in a list of four, Next from 3 gives 0 and Prev from 0 gives 3.
  if (currentCheckPoint >= count) currentCheckPoint = 0;
  if (currentCheckPoint < 0) currentCheckPoint = count - 1;
  CheckPointObject* cp = listCheckPoint[static_cast<size_t>(currentCheckPoint)].Get();
  // The index has already moved, so an unset entry costs one press and the next press goes on past
  // it.
  if (cp == nullptr) return;
  cp->checkPointData.Position = cp->GetNode().Position();
  // Stored at once; this scene goes on with its own copy and the next one starts here.
  GlobalData::WriteCheckPoint(cp->checkPointData);
  Unit* u = unit.Get();
  // The checkpoint is already stored by now, so the next scene starts there even when no unit is
  // set.
  if (u == nullptr) return;
  MovePlayer(u->GetNode(), cp->checkPointData.Position);
  if (engine::Node* visual = u->Visual()) visual->SetEulerAngles(cp->checkPointData.Direction);
}

}  // namespace Lumo
