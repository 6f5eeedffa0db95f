// A component that exists once, on the SDK's object.
#pragma once

#include "norvo/core/NGameObj.h"

namespace norvo {

template <class T>
class NMonoSingleton : public NComponent {
 public:
  /// The component T on the SDK object, added when missing. Main thread.
  static T& Instance() { return NGameObj::Instance().AddIfNotExist<T>(); }
};

}  // namespace norvo
