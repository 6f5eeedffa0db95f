// The forced and optional update check and the prompt's state.
#include "norvo/forceupdate/CorePopupForceUpdate.h"

#include <charconv>
#include <mutex>

#include "norvo/NorvoHostAccess.h"
#include "norvo/abtest/NorvoConfig.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/core/NorvoMain.h"

namespace norvo {

// Decides, once the initialisation is complete, whether the app is outdated, and keeps the prompt
// shown for it. Init subscribes Check to the completion event; Check gets the kind from Decide,
// the texts from Build and the address from StoreUrl, stores the results and shows the view.
// PressUpdate and PressCancel work on that stored prompt and do nothing while it is hidden. The
// state is shared under promptLock, which is released before the host or the URL opener is called.
void from_json(const nlohmann::json& j, ForceUpdateConfig& c) {
  auto read = [&j](const char* key, std::string& field) {
    auto it = j.find(key);
    // A JSON null counts as a missing key and keeps the default.
    if (it != j.end() && !it->is_null()) field = it->get<std::string>();
  };
  read("n_core_popupUpdate_url_store_android", c.n_core_popupUpdate_url_store_android);
  read("n_core_popupUpdate_url_store_ios", c.n_core_popupUpdate_url_store_ios);
  read("n_core_popupUpdate_minVersion_android", c.n_core_popupUpdate_minVersion_android);
  read("n_core_popupUpdate_minVersion_ios", c.n_core_popupUpdate_minVersion_ios);
  read("n_core_popupUpdate_targetVersion_android", c.n_core_popupUpdate_targetVersion_android);
  read("n_core_popupUpdate_targetVersion_ios", c.n_core_popupUpdate_targetVersion_ios);
}

namespace {

std::mutex promptLock;  // guards prompt, storeUrl, opener and subscription
NorvoPopupForceUpdate prompt;
std::string storeUrl;
std::function<void(const std::string&)> opener;
// Token of the completion handler; 0 means there is no subscription.
int subscription = 0;

// Keeps empty parts: "1..2" gives "1", "" and "2", and an empty text gives one empty part, which
// WholeNumber then refuses.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t dot = s.find('.'); dot != std::string::npos; dot = s.find('.', start)) {
    parts.push_back(s.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(s.substr(start));
  return parts;
}

std::optional<long long> WholeNumber(const std::string& part) {
  long long v = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
  // The whole part must be used up: for "2x" parsing stops at the x, so it is refused, as are
  // empty parts and numbers too large for long long.
  if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return std::nullopt;
  return v;
}

void Open(const std::string& url) {
  std::function<void(const std::string&)> open;
  {
    std::lock_guard guard(promptLock);
    // Copied under the lock and called after its release, because the mutex is not recursive and
    // an opener may call back into this class.
    open = opener;
  }
  if (open) {
    open(url);
  } else if (NorvoHost* host = NorvoHostAccess::Get()) {
    host->OpenUrl(url);
  }
}

}  // namespace

void CorePopupForceUpdate::Init() {
  {
    // A new SDK life may have dropped the old handler; one subscription stays either way.
    std::lock_guard guard(promptLock);
    if (subscription != 0) NorvoMain::OnInitComplete().Unsubscribe(subscription);
    subscription = NorvoMain::OnInitComplete().Subscribe([] { Check(); });
  }
  CoreLogger::Instance().Info("CorePopupForceUpdate init complete");
}

int CorePopupForceUpdate::CompareVersion(const std::string& a, const std::string& b) {
  const auto pa = Split(a);
  const auto pb = Split(b);
  const size_t n = std::min(pa.size(), pb.size());
  std::vector<std::pair<long long, long long>> pairs;
  // Every compared part is checked first, so "2.x" never passes as newer than "1.0".
  for (size_t i = 0; i < n; ++i) {
    auto x = WholeNumber(pa[i]);
    auto y = WholeNumber(pb[i]);
    if (!x || !y) return -1;
    pairs.emplace_back(*x, *y);
  }
  for (const auto& [x, y] : pairs) {
    // The first differing part decides, by number and not by text: "1.10" against "1.9" compares
    // 10 with 9 and gives 1.
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}

// The minimum is tested first, so Forced wins when both apply. With minimum "2.0" and target
// "2.5", version "1.9" is Forced, "2.1" Optional and "2.5" None. An unset version is an empty
// text, which compares as -1 and so asks for no prompt.
ForceUpdateKind CorePopupForceUpdate::Decide(const ForceUpdateConfig& config, const std::string& appVersion) {
  if (CompareVersion(config.n_core_popupUpdate_minVersion_android, appVersion) == 1) return ForceUpdateKind::Forced;
  if (CompareVersion(config.n_core_popupUpdate_targetVersion_android, appVersion) == 1) return ForceUpdateKind::Optional;
  return ForceUpdateKind::None;
}

std::vector<LocalizeInfo> CorePopupForceUpdate::ParseLanguages(const std::string& text) {
  std::vector<LocalizeInfo> out;
  try {
    const auto j = nlohmann::json::parse(text);
    for (const auto& e : j.at("localizeInfos")) {
      // A missing key gives an empty text; an entry that is not an object, or a value that is not
      // a string, throws.
      out.push_back({e.value("Language", ""), e.value("Cancel", ""), e.value("Update", ""), e.value("Title", "")});
    }
  } catch (const std::exception& e) {
    CoreLogger::Instance().Warning(std::string("Update prompt texts unreadable: ") + e.what());
    // Drops the entries read before the failure, so the result is all or nothing.
    out.clear();
  }
  return out;
}

NorvoPopupForceUpdate CorePopupForceUpdate::Build(ForceUpdateKind kind, const std::vector<LocalizeInfo>& languages,
                                                  const std::string& language) {
  NorvoPopupForceUpdate p;
  if (kind == ForceUpdateKind::None) return p;
  p.visible = true;
  p.groupOk = kind == ForceUpdateKind::Forced;
  p.groupOkCancel = kind == ForceUpdateKind::Optional;
  for (const auto& info : languages) {
    // The language must match exactly; without a match the template's own texts stay.
    if (info.Language != language) continue;
    p.textTitle = info.Title;
    p.textUpdate = info.Update;
    p.textUpdate1 = info.Update;
    p.textCancel = info.Cancel;
    break;
  }
  return p;
}

std::string CorePopupForceUpdate::StoreUrl(const ForceUpdateConfig& config, const std::string& packageName) {
  if (!config.n_core_popupUpdate_url_store_android.empty()) return config.n_core_popupUpdate_url_store_android;
  return kStorePrefix + packageName;
}

bool CorePopupForceUpdate::IsOpenableUrl(const std::string& url) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // is case-sensitive: "HTTPS:" is refused.
  return url.rfind("market:", 0) == 0 || url.rfind("https:", 0) == 0;
}

void CorePopupForceUpdate::Check() {
  const auto config = NorvoConfig::Instance<ForceUpdateConfig>();
  const ForceUpdateKind kind = Decide(*config, NDeviceInfoRepo::AppVersion());
  if (kind == ForceUpdateKind::None) return;
  std::vector<LocalizeInfo> languages;
  NorvoHost* host = NorvoHostAccess::Get();
  if (host) {
    // Without a host or a language asset the list stays empty, and Build falls back on the
    // template's texts.
    if (auto text = host->LoadTextResource(kLanguageResource)) languages = ParseLanguages(*text);
  }
  const NorvoPopupForceUpdate shown = Build(kind, languages, NDeviceInfoRepo::Language());
  {
    // Prompt and address change under one lock, so PressUpdate never pairs a new prompt with an
    // old address.
    std::lock_guard guard(promptLock);
    prompt = shown;
    storeUrl = StoreUrl(*config, NDeviceInfoRepo::PackageName());
  }
  if (host) {
    NSimpleView view{NorvoPopupForceUpdate::kResource, shown.textTitle, "", {shown.textUpdate}};
    // The update button comes first; the cancel button is added for the optional form only.
    if (shown.groupOkCancel) view.buttons.push_back(shown.textCancel);
    host->ShowView(view);
  }
}

NorvoPopupForceUpdate CorePopupForceUpdate::Current() {
  std::lock_guard guard(promptLock);
  return prompt;
}

void CorePopupForceUpdate::PressUpdate() {
  std::string url;
  {
    std::lock_guard guard(promptLock);
    if (!prompt.visible) return;
    url = storeUrl;
  }
  if (!IsOpenableUrl(url)) {
    CoreLogger::Instance().Error("Update prompt: the store address is not a market: or https: address; not opened");
    return;
  }
  // The prompt stays visible after the store page is opened.
  Open(url);
}

void CorePopupForceUpdate::PressCancel() {
  {
    std::lock_guard guard(promptLock);
    if (!prompt.visible || !prompt.groupOkCancel) return;  // the forced form cannot be dismissed
    prompt.visible = false;
  }
  if (NorvoHost* host = NorvoHostAccess::Get()) host->HideView(NorvoPopupForceUpdate::kResource);
}

void CorePopupForceUpdate::SetUrlOpener(std::function<void(const std::string&)> next) {
  std::lock_guard guard(promptLock);
  opener = std::move(next);
}

void CorePopupForceUpdate::Reset() {
  int token = 0;
  {
    std::lock_guard guard(promptLock);
    prompt = {};
    storeUrl.clear();
    opener = nullptr;
    // The token is taken out under the lock, and the handler is unsubscribed after its release.
    token = subscription;
    subscription = 0;
  }
  if (token != 0) NorvoMain::OnInitComplete().Unsubscribe(token);
}

}  // namespace norvo
