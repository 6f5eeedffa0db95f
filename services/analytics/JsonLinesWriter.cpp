// The writer thread of the JSON-lines files.
#include "services/analytics/JsonLinesWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace services {

// Appends lines to a file from a thread of its own, so that Append does not wait for the write.
// Append queues a line, Run swaps out the whole queue and writes it as one batch, and Flush waits
// until the lines handed over so far are dealt with.
JsonLinesWriter::JsonLinesWriter(std::filesystem::path file, std::string label)
    : file(std::move(file)), label(std::move(label)), writer([this] { Run(); }) {}

JsonLinesWriter::~JsonLinesWriter() {
  {
    std::lock_guard guard(lock);
    stopping = true;
  }
  wake.notify_all();
  writer.join();
}

void JsonLinesWriter::Append(std::string line) {
  {
    std::lock_guard guard(lock);
    queued.push_back(std::move(line));
    ++handedOver;
  }
  wake.notify_one();
}

void JsonLinesWriter::Flush() {
  std::unique_lock guard(lock);
  // Fixed on entry, so later appends do not prolong the wait: with 5 handed over and 3 finished,
  // it waits for 2 more.
  const uint64_t target = handedOver;
  wake.notify_one();
  done.wait(guard, [&] { return finished >= target; });
}

uint64_t JsonLinesWriter::Written() const {
  std::lock_guard guard(lock);
  return written;
}

uint64_t JsonLinesWriter::Lost() const {
  std::lock_guard guard(lock);
  return lost;
}

void JsonLinesWriter::Run() {
  std::unique_lock guard(lock);
  while (true) {
    wake.wait(guard, [this] { return stopping || !queued.empty(); });
    // Tests the queue rather than stopping, so lines still queued at destruction get their write
    // before the thread ends.
    if (queued.empty()) return;  // stopping with nothing left
    std::deque<std::string> batch;
    batch.swap(queued);
    guard.unlock();
    std::string error;
    const bool ok = WriteBatch(batch, error);
    guard.lock();
    // Counts failed lines too; otherwise Flush would wait forever after a failed write.
    finished += batch.size();
    if (ok) {
      written += batch.size();
    } else {
      lost += batch.size();
      // Never reset, so later failures show only in the lost count.
      if (!reported) {
        reported = true;
        engine::log::Error("services", "{} cannot be written in the data folder ({}); its lines are dropped while that lasts",
                           label, error);
      }
    }
    done.notify_all();
  }
}

bool JsonLinesWriter::WriteBatch(const std::deque<std::string>& batch, std::string& error) {
  std::error_code ec;
  // The error code is not read: a folder that could not be made shows up as the failed open below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::FILE* out = std::fopen(file.c_str(), "ab");
  if (out == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  std::string text;
  for (const auto& line : batch) {
    text += line;
    text += '\n';
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (!ok) error = std::strerror(errno);
  // Buffered text may fail only on flushing or closing, for example on a full disk. The first
  // error is kept, and the file is closed in every case.
  if (std::fflush(out) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    error = std::strerror(errno);
  }
  return ok;
}

}  // namespace services
