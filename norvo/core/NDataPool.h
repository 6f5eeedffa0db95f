// The SDK's persistent key-value store: values are kept as their JSON text in a concurrent map,
// read from data/Sdk/Data.txt once and written back at every game stop.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "norvo/core/NEvent.h"
#include "norvo/core/NServices.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/util/JsonUtil.h"
#include "norvo/util/NConcurrentDict.h"
#include "norvo/util/NFile.h"
#include "norvo/util/NSingleton.h"

namespace norvo {

/// The data file and every stored value are read nested at most JsonUtil::kMaxDepth deep; a
/// deeper file is kept aside like any other broken one.
/// Every operation holds the key's lock for its whole read-modify-write, so operations on one
/// key are serialised and different keys run in parallel. Any thread. A stored text that cannot
/// be read as the requested type is reported and treated as absent.
class NDataPool : public ITerminalService {
 public:
  NDataPool();
  static NDataPool& Instance() { return NSingleton<NDataPool>::Instance(); }

  bool HasKey(const std::string& key) const { return cache.ContainsKey(key); }
  bool Delete(const std::string& key) { return cache.Remove(key); }

  template <class T>
  void Save(const std::string& key, const T& value) {
    cache.Set(key, JsonUtil::ToJson(value));
  }

  /// The stored value, or `fallback` when absent or unreadable; stores nothing.
  template <class T>
  T GetOrDefault(const std::string& key, T fallback) const {
    auto text = cache.TryGet(key);
    if (!text) return fallback;
    auto v = Read<T>(key, *text);
    return v ? std::move(*v) : std::move(fallback);
  }

  /// The stored value; when absent or unreadable, `valueIfNotExist` is stored and returned.
  template <class T>
  T GetOrSet(const std::string& key, T valueIfNotExist) {
    std::optional<T> result;
    cache.Compute(key, [&](bool present, const std::string& old) -> std::optional<std::string> {
      if (present) {
        result = Read<T>(key, old);
        if (result) return old;
      }
      result = valueIfNotExist;
      return JsonUtil::ToJson(*result);
    });
    return std::move(*result);
  }

  /// r = f(present, old or T{}) for f returning std::optional<T>; an empty r deletes the key.
  template <class T, class F>
  std::optional<T> Compute(const std::string& key, F&& f) {
    std::optional<T> result;
    cache.Compute(key, [&](bool present, const std::string& old) -> std::optional<std::string> {
      std::optional<T> current = present ? Read<T>(key, old) : std::nullopt;
      const bool has = current.has_value();
      result = f(has, has ? *current : T{});
      if (!result) return std::nullopt;
      return JsonUtil::ToJson(*result);
    });
    return result;
  }

  /// With f returning std::optional<T>: when present r = f(old), stored (or the key deleted when
  /// empty); returns (present, r). With f returning void: called when present; the value stays.
  template <class T, class F>
  auto ComputeIfPresent(const std::string& key, F&& f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F, const T&>>) {
      cache.ComputeIfPresent(key, [&](const std::string& old) {
        if (auto v = Read<T>(key, old)) f(*v);
      });
    } else {
      bool present = false;
      std::optional<T> result;
      cache.ComputeIfPresent(key, [&](const std::string& old) -> std::optional<std::string> {
        auto v = Read<T>(key, old);
        if (!v) return std::nullopt;  // unreadable: deleted
        present = true;
        result = f(*v);
        if (!result) return std::nullopt;
        return JsonUtil::ToJson(*result);
      });
      return std::pair<bool, std::optional<T>>{present, std::move(result)};
    }
  }

  /// With g returning T: when absent v = g() is stored; returns (computed now, value). With g
  /// returning void: called only when absent.
  template <class T, class G>
  auto ComputeIfAbsent(const std::string& key, G&& g) {
    if constexpr (std::is_void_v<std::invoke_result_t<G>>) {
      cache.ComputeIfAbsent(key, [&] { g(); });
    } else {
      bool computed = false;
      std::optional<T> value;
      cache.Compute(key, [&](bool present, const std::string& old) -> std::optional<std::string> {
        if (present) {
          value = Read<T>(key, old);
          if (value) return old;
        }
        computed = true;
        value = g();
        return JsonUtil::ToJson(*value);
      });
      return std::pair<bool, T>{computed, std::move(*value)};
    }
  }

  /// Writes the whole store to the data file (game stop, after every stop handler).
  void OnPostStop() override;
  /// The same, giving whether the file was written.
  bool SaveFile();
  /// Raised after every attempt to write the data file (of any pool instance).
  static NEvent& FileWritten();
  /// Whether the last attempt wrote the file.
  static bool LastWriteSucceeded();
  std::string FilePath() const { return file.GetFilePath(); }
  NConcurrentDict<std::string, std::string>& Cache() { return cache; }

 private:
  template <class T>
  std::optional<T> Read(const std::string& key, const std::string& text) const {
    try {
      return JsonUtil::FromJson<T>(text);
    } catch (const std::exception& e) {
      ReportUnreadable(key, JsonUtil::DescribeError(e));
      return std::nullopt;
    }
  }
  static void ReportUnreadable(const std::string& key, const std::string& error);
  void Load();

  NConcurrentDict<std::string, std::string> cache;
  NFile file{"Sdk/Data"};
};

}  // namespace norvo
