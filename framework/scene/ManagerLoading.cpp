// The loading curtain's two sequences and its error panel.
#include "framework/scene/ManagerLoading.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Lumo {

namespace {

// Runs the loading curtain's fades: the alpha rises over one span and falls over a second, and the
// picture is switched between the two. Show and Hide share one timer key, so a new sequence
// replaces the one running. Show ends with the picture up, input blocked and its callback called;
// Hide ends clear and unblocked. ShowError stops the timer and holds the curtain at full alpha
// until Retry or another sequence. Timer callbacks go through weak handles, since the curtain can
// be gone when they fire.
constexpr float kRise = 1.4f;

// The elapsed share times 1.4, capped at 1, so full alpha is reached before the span ends. With
// time 1 and 0.5 left the result is 0.7; from about 0.28 left it stays 1. The time must be above 0
// because it divides; Show and Hide handle other values before they get here.
float Rising(float remaining, float time) {
  return std::min(1.0f, (time - std::max(0.0f, remaining)) / time * kRise);
}
float Falling(float remaining, float time) { return std::min(1.0f, std::max(0.0f, remaining) / time * kRise); }

}  // namespace

// A curtain waiting to be destroyed counts as gone, so a new one can become Instance in the
// meantime.
ManagerLoading* ManagerLoading::Live() {
  ManagerLoading* m = Instance.Get();
  return m != nullptr && !m->IsDestroyPending() ? m : nullptr;
}

void ManagerLoading::OnCreate() {
  // A second copy returns before it gets a timer group. The static calls use managerTimer
  // unchecked, which works because they reach only the curtain that became Instance.
  if (ManagerLoading* other = Live(); other != nullptr && other != this) {
    GetNode().SetActive(false);
    return;
  }
  Instance = this;
  managerTimer = std::make_unique<ManagerTimer>(true);
  SetAlpha(0);
  if (auto* group = canvasLoadScene.Get()) group->SetBlocksInput(false);
  SetImage(false);
  if (auto* connect = LoadConnect.Get()) connect->SetActive(false);
  HideError();
}

void ManagerLoading::OnDestroyed() {
  // A deactivated copy also ends here and must leave the real curtain registered.
  if (Instance.Get() == this) Instance = nullptr;
}

void ManagerLoading::SetAlpha(float value) {
  if (auto* group = canvasLoadScene.Get()) group->SetAlpha(value);
}

void ManagerLoading::SetImage(bool shown) {
  if (auto* img = imgLoadScene.Get()) img->SetActive(shown);
}

void ManagerLoading::HideError() {
  if (auto* panel = nError.Get()) panel->SetActive(false);
}

void ManagerLoading::ShowLoadScene(std::function<void()> act, float time) {
  ManagerLoading* m = Live();
  if (m == nullptr) {
    if (act) act();
    return;
  }
  m->HideError();
  if (auto* group = m->canvasLoadScene.Get()) group->SetBlocksInput(true);
  if (time <= 0) {
    // No fade: straight to where the sequence ends (picture up, alpha fallen to 0), then act.
    m->managerTimer->RemoveTimer(kTimerKey);
    m->SetImage(true);
    m->SetAlpha(0);
    if (act) act();
    return;
  }
  // An earlier sequence may have left the picture on; it stays off until the curtain has risen.
  m->SetImage(false);
  engine::Handle<ManagerLoading> self = m;
  // Runs at the end of the rise and sets the same key again for the fall. It is mutable so that
  // act can be moved on into the second timer.
  auto fall = [self, time, act = std::move(act)]() mutable {
    ManagerLoading* l = self.Get();
    if (l == nullptr) return;
    l->SetImage(true);
    l->managerTimer->Set(kTimerKey, time, std::move(act), [self, time](float remaining, float) {
      if (ManagerLoading* c = self.Get()) c->SetAlpha(Falling(remaining, time));
    });
  };
  m->managerTimer->Set(kTimerKey, time, std::move(fall), [self, time](float remaining, float) {
    if (ManagerLoading* c = self.Get()) c->SetAlpha(Rising(remaining, time));
  });
}

