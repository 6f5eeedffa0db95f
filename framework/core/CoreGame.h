// The boot object: exists once for the whole run, fixes the frame rate, applies the build
// switches and pumps the framework's queues every frame.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Lumo {

class CoreGame : public engine::Component {
 public:
  /// Settings from the first scene.
  bool initSDK = false;
  bool dev = false;
  bool local = false;

  /// The live boot object; null before boot and after it is destroyed.
  static CoreGame* Instance() { return instance.Get(); }
  /// Development build: framework logging and the debug console. True until a boot object boots.
  static inline bool DEV = true;
  /// Scenes come from the build when set, through content keys when clear.
  static inline bool Local = false;

  /// Runs `act` at the next pump. Main thread only (other threads use MainThreadDispatcher).
  static void RunOnMainThread(std::function<void()> act);

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  static inline engine::Handle<CoreGame> instance;
};

}  // namespace Lumo
