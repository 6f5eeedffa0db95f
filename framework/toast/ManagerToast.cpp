// The toast banner's queue, message table and fade routine.
#include "framework/toast/ManagerToast.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "framework/data/ManagerAsset.h"

namespace Lumo {

namespace {

// Tested in this order; the spaces around the texts belong to them.
const std::array<std::pair<const char*, const char*>, 14> kMessages{{
    {"NOT_ENOUGH_BALANCE", " NOT ENOUGH BALANCE "},
    {"NOT_ENOUGH_BALANCE_TOKEN", " NOT ENOUGH TOKEN "},
    {"NOT_ENOUGH_BALANCE_COIN", " NOT ENOUGH COIN "},
    {"SPIN_ERROR", " SPIN FAILED, PLEASE TRY AGAIN! "},
    {"REACH_MAX_LEVEL_OF_ISLAND", " YOUR ISLAND HAS REACHED THE MAXIMUM TIER "},
    {"ITEM_NOT_REACH_MAX_LEVEL",
     " BUILDING'S TIER IS NOT SUFFICIENT FOR ISLAND UPGRADE.\nLEVEL UP ALL BUILDING TO LEVEL 5 TO UPGRADE ISLAND "},
    {"REACH_MAX_LEVEL_OF_ITEM", " YOU BUILDING HAS REACHED THE MAXIMUM UPGRADE "},
    {"DONT_HAVE_NEXT_TIER_NFT", " NO NFT REQUIRED "},
    {"ITEM_NEED_REPAIR", " REPAIR YOUR BUILDING BEFORE UPGRADE! "},
    {"ISLAND_ACTIVE_INVALID", " YOUR ISLAND HAS NOT BEEN CONSTRUCTED YET "},
    {"ISLAND_PROTECTED", " THIS ISLAND IS CURRENTLY UNDER PROTECTION "},
    {"ITEM_NOT_EXIST", " THIS PROJECT HAS BEEN DESTROYED BY OTHERS "},
    {"NOT_ENOUGH_STEAL", " You don't have enough rob attempts "},
    {"TOKEN_IS_INVALID", " Session has expired. Please reload the game "},
}};

// Shows queued messages one at a time on a banner. Show turns a code into its text and passes it
// to the manager in Instance; AddToast queues it, and EnsureShowing starts ShowRoutine unless one
// is running. The routine works on the front entry and removes it only after the fade-out, so
// messages added meanwhile are picked up by the same loop. Fades move by this fixed amount per
// frame, so their length depends on the frame rate.
constexpr float kFadeStep = 0.03f;

}  // namespace

std::string ManagerToast::TextOf(const std::string& mess) {
  for (const auto& [code, text] : kMessages) {
    // The whole string must match, so "NOT_ENOUGH_BALANCE_COIN" gets its own text although a
    // shorter code with the same beginning is tested earlier.
    if (mess == code) return text;
  }
  return mess;
}

void ManagerToast::Show(const std::string& mess, float time) {
  std::string text = TextOf(mess);
  ManagerToast* manager = Instance.Get();
  if (manager == nullptr || manager->IsDestroyPending()) {
    engine::log::Warn("toast", "no toast manager; message: {}", text);
    return;
  }
  manager->AddToast(text, time);
}

void ManagerToast::OnCreate() {
  ManagerToast* current = Instance.Get();
  if (current == nullptr || current->IsDestroyPending()) Instance = this;
  // The hook captures nothing and goes through Show, which looks Instance up at call time, so it
  // still works after this manager is gone.
  ManagerAsset::actShowToast = [](const std::string& message, float seconds) { Show(message, seconds); };
}

void ManagerToast::OnActivate() { EnsureShowing(); }

void ManagerToast::OnDestroyed() {
  if (Instance.Get() == this) Instance = nullptr;
}

void ManagerToast::AddToast(const std::string& mess, float time) {
  // Only the last entry is compared: A, A queues one toast, while A, B, A queues three. A toast
  // stays queued while it is on screen, so repeating it then is dropped too, along with the new
  // time.
  if (!listToast.empty() && listToast.back().mess == mess) return;
  listToast.push_back(Toast{mess, time});
  EnsureShowing();
}

void ManagerToast::EnsureShowing() {
  // Deactivating the node stops its routines; the toast it was showing stays at the front of the
  // queue and is shown again from its fade-in once the node is back.
  if (listToast.empty() || !GetNode().ActiveInHierarchy() || IsRoutineRunning(showRoutine)) return;
  // A routine cut off in mid-fade leaves its alpha behind; this hides the banner before the new
  // text is set.
  SetAlpha(0);
  showRoutine = StartRoutine(ShowRoutine(), "toast");
}

void ManagerToast::SetAlpha(float value) {
  if (auto* group = canvas.Get()) group->SetAlpha(value);
}

engine::Routine ManagerToast::ShowRoutine() {
  while (!listToast.empty()) {
    // A copy, since the queue can change while the routine is suspended and the hold time is
    // needed later.
    const Toast toast = listToast.front();
    if (auto* text = txtContent.Get()) text->SetText(toast.mess);
    // Undoes the maxWidth that an earlier long toast may have left on the element.
    if (auto* element = layoutElement.Get()) element->SetPreferredWidth(-1);
    if (auto* group = layoutGroup.Get()) group->controlChildWidth = true;
    co_await engine::NextFrame();
    // The text or its layout element may have gone during the wait: look them up again.
    auto* text = txtContent.Get();
    auto* element = layoutElement.Get();
    // With maxWidth 800, a text measuring 950 is held to 800, while one measuring 300 keeps the -1
    // set above.
    if (text != nullptr && element != nullptr && text->MeasureUnwrapped().x > maxWidth) {
      element->SetPreferredWidth(maxWidth);
    }
    float alpha = 0;
    // From 0 this takes 33 steps to about 0.99, as one more would pass 1; the SetAlpha(1) after
    // the loop closes the gap. The fade-out mirrors it, from 1 to about 0.01 and then 0.
    while (alpha + kFadeStep <= 1) {
      alpha += kFadeStep;
      SetAlpha(alpha);
      co_await engine::NextFrame();
    }
    SetAlpha(1);
    co_await engine::Seconds(toast.time);
    alpha = 1;
    while (alpha - kFadeStep >= 0) {
      alpha -= kFadeStep;
      SetAlpha(alpha);
      co_await engine::NextFrame();
    }
    SetAlpha(0);
    // The queue is public and may have been emptied during a wait.
    if (!listToast.empty()) listToast.pop_front();
  }
}

}  // namespace Lumo
