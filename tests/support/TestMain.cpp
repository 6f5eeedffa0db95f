// Test entry point: failed asserts fail the test instead of aborting the program.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::SetAssertHandler([](const std::string& message) { ADD_FAILURE() << message; });
  engine::log::SetLevel(engine::log::Level::Warn);
  return RUN_ALL_TESTS();
}
