// Purchase logs and the purchase summary they update.
#include "norvo/analytics/NInAppLog.h"

namespace norvo {
namespace {

// Builds the log of one purchase and, in the same constructor, adds that purchase to the stored
// player summary. Parameters are logged with secrets masked, then checked and stored, and the
// updated totals are read back into the log. Construction therefore has lasting effects: building
// two logs for one purchase counts it twice.
NLogArg Masked(const std::optional<std::string>& secret) {
  return secret ? NLogArg(NInAppLog::kMasked) : std::nullopt;
}

}  // namespace

NInAppLog::NInAppLog(std::string productId, Decimal localizedPrice, std::string isoCurrencyCode, std::string where,
                     std::string transactionId, std::optional<std::string> purchaseToken,
                     std::optional<int32_t> currentLevel, std::optional<std::string> purchaseMethod) {
  // Runs before the moves below, which may empty the parameters, and before the currency default,
  // so an empty code is logged as it was passed.
  LogParams({Arg(productId), Arg(localizedPrice), Arg(isoCurrencyCode), Arg(where), Masked(transactionId),
             Masked(purchaseToken), Arg(currentLevel)});
  if (isoCurrencyCode.empty()) {
    AnalyticLogger::Instance().Error("Dwh Log invalid field: Null or empty currency code of InAppLog, considering it as USD");
    isoCurrencyCode = "USD";
  }
  this->productId = std::move(productId);
  this->where = std::move(where);
  this->isoCurrencyCode = isoCurrencyCode;
  this->transactionId = std::move(transactionId);
  this->localizedPrice = CheckNumberNonNegative(localizedPrice, "localizedPrice");
  this->purchaseToken = std::move(purchaseToken);
  this->currentLevel = currentLevel;
  this->purchaseMethod = std::move(purchaseMethod);

  // Comes before the read so that the totals include this purchase.
  NPlayerInfoRepo::InApp::Update(this->localizedPrice, isoCurrencyCode);
  const InAppData ltv = NPlayerInfoRepo::InApp::InAppLtv();
  inAppLtv = ltv.total;
  maxInApp = ltv.max;
  ltvIsoCurrencyCode = ltv.isoCurrencyCode.empty() ? "unknown" : ltv.isoCurrencyCode;

  int32_t before = 0;
  // The callback keeps the old count in `before`: a stored 0 gives count 1 and sets the
  // first-purchase level and date, while 3 gives 4 and leaves both alone. It must return a value,
  // since the result is dereferenced below.
  auto after = NDataPool::Instance().Compute<int32_t>(NPlayerInfoRepo::InApp::kCount, [&](bool, int32_t n) -> std::optional<int32_t> {
    before = n;
    return n + 1;
  });
  inAppCount = *after;
  NPlayerInfoRepo::InApp::SetInAppCount(inAppCount);  // keeps the repository's cached count current
  if (before == 0) {
    NPlayerInfoRepo::InApp::SetFirstInAppLv(NPlayerInfoRepo::MaxPassedLevel());
    NPlayerInfoRepo::InApp::SetFirstInAppDate(NDateTime::Utc(NTime::CurrentTimeMillis()));
  }
}

const std::vector<NLogField<NInAppLog>>& NInAppLog::Fields() {
  using L = NInAppLog;
  // Row order is the order of these fields in the record.
  static const std::vector<NLogField<L>> table = {
      Field<L>("productId", &L::productId, Key("productId$")),
      Field<L>("where", &L::where, Key("where$")),
      Field<L>("isoCurrencyCode", &L::isoCurrencyCode),
      Field<L>("transactionId", &L::transactionId),
      Field<L>("localizedPrice", &L::localizedPrice),
      Field<L>("purchaseToken", &L::purchaseToken, Omit()),
      Field<L>("currentLevel", &L::currentLevel, Omit()),
      Field<L>("purchaseMethod", &L::purchaseMethod, Omit()),
  };
  return table;
}

}  // namespace norvo
