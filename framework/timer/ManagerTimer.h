// A per-owner group of keyed timers, registered with the framework pump on first use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/timer/EasyTimer.h"

namespace Lumo {

/// Main thread only. Timers keep their address for the life of the group (or until removed).
class ManagerTimer {
 public:
  explicit ManagerTimer(bool standAlone = false);
  ~ManagerTimer();
  ManagerTimer(const ManagerTimer&) = delete;
  ManagerTimer& operator=(const ManagerTimer&) = delete;

  /// Registers the group, then the newest timer of `key`, made (paused, unarmed) if there is none.
  EasyTimer& Get(const std::string& key);
  EasyTimer& Set(const std::string& key, double time, EasyTimer::DoneCall actDone = {},
                 EasyTimer::EachCall actEachTime = {}, float eachTime = -1);
  // With an empty key these act on every timer; otherwise on the newest timer of the key.
  void RemoveTimer(const std::string& key);
  void Stop(const std::string& key);
  void Pause(const std::string& key);
  void Resume(const std::string& key);
  void AddStock(const std::string& key, int n);
  /// Advances every timer once, newest first.
  void Update();
  void Pass(int last);

  bool StandAlone() const { return standAlone; }
  /// The timers, oldest first; an entry is null while a timer removed during Update waits to go.
  const std::vector<std::unique_ptr<EasyTimer>>& ListTimer() const { return listTimer; }

 private:
  template <class F>
  void ForKey(const std::string& key, F&& apply);

  std::vector<std::unique_ptr<EasyTimer>> listTimer;
  std::vector<std::unique_ptr<EasyTimer>> removedDuringUpdate;
  bool standAlone;
  bool updating = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Lumo
