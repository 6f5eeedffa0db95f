// The scene change and its retries.
#include "framework/scene/ManagerScene.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "framework/core/CoreGame.h"
#include "framework/core/ManagerGame.h"
#include "framework/data/GlobalData.h"
#include "framework/data/ManagerAsset.h"
#include "framework/scene/ManagerLoading.h"
#include "framework/sound/ManagerSound.h"

namespace Lumo {

namespace {

/// Loads once; resumes with whether the scene became active.
engine::Task<bool> LoadOnce(std::string name) {
  engine::World* world = engine::World::Current();
  if (world == nullptr) co_return false;
  // Shared with the callback, which may answer after this frame of code has moved on; empty means
  // no answer yet.
  auto ok = std::make_shared<std::optional<bool>>();
  if (CoreGame::Local) {
    std::shared_ptr<engine::SceneLoad> load = world->GetSystem<engine::SceneManager>().LoadSceneAsync(name);
    auto done = [load] { return load->IsDone(); };
    co_await engine::Until(done);
    co_return !load->Failed();
  }
  ManagerAsset::LoadSceneAsync(name, {}, [ok](bool result) { *ok = result; });
  auto answered = [ok] { return ok->has_value(); };
  co_await engine::Until(answered);
  // The wait above ends only once the optional holds a value, so it can be read here.
  co_return **ok;
}

// Makes up to kRetries + 1 attempts, waiting 1 s, then 2 s, then 4 s and so on between them, and
// puts up the error with its Retry when the last one fails.
engine::Routine LoadWithRetries(std::string name, bool prepareFirst, std::function<void()> started) {
  double wait = 1;
  for (int attempt = 0;; ++attempt) {
    // A retry always clears the game state again; the first attempt does so only when asked.
    if (attempt > 0 || prepareFirst) ManagerScene::PrepareSceneChange();
    engine::Task<bool> once = LoadOnce(name);
    // Called on every attempt, before its result is known, so it must bear being called
    // repeatedly.
    if (started) started();
    const bool ok = co_await once;
    if (ok) co_return;
    if (attempt >= ManagerScene::kRetries) break;
    engine::log::Warn("scene", "loading {} failed; trying again in {} s", name, wait);
    co_await engine::RealSeconds(wait);
    wait *= 2;
  }
  ManagerLoading::ShowError(ManagerScene::kErrorText, [name, started = std::move(started)] {
    // Retry begins afresh at attempt 0 with a 1 s wait; `started` is copied, so the button's
    // action keeps its own for another click.
    if (engine::World* world = engine::World::Current()) world->Routines().Start(LoadWithRetries(name, true, started));
  });
}

}  // namespace

void ManagerScene::LoadScene(const std::string& name) {
  // Kept for later: the routine below loads SceneLoadScene, not `name`.
  nextScene = name;
  ManagerLoading::ShowLoadScene(
      [] {
        engine::World* world = engine::World::Current();
        if (world != nullptr) world->Routines().Start(LoadWithRetries(SceneLoadScene, true, {}));
      },
      1);
}

void ManagerScene::PrepareSceneChange() {
  ManagerGame::Clear();
  GlobalData::OnSceneChange();
  ManagerSound::StopMusic();
  ManagerSound::ClearSound();
  // Done last, so tweens started by the steps above end too.
  if (engine::World* world = engine::World::Current()) world->GetSystem<engine::TweenSystem>().KillAll();
}

void ManagerScene::LoadSceneByMode(const std::string& name, std::function<void()> started) {
  engine::World* world = engine::World::Current();
  VEXA_ASSERT(world != nullptr, "LoadSceneByMode needs a running world");
  // Passing false leaves PrepareSceneChange out of the first attempt; a failed load still brings
  // it in before the next.
  world->Routines().Start(LoadWithRetries(name, false, std::move(started)));
}

}  // namespace Lumo
