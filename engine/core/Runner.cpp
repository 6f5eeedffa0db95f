// The run loop: ticks, paces, reports progress and ends through the quit path.
#include "engine/core/Runner.h"

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Drives a world tick by tick until a quit is requested. Each pass picks a time step, lets the
// callbacks replace it and see the coming frame, ticks, then tests the bounds. Reaching a bound
// only requests the quit, so a bound of zero still runs one frame.
double SteadyClock::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::SleepUntil(double when) {
  const double wait = when - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

RunResult RunWorld(World& world, const RunOptions& options, Clock& clock) {
  RunResult result;
  // Read just before the loop, so the first windowed frame measures a step near zero.
  double last = clock.Now();
  double simulated = 0;
  while (!world.QuitRequested()) {
    const int fps = world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60;
    double dt;
    if (options.headless) {
      dt = 1.0 / fps;
    } else {
      const double now = clock.Now();
      dt = now - last;
      last = now;
    }
    if (options.frameTime) dt = options.frameTime(world, dt);
    if (options.beforeFrame) {
      FrameInfo frame;
      frame.number = result.frames + 1;
      // Needs the final dt, after any override, to predict the bound tests made after the tick.
      frame.last = (options.frames && frame.number >= *options.frames) ||
                   (options.seconds && simulated + dt + 1e-9 >= *options.seconds);
      options.beforeFrame(world, frame);
    }
    world.Tick(dt);
    simulated += dt;
    result.frames++;
    if (options.headless && options.progressEvery > 0 && result.frames % options.progressEvery == 0) {
      log::Info("run", "frame {} at {:.2f} s of game time", result.frames, world.Time().time);
    }
    if (options.frames && result.frames >= *options.frames) world.RequestQuit();
    // Ten steps of 0.1 sum to just under 1.0; the tolerance ends a one-second run at frame 10, not
    // 11.
    if (options.seconds && simulated + 1e-9 >= *options.seconds) world.RequestQuit();
    // Counts from this frame's start, so at 60 fps a 10 ms frame waits about 6.7 ms.
    if (!options.headless && fps > 0) clock.SleepUntil(last + 1.0 / fps);
  }
  result.seconds = simulated;
  world.Quit();
  return result;
}

}  // namespace engine
