// One modifier of a modifiable value: a keyed flat or proportional change.
#pragma once

#include <string>

namespace Lumo {

struct MODableData {
  std::string key;
  float value = 0;
  /// True: proportional (+0.5 is +50 %); false: flat, added to the base.
  bool factor = false;
};

}  // namespace Lumo
