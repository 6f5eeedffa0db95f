// Changing scenes by name: content/scenes/<name>.json replaces the active scene, at once or
// asynchronously with progress and with activation held back until the caller allows it.
//
//   auto load = world.GetSystem<engine::SceneManager>().LoadSceneAsync("SceneGameVexa", false);
//   ... load->Progress() reaches 0.9 once the scene is built and waits ...
//   load->SetAllowActivation(true);   // becomes active at the end of that frame
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class Scene;
class World;

/// One asynchronous scene load. Main thread only.
class SceneLoad {
 public:
  enum class State { Reading, Waiting, Activating, Done, Failed };

  const std::string& Name() const { return name; }
  State GetState() const { return state; }
  /// 0 while the file is read, 0.9 once the scene is built (and waits for activation), 1 when active.
  float Progress() const;
  /// True once the scene is active, or the load failed.
  bool IsDone() const { return state == State::Done || state == State::Failed; }
  bool Failed() const { return state == State::Failed; }
  /// What went wrong, naming the file (and node and field for a bad scene file).
  const std::string& Error() const { return error; }
  bool AllowActivation() const { return allowActivation; }
  /// While false the built scene waits at progress 0.9; setting it lets the scene become active.
  void SetAllowActivation(bool allow) { allowActivation = allow; }

 private:
  friend class SceneManager;
  struct ReadResult {
    bool ok = false;
    std::string text;
    std::string error;
  };
  std::string name;
  std::string path;
  State state = State::Reading;
  bool allowActivation = true;
  std::string error;
  std::future<ReadResult> reading;
  std::unique_ptr<Scene> built;
  Scene* activating = nullptr;  // identity only, never dereferenced
};

class SceneManager : public System {
 public:
  explicit SceneManager(World& world);
  ~SceneManager() override;

  /// Loads the scene named `name` (content/scenes/<name>.json, or a file path) in place of the
  /// active scene. Inside a frame the change happens at the end of the frame. On failure the
  /// active scene stays, the error is logged and false is returned.
  bool LoadScene(const std::string& name);
  /// Reads the file on a worker thread and builds the scene on the main thread in a later
  /// frame; loads become active in the order they were asked for.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name, bool allowActivation = true);
  /// Calls `hook(scene)` each time a scene has become active (loaded here or elsewhere).
  int AddLoadedHook(std::function<void(Scene&)> hook);
  void RemoveLoadedHook(int id);
  /// Calls `hook(name, error)` each time a load asked for here fails (after it was logged).
  int AddFailedHook(std::function<void(const std::string& name, const std::string& error)> hook);
  void RemoveFailedHook(int id);
  /// The next scene change asked for here loads `name` in place of the scene it names: the
  /// first scene hands over to the scene the player asked to start in.
  void RedirectNextLoad(std::string name) { redirect = std::move(name); }
  /// Loads that are not done yet.
  size_t PendingLoads() const;
  /// A frame waits for the reads under way to end instead of looking again next frame, so a
  /// load takes the same frames however busy the machine is (headless runs, whose frames take
  /// game time at any speed).
  bool waitForReads = false;

  void OnFrame(World& world) override;

 private:
  void SceneActivated(Scene& scene);
  void Fail(SceneLoad& load, std::string why);
  void Failed(const std::string& name, const std::string& error);
  /// `name`, or the redirected scene once.
  std::string Target(const std::string& name);

  World& world;
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
  std::vector<std::shared_ptr<SceneLoad>> loads;  // in the order they were asked for
  std::map<int, std::function<void(Scene&)>> hooks;
  std::map<int, std::function<void(const std::string&, const std::string&)>> failedHooks;
  int nextHook = 1;
  std::string redirect;
};

}  // namespace engine
