// Runs a framework callback so that its failure is logged and the caller's walk goes on.
#pragma once

#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace Lumo::detail {

template <class F>
void RunGuarded(const char* what, F&& call) {
  try {
    call();
  } catch (const engine::AssertError&) {
    throw;
  } catch (const std::exception& e) {
    engine::log::Error("framework", "{} failed: {}", what, e.what());
  } catch (...) {
    engine::log::Error("framework", "{} failed with an unknown error", what);
  }
}

}  // namespace Lumo::detail
