// Programming-error checks: a failed VEXA_ASSERT tells the caller what they did wrong.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace engine {

/// Thrown by the test handler so a broken contract fails the test at the call site.
struct AssertError : std::logic_error {
  using std::logic_error::logic_error;
};

using AssertHandler = std::function<void(const std::string& message)>;

/// Replaces what a failed assert does (default: log and abort). Returns the old handler.
AssertHandler SetAssertHandler(AssertHandler handler);

[[noreturn]] void AssertFailed(const char* condition, const std::string& message, const char* file, int line);

}  // namespace engine

#define VEXA_ASSERT(cond, msg)                                        \
  do {                                                                \
    if (!(cond)) ::engine::AssertFailed(#cond, (msg), __FILE__, __LINE__); \
  } while (false)
