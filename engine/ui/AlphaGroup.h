// Fades a whole interface subtree and switches its input: alpha, interactable, blocks input.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AlphaGroup : public Component {
 public:
  /// Multiplies the alpha of everything below, together with the groups above.
  float alpha = 1;
  /// False: the widgets below ignore clicks, drags and typing (they still hide what is under them).
  bool interactable = true;
  /// False: pointers pass through everything below as if it were not there.
  bool blocksInput = true;

  float Alpha() const { return alpha; }
  void SetAlpha(float value) { alpha = value; }
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  bool BlocksInput() const { return blocksInput; }
  void SetBlocksInput(bool value) { blocksInput = value; }

  /// The product of the alphas of the groups on `node` and above it.
  static float AlphaOf(const Node& node);
  /// False when a group on `node` or above it is not interactable.
  static bool InteractableAt(const Node& node);
  /// False when a group on `node` or above it lets pointers through.
  static bool BlocksInputAt(const Node& node);
};

}  // namespace engine
