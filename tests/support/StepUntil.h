// Steps a headless world until a condition holds: for work that finishes on another thread
// (file reads, web requests) and arrives through the frame loop. Nothing here waits on a clock.
#pragma once

#include <thread>

#include "tests/support/HeadlessWorld.h"

namespace testing_support {

template <class F>
void StepUntil(HeadlessWorld& world, F done) {
  while (!done()) {
    world.Step();
    std::this_thread::yield();
  }
}

}  // namespace testing_support
