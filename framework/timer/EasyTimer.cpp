// EasyTimer: the countdown step, cycles and absence catch-up.
#include "framework/timer/EasyTimer.h"

#include "engine/core/World.h"
#include "framework/util/Ez.h"

namespace Lumo {

// Counts down a period, reports progress and completion through callbacks, and repeats for as many
// cycles as `stock` holds. Set arms it, Update takes one frame's step, and Pass skips whole
// seconds at once. timerTotal is above zero while counting, exactly 0 on the frame it runs out,
// and -1 once that has been settled or the timer stopped.
EasyTimer::EasyTimer(std::string key, float factor) : factor(factor), key(std::move(key)) {}

EasyTimer::~EasyTimer() { *alive = false; }

void EasyTimer::Set(double time, DoneCall done, EachCall each, float each_time) {
  timerTotal = totalTime = time;
  actDone = std::move(done);
  actEachTime = std::move(each);
  timerEach = 0;
  stock = 1;
  eachTime = (each_time == -1 && actEachTime) ? 0 : each_time;
  pause = false;
}

void EasyTimer::AddStock(int n, bool resume) {
  stock += n;
  if (timerTotal <= 0) timerTotal = totalTime;
  pause = !resume;
}

void EasyTimer::Stop() {
  stock = 0;
  timerTotal = -1;
  pause = true;
}

std::string EasyTimer::Text() const { return Ez::ConvertTime(static_cast<long long>(timerTotal) + 1, true, false); }

void EasyTimer::Update(bool standAlone) {
  if (pause) return;
  double dt = Ez::TimeMod();
  if (standAlone) {
    engine::World* world = engine::World::Current();
    dt = world != nullptr ? world->Time().deltaTime : 0.0;
  }
  const double step = dt * factor;

  if (actEachTime && eachTime >= 0) {
    timerEach += static_cast<float>(step);
    if (timerEach > eachTime) {
      // Called through a copy, because the callback may re-arm or destroy this timer and so
      // replace the function being run.
      EachCall each = actEachTime;
      std::shared_ptr<bool> token = alive;
      each(static_cast<float>(timerTotal), static_cast<float>(totalTime));
      if (!*token) return;
      timerEach = 0;
    }
  }

  if (timerTotal > 0) {
    timerTotal -= step;
    // Stopping at 0 leaves completion to the next Update, so a per-frame progress call still sees
    // 0 remaining first. With 0.5 s and steps of 0.2 the values are 0.3, 0.1, 0, and completion
    // comes on the fourth step.
    if (timerTotal < 0) timerTotal = 0;
  } else if (timerTotal < 0) {
    pause = true;
  } else {
    // Ran out on an earlier frame: settle the state first so the completion call may re-arm.
    timerTotal = -1;
    --stock;
    if (stock <= 0) {
      pause = true;
    } else {
      timerTotal = totalTime;
    }
    DoneCall done = actDone;
    if (done) done();
  }
}

void EasyTimer::Cumback(int last) {
  if (stock != 0) Pass(last);
}

void EasyTimer::Pass(int s) {
  std::shared_ptr<bool> token = alive;
  while (s > 0) {
    if (stock <= 0) {
      pause = true;
      return;
    }
    // With a period of 3, 5 cycles and 10 s away, three cycles complete (7, 4, then 1 s left
    // over), and the countdown ends at 2 with 2 cycles in stock.
    if (timerTotal > s) {
      timerTotal -= s;
      return;
    }
    s -= static_cast<int>(timerTotal);
    --stock;
    timerTotal = totalTime;
    DoneCall done = actDone;
    if (done) done();
    if (!*token) return;
  }
}

}  // namespace Lumo
