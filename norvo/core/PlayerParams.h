// Obsolete: older callers' names for player facts; forwards to NPlayerInfoRepo.
#pragma once

#include <string>

#include "norvo/core/NPlayerInfoRepo.h"

namespace norvo {

// Holds no state and caches nothing: each call reads the repository anew, so two calls can differ
// when a fact changes in between. AdCount alone takes an argument, and goes through the
// repository's nested Ad class.
class PlayerParams {
 public:
  static std::string AccountId() { return NPlayerInfoRepo::AccountID(); }
  static std::string AbTestingVariable() { return NPlayerInfoRepo::AbTestingVariable(); }
  static std::string AbTestingValue() { return NPlayerInfoRepo::AbTestingValue(); }
  static NDateTime FirstLoginDate() { return NPlayerInfoRepo::FirstLoginDate(); }
  static int32_t MaxPassedLevel() { return NPlayerInfoRepo::MaxPassedLevel(); }
  static int32_t AdCount(AdType type) { return NPlayerInfoRepo::Ad::AdCountOf(type); }
  static int32_t SessionId() { return NPlayerInfoRepo::SessionId(); }
};

}  // namespace norvo
