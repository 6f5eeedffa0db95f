// A parameterless event: handlers subscribe and unsubscribe by token and are raised in order.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace norvo {

class NEvent {
 public:
  using Handler = std::function<void()>;

  /// Any thread; the token unsubscribes.
  int Subscribe(Handler handler) {
    std::lock_guard guard(handlersLock);
    handlers.emplace_back(++lastToken, std::move(handler));
    return lastToken;
  }
  void Unsubscribe(int token) {
    std::lock_guard guard(handlersLock);
    std::erase_if(handlers, [token](const auto& h) { return h.first == token; });
  }
  /// Calls the handlers subscribed at the time of the call, in order. A handler's exception
  /// stops the raise and propagates.
  void Raise() const {
    std::vector<std::pair<int, Handler>> current;
    {
      std::lock_guard guard(handlersLock);
      current = handlers;
    }
    for (auto& [token, handler] : current) handler();
  }
  void Clear() {
    std::lock_guard guard(handlersLock);
    handlers.clear();
  }
  size_t Count() const {
    std::lock_guard guard(handlersLock);
    return handlers.size();
  }

 private:
  mutable std::mutex handlersLock;  // guards handlers and lastToken
  std::vector<std::pair<int, Handler>> handlers;
  int lastToken = 0;
};

}  // namespace norvo
