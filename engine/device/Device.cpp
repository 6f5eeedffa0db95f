// Device: facts from /etc/os-release, uname, DMI and the locale; xdg-open for addresses.
#include "engine/device/Device.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/settings/GameSettings.h"

// Collects facts about the machine and hands addresses to the desktop's opener. The facts are
// gathered on the first request and kept for the life of the process, so the settings and the data
// folder must be in place before then. Opening an address filters it by scheme, records it, and
// only then looks at the headless flag, so the count and last address change in headless runs too.
extern char** environ;

namespace engine {
namespace {

// Starts true, so no opener is launched until SetHeadless(false) is called.
std::atomic<bool> headless{true};
std::atomic<int> vibrations{0};
std::atomic<int> openedUrls{0};
std::mutex lastUrlLock;  // guards lastUrl
std::string lastUrl;

std::string FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  // An unreadable file leaves the line empty, which Facts() takes as its cue to fall back to
  // uname.
  std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

std::string OsName() {
  std::ifstream in("/etc/os-release");
  std::string line, pretty;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      pretty = line.substr(12);
      pretty.erase(std::remove(pretty.begin(), pretty.end(), '"'), pretty.end());
    }
  }
  utsname u{};
  if (uname(&u) == 0) {
    if (pretty.empty()) pretty = u.sysname;
    pretty += std::string(" ") + u.release;
  }
  return pretty;
}

std::string Language() {
  // The first usable variable wins; an unset, too short, C/POSIX or non-letter value moves on to
  // the next. de_DE.UTF-8 gives "de", while C.UTF-8 is skipped.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v == nullptr || std::string_view(v).size() < 2) continue;
    const std::string_view value(v);
    if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) continue;
    std::string code(v, 2);
    if (!std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1]))) {
      continue;
    }
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
  }
  return "en";
}

// Scheme and host only: paths and queries may carry ids that must not reach the log.
std::string Describe(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url.substr(0, url.find(':'));
  const size_t hostEnd = url.find_first_of("/?#", scheme + 3);
  return url.substr(0, hostEnd);
}

}  // namespace

const DeviceFacts& Device::Facts() {
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static const DeviceFacts facts = [] {
    DeviceFacts f;
    f.platform = "Linux";
    f.model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (f.model.empty()) {
      utsname u{};
      f.model = uname(&u) == 0 ? u.machine : "unknown";
    }
    f.os = OsName();
    f.language = Language();
    f.packageId = GameSettings::Global().GetString("app.packageId");
    f.version = GameSettings::Global().GetString("app.version");
    f.persistentFolder = DataFolder();
    return f;
  }();
  return facts;
}

void Device::SetHeadless(bool value) { headless.store(value); }
bool Device::Headless() { return headless.load(); }

bool Device::OpenUrl(const std::string& url) {
  const std::string lower = [&] {
    std::string s = url.substr(0, url.find(':'));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  }();
  // The colon needs its own test: without one, substr keeps the whole string, so a bare "http"
  // would match the list.
  if (url.find(':') == std::string::npos || (lower != "http" && lower != "https" && lower != "market")) {
    log::Warn("device", "not opening an address of scheme '{}': only http, https and market are opened",
              url.find(':') == std::string::npos ? std::string() : lower);
    return false;
  }
  // Counted before the launch, so an opener that fails to start still counts.
  ++openedUrls;
  {
    std::lock_guard<std::mutex> guard(lastUrlLock);
    lastUrl = url;
  }
  if (headless.load()) {
    log::Info("device", "headless: would open {}", Describe(url));
    return true;
  }
  // The address goes to the opener as one argument; no shell ever sees it.
  std::string opener = "xdg-open";
  // argv needs writable characters, hence the copies of the name and address.
  std::string argument = url;
  char* argv[] = {opener.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    log::Warn("device", "could not start xdg-open for {}", Describe(url));
    return false;
  }
  // Waiting on the child keeps it from lingering as a zombie, and the detached thread spares the
  // caller the wait. The exit status is dropped, so true means only that the opener started.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  log::Info("device", "opened {}", Describe(url));
  return true;
}

void Device::Vibrate(int milliseconds) {
  ++vibrations;
  log::Info("device", "vibrate {} ms", milliseconds);
}

int Device::VibrationCount() { return vibrations.load(); }
int Device::OpenedUrlCount() { return openedUrls.load(); }

std::string Device::LastOpenedUrl() {
  std::lock_guard<std::mutex> guard(lastUrlLock);
  return lastUrl;
}

}  // namespace engine
