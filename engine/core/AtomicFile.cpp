// Atomic replacement of small data files (settings, saves).
#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

// Puts new content in place through a sibling temporary: write, fsync, close, then rename over the
// target, so a reader finds the old file or the new one. Failures before the rename remove the
// temporary and come back as text built from errno. A separate helper renames a bad file aside.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the buffer, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return "cannot create " + path.parent_path().string() + ": " + ec.message();
  // Being beside the target keeps the rename on one filesystem; the process id keeps two processes
  // apart.
  const std::string temp = path.string() + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Errno("cannot create " + temp);
  // Data must reach the disk before the rename, or a crash could leave the new name on incomplete
  // content.
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    // Built before close and unlink, which may overwrite errno.
    std::string error = Errno("cannot write " + temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return error;
  }
  if (::close(fd) != 0) {
    std::string error = Errno("cannot write " + temp);
    ::unlink(temp.c_str());
    return error;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string error = Errno("cannot replace " + path.string());
    ::unlink(temp.c_str());
    return error;
  }
  // Make the rename itself durable.
  if (path.has_parent_path()) {
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return {};
}

std::filesystem::path KeepAside(const std::filesystem::path& path) {
  std::error_code ec;
  // With .corrupt-1 and .corrupt-2 present, the file becomes .corrupt-3.
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = path.string() + ".corrupt-" + std::to_string(n);
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(path, aside, ec);
    return ec ? std::filesystem::path() : aside;
  }
  return {};
}

}  // namespace engine
