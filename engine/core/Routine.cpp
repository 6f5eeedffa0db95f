// The routine scheduler: resumes suspended routines at their point of the frame.
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
// Runs coroutines as cooperative routines, each described by one heap-held state. Start runs a
// routine to its first wait; the wait is stored in the state along with the suspended coroutine to
// continue, and a later Resume pass checks it and carries on from that point. The stop methods
// only flag a routine that is executing, and Run destroys it once control returns. Finished states
// stay in the list until no pass is running, so that the indices of a pass hold.
void Suspend(RoutineState* state, std::coroutine_handle<> leaf, Wait wait) {
  VEXA_ASSERT(state != nullptr, "a task must be started by a component or awaited by a routine before it waits");
  state->leaf = leaf;
  state->wait = std::move(wait);
}

World& StateWorld(RoutineState* state) {
  VEXA_ASSERT(state != nullptr, "a task must be started by a component or awaited by a routine before it waits");
  return *state->world;
}

Wait MakeFramesWait(World& world, uint64_t count) {
  Wait w;
  w.kind = Wait::Kind::Frames;
  // One frame asked for at frame 10 is due at frame 11.
  w.frame = world.Time().frameCount + count;
  return w;
}

Wait MakeTimeWait(World& world, double seconds, bool real) {
  Wait w;
  w.kind = real ? Wait::Kind::RealTime : Wait::Kind::ScaledTime;
  // Together with the strict comparison in IsReady, this holds even a wait of 0 seconds until the
  // next frame.
  w.frame = world.Time().frameCount;
  w.until = (real ? world.Time().unscaledTime : world.Time().time) + seconds;
  return w;
}

Wait MakeStepWait(World& world) {
  Wait w;
  w.kind = Wait::Kind::FixedStep;
  w.step = world.Time().stepCount;
  return w;
}

Wait MakeEndOfFrameWait(World& world) {
  Wait w;
  w.kind = Wait::Kind::EndOfFrame;
  w.frame = world.Time().frameCount;
  return w;
}

Wait MakeConditionWait(World& world, std::function<bool()> c, bool until) {
  Wait w;
  w.kind = until ? Wait::Kind::Until : Wait::Kind::While;
  w.frame = world.Time().frameCount;
  w.condition = std::move(c);
  return w;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : routines) {
    if (s->top) s->top.destroy();
  }
}

RoutineId RoutineScheduler::Start(Routine routine, Component* owner, std::string key) {
  VEXA_ASSERT(routine.Valid(), "StartRoutine needs a routine that has not run");
  auto state = std::make_unique<RoutineState>();
  state->world = &world;
  state->id = nextId++;
  state->key = std::move(key);
  state->owner = owner;
  // Kept apart from the handle, which reads as null both without an owner and after the owner is
  // destroyed.
  state->hasOwner = owner != nullptr;
  state->top = routine.Release();
  // Must be set before the first resume, since Suspend and StateWorld assert on a null state.
  state->top.promise().state = state.get();
  state->leaf = state->top;
  if (owner != nullptr) owner->routineCount++;
  RoutineState& ref = *state;
  // Copied now, because a routine that finishes without waiting can be freed by Compact below
  // before the return.
  const RoutineId id = state->id;
  // Listed before it runs, so the routine can be found and stopped from its own body.
  routines.push_back(std::move(state));
  Run(ref);
  if (passDepth == 0) Compact();
  return id;
}

