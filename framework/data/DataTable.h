// The loaded rows of one data table (a JSON text asset named after its record type), kept for
// the whole run and looked up by integer id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "framework/data/JsonHelper.h"
#include "framework/data/ManagerAsset.h"

namespace Lumo {

/// Main thread only. `T` names its asset in `kTypeName` and carries an `ID`.
template <class T>
class DataTable {
 public:
  /// The loaded records in file order.
  static inline std::vector<T> listData;

  /// The table, loaded on first use. A table that is missing or does not parse is empty (with an
  /// error line), and the next call tries again. A call made while a load is in flight waits
  /// for that load instead of starting a second one, and loads itself if that one is stopped.
  static engine::Task<std::vector<T>> GetListData() {
    if (!listData.empty()) co_return listData;
    if (loading) {
      // Named awaitables throughout: g++ 12 may destroy owning temporaries of a co_await twice.
      engine::Until loaded([] { return !loading; });
      co_await loaded;
      // A load stopped half-way (its owner went) answers nobody: this caller loads instead.
      if (!listData.empty() || !stopped) co_return listData;
      engine::Task<std::vector<T>> again = GetListData();
      std::vector<T> rows = co_await again;
      co_return rows;
    }
    LoadGuard guard;
    listData.clear();
    engine::Task<std::optional<std::string>> load = ManagerAsset::LoadTextAsync(T::kTypeName);
    std::optional<std::string> text = co_await load;
    if (!text) {
      engine::log::Error("data", "table {} could not be loaded; it stays empty until the next try", T::kTypeName);
    } else if (auto records = JsonHelper::GetJsonList<T>(*text)) {
      listData = std::move(*records);
    }
    guard.finished = true;
    co_return listData;
  }

  /// The first record in file order with this id, or nothing.
  static engine::Task<std::optional<T>> GetData(int32_t id) {
    engine::Task<std::vector<T>> load = GetListData();
    const std::vector<T> list = co_await load;
    for (const T& record : list) {
      if (record.ID == id) co_return record;
    }
    co_return std::nullopt;
  }

  /// Forgets the loaded table (tests; a new content folder).
  static void Unload() { listData.clear(); }

 private:
  // Clears the flag however the load ends, also when its routine is stopped half-way.
  struct LoadGuard {
    LoadGuard() { loading = true; }
    ~LoadGuard() {
      loading = false;
      stopped = !finished;
    }
    bool finished = false;
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;
  };
  static inline bool loading = false;
  // The last load ended without finishing (its routine was stopped).
  static inline bool stopped = false;
};

}  // namespace Lumo
