// The SDK's own initialisation step: one frame.
#pragma once

#include "norvo/core/INInit.h"

namespace norvo {

class NorvoSDKInit : public INInit {
 public:
  std::string Name() const override { return "NorvoSDKInit"; }
  NRoutine Init() override { co_yield nullptr; }
};

}  // namespace norvo
