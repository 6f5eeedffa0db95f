// A process-wide instance made on first use.
#pragma once

#include <memory>
#include <mutex>

namespace norvo {

template <class T>
class NSingleton {
 public:
  /// The kept instance, made with T's parameterless constructor on first use. Any thread;
  /// concurrent first uses end with one instance.
  static T& Instance() {
    std::lock_guard guard(InstanceLock());
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<T>();
    return *slot;
  }

  /// Drops the instance; the next Instance() makes a new one. Only when no thread uses it (the
  /// SDK's shutdown).
  static void Reset() {
    std::unique_ptr<T> old;
    {
      std::lock_guard guard(InstanceLock());
      old = std::move(Slot());
    }
  }

  static bool HasInstance() {
    std::lock_guard guard(InstanceLock());
    return Slot() != nullptr;
  }

 private:
  static std::mutex& InstanceLock() {
    static std::mutex lock;  // guards the slot
    return lock;
  }
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};

}  // namespace norvo
