// The twin of NConcurrentDict whose ComputeIfAbsent gives (false, V{}) for a present key.
#pragma once

#include "norvo/util/NConcurrentDict.h"

namespace norvo {

template <class K, class V>
using NConcurrentDictionary = BasicConcurrentDict<K, V, false>;

}  // namespace norvo
