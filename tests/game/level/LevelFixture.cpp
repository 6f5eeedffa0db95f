// LevelFixture: registration, the spy and the helpers.
#include "services/ServiceSlot.h"
#include "tests/game/level/LevelFixture.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/core/CoreGame.h"
#include "framework/core/ManagerEvent.h"
#include "framework/data/GlobalData.h"
#include "framework/scene/ManagerScene.h"
#include "game/level/checkpoints/CheckPointObject.h"
#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NLevelLog.h"
#include "tracking/Config.h"
#include "tracking/TrackingManager.h"

namespace testing_support {

// Turns reports from the SDK's logs, the analytics service, the engine log and the event bus into
// lines of text in one list, and prepares the level that tests run in. SetUp swaps process-wide
// state for test values and attaches the spy, and TearDown undoes this; in between, LoadAt builds
// a level and RunUntil or HoldUntil steps it. New entries go through Add, which takes the same
// lock as the readers, so code already holding that lock must not call it.
void ReportSpy::Add(std::string call) {
  std::lock_guard guard(callsLock);
  calls.push_back(std::move(call));
}

void ReportSpy::Enqueue(std::shared_ptr<norvo::IDataLog> log) {
  if (auto level = std::dynamic_pointer_cast<norvo::NLevelLog>(log)) {
    Add(fmt::format("level {} {} {} {} s", level->currentLevel, level->difficulty, norvo::LevelStatusName(level->status),
                    level->duration));
  } else if (auto ad = std::dynamic_pointer_cast<norvo::NAdLog>(log)) {
    // An ad log that carries no level is written as level=-1.
    Add(fmt::format("ad {} {} level={}", norvo::AdTypeName(ad->type), ad->adWhere, ad->currentLevel.value_or(-1)));
  }
}

void ReportSpy::LogEvent(std::string_view name, std::vector<services::Parameter> parameters) {
  std::string call = fmt::format("analytics {}", name);
  for (const auto& p : parameters) {
    std::visit([&](const auto& v) { call += fmt::format(" {}={}", p.name, v); }, p.value);
  }
  Add(std::move(call));
}

void ReportSpy::OnLog(engine::log::Level, std::string_view category, std::string_view message) {
  // Other categories are dropped, so engine messages do not disturb the order that tests compare.
  if (category == "tracking") Add(fmt::format("tracking {}", message));
}

void ReportSpy::Listen(Lumo::EventCMD cmd) {
  std::string name = "?";
  for (const auto& [n, c] : Lumo::kEventCMDNames) {
    if (c == cmd) name = n;
  }
  // The name is copied into the handler, but the spy is held by plain pointer, so it must outlive
  // the registration.
  Lumo::ManagerEvent::RegEvent(cmd, [this, name] { Add("bus " + name); });
}

std::vector<std::string> ReportSpy::Calls() const {
  std::lock_guard guard(callsLock);
  return calls;
}

size_t ReportSpy::Count(const std::string& call) const {
  std::lock_guard guard(callsLock);
  return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

void ReportSpy::Clear() {
  std::lock_guard guard(callsLock);
  calls.clear();
}

}  // namespace testing_support

namespace testing_support {

void LevelFixture::SetUp() {
  // Set before the base SetUp and taken away after the base TearDown, so the base fixture works on
  // the temporary folder throughout.
  Lumo::GlobalData::UseStore(std::make_shared<engine::SaveStore>(saves.path));
  PlayerFixture::SetUp();
  devBefore = Lumo::CoreGame::DEV;
  Lumo::CoreGame::DEV = true;
  Lumo::GlobalData::lastTime = {};
  norvo::NLogOutlet::TakeHeld();
  norvo::NLogOutlet::Attach(spy);
  logLevelBefore = engine::log::GetLevel();
  engine::log::SetLevel(engine::log::Level::Info);
  engine::log::AddListener(spy.get());
  // The tracker as after its analytics start, reporting to the spy.
  services::Install<services::AnalyticsService>(*world, spy);
  prefs = std::make_unique<engine::StoredSettings>(saves.path / "prefs.json");
  Lumo::Config::prefsOverride = prefs.get();
  Lumo::TrackingManager::ResetDetached();
  Lumo::TrackingManager::instance().analyticsInitialized = true;
}

void LevelFixture::TearDown() {
  engine::log::RemoveListener(spy.get());
  Lumo::TrackingManager::ResetDetached();
  // Cleared here because `prefs` is destroyed with the fixture and the static pointer would
  // dangle.
  Lumo::Config::prefsOverride = nullptr;
  engine::log::SetLevel(logLevelBefore);
  norvo::NLogOutlet::Attach(nullptr);
  // A test may have replaced this static clock; the real one is put back for the next.
  Lumo::CheckPointObject::clock = [] { return std::chrono::system_clock::now(); };
  Lumo::GlobalData::lastTime = {};
  Lumo::CoreGame::DEV = devBefore;
  PlayerFixture::TearDown();
  Lumo::GlobalData::UseStore(nullptr);
}

void LevelFixture::LoadAt(int id, engine::Vec3 at, const std::string& levelNodes, bool floor) {
  // What a scene change does first: scene listeners, timers and tweens of the last level go.
  Lumo::ManagerScene::PrepareSceneChange();
  Lumo::GlobalData::Reset();
  // Comes after the reset, which would otherwise act on the checkpoint just stored. With id 0
  // nothing is stored.
  if (id > 0) Lumo::GlobalData::SetCheckPoint({id, at, {0, 0, 0}});
  std::string nodes = floor ? Floor() : std::string();
  // The comma is added only when a floor comes first, so the list never starts with one.
  if (!levelNodes.empty()) nodes += (nodes.empty() ? "" : ", ") + levelNodes;
  LoadLevelAtStoredCheckPoint(nodes);
}

bool LevelFixture::HoldUntil(engine::Key k, double seconds, const std::function<bool()>& done) {
  KeyDown(k);
  const bool ok = RunUntil(seconds, done);
  KeyUp(k);
  // One more frame lets the game see the key released, also after a timeout.
  Frame();
  return ok;
}

bool LevelFixture::RunUntil(double seconds, const std::function<bool()>& done) {
  // Counts 50 frames to the second, rounded to the nearest: 0.25 s gives 12.5, so 13 frames.
  const int frames = static_cast<int>(seconds * 50 + 0.5);
  for (int f = 0; f < frames; ++f) {
    if (done()) return true;
    Frame();
  }
  // Looks once more after the last frame; with 0 seconds this is the sole check.
  return done();
}

engine::Node* LevelFixture::Node(const std::string& path) { return NodeNamed(path); }

}  // namespace testing_support
