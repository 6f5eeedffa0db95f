// TweenHandle: chained setters and control of one tween.
#include "engine/tween/TweenHandle.h"

#include "engine/core/Assert.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// Looks the id up on each call instead of keeping a pointer, so a handle to a tween that has ended
// yields null.
Tween* TweenHandle::Get() const { return system == nullptr ? nullptr : system->Find(id); }

// Also true during the delay, since only the pause flag is tested.
bool TweenHandle::IsPlaying() const {
  Tween* t = Get();
  return t != nullptr && !t->paused;
}

// Like the setters below, does nothing on an inactive handle but still returns it, so a chain may
// go on after the tween has ended.
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Tween* t = Get()) t->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (Tween* t = Get()) t->delay = seconds;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (Tween* t = Get()) {
    t->loops = count;
    t->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetRealTime(bool value) {
  if (Tween* t = Get()) t->realTime = value;
  return *this;
}
TweenHandle& TweenHandle::SetTarget(uint64_t targetKey) {
  if (Tween* t = Get()) t->target = targetKey;
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (Tween* t = Get()) t->onComplete = std::move(callback);
  return *this;
}

// Append, Join and Insert share Place() and differ in its third argument: 0, 1 and 2. Only Insert
// has a time of its own to pass.
TweenHandle& TweenHandle::Append(const TweenHandle& tween) {
  if (system != nullptr) system->Place(id, tween.id, 0, 0);
  return *this;
}
TweenHandle& TweenHandle::Join(const TweenHandle& tween) {
  if (system != nullptr) system->Place(id, tween.id, 1, 0);
  return *this;
}
TweenHandle& TweenHandle::Insert(float at, const TweenHandle& tween) {
  if (system != nullptr) system->Place(id, tween.id, 2, at);
  return *this;
}

namespace {
Sequence* AsSequence(Tween* t) {
  auto* s = dynamic_cast<Sequence*>(t);
  // A null tween passes the assertion and comes back as null, so the callers skip it quietly; a
  // live tween that is no sequence is a mistake in the calling code.
  VEXA_ASSERT(t == nullptr || s != nullptr, "intervals and callbacks go on a sequence made with NewSequence()");
  return s;
}
}  // namespace

TweenHandle& TweenHandle::AppendInterval(float seconds) {
  if (Sequence* s = AsSequence(Get())) s->AppendInterval(seconds);
  return *this;
}
TweenHandle& TweenHandle::AppendCallback(std::function<void()> callback) {
  if (Sequence* s = AsSequence(Get())) s->AppendCallback(std::move(callback));
  return *this;
}
TweenHandle& TweenHandle::InsertCallback(float at, std::function<void()> callback) {
  if (Sequence* s = AsSequence(Get())) s->InsertCallback(at, std::move(callback));
  return *this;
}

void TweenHandle::Kill(bool complete) {
  // `system` needs no check of its own: Get() returns null without one.
  if (Tween* t = Get()) system->Kill(*t, complete);
}

void TweenHandle::Restart() {
  Tween* t = Get();
  if (t == nullptr) return;
  // A nested tween takes its time from the sequence, whose next step would overwrite a restart
  // made here.
  VEXA_ASSERT(!t->nested, "restart the sequence, not a tween placed in it");
  t->Rewind();
  // Rewind() leaves the pause flag alone, so a paused tween would otherwise stay stopped at its
  // start.
  t->paused = false;
}

void TweenHandle::Pause() {
  if (Tween* t = Get()) t->paused = true;
}
void TweenHandle::Play() {
  if (Tween* t = Get()) t->paused = false;
}

}  // namespace engine
