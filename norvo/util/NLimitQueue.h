// An NQueue that drops its oldest item when it grows past its limit.
#pragma once

#include <cstdint>

#include "norvo/util/NQueue.h"

namespace norvo {

template <class T>
class NLimitQueue : public NQueue<T> {
 public:
  explicit NLimitQueue(int32_t maxSize) : maxSize(maxSize) {
    this->keepAtMost = static_cast<size_t>(maxSize) + 1;
  }

  /// When the queue already holds more than maxSize items the oldest is dropped first, so it
  /// keeps the newest maxSize + 1. Never waits for a drain or a snapshot: while a consumer is
  /// busy the drop is skipped and the queue may briefly hold an item or two more.
  void Enqueue(T item) override {
    if (this->Count() > static_cast<size_t>(maxSize)) this->TryDropOldest();
    NQueue<T>::Enqueue(std::move(item));
  }

  int32_t MaxSize() const { return maxSize; }

 private:
  const int32_t maxSize;
};

}  // namespace norvo
