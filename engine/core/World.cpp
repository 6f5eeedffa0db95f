// The world's frame loop and the lifecycle rules of nodes and components.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Templates.h"

namespace engine {
namespace {
// Runs the frame loop and takes nodes and components through creation, activation, start,
// deactivation and destruction. Tick handles events, fixed steps, frame calls and drawing, then
// ends with queued destroys and a waiting scene change. A changed `structureVersion` makes
// RebuildOrderIfNeeded refresh the call lists before the next walk. Callbacks may add or destroy
// objects while a loop runs, so loops hold handles or look things up again after user code.
// Destroyed objects are first invalidated and parked, then freed by FlushDestroyed.
World* currentWorld = nullptr;

// Reads the parent's stored flag instead of climbing to the root, so a parent must be refreshed
// before its children. A root depends on whether its scene is live.
bool ComputeActive(const Node& n, bool sceneLive, bool destroyPending) {
  if (!n.ActiveSelf() || destroyPending) return false;
  return n.Parent() != nullptr ? n.Parent()->ActiveInHierarchy() : sceneLive;
}

// A node comes before its children, which RefreshActiveFlags relies on.
void CollectSubtree(Node& root, std::vector<Handle<Node>>& out) {
  out.push_back(&root);
  for (const auto& child : root.Children()) CollectSubtree(*child, out);
}

// Gives the call order: a node's own components first, then each child's subtree in turn. A dead
// node hides everything below it.
void CollectComponents(const Node& n, std::vector<Handle<Component>>& out) {
  for (const auto& c : n.Components()) {
    if (c->IsAlive()) out.push_back(c.get());
  }
  for (const auto& child : n.Children()) {
    if (child->IsAlive()) CollectComponents(*child, out);
  }
}
}  // namespace

World::World(WorldSettings s)
    : settings(s),
      targetFrameRate(s.targetFrameRate),
      routines(*this),
      console(std::make_unique<DebugConsole>()) {
  time.fixedDeltaTime = settings.fixedDeltaTime;
  // The two starting scenes are empty, so they can be marked live directly without an activation
  // pass.
  keptScene.reset(new Scene(*this, "Kept", Scene::Kind::Kept));
  keptScene->live = true;
  activeScene.reset(new Scene(*this, "Empty", Scene::Kind::Loaded));
  activeScene->live = true;
  templates = std::make_unique<Templates>(*this);
  // Worlds can nest: a second world becomes current, and its destructor makes the earlier one
  // current again.
  previousCurrent = currentWorld;
  currentWorld = this;
}

World::~World() {
  tearingDown = true;
  // A waiting scene has not been made live, so it is dropped without the unload steps.
  pendingScene.reset();
  UnloadScene(*activeScene);
  UnloadScene(*keptScene);
  // Templates destroy their nodes through this world, so they go while it can still do that.
  templates.reset();
  // Parked nodes and components are freed before the systems they may still use.
  FlushDestroyed();
  // Routines without an owner may still reference systems; they go before them.
  routines.StopAll(nullptr);
  systemOrder.clear();
  systems.clear();
  // A world created later may be current by now, and then it stays so.
  if (currentWorld == this) currentWorld = previousCurrent;
}

World* World::Current() { return currentWorld; }

std::unique_ptr<Scene> World::NewScene(std::string name) {
  return std::unique_ptr<Scene>(new Scene(*this, std::move(name), Scene::Kind::Loaded));
}

void World::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
  VEXA_ASSERT(scene != nullptr && &scene->GetWorld() == this, "ReplaceActiveScene needs a scene of this world");
  // Inside a frame the change waits for the end of Tick. A second request in the same frame
  // replaces the first.
  if (inFrame) {
    pendingScene = std::move(scene);
    return;
  }
  std::unique_ptr<Scene> old = std::move(activeScene);
  // The old scene is torn down completely before the new one goes live.
  UnloadScene(*old);
  activeScene = std::move(scene);
  activeScene->live = true;
  // Activation runs user code that can destroy or move roots, so the loop walks handles instead of
  // the scene's own list.
  std::vector<Handle<Node>> roots;
  for (const auto& root : activeScene->roots) roots.push_back(root.get());
  for (auto& root : roots) {
    if (Node* n = root.Get()) ActivateSubtree(*n);
  }
  MarkStructureChanged();
  // Walking by index with a copy of the hook lets a hook add further hooks, even if the vector
  // reallocates.
  for (size_t i = 0; i < sceneHooks.size(); ++i) {
    auto hook = sceneHooks[i];
    hook(*activeScene);
  }
}

