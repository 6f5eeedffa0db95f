// Facts about the device and the app that every analytics log carries. Filled on first use and
// again at its start-up hook; readable from any thread. The ids are never logged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace norvo {

struct NDeviceInfoValues {
  std::string PackageName;
  std::string GameName;
  std::string Platform;
  std::string AppVersion;
  std::string SdkCoreVersion;
  std::string DeviceName;
  std::string DeviceId;
  std::string DeviceOs;
  std::string DeviceModel;
  int32_t ScreenWidth = 0;
  int32_t ScreenHeight = 0;
  float ScreenDpi = 0;
  std::string DeviceGpu;
  std::string DeviceCpu;
  std::string Language;
  std::string IDFV;
};

class NDeviceInfoRepo {
 public:
  static constexpr const char* kDeviceIdKey = "NDeviceInfoRepo_Device_Id";
  static constexpr const char* kSdkCoreVersion = "2.2.4";

  /// Start-up hook before the splash (also run on first use): reads the facts from the host.
  static void Init();
  /// A copy of every fact. Any thread.
  static NDeviceInfoValues Get();
  /// The facts as they stand, shared rather than copied (a later Init makes a new set). Any thread.
  static std::shared_ptr<const NDeviceInfoValues> Shared();

  static std::string PackageName() { return Shared()->PackageName; }
  static std::string GameName() { return Shared()->GameName; }
  static std::string Platform() { return Shared()->Platform; }
  static std::string AppVersion() { return Shared()->AppVersion; }
  static std::string SdkCoreVersion() { return kSdkCoreVersion; }
  static std::string DeviceName() { return Shared()->DeviceName; }
  static std::string DeviceId() { return Shared()->DeviceId; }
  static std::string DeviceOs() { return Shared()->DeviceOs; }
  static std::string DeviceModel() { return Shared()->DeviceModel; }
  static int32_t ScreenWidth() { return Shared()->ScreenWidth; }
  static int32_t ScreenHeight() { return Shared()->ScreenHeight; }
  static float ScreenDpi() { return Shared()->ScreenDpi; }
  static std::string DeviceGpu() { return Shared()->DeviceGpu; }
  static std::string DeviceCpu() { return Shared()->DeviceCpu; }
  static std::string Language() { return Shared()->Language; }
  static std::string IDFV() { return Shared()->IDFV; }

  /// The first good id of: the Android id, the advertising id, a hash of the hardware, the
  /// platform's device id. A candidate is bad when empty, "unknown" or at most 3 characters.
  static std::string GetDeviceId();
  static bool IsBadId(const std::string& candidate);
  /// Lower-case hex SHA-1 of model + device type + graphics device + graphics API.
  static std::string CreateUniqueString();

  static void Reset();
};

}  // namespace norvo
