// A world-wide part of the engine (physics, animation, audio, rendering) driven by the frame loop.
#pragma once

namespace engine {

class World;

class System {
 public:
  virtual ~System() = default;
  /// Lower runs first within each phase.
  virtual int Order() const { return 0; }
  /// Phase 1: platform events and input.
  virtual void OnInput(World&) {}
  /// Phase 2, once per fixed step after the components' OnStep: simulate, then report contacts.
  virtual void OnFixedStep(World&) {}
  /// Phase 3, after the components' OnFrame and the frame's routines: animators, tweens.
  virtual void OnFrame(World&) {}
  /// Phase 4, after OnAfterFrame: draw.
  virtual void OnRender(World&) {}
  /// A scene is about to be unloaded; its nodes are still there.
  virtual void OnSceneUnloading(World&, class Scene&) {}
  /// The application was paused or resumed, or lost or regained focus (before the components hear it).
  virtual void OnAppPause(World&, bool /*paused*/) {}
  virtual void OnAppFocus(World&, bool /*focused*/) {}
  /// The quit path, after every component's OnQuit and before the scenes are torn down.
  virtual void OnQuit(World&) {}
};

}  // namespace engine