void World::ApplyPendingScene() {
  if (pendingScene == nullptr) return;
  const bool wasInFrame = inFrame;
  // With the flag still set, ReplaceActiveScene would only put the scene back in the waiting slot.
  inFrame = false;
  ReplaceActiveScene(std::move(pendingScene));
  inFrame = wasInFrame;
}

void World::UnloadScene(Scene& scene) {
  for (System* s : SystemsSnapshot()) s->OnSceneUnloading(*this, scene);
  // DestroyImmediate removes roots from the scene's list, so the loop needs its own copy.
  std::vector<Handle<Node>> roots;
  for (const auto& root : scene.roots) roots.push_back(root.get());
  for (auto& root : roots) {
    if (Node* n = root.Get()) DestroyImmediate(n);
  }
  // Cleared last, so callbacks during the teardown still find their scene live.
  scene.live = false;
}

void World::KeepAcrossScenes(Node* node) {
  VEXA_ASSERT(node != nullptr && node->IsAlive(), "KeepAcrossScenes needs a live node");
  // A kept node takes its whole tree along, since scenes own roots and not single children.
  Node* root = node;
  while (root->Parent() != nullptr) root = root->Parent();
  if (root->scene == keptScene.get()) return;
  VEXA_ASSERT(!root->IsTemplate(), "a template cannot be kept across scenes");
  std::unique_ptr<Node> owned = root->scene->Detach(*root);
  keptScene->AttachRoot(std::move(owned));
}

Node* World::CreateNode(std::string name, Node* parent) {
  if (parent == nullptr) return activeScene->CreateRoot(std::move(name));
  auto node = std::unique_ptr<Node>(new Node(*this, parent->scene, std::move(name)));
  Node* raw = node.get();
  raw->parent = parent;
  // The new node has no components, so taking over the parent's flag is enough and no callbacks
  // are due.
  raw->activeInHierarchy = parent->activeInHierarchy;
  parent->children.push_back(std::move(node));
  MarkStructureChanged();
  return raw;
}

Node* World::Instantiate(const Node& original, Node* parent) {
  return Instantiate(original, original.Position(), original.Rotation(), parent);
}

Node* World::Instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent) {
  VEXA_ASSERT(original.IsAlive(), "Instantiate needs a live original");
  nlohmann::json desc = WriteNodeTree(original);
  // The copy is built unactivated, placed, then activated as a whole.
  desc["active"] = false;
  std::string error;
  // A copy under a parent belongs to the parent's scene, which may be the kept one.
  Scene& target = parent != nullptr ? *parent->scene : *activeScene;
  Node* copy = BuildNodeTree(*this, target, parent, desc, "copy of '" + original.Name() + "'", error);
  if (copy == nullptr) {
    log::Error("scene", "cannot copy node '{}': {}", original.Name(), error);
    return nullptr;
  }
  copy->SetPose(position, rotation);
  // A template's copy is switched on whatever the template's own flag says. Other copies take the
  // original's own flag, not the state it gets from its parents.
  copy->SetActive(original.ActiveSelf() || original.IsTemplate());
  return copy;
}

Node* World::FindNode(std::string_view name) const {
  // The active scene is searched first, so its node wins over a kept one of the same name.
  if (Node* n = activeScene->Find(name)) return n;
  return keptScene->Find(name);
}

void World::SetTimeScale(double scale) {
  VEXA_ASSERT(scale >= 0, "the time scale cannot be negative");
  time.timeScale = scale;
}

