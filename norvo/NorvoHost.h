// What the publisher SDK needs from the app that carries it. The SDK never includes the engine;
// the app implements this interface and drives the SDK through NorvoApp (see NorvoApp.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvo {

enum class NLogLevel { Info, Warning, Error };

/// Facts about the device and the app, read once at start-up (and again at the device hook).
/// Strings are given as the source reports them; the SDK lower-cases where it must.
struct NDeviceFacts {
  std::string packageName;      // the app's package id (settings on desktop)
  std::string productName;      // the app's product name
  std::string appVersion;       // the app's version string
  std::string deviceName;       // user-visible device name (OS: host name)
  std::string deviceOs;         // OS description (OS: uname sysname + release)
  std::string deviceModel;      // device model (OS: machine / DMI product name)
  std::string deviceType;       // "Handheld", "Desktop" ...
  int32_t screenWidth = 0;      // current screen size in pixels (window or display)
  int32_t screenHeight = 0;
  float screenDpi = 0;          // screen density
  std::string gpuName;          // graphics device name (renderer string, or "null" headless)
  std::string graphicsApi;      // graphics API name ("OpenGL 3.3", "Null")
  std::string cpu;              // processor type (OS: /proc/cpuinfo model name)
  std::string deviceUniqueId;   // the platform's own device id (OS: /etc/machine-id)
};

/// A simple view the SDK asks the app to show (the update prompt): a title, a message and up to
/// two buttons; the app calls NorvoApp::ViewButton(viewId, index) when one is pressed.
struct NSimpleView {
  std::string viewId;
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
};

class NorvoHost {
 public:
  virtual ~NorvoHost() = default;

  /// The game's data folder (the --data-dir of the app); the SDK keeps its files below it.
  virtual std::string PersistentDataPath() = 0;
  virtual NDeviceFacts DeviceFacts() = 0;
  /// The system locale as the OS gives it ("en_US.UTF-8", "fa_IR", "zh-CN"); the SDK maps it to
  /// an English language name.
  virtual std::string SystemLocale() = 0;
  /// A setting by key (see NorvoSettings.h for the keys the SDK reads); nullopt when unset.
  virtual std::optional<std::string> Setting(std::string_view key) = 0;
  /// Writes one line to the debug console; `text` is already wrapped in its colour markup. An
  /// adapter may also echo it to the app's log or stdout. Any thread.
  virtual void DebugConsole(NLogLevel level, const std::string& text) = 0;
  virtual void OpenUrl(const std::string& url) = 0;
  virtual void ShowView(const NSimpleView& view) = 0;
  virtual void HideView(const std::string& viewId) = 0;
  /// A text resource shipped with the app ("NorvoPopupForceUpdateLanguage"); nullopt if missing.
  virtual std::optional<std::string> LoadTextResource(const std::string& name) = 0;
  /// Wall-clock time in Unix milliseconds, any thread. Tests inject their own clock here.
  virtual int64_t NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

}  // namespace norvo
