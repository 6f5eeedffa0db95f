// The list of predefined log kinds.
#include "norvo/analytics/NLogKinds.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "norvo/analytics/NAdLog.h"
#include "norvo/analytics/NEventLog.h"
#include "norvo/analytics/NFunnelLog.h"
#include "norvo/analytics/NInAppLog.h"
#include "norvo/analytics/NLevelLog.h"
#include "norvo/analytics/NPropertyLog.h"
#include "norvo/analytics/NResourceLog.h"
#include "norvo/analytics/NRetentionLog.h"
#include "norvo/analytics/NSessionLog.h"

namespace norvo {
namespace {

using Factory = std::pair<const char*, std::function<std::shared_ptr<IDataLog>()>>;

// Pairs each predefined kind's class name with a function that makes an empty log of it, and uses
// the pairs to rebuild stored logs. FromStored checks the "$type" member, asks Create for a fresh
// log and lets that log read its own fields. Lookups walk one list that is built on first use and
// not changed afterwards.
template <class L>
Factory Kind() {
  return {L::kClassName, [] { return std::make_shared<L>(); }};
}

const std::vector<Factory>& Factories() {
  // A kind left out of this list cannot be created by name, and FromStored would reject its stored
  // logs as unknown.
  static const std::vector<Factory> list = {
      Kind<NAdLog>(),       Kind<NEventLog>(),    Kind<NFunnelLog>(),   Kind<NFilteredFunnelLog>(), Kind<NInAppLog>(),
      Kind<NLevelLog>(),    Kind<NPropertyLog>(), Kind<NResourceLog>(), Kind<NRetentionLog>(),      Kind<NSessionLog>(),
  };
  return list;
}

}  // namespace

std::vector<std::string> NLogKinds::Names() {
  std::vector<std::string> names;
  for (const auto& f : Factories()) names.emplace_back(f.first);
  return names;
}

std::shared_ptr<IDataLog> NLogKinds::Create(const std::string& className) {
  for (const auto& f : Factories()) {
    if (className == f.first) return f.second();
  }
  return nullptr;
}

std::shared_ptr<IDataLog> NLogKinds::FromStored(const nlohmann::ordered_json& stored) {
  // The order of the tests matters: the key is looked up only in an object, and a const object
  // must not be indexed by an absent key.
  if (!stored.is_object() || !stored.contains("$type") || !stored["$type"].is_string()) {
    throw std::invalid_argument("stored log without a \"$type\" member");
  }
  const std::string type = stored["$type"].get<std::string>();
  auto log = Create(type);
  if (!log) throw std::invalid_argument("stored log of unknown type " + type);
  log->ReadStored(stored);
  return log;
}

}  // namespace norvo
