// A text file below the game's data folder: <data folder>/data/<name>.txt.
#pragma once

#include <optional>
#include <string>

#include "norvo/util/JsonUtil.h"

namespace norvo {

class NFile {
 public:
  explicit NFile(std::string fileName) : fileName(std::move(fileName)) {}

  /// Replaces the file atomically (temporary file, flush, rename): a failed save leaves the
  /// previous file as it was. A failure is logged as an error and gives false.
  bool Save(const std::string& text) const;
  template <class T>
  bool SaveObject(const T& obj) const { return Save(JsonUtil::ToJson(obj)); }
  bool Append(const std::string& text) const;
  template <class T>
  bool AppendObject(const T& obj) const { return Append(JsonUtil::ToJson(obj)); }
  /// The file's text; nullopt (with a warning) when missing or unreadable.
  std::optional<std::string> Load() const;
  template <class T>
  std::optional<T> Load() const;
  bool Delete() const;
  bool Exists() const;
  /// Renames the file to "<path>.corrupt-<n>" (the first free n from 1) so nothing in it is lost;
  /// gives the new path, or empty when the move failed.
  std::string MoveAside() const;
  /// <data folder>/data/<name>, ".txt" appended unless present. Saving creates missing folders.
  std::string GetFilePath() const;

  /// The game's data folder, from the host (remembered by OnStart, filled on first use).
  static std::string PersistentDataPath();
  /// Start-up hook before the splash: remembers the data folder.
  static void OnStart();
  /// Forgets the remembered folder (SDK shutdown).
  static void Reset();

 private:
  /// Creates the folder of `path`; "" or why it cannot be made.
  static std::string MakeFolder(const std::string& path);
  std::string fileName;
};

template <class T>
std::optional<T> NFile::Load() const {
  auto text = Load();
  if (!text) return std::nullopt;
  return JsonUtil::FromJson<T>(*text);
}

}  // namespace norvo
