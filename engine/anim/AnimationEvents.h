// The handlers that components of one node register for animation events by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AnimationEvents : public Component {
 public:
  /// The node's registry, added on first use.
  static AnimationEvents& On(Node& node);

  /// `handler` runs for each event called `name` while `owner` lives.
  void Register(std::string name, Component& owner, std::function<void()> handler);
  /// Drops every handler of `owner`.
  void Unregister(const Component& owner);
  /// Calls the handlers of `name` in the order they were registered; false when there is none.
  bool Dispatch(std::string_view name);

 private:
  struct Entry {
    std::string name;
    Handle<Component> owner;
    std::function<void()> handler;
  };
  std::vector<Entry> entries;
};

}  // namespace engine
