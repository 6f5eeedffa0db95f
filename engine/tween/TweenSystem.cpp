// TweenSystem: ownership, the per-frame advance, kills and restarts.
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// A tween that only waits: the clock behind DelayedCall.
struct PlainDelay : Tween {
  explicit PlainDelay(float seconds) : seconds(seconds) { ease = Ease::Linear; }
  float CycleDuration() const override { return seconds; }
  void Apply(float) override {}
  float seconds;
};

}  // namespace

// The map keeps a raw pointer to the heap object, which stays put when the vector grows or the
// unique_ptr moves. The id is copied out before the move because the local pointer is null
// afterwards. Ids count up from 1 and are not reused, so an old handle cannot reach a newer tween.
TweenHandle TweenSystem::Add(std::unique_ptr<Tween> tween) {
  tween->id = nextId++;
  byId[tween->id] = tween.get();
  const uint64_t id = tween->id;
  tweens.push_back(std::move(tween));
  return TweenHandle(this, id);
}

TweenHandle TweenSystem::NewSequence() { return Add(std::make_unique<Sequence>()); }

TweenHandle TweenSystem::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
  TweenHandle h = Add(std::make_unique<PlainDelay>(seconds));
  h.SetRealTime(realTime).OnComplete(std::move(callback));
  return h;
}

// A killed tween stays in byId until Sweep, so the killed check makes its handles go dead at once
// rather than at the end of the frame.
Tween* TweenSystem::Find(uint64_t id) const {
  auto it = byId.find(id);
  return it == byId.end() || it->second->killed ? nullptr : it->second;
}

// Moves a child from the top-level list into a sequence. Its byId entry stays, so handles to the
// child still resolve. `how` is 0 for Append, 1 for Join and anything else for Insert, the one
// case that reads `at`.
void TweenSystem::Place(uint64_t sequenceId, uint64_t tweenId, int how, float at) {
  auto* sequence = dynamic_cast<Sequence*>(Find(sequenceId));
  VEXA_ASSERT(sequence != nullptr, "Append, Join and Insert go on a live sequence made with NewSequence()");
  Tween* child = Find(tweenId);
  VEXA_ASSERT(child != nullptr && !child->nested && child != sequence,
              "a sequence takes a live tween that is not yet in a sequence");
  if (sequence == nullptr || child == nullptr) return;
  // The search runs from the back, so a child added just before is found first. A reverse
  // iterator's base() points one past its element, hence the std::next: for the last tween it
  // gives end() - 1.
  auto it = std::find_if(tweens.rbegin(), tweens.rend(), [&](const auto& t) { return t.get() == child; });
  std::unique_ptr<Tween> owned = std::move(*it);
  tweens.erase(std::next(it).base());
  if (how == 0) {
    sequence->Append(std::move(owned));
  } else if (how == 1) {
    sequence->Join(std::move(owned));
  } else {
    sequence->Insert(at, std::move(owned));
  }
}

// Marking the tween killed before the callback means a callback that looks it up gets null and
// cannot finish it twice. The callback is moved to a local, so it runs at most once.
void TweenSystem::Finish(Tween& tween) {
  tween.killed = true;
  if (tween.onComplete) {
    auto callback = std::move(tween.onComplete);
    callback();
  }
}

// Only marks the tween; Sweep frees it at the end of OnFrame, so loops over the list keep their
// indexes. With the owner gone, `complete` is ignored: no jump to the end and no callback.
void TweenSystem::Kill(Tween& tween, bool complete) {
  VEXA_ASSERT(!tween.nested, "kill the sequence, not a tween placed in it");
  if (tween.killed) return;
  if (complete && tween.OwnerAlive()) {
    tween.GotoEnd();
    Finish(tween);
  } else {
    tween.killed = true;
  }
}

void TweenSystem::OnFrame(World& world) {
  const float scaled = static_cast<float>(world.Time().deltaTime);
  const float real = static_cast<float>(world.Time().unscaledDeltaTime);
  // Tweens made during this loop (by callbacks) start on the next frame.
  const size_t count = tweens.size();
  // Indexes rather than iterators, because a callback that adds a tween can reallocate the vector.
  // `t` refers to the heap object, which does not move.
  for (size_t i = 0; i < count; ++i) {
    Tween& t = *tweens[i];
    if (t.killed || t.paused) continue;
    if (!t.OwnerAlive()) {
      t.killed = true;
      continue;
    }
    const float dt = t.realTime ? real : scaled;
    // At time scale 0 game-time tweens stop here and hold their state, while real-time ones go on.
    if (dt <= 0.0f) continue;
    if (t.Advance(dt)) Finish(t);
  }
  Sweep();
}

// Compacts the list in place and keeps creation order. With A, killed B and C, C moves into slot
// 1, which destroys B, and the resize to 2 drops the emptied slot.
void TweenSystem::Sweep() {
  size_t kept = 0;
  for (size_t i = 0; i < tweens.size(); ++i) {
    Tween& t = *tweens[i];
    if (!t.killed) {
      if (kept != i) tweens[kept] = std::move(tweens[i]);
      ++kept;
      continue;
    }
    // The map entries go first, while the tween still exists to give its id. A sequence owns its
    // children, so theirs must go too or byId would keep dangling pointers.
    byId.erase(t.id);
    if (auto* s = dynamic_cast<Sequence*>(&t)) s->ForEachChild([this](Tween& c) { byId.erase(c.id); });
  }
  tweens.resize(kept);
}

int TweenSystem::KillTarget(uint64_t targetKey, bool complete) {
  int n = 0;
  const size_t count = tweens.size();  // completions may add tweens; those are not this call's
  for (size_t i = 0; i < count; ++i) {
    Tween& t = *tweens[i];
    if (t.killed || t.target != targetKey) continue;
    Kill(t, complete);
    ++n;
  }
  return n;
}

// Finished tweens are marked killed and so are not restarted, even before Sweep removes them.
// Paused ones start running again.
int TweenSystem::RestartTarget(uint64_t targetKey) {
  int n = 0;
  for (auto& t : tweens) {
    if (t->killed || t->target != targetKey) continue;
    t->Rewind();
    t->paused = false;
    ++n;
  }
  return n;
}

// The count is taken first, so tweens added by completion callbacks survive the call.
int TweenSystem::KillAll(bool complete) {
  int n = 0;
  const size_t count = tweens.size();
  for (size_t i = 0; i < count; ++i) {
    if (tweens[i]->killed) continue;
    Kill(*tweens[i], complete);
    ++n;
  }
  return n;
}

// Paused tweens count as well; only killed ones waiting for Sweep are left out.
size_t TweenSystem::ActiveCount() const {
  return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t->killed; }));
}

}  // namespace engine
