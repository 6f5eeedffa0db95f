// The local collector's SQLite file: one row per received log record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

struct sqlite3;

namespace vexa::collector {

struct ReceivedRecord {
  std::string path;  // the request path it came on
  std::string event;
  int64_t clientSendTime = 0;
  std::string packageName;
  std::string platform;
  std::string uuid;  // from the record, "" when it has none
  std::string data;  // the record's JSON text
};

class CollectorStore {
 public:
  /// Opens (or makes) the database; throws std::runtime_error when it cannot.
  explicit CollectorStore(const std::filesystem::path& file);
  ~CollectorStore();
  CollectorStore(const CollectorStore&) = delete;
  CollectorStore& operator=(const CollectorStore&) = delete;

  /// Any thread.
  void Add(const ReceivedRecord& record);
  int64_t Count();
  /// Rows whose uuid was received more than once.
  int64_t Duplicates();

 private:
  void Exec(const char* sql);
  std::mutex dbLock;  // guards db
  sqlite3* db = nullptr;
};

}  // namespace vexa::collector
