// The debug switch for the second network's ad inspector: the console command `adinspector`.
#pragma once

namespace engine {
class World;
}

namespace Lumo {

class AdDebugToggle {
 public:
  /// Opens the ad inspector; the error it closes with, if any, is logged.
  static void ActiveDebugInspector();
  /// Adds `adinspector` to the world's debug console.
  static void RegisterCommand(engine::World& world);
};

}  // namespace Lumo