void World::ReleaseTime() {
  VEXA_ASSERT(timeHolds > 0, "ReleaseTime without a HoldTime before it");
  // Holds are counted: after two holds, scaled time runs again only after two releases.
  --timeHolds;
}

void World::SetTargetFrameRate(int fps) { targetFrameRate = fps; }

void World::InjectPause(bool paused) { appEvents.push_back({AppEvent::Kind::Pause, paused}); }
void World::InjectFocus(bool focused) { appEvents.push_back({AppEvent::Kind::Focus, focused}); }

void World::SetConsole(std::unique_ptr<DebugConsole> replacement) {
  VEXA_ASSERT(replacement != nullptr, "SetConsole needs a console");
  console = std::move(replacement);
}

std::vector<System*> World::SystemsSnapshot() const {
  // A system may create another system during its call; walk a copy so the list can grow.
  return systemOrder;
}

void World::AddSystem(std::type_index type, std::unique_ptr<System> system) {
  // The map takes ownership, and this pointer goes into the ordered list.
  System* raw = system.get();
  systems.emplace(type, std::move(system));
  systemOrder.push_back(raw);
  // The stable sort keeps systems with equal Order in the order they were added.
  std::stable_sort(systemOrder.begin(), systemOrder.end(),
                   [](const System* a, const System* b) { return a->Order() < b->Order(); });
}

// Lifecycle.

template <class F>
void World::Guarded(const char* what, Component& c, F&& call) {
  try {
    call();
  } catch (const AssertError&) {
    // Failed assertions pass through to the caller. Other exceptions are logged below, so one
    // failing component does not stop the rest of the frame.
    throw;
  } catch (const std::exception& e) {
    // The callback may have destroyed its own component, which then has no path to print.
    log::Error("lifecycle", "{} of {} on '{}' failed: {}", what, c.TypeName(), c.IsAlive() ? c.GetNode().Path() : "?",
               e.what());
  } catch (...) {
    log::Error("lifecycle", "{} of {} failed with an unknown error", what, c.TypeName());
  }
}

void World::CreateAndActivate(Component& c) {
  Handle<Component> h(&c);
  if (!c.created) {
    // Set before the call, so a nested activation from inside OnCreate cannot run it twice. A
    // disabled component on an active node gets this far too.
    c.created = true;
    Guarded("OnCreate", c, [&] { c.OnCreate(); });
  }
  // OnCreate may have destroyed or disabled the component, or already activated it through a
  // nested call.
  if (!h || !c.IsActiveAndEnabled() || c.activated) return;
  c.activated = true;
  Guarded("OnActivate", c, [&] { c.OnActivate(); });
  // `started` outlives deactivation, so switching a component off and on again does not repeat
  // OnStart. `startQueued` prevents a second entry in the queue.
  if (h && !c.started && !c.startQueued) {
    c.startQueued = true;
    startQueue.push_back(h);
  }
}

void World::DeactivateComponent(Component& c) {
  // Pairs the callbacks: OnDeactivate runs only after a matching OnActivate.
  if (!c.activated) return;
  c.activated = false;
  Guarded("OnDeactivate", c, [&] { c.OnDeactivate(); });
}

/// Recomputes the active-in-hierarchy flags of a subtree (before any callback, so callbacks see a
/// consistent hierarchy) and returns the nodes whose flag became `to`.
std::vector<Handle<Node>> World::RefreshActiveFlags(Node& root, bool to) {
  std::vector<Handle<Node>> nodes;
  CollectSubtree(root, nodes);
  std::vector<Handle<Node>> changed;
  for (auto& h : nodes) {
    Node* n = h.Get();
    const bool live = n->scene != nullptr && n->scene->live;
    const bool active = ComputeActive(*n, live, n->destroyPending);
    // Compares with the old flag before the next line overwrites it. When a root is switched on
    // above a child whose own flag is off, only the root is listed.
    if (active == to && n->activeInHierarchy != to) changed.push_back(h);
    n->SetActiveInHierarchy(active);
  }
  return changed;
}

