// Lines appended to a file by a writer thread of its own: callers hand a line over and go on,
// never waiting on disk. Each line is written whole, in the order the lines were handed over.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace services {

class JsonLinesWriter {
 public:
  /// Appends to `file` (made, with its folder, on the first write). `label` names the file in
  /// the one message a disk error gives.
  JsonLinesWriter(std::filesystem::path file, std::string label);
  /// Writes what was handed over, then stops the thread.
  ~JsonLinesWriter();
  JsonLinesWriter(const JsonLinesWriter&) = delete;
  JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;

  /// Any thread. Hands one line (without its line break) to the writer thread.
  void Append(std::string line);
  /// Any thread. Returns once every line handed over before the call is in the file and the
  /// file is flushed (or has failed). Lines handed over meanwhile are taken as well.
  void Flush();

  /// Lines written to the file so far, and lines lost to disk errors.
  uint64_t Written() const;
  uint64_t Lost() const;
  const std::filesystem::path& File() const { return file; }

 private:
  void Run();
  /// Writer thread: writes one batch; false when the disk refused it.
  bool WriteBatch(const std::deque<std::string>& batch, std::string& error);

  const std::filesystem::path file;
  const std::string label;
  mutable std::mutex lock;  // guards everything below but the thread
  std::condition_variable wake;
  std::condition_variable done;
  std::deque<std::string> queued;
  uint64_t handedOver = 0;  // lines appended so far
  uint64_t finished = 0;    // lines written or lost so far
  uint64_t written = 0;
  uint64_t lost = 0;
  bool reported = false;
  bool stopping = false;
  std::thread writer;
};

}  // namespace services
