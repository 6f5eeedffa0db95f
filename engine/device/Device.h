// App and device facts, opening an address in the system's browser, and vibration.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct DeviceFacts {
  std::string platform;   // "Linux", "Android"
  std::string model;      // the machine's product name, else its architecture
  std::string os;         // e.g. "Debian GNU/Linux 12 (bookworm) 6.1.0"
  std::string language;   // two-letter code from the locale, "en" when unknown
  std::string packageId;  // "app.packageId" setting
  std::string version;    // "app.version" setting
  std::filesystem::path persistentFolder;  // the data folder
};

class Device {
 public:
  /// Gathered once from the OS and the game settings.
  static const DeviceFacts& Facts();
  /// Headless runs only log what they would open or do.
  static void SetHeadless(bool headless);
  static bool Headless();
  /// Opens an http, https or market address with the system's opener (headless: logged only).
  /// Other schemes are refused. Returns whether the address was handed on.
  static bool OpenUrl(const std::string& url);
  /// Vibrates the device; desktops have no motor, so it is logged.
  static void Vibrate(int milliseconds = 400);
  /// How many vibrations and opened addresses were asked for (tests, the debug console).
  static int VibrationCount();
  static int OpenedUrlCount();
  /// The last address handed on, "" before any.
  static std::string LastOpenedUrl();
};

}  // namespace engine
