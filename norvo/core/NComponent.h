// A component on the SDK's own object (NGameObj).
#pragma once

namespace norvo {

class NComponent {
 public:
  virtual ~NComponent() = default;
  /// Called once when the component is added to the SDK object. Main thread.
  virtual void OnActivate() {}
};

}  // namespace norvo