void World::ActivateSubtree(Node& root) {
  for (auto& h : RefreshActiveFlags(root, true)) {
    // Looks up the node and its component list again on each turn, because a callback may add
    // components, destroy the node or switch it off. In the last case the rest of its components
    // are skipped.
    for (size_t i = 0;; ++i) {
      Node* n = h.Get();
      if (n == nullptr || !n->activeInHierarchy || i >= n->components.size()) break;
      Component* c = n->components[i].get();
      if (c->IsAlive()) CreateAndActivate(*c);
    }
  }
  ++structureVersion;  // shown: the same nodes and components as before
}

void World::DeactivateSubtree(Node& root) {
  for (auto& h : RefreshActiveFlags(root, false)) {
    for (size_t i = 0;; ++i) {
      Node* n = h.Get();
      if (n == nullptr || i >= n->components.size()) break;
      Component* c = n->components[i].get();
      if (!c->IsAlive()) continue;
      DeactivateComponent(*c);
      // Hiding a node stops the routines of its components. SetComponentEnabled calls only
      // DeactivateComponent, so disabling a single component does not reach this StopAll.
      if (c->IsAlive() && c->routineCount > 0) routines.StopAll(c);
    }
  }
  ++structureVersion;  // hidden: the same nodes and components as before
}

void World::SetNodeActive(Node& node, bool active) {
  if (node.activeSelf == active) return;
  node.activeSelf = active;
  const bool live = node.scene != nullptr && node.scene->live;
  const bool now = ComputeActive(node, live, node.destroyPending);
  // Under an inactive parent only activeSelf changes; it counts once the parent is activated.
  if (now == node.activeInHierarchy) return;
  if (now) {
    ActivateSubtree(node);
  } else {
    DeactivateSubtree(node);
  }
}

// `wasActive` is the node's state from before the move, so callbacks run only if the new place
// changes it.
void World::OnNodeReparented(Node& node, bool wasActive) {
  MarkStructureChanged();
  const bool live = node.scene != nullptr && node.scene->live;
  const bool now = ComputeActive(node, live, node.destroyPending);
  if (now == wasActive) return;
  if (now) {
    ActivateSubtree(node);
  } else {
    // DeactivateSubtree lists nodes whose flag goes from true to false, so the node must read as
    // active first or its components would be skipped.
    node.SetActiveInHierarchy(true);
    DeactivateSubtree(node);
  }
}

void World::SetComponentEnabled(Component& c, bool enabled) {
  if (c.enabled == enabled) return;
  c.enabled = enabled;
  // On an inactive node only the flag is stored; CreateAndActivate reads it when the node comes
  // up.
  if (!c.node->activeInHierarchy) return;
  if (enabled) {
    CreateAndActivate(c);
  } else {
    DeactivateComponent(c);
  }
}

void World::OnComponentAttached(Component& c) {
  MarkStructureChanged();
  if (c.node->activeInHierarchy) CreateAndActivate(c);
}

// Destroy.

void World::Destroy(Node* node) {
  // Until the end of the frame the node takes part in the frame as before.
  if (node == nullptr || !node->IsAlive() || node->destroyQueued) return;
  // Only blocks a second request. The active flags change later, when the queue is processed.
  node->destroyQueued = true;
  destroyQueue.push_back(Handle<Object>(node));
}

void World::Destroy(Component* component) {
  if (component == nullptr || !component->IsAlive() || component->destroyPending) return;
  // Unlike a node's Destroy, this marks destroyPending right away, which also turns a second
  // request away.
  component->destroyPending = true;
  destroyQueue.push_back(Handle<Object>(component));
}

void World::DestroyImmediate(Node* node) {
  if (node == nullptr || !node->IsAlive()) return;
  // Two stages: the teardown runs the callbacks and invalidates handles, then the release moves
  // ownership to the dead list.
  TearDownNode(*node);
  ReleaseNode(*node);
}

