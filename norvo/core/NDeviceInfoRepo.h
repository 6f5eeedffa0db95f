// Facts about the device and the app that every analytics log carries. Filled on first use and
// again at its start-up hook; readable from any thread. The ids are never logged.
#pragma once

#include <cstdint>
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

  static std::string PackageName() { return Get().PackageName; }
  static std::string GameName() { return Get().GameName; }
  static std::string Platform() { return Get().Platform; }
  static std::string AppVersion() { return Get().AppVersion; }
  static std::string SdkCoreVersion() { return kSdkCoreVersion; }
  static std::string DeviceName() { return Get().DeviceName; }
  static std::string DeviceId() { return Get().DeviceId; }
  static std::string DeviceOs() { return Get().DeviceOs; }
  static std::string DeviceModel() { return Get().DeviceModel; }
  static int32_t ScreenWidth() { return Get().ScreenWidth; }
  static int32_t ScreenHeight() { return Get().ScreenHeight; }
  static float ScreenDpi() { return Get().ScreenDpi; }
  static std::string DeviceGpu() { return Get().DeviceGpu; }
  static std::string DeviceCpu() { return Get().DeviceCpu; }
  static std::string Language() { return Get().Language; }
  static std::string IDFV() { return Get().IDFV; }

  /// The first good id of: the Android id, the advertising id, a hash of the hardware, the
  /// platform's device id. A candidate is bad when empty, "unknown" or at most 3 characters.
  static std::string GetDeviceId();
  static bool IsBadId(const std::string& candidate);
  /// Lower-case hex SHA-1 of model + device type + graphics device + graphics API.
  static std::string CreateUniqueString();

  static void Reset();
};

}  // namespace norvo
