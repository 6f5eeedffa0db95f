// The SDK's file wrapper with atomic replacement.
#include "norvo/util/NFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <fmt/format.h>

#include "norvo/NorvoHostAccess.h"
#include "norvo/core/NorvoLog.h"

namespace norvo {

namespace fs = std::filesystem;

namespace {
// Writes, reads, deletes and sets aside text files under a data folder that the host supplies.
// Save, Append and Load ask PersistentDataPath for that folder first and give up when it is empty,
// then get the full path from GetFilePath. The folder is cached in persistentPath; OnStart clears
// and refills it, and Reset clears it so that the next use asks the host again. Save replaces the
// file through a temporary one, while Append writes to it in place.
std::mutex pathLock;  // guards persistentPath
std::string persistentPath;

std::string ErrnoText() { return std::strerror(errno); }

// One write may take only part of the text, so the loop goes on from done. On false, errno still
// holds the cause for Save to report.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

std::string NFile::PersistentDataPath() {
  std::lock_guard guard(pathLock);
  // An empty answer is not kept: until the host gives a path, each call asks again.
  if (persistentPath.empty()) {
    if (NorvoHost* host = NorvoHostAccess::Get()) persistentPath = host->PersistentDataPath();
  }
  return persistentPath;
}

void NFile::OnStart() {
  {
    // The inner scope frees the lock before PersistentDataPath takes the same non-recursive mutex.
    std::lock_guard guard(pathLock);
    persistentPath.clear();
  }
  PersistentDataPath();
  CoreLogger::Instance().Info("NFile init complete");
}

void NFile::Reset() {
  std::lock_guard guard(pathLock);
  persistentPath.clear();
}

std::string NFile::GetFilePath() const {
  std::string name = fileName;
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) name += ".txt";
  return (fs::path(PersistentDataPath()) / "data" / name).string();
}

std::string NFile::MakeFolder(const std::string& path) {
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  fs::create_directories(folder, ec);
  return ec ? fmt::format("cannot create the folder {}: {}", folder.string(), ec.message()) : std::string();
}

bool NFile::Save(const std::string& text) const {
  if (PersistentDataPath().empty()) {
    CoreLogger::Instance().Error("Failed to save data to: " + fileName + ", no data folder is known");
    return false;
  }
  const std::string path = GetFilePath();
  static std::atomic<uint64_t> serial{0};
  const std::string temp = fmt::format("{}.tmp-{}-{}", path, ::getpid(), serial.fetch_add(1));
  std::string error = MakeFolder(path);
  if (error.empty()) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
      error = ErrnoText();
    } else {
      if (!WriteAll(fd, text) || ::fsync(fd) != 0) error = ErrnoText();
      if (::close(fd) != 0 && error.empty()) error = ErrnoText();
      if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0) error = ErrnoText();
      if (!error.empty()) ::unlink(temp.c_str());
    }
  }
  if (!error.empty()) {
    CoreLogger::Instance().Error(fmt::format("Failed to save data to: {}, {}", path, error));
    return false;
  }
  // Make the rename itself durable.
  const int dir = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool NFile::Append(const std::string& text) const {
  if (PersistentDataPath().empty()) {
    CoreLogger::Instance().Error("Failed to save data to: " + fileName + ", no data folder is known");
    return false;
  }
  const std::string path = GetFilePath();
  if (const std::string error = MakeFolder(path); !error.empty()) {
    CoreLogger::Instance().Error(fmt::format("Failed to save data to: {}, {}", path, error));
    return false;
  }
  std::ofstream out(path, std::ios::app | std::ios::binary);
  out << text;
  out.flush();
  if (!out) {
    CoreLogger::Instance().Error(fmt::format("Failed to save data to: {}, {}", path, ErrnoText()));
    return false;
  }
  return true;
}

std::optional<std::string> NFile::Load() const {
  if (PersistentDataPath().empty()) {
    CoreLogger::Instance().Warning("Failed to load file from: " + fileName + ", no data folder is known");
    return std::nullopt;
  }
  const std::string path = GetFilePath();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    CoreLogger::Instance().Warning(fmt::format("Failed to load file from: {}, {}", path, ErrnoText()));
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, so it loads as an empty string rather than
  // nullopt.
  text << in.rdbuf();
  if (in.bad()) {
    CoreLogger::Instance().Warning(fmt::format("Failed to load file from: {}, read error", path));
    return std::nullopt;
  }
  return text.str();
}

bool NFile::Delete() const {
  std::error_code ec;
  return fs::remove(GetFilePath(), ec);
}

bool NFile::Exists() const {
  std::error_code ec;
  return fs::exists(GetFilePath(), ec);
}

std::string NFile::MoveAside() const {
  const std::string path = GetFilePath();
  std::error_code ec;
  // The first free number, as the game's own data files do it.
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = fmt::format("{}.corrupt-{}", path, n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(path, aside, ec);
    return ec ? std::string() : aside;
  }
  return {};
}

}  // namespace norvo
