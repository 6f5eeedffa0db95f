// Whether the device reaches the internet: one request to a public site chosen by the locale.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "norvo/action/NAction.h"

namespace norvo {

class NetCheckRequest : public StartAction<bool> {
 public:
  int32_t TimeoutMs = 10'000;

  std::exception_ptr Exception() const override { return nullptr; }
  bool Done() const override { return isDone.load(); }
  /// True when any answer came within TimeoutMs.
  void Invoke() override;
  bool Result() const override { return result.load(); }
  bool InvokeAndGet() {
    Invoke();
    return Result();
  }

  /// The site for a locale: the "fa" site, the "zh" site, or the default one (all settings).
  static std::string SiteFor(const std::string& locale);

 private:
  std::atomic<bool> result{false};
  std::atomic<bool> isDone{false};
};

}  // namespace norvo
