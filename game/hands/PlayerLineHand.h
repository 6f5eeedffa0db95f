// The cable drawn from the arm to the flying hand.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class LineRenderer;
}  // namespace engine

namespace Lumo {

/// Each frame: a two-point line from `lineFrom` to `lineTo`, in this node's space.
class PlayerLineHand : public engine::Component {
 public:
  /// This node's own line when not set.
  engine::Handle<engine::LineRenderer> lineRenderer;
  engine::Handle<engine::Node> lineFrom;
  engine::Handle<engine::Node> lineTo;

  void OnStart() override;
  void OnAfterFrame() override;
};

}  // namespace Lumo
