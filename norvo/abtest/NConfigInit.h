// The configuration step of the SDK's initialisation: runs the network update on a worker and
// waits, frame by frame, until it has finished (successfully or not).
#pragma once

#include "norvo/core/INInit.h"

namespace norvo {

class NConfigInit : public INInit {
 public:
  std::string Name() const override { return "NConfigInit"; }
  NRoutine Init() override;
};

}  // namespace norvo
