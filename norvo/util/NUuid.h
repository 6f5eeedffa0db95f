// Random (version 4) UUIDs, cut from a per-thread buffer of random bytes that is refilled from
// the kernel's random source, so most UUIDs cost no system call.
#pragma once

#include <string>

namespace norvo {

class NUuid {
 public:
  /// A new random UUID: 36 characters, hyphenated lower case ("xxxxxxxx-xxxx-4xxx-yxxx-…").
  /// Any thread.
  static std::string NewV4();
  /// Appends one to `out`.
  static void AppendV4(std::string& out);
};

}  // namespace norvo
