// Services the SDK object calls around game stop and continue.
#pragma once

namespace norvo {

/// Called before the continue event is raised.
class IPioneerService {
 public:
  virtual ~IPioneerService() = default;
  virtual void OnPreContinue() = 0;
};

/// Called after the stop event has been raised.
class ITerminalService {
 public:
  virtual ~ITerminalService() = default;
  virtual void OnPostStop() = 0;
};

}  // namespace norvo