void RoutineScheduler::Run(RoutineState& s) {
  s.running = true;
  s.leaf.resume();
  s.running = false;
  if (s.top.done()) {
    if (s.top.promise().error) {
      try {
        std::rethrow_exception(s.top.promise().error);
      } catch (const AssertError&) {
        // Cleaned up before the assertion travels on to the caller; other errors are logged and
        // end only this routine.
        Finish(s);
        throw;
      } catch (const std::exception& e) {
        log::Error("routine", "a routine failed: {}", e.what());
      } catch (...) {
        log::Error("routine", "a routine failed with an unknown error");
      }
    }
    Finish(s);
  } else if (s.stopRequested) {
    Finish(s);
  }
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.finished) return;
  // Set before the frame is destroyed, so destructors of its locals that call Stop find the
  // routine already finished.
  s.finished = true;
  if (s.hasOwner) {
    if (Component* owner = s.owner.Get()) owner->routineCount--;
  }
  if (s.top) {
    auto top = s.top;
    s.top = {};
    top.destroy();
  }
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& s : routines) {
    if (s->id != id || s->finished) continue;
    s->stopRequested = true;
    if (!s->running) Finish(*s);
  }
  if (passDepth == 0) Compact();
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& s : routines) {
    if (s->finished) continue;
    // A null owner selects routines without one and those whose owner is gone, never those of a
    // living component.
    const bool match = owner == nullptr ? !s->hasOwner || s->owner.Get() == nullptr : s->owner.Get() == owner;
    if (!match) continue;
    s->stopRequested = true;
    if (!s->running) Finish(*s);
  }
  if (passDepth == 0) Compact();
}

void RoutineScheduler::StopKey(Component* owner, std::string_view key) {
  for (auto& s : routines) {
    if (s->finished || s->key != key || s->owner.Get() != owner) continue;
    s->stopRequested = true;
    if (!s->running) Finish(*s);
  }
  if (passDepth == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(routines.begin(), routines.end(),
                     [id](const auto& s) { return s->id == id && !s->finished && !s->stopRequested; });
}

bool RoutineScheduler::HasKey(const Component* owner, std::string_view key) const {
  return std::any_of(routines.begin(), routines.end(), [&](const auto& s) {
    return !s->finished && !s->stopRequested && s->key == key && s->owner.Get() == owner;
  });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(routines.begin(), routines.end(),
                                           [](const auto& s) { return !s->finished && !s->stopRequested; }));
}

bool RoutineScheduler::IsReady(const RoutineState& s, Pass pass) const {
  const TimeState& t = world.Time();
  const Wait& w = s.wait;
  switch (pass) {
    case Pass::FixedStep:
      // Strictly greater: a wait made at step count 5 needs a count of at least 6.
      return w.kind == Wait::Kind::FixedStep && t.stepCount > w.step;
    case Pass::EndOfFrame:
      // Equality counts here, so a wait begun in this frame can end in this frame.
      return w.kind == Wait::Kind::EndOfFrame && t.frameCount >= w.frame;
    case Pass::Frame:
      break;
  }
  // Absorbs rounding: ten additions of 0.1 give 0.9999999999999999, which would otherwise miss a
  // target of 1.0.
  constexpr double kEpsilon = 1e-9;
  switch (w.kind) {
    case Wait::Kind::Frames: return t.frameCount >= w.frame;
    case Wait::Kind::ScaledTime: return t.frameCount > w.frame && t.time + kEpsilon >= w.until;
    case Wait::Kind::RealTime: return t.frameCount > w.frame && t.unscaledTime + kEpsilon >= w.until;
    case Wait::Kind::Until: return w.condition();
    case Wait::Kind::While: return !w.condition();
    case Wait::Kind::Signal: return w.signal->load();
    default: return false;
  }
}

void RoutineScheduler::Resume(Pass pass) {
  ++passDepth;
  // Routines started during the pass are appended; they already ran to their first wait.
  const size_t count = routines.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& s = *routines[i];
    // A running routine can meet a nested pass, and resuming a coroutine that is not suspended is
    // undefined.
    if (s.finished || s.stopRequested || s.running) continue;
    // Destroyed without being resumed, so its body does not go on to use the dead owner.
    if (s.hasOwner && s.owner.Get() == nullptr) {
      Finish(s);
      continue;
    }
    if (!IsReady(s, pass)) continue;
    Run(s);
  }
  --passDepth;
  if (passDepth == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(routines, [](const std::unique_ptr<RoutineState>& s) { return s->finished; });
}

}  // namespace engine
