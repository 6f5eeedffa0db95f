// SQLite storage of received records, through prepared statements only.
#include "tools/collector/CollectorStore.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>

namespace vexa::collector {

namespace {
// Keeps each received record as a row in one SQLite table and answers two counting queries over
// it. Add, Count and Duplicates follow one path: take dbLock, prepare a fresh Statement, step it
// once, and let scope exit finalize it. The guard is declared before the Statement, so finalizing
// happens while the lock is still held.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("collector database: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(stmt); }
  // Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so value need not
  // outlive this call. An empty string is stored as '' and not as NULL, which Duplicates relies
  // on.
  void Text(int index, const std::string& value) {
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
  void Int(int index, int64_t value) { sqlite3_bind_int64(stmt, index, value); }
};
}  // namespace

CollectorStore::CollectorStore(const std::filesystem::path& file) {
  if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) {
    const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    // A failed open usually still leaves a handle that must be closed. The message belongs to that
    // handle, so it is copied into why first.
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file.string() + ": " + why);
  }
  Exec("PRAGMA journal_mode=WAL");
  Exec(
      "CREATE TABLE IF NOT EXISTS records ("
      " id INTEGER PRIMARY KEY, received_at INTEGER NOT NULL, path TEXT NOT NULL, event TEXT,"
      " client_send_time INTEGER, package_name TEXT, platform TEXT, uuid TEXT, data TEXT)");
  Exec("CREATE INDEX IF NOT EXISTS records_uuid ON records(uuid)");
}

CollectorStore::~CollectorStore() { sqlite3_close(db); }

void CollectorStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("collector database: " + why);
  }
}

void CollectorStore::Add(const ReceivedRecord& r) {
  std::lock_guard guard(dbLock);
  Statement s(db,
              "INSERT INTO records (received_at, path, event, client_send_time, package_name, platform, uuid, data)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  s.Int(1, now);
  s.Text(2, r.path);
  s.Text(3, r.event);
  s.Int(4, r.clientSendTime);
  s.Text(5, r.packageName);
  s.Text(6, r.platform);
  s.Text(7, r.uuid);
  s.Text(8, r.data);
  if (sqlite3_step(s.stmt) != SQLITE_DONE) throw std::runtime_error(std::string("collector database: ") + sqlite3_errmsg(db));
}

int64_t CollectorStore::Count() {
  std::lock_guard guard(dbLock);
  Statement s(db, "SELECT COUNT(*) FROM records");
  return sqlite3_step(s.stmt) == SQLITE_ROW ? sqlite3_column_int64(s.stmt, 0) : 0;
}

// Counts the extra copies, not the distinct uuids: rows a, a, a, b give groups of 3 and 1, so 2 +
// 0 = 2. Rows with no uuid are left out, or they would all form one group. SUM over no groups is
// NULL, which COALESCE turns into 0.
int64_t CollectorStore::Duplicates() {
  std::lock_guard guard(dbLock);
  Statement s(db,
              "SELECT COALESCE(SUM(n - 1), 0) FROM (SELECT COUNT(*) AS n FROM records WHERE uuid <> '' GROUP BY uuid)");
  return sqlite3_step(s.stmt) == SQLITE_ROW ? sqlite3_column_int64(s.stmt, 0) : 0;
}

}  // namespace vexa::collector
