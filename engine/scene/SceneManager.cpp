// SceneManager: worker-thread reads, main-thread builds, activation through the world.
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"

namespace engine {

// Loads scenes at once or in the background and tells hooks how each load ended. A background load
// moves through its states in order: a worker reads the text, OnFrame builds the scene and hands
// it to the world, and SceneActivated settles the result. The list of loads keeps the order of the
// requests, which is also the order of activation. OnFrame has to be called regularly, since
// background loads do not advance past reading without it.
float SceneLoad::Progress() const {
  switch (state) {
    case State::Reading: return 0.0f;
    case State::Waiting:
    case State::Activating: return 0.9f;
    case State::Done: return 1.0f;
    case State::Failed: return 0.0f;
  }
  return 0.0f;
}

SceneManager::SceneManager(World& w) : world(w) {
  // The callback stays registered with the world and may run after this manager is gone. It holds
  // its own handle to the flag and checks it before touching `this`.
  auto stillAlive = alive;
  world.OnSceneActivated([this, stillAlive](Scene& scene) {
    if (stillAlive->load()) SceneActivated(scene);
  });
}

SceneManager::~SceneManager() {
  alive->store(false);
  for (auto& load : loads) {
    // A future is no longer valid once OnFrame has taken its result, and waiting on such a future
    // is not allowed.
    if (load->reading.valid()) load->reading.wait();
  }
}

std::string SceneManager::Target(const std::string& name) {
  if (redirect.empty()) return name;
  log::Info("scene", "starting in '{}' in place of '{}'", redirect, name);
  // The exchange empties the redirect, so it replaces one request only: with it set to "test",
  // asking for "menu" twice loads "test", then "menu".
  return std::exchange(redirect, {});
}

// Reads and builds on the calling thread. On failure the active scene is left as it is and the
// failed hooks run before this returns false.
bool SceneManager::LoadScene(const std::string& asked) {
  const std::string name = Target(asked);
  const std::filesystem::path path = ResolveScenePath(name);
  std::string error;
  std::unique_ptr<Scene> scene = LoadSceneFile(world, path, error);
  if (scene == nullptr) {
    log::Error("scene", "cannot load scene '{}': {}", name, error);
    Failed(name, error);
    return false;
  }
  world.ReplaceActiveScene(std::move(scene));
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& asked, bool allowActivation) {
  const std::string name = Target(asked);
  auto load = std::make_shared<SceneLoad>();
  load->name = name;
  load->path = ResolveScenePath(name).string();
  load->allowActivation = allowActivation;
  // The task captures just a copy of the path, so the worker shares no state with the manager or
  // the load. Building needs the world and is left to OnFrame.
  load->reading = std::async(std::launch::async, [path = load->path] {
    SceneLoad::ReadResult r;
    r.ok = ReadTextFile(path, r.text, r.error);
    return r;
  });
  loads.push_back(load);
  return load;
}

int SceneManager::AddLoadedHook(std::function<void(Scene&)> hook) {
  // Both kinds of hook draw from one counter, so an id never stands for a hook of each kind.
  const int id = nextHook++;
  hooks.emplace(id, std::move(hook));
  return id;
}

void SceneManager::RemoveLoadedHook(int id) { hooks.erase(id); }

int SceneManager::AddFailedHook(std::function<void(const std::string&, const std::string&)> hook) {
  const int id = nextHook++;
  failedHooks.emplace(id, std::move(hook));
  return id;
}

void SceneManager::RemoveFailedHook(int id) { failedHooks.erase(id); }

void SceneManager::Failed(const std::string& name, const std::string& error) {
  // Calls go through a copy so a hook may add or remove hooks while running. One removed during
  // this round is still called.
  std::vector<std::function<void(const std::string&, const std::string&)>> calls;
  for (const auto& [id, hook] : failedHooks) calls.push_back(hook);
  for (auto& hook : calls) hook(name, error);
}

void SceneManager::Fail(SceneLoad& load, std::string why) {
  // State and error are set before the hooks run, so a hook that looks at the load sees the final
  // result.
  load.state = SceneLoad::State::Failed;
  load.error = std::move(why);
  load.built.reset();
  log::Error("scene", "cannot load scene '{}': {}", load.name, load.error);
  Failed(load.name, load.error);
}

void SceneManager::OnFrame(World&) {
  std::erase_if(loads, [](const auto& l) { return l->IsDone(); });
  // Reads finish in any order; a built scene waits for the loads asked for before it.
  for (auto& load : loads) {
    if (load->state != SceneLoad::State::Reading) continue;
    if (waitForReads) load->reading.wait();
    // A zero timeout only asks whether the read has finished, so a slow disk does not hold up the
    // frame.
    if (load->reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) continue;
    // The result can be taken only once; leaving the Reading state below keeps later frames from
    // asking again.
    SceneLoad::ReadResult r = load->reading.get();
    if (!r.ok) {
      Fail(*load, r.error);
      continue;
    }
    std::string error;
    load->built = LoadSceneText(world, r.text, load->path, error);
    if (load->built == nullptr) {
      Fail(*load, error);
      continue;
    }
    load->built->SetSourcePath(load->path);
    load->state = SceneLoad::State::Waiting;
  }
  for (auto& load : loads) {
    if (load->IsDone()) continue;
    // Stopping here rather than skipping keeps the order: if A is still reading and B is built, B
    // waits until A is done or has failed.
    if (load->state == SceneLoad::State::Reading) break;
    if (load->state == SceneLoad::State::Activating) break;
    if (!load->allowActivation) break;
    load->state = SceneLoad::State::Activating;
    // The address is noted before the move empties `built`; SceneActivated needs it to recognise
    // the scene.
    load->activating = load->built.get();
    world.ReplaceActiveScene(std::move(load->built));
    if (load->state == SceneLoad::State::Activating) break;  // inside a frame: at its end
  }
}

size_t SceneManager::PendingLoads() const {
  // Finished loads stay in the list until the next OnFrame, so they are left out of the count
  // here.
  return static_cast<size_t>(std::count_if(loads.begin(), loads.end(), [](const auto& l) { return !l->IsDone(); }));
}

void SceneManager::SceneActivated(Scene& scene) {
  for (auto& load : loads) {
    if (load->state != SceneLoad::State::Activating) continue;
    // Activation is reported for other scene changes too, such as LoadScene, so the address
    // decides whether this load won or was replaced.
    if (load->activating == &scene) {
      load->state = SceneLoad::State::Done;
    } else {
      load->state = SceneLoad::State::Failed;
      load->error = "another scene change replaced it before it became active";
      log::Warn("scene", "scene '{}' was replaced before it became active", load->name);
    }
    load->activating = nullptr;
  }
  // Runs after the loop, so the hooks find the loads already settled.
  std::vector<std::function<void(Scene&)>> calls;
  for (const auto& [id, hook] : hooks) calls.push_back(hook);
  for (auto& hook : calls) hook(scene);
}

}  // namespace engine
