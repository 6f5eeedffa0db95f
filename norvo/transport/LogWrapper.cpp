// Building, posting and checking log envelopes.
#include "norvo/transport/LogWrapper.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "norvo/NorvoHostAccess.h"
#include "norvo/action/HttpRequest.h"
#include "norvo/core/NDeviceInfoRepo.h"
#include "norvo/core/NSdkException.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/transport/AnalyticConfig.h"

namespace norvo {

namespace {
// Lines the debug console shows as they are, outside the SDK's loggers.
void Console(NLogLevel level, const std::string& text) {
  // With no host attached the line is dropped.
  if (NorvoHost* host = NorvoHostAccess::Get()) host->DebugConsole(level, text);
}
}  // namespace

BatchProcessResponse BatchProcessResponse::Parse(const std::string& text) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::invalid_argument("the reply is not a JSON object");
  // A count must be a JSON integer: 3 passes, while 3.0, "3" and a missing key throw.
  auto count = [&](const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) throw std::invalid_argument(std::string("the reply has no integer ") + key);
    return it->get<int32_t>();
  };
  BatchProcessResponse out;
  out.successCount = count("successCount");
  out.failCount = count("failCount");
  // Missing and null errors both mean an empty list. Within an entry, a missing or non-text
  // exception or data just leaves that field empty.
  if (auto it = j.find("errors"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) throw std::invalid_argument("the reply's errors are not a list");
    for (const auto& e : *it) {
      if (!e.is_object()) throw std::invalid_argument("an entry of the reply's errors is not an object");
      MessageProcessErrorInfo info;
      if (auto x = e.find("exception"); x != e.end() && x->is_string()) info.exception = x->get<std::string>();
      if (auto d = e.find("data"); d != e.end() && d->is_string()) info.data = d->get<std::string>();
      out.errors.push_back(std::move(info));
    }
  }
  return out;
}

bool LogWrapper::Send() {
  // Checked before the body is built or anything is posted. The false lets FlushQueue count the
  // logs as discarded and take them off the queue.
  if (AnalyticConfigs::Instance()->nCoreAnalyticShouldNotSendLogToServer) {
    AnalyticLogger::Instance().Warning("Server disable log of this game");
    return false;
  }
  ValidateResponse(TrySend());
  return true;
}

std::string LogWrapper::TrySend() {
  HttpRequest request;
  request.RequestType = "POST";
  request.URL = URL();
  request.Timeout = CollectorSettings::PostTimeout();
  if (AnalyticConfigs::Instance()->nCoreAnalyticTestHttpV2) request.HttpVersion = "2";
  request.JsonBody = Body();
  request.AbortFlag = abortFlag;
  request.Invoke();
  std::string reply = request.Result();
  // An empty reply stands for failure. The request's own exception is passed on when it has one,
  // so that callers can hand it to NReachability; otherwise a general one is thrown.
  if (reply.empty()) {
    if (auto error = request.Exception()) std::rethrow_exception(error);
    throw NSdkException("The collector sent an empty reply");
  }
  return WithoutControlCharacters(std::move(reply));
}

std::string LogWrapper::WithoutControlCharacters(std::string reply) {
  // The parameter is unsigned char because std::iscntrl is undefined for the negative values a
  // plain char can hold.
  std::erase_if(reply, [](unsigned char c) { return std::iscntrl(c) != 0; });
  return reply;
}

DataWrapper::DataWrapper(const IDataLog& log) : DataWrapper(log, log.Event()) {}

DataWrapper::DataWrapper(const IDataLog& log, std::string event)
    : DataWrapper(log.RecordJson(), log.CreatedTime(), std::move(event)) {}

DataWrapper::DataWrapper(std::string text, int64_t sendTime, std::string eventName) : clientSendTime(sendTime), event(std::move(eventName)) {
  // Package and platform are read when the envelope is built, so a log loaded from the data pool
  // is sent with the current device values. Its time, by contrast, is the log's own creation time
  // and stays the same at each retry.
  const auto device = NDeviceInfoRepo::Shared();
  packageName = device->PackageName;
  platform = device->Platform;
  data = std::move(text);
}

std::string DataWrapper::URL() const { return CollectorSettings::Endpoint() + "/event-log-v2"; }

void DataWrapper::ValidateResponse(const std::string& response) {
  if (response == kSuccessReply || response == std::string(kSuccessReply) + "\n") {
    AnalyticLogger::Instance().Info(event + " has been sent successfully");
  } else {
    // Shown but not thrown, so Send still returns true after a reply it doesn't recognise;
    // BatchWrapper throws in that case.
    Console(NLogLevel::Error, event + " has been sent failed with the response of: " + response);
  }
}

void DataWrapper::WriteJson(JsonWriter& out) const {
  static const JsonKey kData("data"), kClientSendTime("clientSendTime"), kEvent("event"), kPackageName("packageName"),
      kPlatform("platform");
  out.BeginObject();
  out.Key(kData);
  // The log's record is itself JSON text and goes in as a string value, not as a nested object.
  out.String(data);
  out.Key(kClientSendTime);
  out.Int(clientSendTime);
  out.Key(kEvent);
  out.String(event);
  out.Key(kPackageName);
  out.String(packageName);
  out.Key(kPlatform);
  out.String(platform);
  out.EndObject();
}

std::string DataWrapper::ToJson() const {
  std::string text;
  // Leaves room for escaping and the other fields: 400 characters of data reserve 400 + 100 + 160
  // = 660. It is only a hint; longer text still fits.
  text.reserve(data.size() + data.size() / 4 + 160);
  JsonWriter out(text);
  WriteJson(out);
  return text;
}

std::string TestWrapper::URL() const { return CollectorSettings::TestSingleUrl(); }

BatchWrapper::BatchWrapper(const std::vector<DataWrapper>& logs) : count(logs.size()) {
  // A list of envelopes, each as its JSON text: written in place, one level deeper.
  size_t size = 2;
  // Half is added here, against a quarter in ToJson, because each envelope is escaped once more as
  // text within the list. One log with 400 characters gives 2 + 400 + 200 + 200 = 802.
  for (const auto& log : logs) size += log.data.size() + log.data.size() / 2 + 200;
  data.reserve(size);
  JsonWriter out(data);
  out.BeginArray();
  for (const auto& log : logs) {
    out.Element();
    out.JsonText([&log](JsonWriter& envelope) { log.WriteJson(envelope); });
  }
  out.EndArray();
}

std::string BatchWrapper::URL() const { return CollectorSettings::Endpoint() + "/batch/event-log-v2"; }

void BatchWrapper::ValidateResponse(const std::string& response) {
  BatchProcessResponse parsed;
  try {
    parsed = BatchProcessResponse::Parse(response);
  } catch (const std::invalid_argument& e) {
    throw NSdkException(std::string("The collector's batch reply could not be read: ") + e.what());
  }
  // Rejected entries are shown and nothing is thrown, so FlushQueue removes them with the rest of
  // the batch and doesn't send them again.
  for (const auto& error : parsed.errors) {
    Console(NLogLevel::Error, error.data + " has been sent failed with the response of: " + error.exception);
  }
}

std::string BatchTestWrapper::URL() const { return CollectorSettings::TestBatchUrl(); }

}  // namespace norvo
