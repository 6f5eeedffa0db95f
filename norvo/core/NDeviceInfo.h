// Obsolete: older callers' names for device facts; forwards to NDeviceInfoRepo and NPlayerInfoRepo.
#pragma once

#include <string>

#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NPlayerInfoRepo.h"

namespace norvo {

// Forwards each call to the device or player repository under an older name and keeps no state, so
// values and their timing are those of the repositories.
class NDeviceInfo {
 public:
  // The game id is the package name, not the product name.
  static std::string GameId() { return NDeviceInfoRepo::PackageName(); }
  static std::string GameName() { return NDeviceInfoRepo::GameName(); }
  static std::string Platform() { return NDeviceInfoRepo::Platform(); }
  static std::string AppVersion() { return NDeviceInfoRepo::AppVersion(); }
  static std::string SdkCoreVersion() { return NDeviceInfoRepo::SdkCoreVersion(); }
  static std::string DeviceName() { return NDeviceInfoRepo::DeviceName(); }
  static std::string DeviceId() { return NDeviceInfoRepo::DeviceId(); }
  // The one value taken from the player repository.
  static int64_t FirstLogIn() { return NPlayerInfoRepo::FirstLogInMillis(); }
};

}  // namespace norvo
