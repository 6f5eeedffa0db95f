// The SDK's loggers.
#include "norvo/core/NorvoLog.h"

#include <fmt/format.h>

#include "norvo/NorvoHostAccess.h"
#include "norvo/core/NSdkException.h"

namespace norvo {

// Turns messages and captured exceptions into console entries: Write adds the colour markup and
// drops the text when no host is attached, while WriteError first unpacks an exception and has
// Describe word it.
std::string NorvoLogBase::Format(const std::string& message) const {
  const std::string color = Color();
  if (color.empty()) return message;
  return fmt::format("<color={0}> {1} </color>", color, message);
}

std::string NorvoLogBase::Describe(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
    return "no error";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

void NorvoLogBase::Write(NLogLevel level, const std::string& message) const {
  if (NorvoHost* host = NorvoHostAccess::Get()) host->DebugConsole(level, Format(message));
}

void NorvoLogBase::WriteError(NLogLevel level, std::exception_ptr error) const {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const NAggregateException& aggregate) {
    // An aggregate without inner failures writes nothing at all.
    for (const auto& inner : aggregate.Inner()) Write(level, Describe(inner));
    return;
  } catch (const std::nested_exception& wrapper) {
    if (wrapper.nested_ptr()) {
      Write(level, Describe(wrapper.nested_ptr()));
      return;
    }
  } catch (...) {
  }
  // Reached for plain failures, for a null pointer, logged as "no error", and for a nested
  // exception that holds no inner one.
  Write(level, Describe(error));
}

}  // namespace norvo
