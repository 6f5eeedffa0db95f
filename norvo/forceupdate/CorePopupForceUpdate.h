// The update check: once the SDK's initialisation has succeeded, an app older than the
// configured minimum version gets the forced prompt, one older than the target version the
// optional prompt. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "norvo/forceupdate/ForceUpdateConfig.h"
#include "norvo/forceupdate/NorvoPopupForceUpdate.h"

namespace norvo {

enum class ForceUpdateKind { None, Forced, Optional };

class CorePopupForceUpdate {
 public:
  static constexpr const char* kLanguageResource = "NorvoPopupForceUpdateLanguage";
  static constexpr const char* kStorePrefix = "market://details?id=";

  /// Start-up hook after the first scene: runs the check when the initialisation completes.
  static void Init();

  /// 1 when a is newer than b, -1 when older or when a compared part (the first parts common to
  /// both) is not a whole number, 0 when the compared parts are equal. "1.2" equals "1.2.5".
  static int CompareVersion(const std::string& a, const std::string& b);
  static ForceUpdateKind Decide(const ForceUpdateConfig& config, const std::string& appVersion);
  /// The entries of a language asset (JSON {"localizeInfos": [...]}); empty when unreadable.
  static std::vector<LocalizeInfo> ParseLanguages(const std::string& text);
  /// The prompt for `kind` with the texts of the first entry for `language`, if any.
  static NorvoPopupForceUpdate Build(ForceUpdateKind kind, const std::vector<LocalizeInfo>& languages,
                                     const std::string& language);
  /// Where the update button leads: the configured store page, or the store page of the package.
  static std::string StoreUrl(const ForceUpdateConfig& config, const std::string& packageName);
  /// Only market: and https: addresses may be opened.
  static bool IsOpenableUrl(const std::string& url);

  /// Reads the configuration and shows the prompt when the app is outdated.
  static void Check();
  /// The prompt as it stands (hidden when none was shown).
  static NorvoPopupForceUpdate Current();
  /// Update button: opens the store page (refusing other schemes). Cancel button: hides.
  static void PressUpdate();
  static void PressCancel();

  /// Replaces how URLs are opened (the host by default); tests record them.
  static void SetUrlOpener(std::function<void(const std::string&)> opener);
  static void Reset();
};

}  // namespace norvo
