// The world: scenes, the frame loop, time, routines, systems, destroys and the quit path.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DebugConsole.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace engine {

class Templates;

struct WorldSettings {
  double fixedDeltaTime = 0.02;
  /// Fixed steps one frame may run at most; time beyond that is dropped.
  int maxStepsPerFrame = 8;
  /// Frame times above this are clamped, so a stall does not fast-forward the game.
  double maxDeltaTime = 0.25;
  int targetFrameRate = 60;
};

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The most recently created world that is still alive (for static game helpers).
  static World* Current();

  // Scenes.
  /// The scene new nodes go to and that scene changes replace.
  Scene& ActiveScene() { return *activeScene; }
  /// Nodes kept across scene changes live here.
  Scene& KeptScene() { return *keptScene; }
  /// Unloads the active scene (its nodes are destroyed) and makes `scene` active, activating its nodes.
  /// Inside a frame the change waits for the end of the frame.
  void ReplaceActiveScene(std::unique_ptr<Scene> scene);
  /// A fresh empty scene that belongs to this world; pass it to ReplaceActiveScene.
  std::unique_ptr<Scene> NewScene(std::string name);
  /// Moves a root node (or the root of a node) to the kept scene.
  void KeepAcrossScenes(Node* node);
  /// Calls `hook(scene)` each time a scene becomes active.
  void OnSceneActivated(std::function<void(Scene&)> hook) { sceneHooks.push_back(std::move(hook)); }
  Templates& GetTemplates() { return *templates; }

  // Nodes.
  /// A new active node in the active scene, or under `parent`.
  Node* CreateNode(std::string name, Node* parent = nullptr);
  /// A copy of `original` (a template or a live node) with its components and children, placed
  /// under `parent` (null: a root of the active scene) with the original's world pose.
  Node* Instantiate(const Node& original, Node* parent = nullptr);
  Node* Instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent = nullptr);
  /// First node with the name in the loaded scenes (depth first, active scene first).
  Node* FindNode(std::string_view name) const;
  /// Every live component of type T in scene order.
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Scene* s : {activeScene.get(), keptScene.get()}) {
      for (const auto& root : s->Roots()) root->GetComponentsInChildren<T>(out, includeInactive);
    }
    return out;
  }
  /// The same as FindComponents<T>(true), kept from call to call while no node or component comes,
  /// goes or moves in the tree (MembershipVersion), so a look-up made every frame walks the tree
  /// only after such a change. It holds hidden and disabled components too: check
  /// IsActiveAndEnabled(). The list is good until the next such change; do not ask for the same
  /// type while walking it.
  template <class T>
  const std::vector<T*>& CachedComponents() {
    std::unique_ptr<CachedListBase>& slot = componentLists[std::type_index(typeid(T))];
    if (slot == nullptr) slot = std::make_unique<CachedList<T>>();
    auto& cached = static_cast<CachedList<T>&>(*slot);
    if (cached.version != membershipVersion) {
      cached.list = FindComponents<T>(true);
      cached.version = membershipVersion;
    }
    return cached.list;
  }

  /// Deferred: at the end of the frame (or now, outside a frame, at the next FlushDestroyed).
  void Destroy(Node* node);
  void Destroy(Component* component);
  /// At once: calls and handles are done before it returns; memory goes at the end of the frame.
  void DestroyImmediate(Node* node);
  void DestroyImmediate(Component* component);
  /// Releases the memory of destroyed objects. The frame loop does it at the end of each frame.
  void FlushDestroyed();

  // Frame loop.
  /// Runs one frame of `realDeltaTime` real seconds.
  void Tick(double realDeltaTime);
  bool InFrame() const { return inFrame; }
  const TimeState& Time() const { return time; }
  void SetTimeScale(double scale);
  double TimeScale() const { return time.timeScale; }
  /// Holds game time still whatever the time scale (an ad over the app, as when a phone sends the
  /// app to the background): while any hold is on, scaled time and fixed steps stop as at time
  /// scale 0, and SetTimeScale only records the scale for when the last hold goes. Real time,
  /// interface tweens and real-time routines go on. Each HoldTime needs one ReleaseTime.
  void HoldTime() { ++timeHolds; }
  void ReleaseTime();
  bool TimeHeld() const { return timeHolds > 0; }
  int TargetFrameRate() const { return targetFrameRate; }
  /// The rate a windowed run paces itself to; headless runs step by 1/rate without waiting.
  void SetTargetFrameRate(int fps);
  const WorldSettings& Settings() const { return settings; }

  // Application events, delivered at the start of the next frame.
  struct AppEvent {
    enum class Kind { Pause, Focus } kind;
    bool value;
  };
  void InjectPause(bool paused);
  void InjectFocus(bool focused);
  /// Sees (and may replace) each frame's application events before they are delivered: a
  /// recording copies them, a replay puts the recorded ones in their place.
  using AppEventHook = std::function<void(std::vector<AppEvent>& events)>;
  void SetAppEventHook(AppEventHook hook) { appEventHook = std::move(hook); }
  /// Asks the run to end; the runner then calls Quit().
  void RequestQuit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }
  /// The quit path: every live component's OnQuit once, then every scene is torn down.
  void Quit();
  bool HasQuit() const { return quitDone; }

  // Services.
  RoutineScheduler& Routines() { return routines; }
  /// The queue other threads hand work to; drained at the start of each frame.
  MainQueue& Main() { return mainQueue; }
  DebugConsole& Console() { return *console; }
  void SetConsole(std::unique_ptr<DebugConsole> replacement);

  /// The world's system of type S, created on first use.
  template <class S>
  S& GetSystem() {
    auto it = systems.find(std::type_index(typeid(S)));
    if (it != systems.end()) return static_cast<S&>(*it->second);
    auto created = std::make_unique<S>(*this);
    S& ref = *created;
    AddSystem(std::type_index(typeid(S)), std::move(created));
    return ref;
  }
  template <class S>
  S* FindSystem() {
    auto it = systems.find(std::type_index(typeid(S)));
    return it == systems.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  /// Bumped when nodes or components come, go, or move in the tree; the order cache follows it.
  void MarkStructureChanged() {
    ++structureVersion;
    ++membershipVersion;
  }
  /// Changes whenever the tree does: nodes or components come, go or move, or nodes are shown or hidden.
  uint64_t StructureVersion() const { return structureVersion; }
  /// Changes only when nodes or components come, go or move in the tree; showing or hiding leaves it.
  uint64_t MembershipVersion() const { return membershipVersion; }

  /// Activates a tree that was built unactivated (scene files, copies) if its place is active.
  void ActivateBuiltTree(Node& root) { ActivateSubtree(root); }

  // Called by Node and Component.
  void SetNodeActive(Node& node, bool active);
  void SetComponentEnabled(Component& component, bool enabled);
  void OnComponentAttached(Component& component);
  void OnNodeReparented(Node& node, bool wasActive);

 private:
  void AddSystem(std::type_index type, std::unique_ptr<System> system);
  std::vector<System*> SystemsSnapshot() const;
  static std::vector<Handle<Node>> RefreshActiveFlags(Node& root, bool to);
  void ActivateSubtree(Node& root);
  void DeactivateSubtree(Node& root);
  void CreateAndActivate(Component& c);
  void DeactivateComponent(Component& c);
  void TearDownNode(Node& node);
  void TearDownComponent(Component& c);
  void ReleaseNode(Node& node);
  void ApplyPendingScene();
  void UnloadScene(Scene& scene);
  void ProcessDestroyQueue();
  void RunStarts();
  void RebuildOrderIfNeeded();
  /// Calls `call` for each live, started, active and enabled component of `list`, in list order.
  template <class Entry, class F>
  void ForEachLive(const std::vector<Entry>& list, F&& call);
  template <class F>
  void Guarded(const char* what, Component& c, F&& call);

  WorldSettings settings;
  TimeState time;
  int targetFrameRate;
  double accumulator = 0;
  int timeHolds = 0;
  bool inFrame = false;
  bool quitRequested = false;
  bool quitDone = false;
  bool tearingDown = false;

  std::unique_ptr<Scene> keptScene;
  std::unique_ptr<Scene> activeScene;
  std::unique_ptr<Scene> pendingScene;
  std::unique_ptr<Templates> templates;
  std::vector<std::function<void(Scene&)>> sceneHooks;

  std::vector<Handle<Object>> destroyQueue;
  std::vector<std::unique_ptr<Node>> deadNodes;
  std::vector<std::unique_ptr<Component>> deadComponents;
  std::vector<Handle<Component>> startQueue;
  // Every live component in depth-first scene order (kept scene first), and the same order cut
  // down to the components whose type overrides the step, frame or after-frame call. The cut
  // lists hold plain pointers, so a walk reads only the components: every release of a
  // component's memory follows a structure change, which rebuilds them before the next walk, and
  // none happens during a walk (FlushDestroyed waits), so a walk finds each one at least dead
  // but never freed.
  std::vector<Handle<Component>> order;
  std::vector<Component*> stepOrder;
  std::vector<Component*> frameOrder;
  std::vector<Component*> afterFrameOrder;
  uint64_t orderVersion = 0;
  bool walking = false;  // a walk over one of the lists above is running
  uint64_t structureVersion = 1;
  uint64_t membershipVersion = 1;
  // CachedComponents' lists by type, each with the membership version it was found at.
  struct CachedListBase {
    virtual ~CachedListBase() = default;
    uint64_t version = 0;
  };
  template <class T>
  struct CachedList : CachedListBase {
    std::vector<T*> list;
  };
  std::unordered_map<std::type_index, std::unique_ptr<CachedListBase>> componentLists;

  std::vector<AppEvent> appEvents;
  AppEventHook appEventHook;

  std::unordered_map<std::type_index, std::unique_ptr<System>> systems;
  std::vector<System*> systemOrder;
  RoutineScheduler routines;
  MainQueue mainQueue;
  std::unique_ptr<DebugConsole> console;
  World* previousCurrent = nullptr;
};

}  // namespace engine
