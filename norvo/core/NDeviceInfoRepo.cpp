// Device facts from the host.
#include "norvo/core/NDeviceInfoRepo.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "norvo/NorvoHostAccess.h"
#include "norvo/NorvoSettings.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NLanguage.h"
#include "norvo/core/NorvoAdvertisingId.h"
#include "norvo/core/NorvoLog.h"

namespace norvo {

namespace {
// Publishes one immutable set of device facts behind a mutex. Init builds a new set from the host
// and swaps the pointer in, Shared hands that pointer out and runs Init when there is none, and
// Get copies what it points to. A caller holding an older pointer keeps a consistent set while a
// later Init replaces it.
std::mutex infoLock;  // guards info
std::shared_ptr<const NDeviceInfoValues> info;  // null until filled

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

NDeviceFacts Facts() {
  if (NorvoHost* host = NorvoHostAccess::Get()) return host->DeviceFacts();
  return {};
}
}  // namespace

bool NDeviceInfoRepo::IsBadId(const std::string& candidate) {
  // The length test already rejects an empty id or "abc"; a 4-character id passes, and "Unknown"
  // fails in any letter case.
  return candidate.size() <= 3 || Lower(candidate) == "unknown";
}

std::string NDeviceInfoRepo::CreateUniqueString() {
  const NDeviceFacts f = Facts();
  const std::string text = f.deviceModel + f.deviceType + f.gpuName + f.graphicsApi;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // A SHA-1 digest is 20 bytes, so the result has 40 characters. A failed digest gives an empty
  // string, which IsBadId rejects, so GetDeviceId goes on to the platform's id.
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr) != 1) return {};
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

std::string NDeviceInfoRepo::GetDeviceId() {
  std::string id;
  try {
    id = NorvoHostAccess::Setting(settings::kAndroidId);
    if (IsBadId(id)) id = NorvoAdvertisingId::QueryPlatform().value_or("");
  } catch (...) {
    id.clear();  // a failed platform call goes on with the hardware hash
  }
  if (IsBadId(id)) id = CreateUniqueString();
  if (IsBadId(id)) id = Facts().deviceUniqueId;
  return id;
}

void NDeviceInfoRepo::Init() {
  const NDeviceFacts f = Facts();
  NDeviceInfoValues next;
  next.PackageName = Lower(f.packageName);
  next.GameName = Lower(f.productName);
  next.Platform = NorvoHostAccess::Setting(settings::kPlatform, "android");
  next.AppVersion = Lower(f.appVersion);
  next.SdkCoreVersion = kSdkCoreVersion;
  next.DeviceName = Lower(f.deviceName);
  next.DeviceOs = Lower(f.deviceOs);
  next.DeviceModel = Lower(f.deviceModel);
  next.ScreenWidth = f.screenWidth;
  next.ScreenHeight = f.screenHeight;
  next.ScreenDpi = f.screenDpi;
  next.DeviceGpu = Lower(f.gpuName);
  next.DeviceCpu = Lower(f.cpu);
  if (NorvoHost* host = NorvoHostAccess::Get()) next.Language = NLanguage::EnglishName(host->SystemLocale());
  next.IDFV = f.deviceUniqueId;
  // Computed once per install, then read back, so a later change of the Android id is ignored.
  next.DeviceId = NDataPool::Instance().ComputeIfAbsent<std::string>(kDeviceIdKey, &NDeviceInfoRepo::GetDeviceId).second;
  {
    // Locked only for the swap, so the host calls and the pool access above run without holding up
    // readers.
    std::lock_guard guard(infoLock);
    info = std::make_shared<const NDeviceInfoValues>(std::move(next));
  }
  CoreLogger::Instance().Info("NDeviceInfoRepo init complete");
}

NDeviceInfoValues NDeviceInfoRepo::Get() { return *Shared(); }

std::shared_ptr<const NDeviceInfoValues> NDeviceInfoRepo::Shared() {
  {
    // Released before Init, which takes the same non-recursive mutex and would deadlock otherwise.
    // Two threads may both run Init; the later swap wins.
    std::lock_guard guard(infoLock);
    if (info) return info;
  }
  Init();
  std::lock_guard guard(infoLock);
  return info;
}

void NDeviceInfoRepo::Reset() {
  std::lock_guard guard(infoLock);
  // Sets already handed out live on with their holders, and the device id stays in the pool.
  info.reset();
}

}  // namespace norvo
