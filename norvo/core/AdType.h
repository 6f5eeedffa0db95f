// The kinds of ads the SDK counts and reports, written by name.
#pragma once

#include <cstdint>
#include <string_view>

namespace norvo {

enum class AdType : int32_t { Banner = 0, Interstitial = 1, Reward = 2, AppOpen = 3, Native = 4 };

constexpr std::string_view AdTypeName(AdType type) {
  switch (type) {
    case AdType::Banner: return "Banner";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Reward: return "Reward";
    case AdType::AppOpen: return "AppOpen";
    case AdType::Native: return "Native";
  }
  return "Unknown";
}

}  // namespace norvo