void ManagerLoading::HideLoadScene(float time) {
  ManagerLoading* m = Live();
  if (m == nullptr) return;
  m->HideError();
  if (time <= 0) {
    // No fade: straight to the clear, non-blocking end state.
    m->managerTimer->RemoveTimer(kTimerKey);
    m->SetImage(false);
    m->SetAlpha(0);
    if (auto* group = m->canvasLoadScene.Get()) group->SetBlocksInput(false);
    return;
  }
  // Takes over the state in which Show ends, with the picture up and input blocked. The picture
  // goes off between rise and fall, when the curtain is at full alpha.
  m->SetImage(true);
  if (auto* group = m->canvasLoadScene.Get()) group->SetBlocksInput(true);
  engine::Handle<ManagerLoading> self = m;
  auto fall = [self, time] {
    ManagerLoading* l = self.Get();
    if (l == nullptr) return;
    l->SetImage(false);
    auto end = [self] {
      ManagerLoading* e = self.Get();
      if (e == nullptr) return;
      // Sets the end state outright instead of relying on the last tick; input stays blocked until
      // this point.
      e->SetAlpha(0);
      if (auto* group = e->canvasLoadScene.Get()) group->SetBlocksInput(false);
    };
    l->managerTimer->Set(kTimerKey, time, end, [self, time](float remaining, float) {
      if (ManagerLoading* c = self.Get()) c->SetAlpha(Falling(remaining, time));
    });
  };
  m->managerTimer->Set(kTimerKey, time, fall, [self, time](float remaining, float) {
    if (ManagerLoading* c = self.Get()) c->SetAlpha(Rising(remaining, time));
  });
}

void ManagerLoading::ShowConnecting() {
  if (ManagerLoading* m = Live(); m != nullptr && m->LoadConnect.Get() != nullptr) m->LoadConnect->SetActive(true);
}

void ManagerLoading::HideConnecting() {
  if (ManagerLoading* m = Live(); m != nullptr && m->LoadConnect.Get() != nullptr) m->LoadConnect->SetActive(false);
}

bool ManagerLoading::IsShow() {
  ManagerLoading* m = Live();
  // Goes by input blocking and not by alpha, so it stays true after Show has faded to 0 and until
  // Hide has finished.
  return m != nullptr && m->canvasLoadScene.Get() != nullptr && m->canvasLoadScene->BlocksInput();
}

bool ManagerLoading::IsShowDone() {
  ManagerLoading* m = Live();
  // An exact comparison works because both fades are capped at 1. It holds for roughly the last
  // 29% of a rise and the first 29% of a fall.
  return m != nullptr && m->canvasLoadScene.Get() != nullptr && m->canvasLoadScene->Alpha() == 1;
}

void ManagerLoading::ShowError(const std::string& message, std::function<void()> retry) {
  engine::log::Error("loading", "{}", message);
  ManagerLoading* m = Live();
  if (m == nullptr) return;
  // A running sequence would go on changing the alpha and bring the picture back over the message.
  m->managerTimer->RemoveTimer(kTimerKey);
  m->SetAlpha(1);
  if (auto* group = m->canvasLoadScene.Get()) group->SetBlocksInput(true);
  // The loading picture sits where the message and Retry go; it is off while they show.
  m->SetImage(false);
  if (auto* panel = m->nError.Get()) panel->SetActive(true);
  if (auto* text = m->txtError.Get()) text->SetText(message);
  if (auto* button = m->btnRetry.Get()) {
    // Without this, the retry of an earlier error would run as well.
    button->onClick.Clear();
    engine::Handle<ManagerLoading> self = m;
    button->onClick.Add([self, retry = std::move(retry)] {
      if (ManagerLoading* l = self.Get()) {
        // Loading again behind the full curtain, as at the end of Show.
        l->HideError();
        l->SetImage(true);
      }
      // Comes after the panel is put away, so whatever retry does to the curtain has the last
      // word.
      if (retry) retry();
    });
  }
}

}  // namespace Lumo
