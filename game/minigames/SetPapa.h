// Moves its node under another when it is created, keeping where it stands, and shows or hides it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumo {

class SetPapa : public engine::Component {
 public:
  /// The new parent; none leaves the node where it is.
  engine::Handle<engine::Node> papa;
  bool show = true;

  void OnCreate() override;
};

}  // namespace Lumo