void World::DestroyImmediate(Component* c) {
  if (c == nullptr || !c->IsAlive()) return;
  TearDownComponent(*c);
  Node* n = c->node;
  // Searched after the teardown, because callbacks may have shifted the list.
  auto it = std::find_if(n->components.begin(), n->components.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  // Parked instead of freed, as a walk in progress may still hold a plain pointer to it.
  deadComponents.push_back(std::move(*it));
  n->components.erase(it);
  MarkStructureChanged();
}

void World::TearDownComponent(Component& c) {
  Handle<Component> h(&c);
  DeactivateComponent(c);
  // OnDeactivate may have destroyed the component itself, and then the nested call has done the
  // rest.
  if (!h) return;
  if (c.routineCount > 0) routines.StopAll(&c);
  // OnDestroyed goes only to components that had OnCreate, and clearing the flag first keeps it to
  // one call.
  if (c.created) {
    c.created = false;
    Guarded("OnDestroyed", c, [&] { c.OnDestroyed(); });
  }
  if (h) c.Invalidate();
}

void World::TearDownNode(Node& node) {
  Handle<Node> self(&node);
  if (node.activeInHierarchy) {
    // Makes ComputeActive return false for this node, so DeactivateSubtree switches off the whole
    // subtree.
    node.destroyPending = true;
    DeactivateSubtree(node);
  }
  node.destroyPending = true;
  // A callback may already have torn this node down.
  if (!self) return;
  std::vector<Handle<Node>> nodes;
  CollectSubtree(node, nodes);
  std::vector<Handle<Component>> comps;
  CollectComponents(node, comps);
  // Components go before nodes, so OnDestroyed can still use its node and the tree around it.
  for (auto& h : comps) {
    if (Component* c = h.Get()) TearDownComponent(*c);
  }
  for (auto& h : nodes) {
    if (Node* n = h.Get()) n->Invalidate();
  }
  MarkStructureChanged();
}

void World::ReleaseNode(Node& node) {
  std::unique_ptr<Node> owned;
  if (node.parent != nullptr) {
    auto& list = node.parent->children;
    auto it = std::find_if(list.begin(), list.end(), [&node](const std::unique_ptr<Node>& c) { return c.get() == &node; });
    // The parent no longer lists the node, so there is nothing left to take over.
    if (it == list.end()) return;
    owned = std::move(*it);
    list.erase(it);
  } else {
    owned = node.scene->Detach(node);
  }
  // The node owns its children, so the whole subtree is parked with it.
  deadNodes.push_back(std::move(owned));
}

void World::ProcessDestroyQueue() {
  // The size is read on each turn, so objects queued by destroy callbacks are handled in the same
  // pass.
  for (size_t i = 0; i < destroyQueue.size(); ++i) {
    Object* obj = destroyQueue[i].Get();
    // An entry reads as null if an earlier one took it along, such as a child queued after its
    // parent.
    if (obj == nullptr) continue;
    if (auto* n = dynamic_cast<Node*>(obj)) {
      DestroyImmediate(n);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
      DestroyImmediate(c);
    }
  }
  destroyQueue.clear();
}

void World::FlushDestroyed() {
  // The walk running now may still hold the destroyed; the end of the frame releases them.
  if (walking) return;
  // Destroying a node may run destructors that destroy more; loop until nothing is left.
  while (!deadNodes.empty() || !deadComponents.empty()) {
    // Moving the lists into locals frees the objects at the end of each turn. Anything their
    // destructors park lands in the members and is taken on the next turn.
    auto nodes = std::move(deadNodes);
    auto comps = std::move(deadComponents);
    deadNodes.clear();
    deadComponents.clear();
  }
}

// Frame loop.

void World::RebuildOrderIfNeeded() {
  if (orderVersion == structureVersion) return;
  VEXA_ASSERT(!walking, "the call lists cannot be rebuilt during a walk over them");
  order.clear();
  // Kept components come before those of the active scene in each call list.
  for (const Scene* s : {keptScene.get(), activeScene.get()}) {
    for (const auto& root : s->roots) {
      if (root->IsAlive()) CollectComponents(*root, order);
    }
  }
  stepOrder.clear();
  frameOrder.clear();
  afterFrameOrder.clear();
  for (const Handle<Component>& h : order) {
    Component* c = h.Get();
    // A component enters only the lists of the calls it overrides, so the walks skip empty virtual
    // calls.
    if (c->overriddenCalls & ComponentCall::Step) stepOrder.push_back(c);
    if (c->overriddenCalls & ComponentCall::Frame) frameOrder.push_back(c);
    if (c->overriddenCalls & ComponentCall::AfterFrame) afterFrameOrder.push_back(c);
  }
  orderVersion = structureVersion;
}

namespace {
// `order` holds handles and the per-phase lists hold plain pointers. The plain form may read a
// destroyed component, because FlushDestroyed frees nothing while a walk runs.
Component* LiveOrNull(const Handle<Component>& h) { return h.Get(); }
Component* LiveOrNull(Component* c) { return c->IsAlive() ? c : nullptr; }
}  // namespace

template <class Entry, class F>
void World::ForEachLive(const std::vector<Entry>& list, F&& call) {
  // The lists are rebuilt only between walks, so this one stays put while the callbacks run.
  // Entries added during the walk wait for the next walk; destroyed ones read as null.
  struct WalkScope {
    bool& flag;
    explicit WalkScope(bool& f) : flag(f) { flag = true; }
    // The destructor resets the flag even when a failed assertion leaves the walk.
    ~WalkScope() { flag = false; }
  } scope(walking);
  const Entry* entries = list.data();
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = LiveOrNull(entries[i]);
    // Tested just before each call, so a component switched off earlier in the same walk is
    // skipped. One that has not had OnStart gets no calls yet.
    if (c == nullptr || !c->started || !c->enabled || !c->nodeActive) continue;
    call(*c);
  }
}

