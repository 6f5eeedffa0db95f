// The play-time and retention facts every log carries. Until the play-time and retention
// services provide them, they are worked out here from the data pool.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace norvo {

struct NSessionFactSource {
  std::function<int32_t()> retentionDay;
  std::function<std::string()> sessionUid;
  std::function<int64_t()> sessionsSum;
};

class NSessionFacts {
 public:
  /// Whole days from the first login date to today's local date; 0 when today is not later.
  static int32_t RetentionDay();
  /// One random UUID per process.
  static std::string SessionUid();
  /// The stored lifetime play time ("Session_Total_USER_TOTAL_TIME"), seconds.
  static int64_t SessionsSum();

  /// Replaces the sources; an empty function keeps the built-in one. Any thread.
  static void SetSource(NSessionFactSource source);
  /// A new random UUID, 36 characters, hyphenated lower case.
  static std::string NewUuid();
};

}  // namespace norvo
