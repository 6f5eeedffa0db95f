// Default and replaceable behaviour of a failed assert.
#include "engine/core/Assert.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
AssertHandler& Handler() {
  static AssertHandler handler;
  return handler;
}
}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

void AssertFailed(const char* condition, const std::string& message, const char* file, int line) {
  std::string text = fmt::format("assert failed: {} ({}) at {}:{}", message, condition, file, line);
  if (Handler()) {
    Handler()(text);
    // A handler that returns still must not let the caller run on with a broken contract.
    throw AssertError(text);
  }
  log::Error("assert", "{}", text);
  std::abort();
}

}  // namespace engine
