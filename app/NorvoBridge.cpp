// The SDK's host hooks answered from the engine's device facts, settings, log and content.
#include "app/NorvoBridge.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/device/DataFolder.h"
#include "engine/device/Device.h"
#include "engine/settings/GameSettings.h"
#include "norvo/NorvoApp.h"

namespace vexa {
namespace {

// Connects the SDK and the engine in both directions. NorvoBridgeHost answers the SDK's questions
// from the engine, the global settings, the environment and a few system files, and passes its log
// lines, views and URLs on. NorvoFrameSystem carries the engine's frame, pause and focus events to
// the static calls of NorvoApp. Neither class declares fields of its own, so answers are worked
// out afresh at each call; a file that can't be read gives an empty first line.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The screen the SDK reports when the settings name none.
constexpr engine::GameSettings::NumberSetting kScreenWidth{"app.screenWidth", 1280, 16, 8192};
// The 16 and 8192 here are the same limits that --size accepts.
constexpr engine::GameSettings::NumberSetting kScreenHeight{"app.screenHeight", 720, 16, 8192};
constexpr engine::GameSettings::NumberSetting kScreenDpi{"app.screenDpi", 96, 1, 2000};

// The file repeats the model line for each logical processor, so the first match is enough.
// Systems whose cpuinfo has no such line get "unknown".
std::string CpuName() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("model name", 0) == 0) {
      const size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
  }
  return "unknown";
}

}  // namespace

std::string NorvoBridgeHost::PersistentDataPath() { return engine::DataFolder().string(); }

norvo::NDeviceFacts NorvoBridgeHost::DeviceFacts() {
  const engine::DeviceFacts& facts = engine::Device::Facts();
  const engine::GameSettings& settings = engine::GameSettings::Global();
  norvo::NDeviceFacts out;
  out.packageName = facts.packageId;
  out.productName = settings.GetString("app.productName", "Vexa");
  out.appVersion = facts.version;
  char host[256] = {};
  // The buffer starts zeroed and its last byte is withheld from the call, so the name is
  // terminated even if it had to be cut.
  out.deviceName = ::gethostname(host, sizeof(host) - 1) == 0 ? host : "unknown";
  out.deviceOs = facts.os;
  out.deviceModel = facts.model;
  out.deviceType = "Desktop";
  out.screenWidth = static_cast<int>(settings.GetNumber(kScreenWidth));
  out.screenHeight = static_cast<int>(settings.GetNumber(kScreenHeight));
  out.screenDpi = static_cast<float>(settings.GetNumber(kScreenDpi));
  // Both graphics fields follow from the headless switch alone; no driver is asked.
  out.gpuName = engine::Device::Headless() ? "null" : "OpenGL";
  out.graphicsApi = engine::Device::Headless() ? "Null" : "OpenGL 3.3";
  out.cpu = CpuName();
  // Stays empty when the file is missing, unlike the device name and processor, which fall back to
  // "unknown".
  out.deviceUniqueId = FirstLine("/etc/machine-id");
  return out;
}

// The variables are tried in the order POSIX gives them for messages. The value is returned raw,
// so an encoding suffix stays on, as in "de_DE.UTF-8".
std::string NorvoBridgeHost::SystemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, and the next one is tried.
    if (value != nullptr && *value != '\0') return value;
  }
  return "en_US";
}

std::optional<std::string> NorvoBridgeHost::Setting(std::string_view key) {
  const engine::GameSettings& settings = engine::GameSettings::Global();
  const std::string k(key);
  if (!settings.Has(k)) return std::nullopt;
  // The SDK reads every setting as text; numbers and switches are written the way JSON has them.
  constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
  // NaN serves as the fallback because JSON can't hold it: getting it back means the setting is
  // not a number.
  const double number = settings.GetNumber(k, kNotANumber);
  if (!std::isnan(number)) return fmt::format("{}", number);
  // A real switch gives the same answer whatever the fallback. Differing answers mean both
  // fallbacks came back, so the value is read as text.
  if (settings.GetBool(k, false) != settings.GetBool(k, true)) return settings.GetString(k);
  return settings.GetBool(k) ? "true" : "false";
}

// The SDK's text is passed as an argument, not as the format, so braces in it are printed as they
// are.
void NorvoBridgeHost::DebugConsole(norvo::NLogLevel level, const std::string& text) {
  switch (level) {
    case norvo::NLogLevel::Info: engine::log::Info("norvo", "{}", text); break;
    case norvo::NLogLevel::Warning: engine::log::Warn("norvo", "{}", text); break;
    case norvo::NLogLevel::Error: engine::log::Error("norvo", "{}", text); break;
  }
}

void NorvoBridgeHost::OpenUrl(const std::string& url) { engine::Device::OpenUrl(url); }

// The view is only written to the log; nothing is drawn.
void NorvoBridgeHost::ShowView(const norvo::NSimpleView& view) {
  engine::log::Info("norvo", "view '{}' shown: {} - {}", view.viewId, view.title, view.message);
}

void NorvoBridgeHost::HideView(const std::string& viewId) { engine::log::Info("norvo", "view '{}' hidden", viewId); }

std::optional<std::string> NorvoBridgeHost::LoadTextResource(const std::string& name) {
  // A bare name only: the SDK must not reach outside its own text folder.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return std::nullopt;
  std::string text;
  std::string error;
  // A failed read looks to the caller just like a refused name, since the error text is dropped.
  if (!engine::ReadTextFile(engine::ContentPath("text/" + name + ".txt"), text, error)) return std::nullopt;
  return text;
}

// The world is ignored here and in the two calls below, because NorvoApp is driven through static
// functions.
void NorvoFrameSystem::OnFrame(engine::World&) { norvo::NorvoApp::Frame(); }

void NorvoFrameSystem::OnAppPause(engine::World&, bool paused) { norvo::NorvoApp::Pause(paused); }

void NorvoFrameSystem::OnAppFocus(engine::World&, bool focused) { norvo::NorvoApp::Focus(focused); }

}  // namespace vexa
