// A headless world with the boot object, and the framework's global state reset around each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/RegisterFrameworkComponents.h"
#include "framework/core/CoreGame.h"
#include "framework/core/ManagerGame.h"
#include "tests/support/HeadlessWorld.h"

namespace testing_support {

class FrameworkFixture : public testing::Test {
 protected:
  void SetUp() override {
    Lumo::RegisterFrameworkComponents();
    Lumo::ManagerGame::Clear();
    Node()->AddComponent<Lumo::CoreGame>();
  }
  void TearDown() override { Lumo::ManagerGame::Clear(); }
  engine::Node* Node() {
    if (host == nullptr) host = world->CreateNode("host");
    return host;
  }
  /// One frame of `dt` seconds (the boot object pumps in it).
  void Frame(double dt = 0.25) { world.Step(1, dt); }

  HeadlessWorld world;
  engine::Node* host = nullptr;
};

/// A scene object that listens on the bus through its own methods.
struct Listener : engine::Component {
  std::vector<std::string>* log = nullptr;
  std::string name;
  void OnEvent(const Lumo::EventArg&) { log->push_back(name); }
  void OnOther() { log->push_back(name + ".other"); }
};

}  // namespace testing_support
