// The session replay.
#include "app/ProgressLine.h"
#include "app/replay/SessionReplay.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace vexa::replay {

// Resets the cursor and the checkpoint results, then replaces both event queues through hooks.
// `nextFrame` is the cursor into the recorded frames; the hooks and FrameTime all read it, but
// only the input hook moves it.
void SessionReplay::Start(Replay r, std::function<void(const std::string&)> printer) {
  replay = std::move(r);
  print = std::move(printer);
  nextFrame = 0;
  reached.clear();
  differences.clear();
  engine::Input& input = engine::Input::Of(world);
  input.SetHasKeyboard(replay.header.keyboard);
  input.SetQueueHook([this, &input](std::vector<engine::InputEvent>& events) {
    // Whatever the window or the game queued, the frame gets what the recording applied.
    events.clear();
    const uint64_t frame = world.Time().frameCount;
    while (nextFrame < replay.frames.size() && replay.frames[nextFrame].frame < frame) ++nextFrame;
    const ReplayFrame* f = FrameAt(frame);
    if (f == nullptr) return;
    if (f->keyboard) input.SetHasKeyboard(*f->keyboard);
    // Copied, not moved: the recording stays whole.
    events = f->input;
  });
  world.SetAppEventHook([this](std::vector<engine::World::AppEvent>& events) {
    events.clear();
    // Does not move the cursor itself, so it counts on the input hook having run earlier in the
    // same frame.
    if (const ReplayFrame* f = FrameAt(world.Time().frameCount)) events = f->app;
  });
}

// Looks only at the cursor's entry. nullptr is the normal answer for a frame in which nothing was
// recorded.
const ReplayFrame* SessionReplay::FrameAt(uint64_t frame) const {
  if (nextFrame < replay.frames.size() && replay.frames[nextFrame].frame == frame) return &replay.frames[nextFrame];
  return nullptr;
}

double SessionReplay::FrameTime() {
  // Called before the frame runs: the frame it is about is the next one.
  const uint64_t frame = world.Time().frameCount + 1;
  double dt = frameTime;
  // Starts at the cursor but leaves it alone, because the input hook has yet to apply this frame.
  // If frame 300 recorded 0.02, the call made at frame count 299 returns 0.02, and `frameTime`
  // keeps it for later frames without a change.
  for (size_t i = nextFrame; i < replay.frames.size() && replay.frames[i].frame <= frame; ++i) {
    if (replay.frames[i].frameTime) dt = *replay.frames[i].frameTime;
  }
  frameTime = dt;
  return dt;
}

void SessionReplay::CheckPointReached(int id) {
  const ReplayCheckPoint now{world.Time().frameCount, id};
  // Checkpoints are matched by position, not by id. With 1 at frame 100 and 2 at frame 200
  // recorded, a run that reaches only 2 at frame 200 has it compared with checkpoint 1 and
  // reported as different; Finish then reports the second entry as not reached.
  const size_t index = reached.size();
  reached.push_back(now);
  std::string recorded = "not in the recording";
  if (index < replay.checkPoints.size()) {
    const ReplayCheckPoint& then = replay.checkPoints[index];
    recorded = then == now ? "as recorded" : fmt::format("recorded: checkpoint {} at frame {}", then.id, then.frame);
  }
  if (recorded != "as recorded") {
    differences.push_back(fmt::format("checkpoint {} at frame {}, {}", id, now.frame, recorded));
  }
  Print(fmt::format("replay: checkpoint {} at frame {} ({:.2f} s of game time), {}", id, now.frame, world.Time().unscaledTime,
                    recorded));
}

bool SessionReplay::Finish() {
  // Everything before this index was already compared in CheckPointReached. Call it once, since a
  // second call would add the same differences again.
  for (size_t i = reached.size(); i < replay.checkPoints.size(); ++i) {
    const ReplayCheckPoint& then = replay.checkPoints[i];
    differences.push_back(fmt::format("checkpoint {} (recorded at frame {}) was not reached", then.id, then.frame));
    Print("replay: " + differences.back());
  }
  return differences.empty();
}

void SessionReplay::Print(const std::string& line) const { PrintProgress(print, line); }

}  // namespace vexa::replay
