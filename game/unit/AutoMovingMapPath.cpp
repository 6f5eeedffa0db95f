// AutoMovingMapPath: the off-thread search and the first leg.
#include "game/unit/AutoMovingMapPath.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace Lumo {

// Finds a waypoint route on a worker thread and turns its first waypoint into a leg. UpdatePath
// copies the graph before the worker starts, suspends until the result arrives, and then lets
// InitMove prepare the leg. The destructor waits for a worker that is still running.
AutoMovingMapPath::~AutoMovingMapPath() {
  if (search.valid()) search.wait();
}

engine::Task<void> AutoMovingMapPath::UpdatePath(MapPath* from, MapPath* to) {
  listMapPath.clear();
  if (from == nullptr || to == nullptr) {
    engine::log::Error("unit", "Stuck {} From: {} To: {}", GetNode().Name(), from != nullptr ? from->GetNode().Name() : "?",
                       to != nullptr ? to->GetNode().Name() : "?");
    Moving = false;
    co_return;
  }
  // The names are taken before the wait, because either waypoint may be gone when the task
  // resumes.
  const std::string fromName = from->GetNode().Name();
  const std::string toName = to->GetNode().Name();
  std::vector<engine::Handle<MapPath>> found;
  if (from->ID != to->ID) {
    // The worker sees a copy of the graph, never the scene.
    MapPath::DropStalePaths();
    engine::Completion<std::vector<engine::Handle<MapPath>>> done;
    // An earlier worker is waited for, blocking this thread, before its future is replaced.
    if (search.valid()) search.wait();
    search = std::async(std::launch::async, [graph = MapPath::Snapshot(*from), toId = to->ID, done] {
      done.SetResult(MapPath::Search(graph, toId));
    });
    found = co_await done;
  }
  listMapPath.insert(listMapPath.end(), found.begin(), found.end());
  if (!listMapPath.empty()) {
    InitMove();
  } else {
    engine::log::Error("unit", "Stuck {} From: {} To: {}", GetNode().Name(), fromName, toName);
    Moving = false;
  }
}

void AutoMovingMapPath::InitMove() {
  MapPath* first = listMapPath.empty() ? nullptr : listMapPath.front().Get();
  if (first == nullptr) {
    Moving = false;
    return;
  }
  StartLeg(first->Position(), listPath.size());
}

}  // namespace Lumo
