// The surviving group's check, one frame after it starts.
#include "framework/scene/DontDestroyObject.h"

#include "engine/core/World.h"

namespace Lumo {

void DontDestroyObject::OnStart() { StartRoutine(Settle()); }

engine::Routine DontDestroyObject::Settle() {
  co_await engine::NextFrame();
  engine::Node& node = GetNode();
  if (node.ChildCount() == 0) {
    GetWorld().Destroy(&node);
  } else {
    GetWorld().KeepAcrossScenes(&node);
  }
}

}  // namespace Lumo