void World::RunStarts() {
  // By index, as OnStart may activate components that join the queue; they start in this same
  // pass.
  for (size_t i = 0; i < startQueue.size(); ++i) {
    Component* c = startQueue[i].Get();
    if (c == nullptr) continue;
    // Cleared even if the component is inactive now, so its next activation can queue it again.
    c->startQueued = false;
    if (c->started || !c->IsActiveAndEnabled()) continue;
    c->started = true;
    Guarded("OnStart", *c, [&] { c->OnStart(); });
  }
  startQueue.clear();
}

void World::Tick(double realDeltaTime) {
  VEXA_ASSERT(!inFrame, "Tick cannot be called from inside a frame");
  VEXA_ASSERT(!quitDone, "Tick after Quit");
  inFrame = true;
  // Limits the time after a stall: 3 seconds with a maximum of 0.25 count as 0.25. Negative input
  // becomes 0.
  const double realDt = std::clamp(realDeltaTime, 0.0, settings.maxDeltaTime);
  time.frameCount++;
  time.unscaledDeltaTime = realDt;
  time.unscaledTime += realDt;
  // A time hold stops scaled time only; unscaledTime still advances.
  const double scaledDt = timeHolds > 0 ? 0.0 : realDt * time.timeScale;
  time.time += scaledDt;

  // 1. Work from other threads, input and application events.
  mainQueue.Drain();
  for (System* s : SystemsSnapshot()) s->OnInput(*this);
  // Events injected during delivery go into the emptied queue and wait for the next frame.
  auto events = std::move(appEvents);
  appEvents.clear();
  if (appEventHook) appEventHook(events);
  for (const AppEvent& e : events) {
    for (System* s : SystemsSnapshot()) {
      if (e.kind == AppEvent::Kind::Pause) {
        s->OnAppPause(*this, e.value);
      } else {
        s->OnAppFocus(*this, e.value);
      }
    }
    // Done for each event, since the callbacks of the one before may have changed the tree.
    RebuildOrderIfNeeded();
    ForEachLive(order, [&](Component& c) {
      if (e.kind == AppEvent::Kind::Pause) {
        Guarded("OnPause", c, [&] { c.OnPause(e.value); });
      } else {
        Guarded("OnFocus", c, [&] { c.OnFocus(e.value); });
      }
    });
  }

  // 2. Fixed steps.
  accumulator += scaledDt;
  int steps = 0;
  const double fixed = time.fixedDeltaTime;
  // With steps of 0.02 and 0.05 accumulated, two steps run and 0.01 is left for later frames. The
  // small tolerance lets a sum that rounding left just below a full step still count.
  while (accumulator + 1e-9 >= fixed && steps < settings.maxStepsPerFrame) {
    accumulator -= fixed;
    ++steps;
    time.stepCount++;
    time.fixedTime += fixed;
    time.inFixedStep = true;
    // Code that reads deltaTime during a step sees the step's length; the frame's own value is set
    // after the loop.
    time.deltaTime = fixed;
    // Repeated in each step, so a component activated in one step has started before the OnStep of
    // the next.
    RunStarts();
    RebuildOrderIfNeeded();
    ForEachLive(stepOrder, [&](Component& c) { Guarded("OnStep", c, [&] { c.OnStep(); }); });
    for (System* s : SystemsSnapshot()) s->OnFixedStep(*this);
    routines.Resume(RoutineScheduler::Pass::FixedStep);
    time.inFixedStep = false;
  }
  // Drops the backlog that the step limit left, keeping at most one step. With steps of 0.02, a
  // limit of 5 and 0.2 accumulated, 0.1 remains and is cut to 0.02.
  if (steps == settings.maxStepsPerFrame && accumulator > fixed) accumulator = fixed;
  // The tolerance above can take the accumulator slightly below zero.
  if (accumulator < 0) accumulator = 0;
  time.deltaTime = scaledDt;

  // 3. Frame calls, then routines, then animation.
  RunStarts();
  // OnStart may have changed the tree, so the lists are refreshed before the walk.
  RebuildOrderIfNeeded();
  ForEachLive(frameOrder, [&](Component& c) { Guarded("OnFrame", c, [&] { c.OnFrame(); }); });
  routines.Resume(RoutineScheduler::Pass::Frame);
  for (System* s : SystemsSnapshot()) s->OnFrame(*this);

  // 4. After-frame calls, drawing, end-of-frame routines, destroys.
  RebuildOrderIfNeeded();
  ForEachLive(afterFrameOrder, [&](Component& c) { Guarded("OnAfterFrame", c, [&] { c.OnAfterFrame(); }); });
  for (System* s : SystemsSnapshot()) s->OnRender(*this);
  routines.Resume(RoutineScheduler::Pass::EndOfFrame);
  // Queued destroys finish before a waiting scene replaces the active one, and memory is freed
  // after both, when no walk is running.
  ProcessDestroyQueue();
  ApplyPendingScene();
  FlushDestroyed();
  inFrame = false;
}

void World::Quit() {
  if (quitDone) return;
  VEXA_ASSERT(!inFrame, "Quit cannot run inside a frame; call RequestQuit");
  // Set before any callback, so a call to Quit from OnQuit returns at once.
  quitDone = true;
  quitRequested = true;
  RebuildOrderIfNeeded();
  // Works on a copy of handles instead of ForEachLive, so components that were created but have
  // not started yet also hear OnQuit.
  std::vector<Handle<Component>> live = order;
  for (auto& h : live) {
    Component* c = h.Get();
    if (c == nullptr || !c->created || !c->IsActiveAndEnabled()) continue;
    Guarded("OnQuit", *c, [&] { c->OnQuit(); });
  }
  // Systems follow the components but come before the unload, so the nodes are still there for
  // them.
  for (System* system : SystemsSnapshot()) system->OnQuit(*this);
  pendingScene.reset();
  UnloadScene(*activeScene);
  UnloadScene(*keptScene);
  FlushDestroyed();
}

}  // namespace engine
