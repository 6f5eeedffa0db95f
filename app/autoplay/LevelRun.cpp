// The checkpoint watch and the whole-level run.
#include "app/ProgressLine.h"
#include "app/autoplay/LevelRun.h"

#include <cstdio>

#include <fmt/format.h>

#include "app/autoplay/AutoplayRunner.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "framework/data/GlobalData.h"

namespace vexa::autoplay {

// LevelRun stamps progress, measures the stuck limit and prints its seconds from this one clock,
// so those figures stay comparable.
double PlayTime(const engine::World& world) { return world.Time().unscaledTime; }

// Starting from the stored ID keeps a checkpoint reached before this run from being announced as
// new.
CheckPointWatch::CheckPointWatch(engine::World&) : current(Lumo::GlobalData::CheckPoint().ID) {}

void CheckPointWatch::OnFrame(engine::World&) {
  const int id = Lumo::GlobalData::CheckPoint().ID;
  if (id == current) return;
  // Compared before `current` is overwritten. After a drop from 4 to 2, reaching 3 counts as a
  // rise again.
  const bool rose = id > current;
  // A checkpoint written back by a development panel lowers it; that is no progress.
  current = id;
  if (!rose) return;
  for (const auto& listener : listeners) listener(id);
}

LevelRun::LevelRun(engine::World& world) : world(world) {}

void LevelRun::Start(AutoplayRunner& playing, std::function<void(const std::string&)> printer) {
  runner = &playing;
  print = std::move(printer);
  // The run ends at the last checkpoint or when stuck, not when the routes have played out.
  runner->quitWhenDone = false;
  state = State::Playing;
  started = true;
  lastProgress = PlayTime(world);
  // The listener captures `this` and is not removed, so this object has to live as long as the
  // watch can call it.
  world.GetSystem<CheckPointWatch>().Listen([this](int id) {
    if (state != State::Playing) return;
    lastProgress = PlayTime(world);
    Print(fmt::format("autoplay: checkpoint {} at {:.2f} s (game time)", id, PlayTime(world)));
    if (id < Lumo::CheckPointData::kLastID) return;
    state = State::Done;
    runner->Stop();
    world.RequestQuit();
  });
}

void LevelRun::OnFrame(engine::World&) {
  // `state` begins as Playing, so `started` is what keeps the null `runner` from being used before
  // Start.
  if (!started || state != State::Playing) return;
  // The routes failed (their step says why), or played out or wait on with no checkpoint coming.
  if (runner->GetState() == AutoplayRunner::State::Failed || PlayTime(world) - lastProgress > stuckAfter) Stuck();
}

void LevelRun::Stuck() {
  // Leaving Playing first makes later frames and checkpoint calls return at once, so the line
  // prints once.
  state = State::Stuck;
  const int zone = Lumo::GlobalData::CheckPoint().ID;
  const engine::Node* player = FindPlayer(world);
  const std::string where =
      player == nullptr ? std::string("(no player)")
                        : fmt::format("({:.2f}, {:.2f}, {:.2f})", player->Position().x, player->Position().y, player->Position().z);
  Print(fmt::format("autoplay: stuck in zone Z{} at {}", zone, where));
  runner->Stop();
  world.RequestQuit();
}

void LevelRun::Print(const std::string& line) const { PrintProgress(print, line); }

}  // namespace vexa::autoplay
