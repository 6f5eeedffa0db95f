// The SDK's exceptions: the base type, and an aggregate of several failures.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace norvo {

class NSdkException : public std::runtime_error {
 public:
  explicit NSdkException(const std::string& message) : std::runtime_error(message) {}
};

/// A request that never reached its peer: no connection, no name resolution.
class NUnreachableException : public NSdkException {
 public:
  using NSdkException::NSdkException;
};

/// Several failures reported as one; the loggers write one entry per inner failure.
class NAggregateException : public NSdkException {
 public:
  explicit NAggregateException(std::vector<std::exception_ptr> inner)
      : NSdkException("One or more errors occurred."), inner(std::move(inner)) {}
  const std::vector<std::exception_ptr>& Inner() const { return inner; }

 private:
  std::vector<std::exception_ptr> inner;
};

}  // namespace norvo
