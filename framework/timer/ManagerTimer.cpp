// ManagerTimer: keyed lookups from the newest timer, and the group's frame step.
#include "framework/timer/ManagerTimer.h"

#include "framework/core/Guarded.h"
#include "framework/core/ManagerGame.h"

namespace Lumo {

// Keeps one owner's timers under string keys and steps them together. Get enrols the group with
// ManagerGame on each call, and the destructor withdraws it. Lookups run from the back of the
// list, so the newest timer of a key wins. While Update walks the list, removed timers leave null
// entries and are parked; the outermost walk clears both when it ends.
ManagerTimer::ManagerTimer(bool standAlone) : standAlone(standAlone) { listTimer.reserve(2); }

ManagerTimer::~ManagerTimer() {
  *alive = false;
  ManagerGame::RemoveTimer(this);
}

EasyTimer& ManagerTimer::Get(const std::string& key) {
  ManagerGame::AddTimer(this);
  for (auto it = listTimer.rbegin(); it != listTimer.rend(); ++it) {
    if (*it != nullptr && (*it)->Key() == key) return **it;
  }
  // A timer is made only when the key has none, so Set on a known key re-arms the existing object
  // and references to it stay good.
  listTimer.push_back(std::make_unique<EasyTimer>(key, 1.0f));
  return *listTimer.back();
}

EasyTimer& ManagerTimer::Set(const std::string& key, double time, EasyTimer::DoneCall actDone,
                             EasyTimer::EachCall actEachTime, float eachTime) {
  EasyTimer& timer = Get(key);
  timer.Set(time, std::move(actDone), std::move(actEachTime), eachTime);
  return timer;
}

// Walks backwards by index so that `apply` may erase entry i without shifting the entries still to
// be visited.
template <class F>
void ManagerTimer::ForKey(const std::string& key, F&& apply) {
  for (size_t i = listTimer.size(); i-- > 0;) {
    if (listTimer[i] == nullptr) continue;
    if (key.empty()) {
      apply(i);
    } else if (listTimer[i]->Key() == key) {
      apply(i);
      return;
    }
  }
}

void ManagerTimer::RemoveTimer(const std::string& key) {
  ForKey(key, [this](size_t i) {
    if (updating) {
      // The walk holds indices; leave a hole and free the timer after it.
      removedDuringUpdate.push_back(std::move(listTimer[i]));
    } else {
      listTimer.erase(listTimer.begin() + static_cast<std::ptrdiff_t>(i));
    }
  });
}

void ManagerTimer::Stop(const std::string& key) {
  ForKey(key, [this](size_t i) { listTimer[i]->Stop(); });
}

void ManagerTimer::Pause(const std::string& key) {
  ForKey(key, [this](size_t i) { listTimer[i]->Pause(); });
}

void ManagerTimer::Resume(const std::string& key) {
  ForKey(key, [this](size_t i) { listTimer[i]->Resume(); });
}

void ManagerTimer::AddStock(const std::string& key, int n) {
  // This search does not go through ForKey, so an empty key is compared like any other. The match
  // is also resumed.
  for (auto it = listTimer.rbegin(); it != listTimer.rend(); ++it) {
    if (*it != nullptr && (*it)->Key() == key) {
      (*it)->AddStock(n, true);
      return;
    }
  }
}

void ManagerTimer::Update() {
  std::shared_ptr<bool> token = alive;
  // A callback may call Update on this same group; the inner call must not compact the list while
  // the outer one still holds an index into it.
  const bool outer = !updating;
  updating = true;
  // Timers added by callbacks land behind the starting index, so they take their first step in the
  // next Update.
  for (size_t i = listTimer.size(); i-- > 0;) {
    EasyTimer* timer = listTimer[i].get();
    if (timer == nullptr) continue;
    detail::RunGuarded("a timer callback", [&] { timer->Update(standAlone); });
    // A callback may have destroyed the whole group.
    if (!*token) return;
  }
  if (outer) {
    updating = false;
    std::erase(listTimer, nullptr);
    removedDuringUpdate.clear();
  }
}

void ManagerTimer::Pass(int last) {
  for (size_t i = listTimer.size(); i-- > 0;) {
    if (listTimer[i] != nullptr && listTimer[i]->Stock() != 0) listTimer[i]->Pass(last);
  }
}

}  // namespace Lumo
