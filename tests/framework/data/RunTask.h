// Runs an asynchronous result to its end by stepping a headless world frame by frame.
#pragma once

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "tests/support/HeadlessWorld.h"

namespace testing_support {

template <class T>
engine::Routine AwaitInto(engine::Task<T> task, std::shared_ptr<std::optional<T>> out) {
  T value = co_await task;
  *out = std::move(value);
}

/// The task's result, or nothing (and a test failure) when it has not finished after `frames`.
template <class T>
std::optional<T> RunTask(HeadlessWorld& world, engine::Task<T> task, int frames = 50) {
  auto out = std::make_shared<std::optional<T>>();
  world->Routines().Start(AwaitInto(std::move(task), out));
  for (int i = 0; i < frames && !out->has_value(); ++i) world.Step();
  EXPECT_TRUE(out->has_value()) << "the task did not finish in " << frames << " frames";
  return *out;
}

}  // namespace testing_support
