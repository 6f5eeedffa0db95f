// The surviving group's check: kept at once when it starts with children (a scene change in the
// boot scene's first frame must not take the managers with it), otherwise checked once more a
// frame later.
#include "framework/scene/DontDestroyObject.h"

#include "engine/core/World.h"

namespace Lumo {

void DontDestroyObject::OnStart() {
  if (GetNode().ChildCount() > 0) {
    GetWorld().KeepAcrossScenes(&GetNode());
    return;
  }
  StartRoutine(Settle());
}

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
