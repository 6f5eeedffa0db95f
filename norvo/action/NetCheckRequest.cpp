// The network check.
#include "norvo/action/NetCheckRequest.h"

#include "norvo/NorvoHostAccess.h"
#include "norvo/NorvoSettings.h"
#include "norvo/action/detail/CurlClient.h"
#include "norvo/core/NLanguage.h"
#include "norvo/core/NorvoLog.h"

namespace norvo {

namespace {
// Tells whether a site picked by locale answers at all. Invoke gets the address from SiteFor,
// sends a request without a body through the thread's curl handle and stores the outcome before
// isDone, so a caller that sees Done can read Result. An unset site, a curl error and an exception
// each count as not reached.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }
}  // namespace

std::string NetCheckRequest::SiteFor(const std::string& locale) {
  const std::string code = NLanguage::Code(locale);
  if (code.rfind("fa", 0) == 0) return NorvoHostAccess::Setting(settings::kNetCheckSiteFa);
  if (code.rfind("zh", 0) == 0) return NorvoHostAccess::Setting(settings::kNetCheckSiteZh);
  return NorvoHostAccess::Setting(settings::kNetCheckSiteDefault);
}

void NetCheckRequest::Invoke() {
  bool reached = false;
  NorvoHost* host = NorvoHostAccess::Get();
  const std::string site = SiteFor(host != nullptr ? host->SystemLocale() : std::string());
  if (site.empty()) {
    CoreLogger::Instance().Warning("Network check has no site set");
  } else {
    try {
      CURL* curl = detail::ThreadClient();
      curl_easy_setopt(curl, CURLOPT_URL, site.c_str());
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
      curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(TimeoutMs));
      // By default curl writes received data to stdout. Discard reports the full size as consumed,
      // because a smaller count would make curl fail the transfer.
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
      // Any answer, whatever its status, shows the network is there.
      reached = curl_easy_perform(curl) == CURLE_OK;
    } catch (...) {
      reached = false;
    }
  }
  result.store(reached);
  isDone.store(true);
}

}  // namespace norvo
