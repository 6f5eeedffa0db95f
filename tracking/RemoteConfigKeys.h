// The remote-configuration keys: each with its typed in-app default, the conversion it is read
// with and the field it fills, in the order the defaults are built and the values copied.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

namespace Lumo {

/// The conversion a key's value is read with.
enum class ReadAs { Bool, Integer, Float };

/// An in-app default: bool keys as bools, the one float key as a 32-bit float, the rest as
/// 32-bit integers.
using RemoteDefault = std::variant<bool, int32_t, float>;
/// A value as the service's conversion gives it.
using RemoteValue = std::variant<bool, int64_t, double>;

struct RemoteKey {
  const char* key;
  RemoteDefault defaultValue;
  ReadAs readAs;
  /// Stores a value read with `readAs` in the key's target field.
  void (*apply)(const RemoteValue& value);
};

/// All 38 keys in table order. Main thread only (the apply functions write game fields).
std::span<const RemoteKey> RemoteKeys();
/// A key's default as its conversion would read it.
RemoteValue DefaultAsRead(const RemoteKey& key);

}  // namespace Lumo
