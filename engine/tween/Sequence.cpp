// Sequence: drives its children by the sequence clock.
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

// The tween's length is read once, here. With `length` at 2, appending a tween of delay 0.5 and
// duration 1 starts it at 2 and makes `length` 3.5; a Join() after it also starts at 2.
void Sequence::Insert(float at, std::unique_ptr<Tween> tween) {
  VEXA_ASSERT(tween != nullptr, "a sequence needs a live tween; was it killed or already placed?");
  VEXA_ASSERT(tween->loops >= 0, "a tween that loops forever cannot be placed in a sequence");
  tween->nested = true;
  lastStart = at;
  length = std::max(length, at + tween->TotalDuration());
  Item item;
  item.start = at;
  item.tween = std::move(tween);
  items.push_back(std::move(item));
}

void Sequence::Append(std::unique_ptr<Tween> tween) { Insert(length, std::move(tween)); }

void Sequence::Join(std::unique_ptr<Tween> tween) { Insert(lastStart, std::move(tween)); }

// Leaves lastStart alone, so a Join() after a callback still lines up with the last tween.
void Sequence::InsertCallback(float at, std::function<void()> callback) {
  Item item;
  item.start = at;
  item.callback = std::move(callback);
  length = std::max(length, at);
  items.push_back(std::move(item));
}

void Sequence::Apply(float cycleTime) {
  // Tweens whose place is still ahead are put back to their start once (the clock went back over
  // them), latest first, and then left alone: several tweens may drive one value, and only those
  // whose time has come may set it.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->tween || cycleTime - it->start >= 0.0f) continue;
    Tween& t = *it->tween;
    if (t.Started() && (t.Elapsed() > 0.0f || t.Finished())) t.Rewind();
  }
  for (Item& item : items) {
    if (item.callback) {
      if (!item.done && cycleTime >= item.start) {
        item.done = true;
        item.callback();
      }
      continue;
    }
    Tween& t = *item.tween;
    const float local = cycleTime - item.start;
    if (local < 0.0f) continue;
    t.Goto(std::min(local, t.TotalDuration()));
    if (t.Finished() && !item.done) {
      item.done = true;
      if (t.onComplete) t.onComplete();
    }
  }
}

bool Sequence::OwnerAlive() const {
  for (const Item& item : items) {
    if (item.tween && !item.tween->OwnerAlive()) return false;
  }
  return true;
}

void Sequence::OnCycle(bool backwards) {
  for (Item& item : items) item.done = false;
  if (loopType == LoopType::Restart || !backwards) {
    // Runs from last to first so that the earliest start value wins when children share a
    // property: for moves 0 to 5 and 5 to 10, the value goes to 5, then 0.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (it->tween) it->tween->Rewind();
    }
  }
}

void Sequence::Rewind() {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    it->done = false;
    if (it->tween) it->tween->Rewind();
  }
  // Tween::Rewind() would call Apply(0), which fires callbacks placed at 0, so only the clock is
  // reset.
  ResetClock();
}

void Sequence::ForEachChild(const std::function<void(Tween&)>& visit) const {
  for (const Item& item : items) {
    if (!item.tween) continue;
    visit(*item.tween);
    if (auto* inner = dynamic_cast<Sequence*>(item.tween.get())) inner->ForEachChild(visit);
  }
}

}  // namespace engine
