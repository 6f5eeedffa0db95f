// AtomicFile: temporary file, fsync, rename, fsync of the folder.
#include "engine/settings/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

// Replaces a file by writing a temporary one, syncing it and renaming it over the target, and
// moves broken files aside. The order matters: data must reach the disk before the rename exposes
// it, and the folder is synced last so the new name lasts as well. write may take only part of the
// data or be interrupted, so it is repeated until all bytes are out.
bool WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view data, std::string& error) {
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // Sits beside the target, so the rename stays within one file system.
  std::filesystem::path temp = target;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool written = WriteAll(fd, data);
  // Saved at once, since the later fsync and close can overwrite errno.
  const int writeErrno = errno;
  const bool synced = written && ::fsync(fd) == 0;
  const int syncErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !synced || !closed) {
    error = "cannot write " + temp.string() + ": " + std::strerror(!written ? writeErrno : syncErrno);
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = "cannot replace " + target.string() + ": " + std::strerror(errno);
    std::filesystem::remove(temp, ec);
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

std::filesystem::path KeepAside(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::filesystem::path aside = file;
  aside += std::string(".bad-") + stamp;
  std::error_code ec;
  // A second file in the same second gets "-2", the next "-3".
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
    aside = file;
    aside += std::string(".bad-") + stamp + "-" + std::to_string(n);
  }
  std::filesystem::rename(file, aside, ec);
  if (ec) return {};
  return aside;
}

}  // namespace engine
