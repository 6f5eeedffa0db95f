// OffersFixture: the level with the ad controller and the popups, and ways to wait for them.
#include "tests/game/offers/OffersFixture.h"

#include <thread>

#include "ads/AdsController.h"
#include "tests/ads/AdsFixture.h"
#include "framework/core/MainThreadDispatcher.h"
#include "framework/core/ManagerGame.h"
#include "framework/core/ManagerEvent.h"
#include "game/offers/BuffPopup.h"
#include "game/offers/RegisterOfferComponents.h"

namespace testing_support {

// Registration comes before a test can load a level, since the level's JSON names its components
// by type. The ad state is reset and the controller's time source put back to its own clock, so a
// test starts from the same ad state whatever ran before it.
void OffersFixture::SetUp() {
  PlayerFixture::SetUp();
  Lumo::RegisterOfferComponents();
  ads_test::ResetAdState(nullptr);
  Lumo::AdsController::timeSource = &Lumo::AdsController::Clock::now;
}

// Draining the ad reports steps frames, so it has to come before the base fixture's teardown; the
// ad state is restored last, when no more frames are stepped for this test.
void OffersFixture::TearDown() {
  Settle();
  PlayerFixture::TearDown();
  ads_test::RestoreAdState();
}

void OffersFixture::LoadOffers(const std::string& extra, engine::Vec3 spawn, bool withPopups) {
  std::string nodes = Box("Floor", 8, {0, 0.5f, 0}, {40, 1, 60}) + R"(,
      {"name": "Managers", "children": [
        {"name": "Dispatcher", "components": [{"type": "MainThreadDispatcher"}]},
        {"name": "Ads", "components": [{"type": "AdsController"}]}]})";
  if (withPopups) {
    nodes += R"(,
      {"name": "Canvas", "components": [{"type": "Canvas", "matchByAspect": true, "sortOrder": 20}], "children": [
        {"name": "Popups", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                          {"type": "ManagerPopup", "nShadow": "Canvas/Popups/Shadow"}],
         "children": [{"name": "Shadow", "components": [
           {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"type": "Image", "color": "#000000A0"}]}]}]})";
  }
  // `extra` is a bare list of nodes with no leading comma. An empty one is skipped, because a
  // comma with nothing after it would break the JSON.
  if (!extra.empty()) nodes += ", " + extra;
  // As a scene change does: the last level's listeners, actions and timers go.
  Lumo::ManagerGame::Clear();
  LoadLevel(nodes, spawn);
  // Loads answer at once, so an ad is ready again as soon as the last one has gone.
  services::LocalAdSettings quick;
  quick.loadSeconds = 0;
  Net().SetSettings(quick);
  Net().ClearQueue();
  ads_test::StartAds([this](int n) { Frames(n); });
  // The recording starts here, after the load and the ad start, so commands raised by those two
  // are not in `events`. A second load in the same test begins again from empty lists.
  events.clear();
  scales.clear();
  for (const auto& [name, cmd] : Lumo::kEventCMDNames) {
    if (cmd == Lumo::EventCMD::EVENT_NONE) continue;
    const std::string n(name);
    // Both lists grow together, so scales[i] is the time scale at which events[i] was heard.
    Lumo::ManagerEvent::RegEvent(cmd, [this, n] {
      events.push_back(n);
      scales.push_back(world->TimeScale());
    });
  }
}

services::LocalMediationSdk& OffersFixture::Net() { return world->GetSystem<services::LocalMediationSdk>(); }

// The condition is tested before each frame and once more after the last: 30 frames give up to 31
// tests, and a condition that already holds costs no frame.
bool OffersFixture::StepFor(int frames, const std::function<bool()>& done) {
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

void OffersFixture::Settle() { ads_test::DrainAds([this](int n) { Frames(n); }); }

Lumo::Popup* OffersFixture::OpenPopup(const std::string& name) {
  Lumo::Popup* found = nullptr;
  StepFor(200, [&] {
    engine::Node* n = world->FindNode(name);
    auto* p = n != nullptr ? n->GetComponent<Lumo::BuffPopup>() : nullptr;
    if (p == nullptr || !n->ActiveInHierarchy() || p->nContent.Get() == nullptr) return false;
    // The match is exact, so a popup still sliding in does not count and a click that follows
    // finds its buttons at rest.
    if (p->nContent->AnchoredPosition().x != Lumo::BuffPopup::InX) return false;
    found = p;
    return true;
  });
  return found;
}

// -9999 stands for a popup or content that does not exist yet; callers compare with it to wait for
// the popup.
float OffersFixture::ContentX(const std::string& popup) {
  engine::Node* n = world->FindNode(popup);
  auto* p = n != nullptr ? n->GetComponent<Lumo::BuffPopup>() : nullptr;
  return p != nullptr && p->nContent.Get() != nullptr ? p->nContent->AnchoredPosition().x : -9999.0f;
}

}  // namespace testing_support
