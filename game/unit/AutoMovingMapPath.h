// A mover that follows a waypoint path, searched for on a worker thread.
#pragma once

#include <future>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/unit/AutoMoving.h"
#include "game/unit/MapPath.h"

namespace Lumo {

class AutoMovingMapPath : public AutoMoving {
 public:
  std::vector<engine::Handle<MapPath>> listMapPath;

  ~AutoMovingMapPath() override;

  /// Searches the path from `from` to `to` off the main thread, then prepares the first leg; an
  /// unreachable waypoint is reported and leaves the mover standing.
  engine::Task<void> UpdatePath(MapPath* from, MapPath* to);
  /// Prepares the leg to the first waypoint; not moving with none.
  void InitMove() override;

 private:
  std::future<void> search;
};

}  // namespace Lumo
