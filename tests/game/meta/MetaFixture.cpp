// MetaFixture: the menus in a small level, and ways to wait for them.
#include "tests/game/meta/MetaFixture.h"

#include <any>
#include <thread>

#include "ads/AdsController.h"
#include "tests/ads/AdsFixture.h"
#include "engine/ui/UiProbe.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/MainThreadDispatcher.h"
#include "framework/core/ManagerEvent.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/GlobalData.h"
#include "game/meta/RegisterMetaComponents.h"
#include "game/offers/RegisterOfferComponents.h"
#include "norvo/analytics/NLogOutlet.h"

namespace testing_support {

// Puts the menus into a small level with the ad system running, records the events raised there
// and steps frames until something is on show. A test calls LoadMeta once its stored values are
// set; ReachCheckPoint then raises the event without a walk, and the Wait methods step until a
// view is up. Component types are registered before any load, since a level names them as text.
void MetaFixture::SetUp() {
  PlayerFixture::SetUp();
  Lumo::RegisterOfferComponents();
  Lumo::RegisterMetaComponents();
  ads_test::ResetAdState(nullptr);
  Lumo::AdsController::timeSource = &Lumo::AdsController::Clock::now;
}

void MetaFixture::TearDown() {
  // Ads still under way are drained by stepping frames, so this has to come while the world still
  // exists.
  Settle();
  norvo::NLogOutlet::Attach(nullptr);  // a test's log spy goes with it
  PlayerFixture::TearDown();
  ads_test::RestoreAdState();
}

void MetaFixture::LoadMeta(const std::string& extra) {
  std::string nodes = Box("Floor", 8, {0, 0.5f, 0}, {40, 1, 60}) + R"(,
      {"name": "Managers", "children": [
        {"name": "Dispatcher", "components": [{"type": "MainThreadDispatcher"}]},
        {"name": "Ads", "components": [{"type": "AdsController"}]}]},
      )" + MenuAnchors() + R"(,
      {"template": "BlindBoxStage", "name": "BlindBoxStage"},
      {"template": "WardrobeStage", "name": "WardrobeStage"},
      {"template": "MetaUI", "name": "MetaUI"})";
  if (!extra.empty()) nodes += ", " + extra;
  // Done before the load, so that what the new level puts into ManagerGame is kept.
  Lumo::ManagerGame::Clear();
  LoadLevel(nodes);
  // Loads answer at once, so an ad is ready again as soon as the last one has gone.
  services::LocalAdSettings quick;
  quick.loadSeconds = 0;
  Net().SetSettings(quick);
  Net().ClearQueue();
  ads_test::StartAds([this](int n) { Frames(n); });
  events.clear();
  for (const auto& [name, cmd] : Lumo::kEventCMDNames) {
    if (cmd == Lumo::EventCMD::EVENT_NONE) continue;
    // Copied, because the handler outlives this loop.
    const std::string n(name);
    Lumo::ManagerEvent::RegEvent(cmd, [this, n](const Lumo::EventArg& e) {
      // The pointer form gives null instead of throwing when the event carries something else, and
      // -1 is recorded then.
      const auto* id = std::any_cast<int32_t>(&e);
      events.emplace_back(n, id != nullptr ? *id : -1);
    });
  }
}

services::LocalMediationSdk& MetaFixture::Net() { return world->GetSystem<services::LocalMediationSdk>(); }

void MetaFixture::Settle() { ads_test::DrainAds([this](int n) { Frames(n); }); }

bool MetaFixture::StepFor(int frames, const std::function<bool()>& done) {
  // Tested before each frame and once more after the last, so a condition already true costs no
  // frame.
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

bool MetaFixture::Shown(const std::string& node) {
  engine::Node* n = world->FindNode(node);
  // A missing node counts as not shown, as does one under an inactive parent.
  return n != nullptr && n->ActiveInHierarchy();
}

void MetaFixture::ReachCheckPoint() { Lumo::ManagerEvent::RaiseEvent(Lumo::EventCMD::EVENT_CHECK_POINT); }

bool MetaFixture::WaitBarArrived() {
  // Either ending of the bar counts; a test that needs one of them checks which.
  return StepFor(300, [&] { return Shown("btnContinueProgress") || Shown("nNewSkin"); });
}

bool MetaFixture::WaitReveal() { return StepFor(300, [&] { return Shown("nNewSkin"); }); }

template <class T>
static T* Find(engine::World& world) {
  auto all = world.FindComponents<T>(true);
  return all.empty() ? nullptr : all.front();
}

Lumo::BlindBoxPanel* MetaFixture::Panel() { return Find<Lumo::BlindBoxPanel>(*world); }
Lumo::InventoryPanel* MetaFixture::Wardrobe() { return Find<Lumo::InventoryPanel>(*world); }
Lumo::SettingPanel* MetaFixture::Pause() { return Find<Lumo::SettingPanel>(*world); }
Lumo::PopUpRateUs* MetaFixture::Rate() { return Find<Lumo::PopUpRateUs>(*world); }
Lumo::LogicUI* MetaFixture::Ui() { return Find<Lumo::LogicUI>(*world); }

}  // namespace testing_support
