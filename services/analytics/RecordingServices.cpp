// The in-memory doubles of the analytics and attribution services.
#include "services/analytics/RecordingServices.h"

namespace services {

void CallLog::Add(ServiceCall call) {
  std::lock_guard guard(lock);
  calls.push_back(std::move(call));
}

std::vector<ServiceCall> CallLog::Calls() const {
  std::lock_guard guard(lock);
  return calls;
}

std::vector<ServiceCall> CallLog::Events(std::string_view name) const {
  std::lock_guard guard(lock);
  std::vector<ServiceCall> out;
  for (const auto& c : calls) {
    if (c.kind == "event" && c.name == name) out.push_back(c);
  }
  return out;
}

std::vector<std::string> CallLog::EventNames() const {
  std::lock_guard guard(lock);
  std::vector<std::string> out;
  for (const auto& c : calls) {
    if (c.kind == "event") out.push_back(c.name);
  }
  return out;
}

int CallLog::Count(std::string_view kind, std::string_view name) const {
  std::lock_guard guard(lock);
  int n = 0;
  for (const auto& c : calls) {
    if (c.kind == kind && (name.empty() || c.name == name)) ++n;
  }
  return n;
}

void CallLog::Clear() {
  std::lock_guard guard(lock);
  calls.clear();
}

void RecordingAnalytics::CheckAndFixDependencies(CheckDone done) {
  DependencyStatus now;
  {
    std::lock_guard guard(lock);
    now = status;
  }
  completions.Finish([this, now, done = std::move(done)] {
    Record(CheckRecord(now));
    if (done) done(now);
  });
}

void RecordingAnalytics::SetStatus(DependencyStatus value) {
  std::lock_guard guard(lock);
  status = value;
}


std::optional<std::string> RecordingAnalytics::UserProperty(std::string_view name) const {
  std::optional<std::string> last;
  for (const auto& c : log.Calls()) {
    if (c.kind != "userProperty" || c.name != name) continue;
    if (const auto* v = c.Find("value"); v != nullptr && std::holds_alternative<std::string>(*v)) {
      last = std::get<std::string>(*v);
    }
  }
  return last;
}

std::vector<AdRevenue> RecordingAttribution::Revenues() const {
  std::vector<AdRevenue> out;
  for (const auto& c : log.Calls()) {
    if (c.kind != "adRevenue") continue;
    AdRevenue r;
    r.network = c.name;
    r.extra = c.extra;
    if (const auto* v = c.Find("mediation")) r.mediation = std::get<std::string>(*v);
    if (const auto* v = c.Find("revenue")) r.revenue = std::get<double>(*v);
    if (const auto* v = c.Find("currency")) r.currency = std::get<std::string>(*v);
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace services
