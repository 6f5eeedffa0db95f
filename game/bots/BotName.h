// A bot's floating name tag and the pool name it holds.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/TextLabel.h"

namespace engine {
class Node;
}

namespace Lumo {

struct BotName {
  /// The tag; when not set, the TextLabel of the child named "txtName" (searched in depth).
  engine::Handle<engine::TextLabel> txtName;
  /// The pool name shown now; empty when it holds none.
  std::string held;

  /// Draws a name from the pool and shows it (an empty tag when the pool is out).
  void Take(engine::Node& owner);
  /// Gives the name back to the pool; the tag keeps its text until the next Take.
  void Return();

 private:
  engine::TextLabel* Tag(engine::Node& owner);
};

}  // namespace Lumo
