// The envelopes logs travel in to the collector: one log (DataWrapper), several (BatchWrapper),
// and their test-collector forms.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "norvo/analytics/IDataLog.h"
#include "norvo/util/JsonWriter.h"

namespace norvo {

/// One rejected entry of a batch reply.
struct MessageProcessErrorInfo {
  std::string exception;  // the collector's reason
  std::string data;       // the rejected envelope
};

/// The collector's reply to a batch.
struct BatchProcessResponse {
  int32_t successCount = 0;
  int32_t failCount = 0;
  std::vector<MessageProcessErrorInfo> errors;

  /// Throws std::invalid_argument unless `text` is an object with integer successCount and
  /// failCount (and, when present, an array of {exception, data} strings as errors).
  static BatchProcessResponse Parse(const std::string& text);
};

class LogWrapper {
 public:
  virtual ~LogWrapper() = default;
  std::string data;

  virtual std::string URL() const = 0;
  /// Posts now on the calling thread and checks the reply. False when the kill switch kept it
  /// from being posted (a warning is written); throws when the post or its reply failed.
  virtual bool Send();
  /// Posts and gives the reply with its control characters removed; throws on failure.
  virtual std::string TrySend();
  /// A reply as the checks see it: control characters removed.
  static std::string WithoutControlCharacters(std::string reply);
  virtual void ValidateResponse(const std::string& response) = 0;

  /// When set, the post ends early once the flag turns true.
  std::shared_ptr<std::atomic<bool>> abortFlag;

 protected:
  /// The body posted.
  virtual std::string Body() const = 0;
};

class DataWrapper : public LogWrapper {
 public:
  int64_t clientSendTime = 0;
  std::string event;
  std::string packageName;
  std::string platform;

  explicit DataWrapper(const IDataLog& log);
  DataWrapper(const IDataLog& log, std::string event);
  DataWrapper(std::string data, int64_t clientSendTime, std::string event);

  std::string URL() const override;
  void ValidateResponse(const std::string& response) override;
  /// The single-log envelope: data, clientSendTime, event, packageName, platform.
  void WriteJson(JsonWriter& out) const;
  std::string ToJson() const;
  nlohmann::ordered_json ToJsonObject() const { return nlohmann::ordered_json::parse(ToJson()); }

  static constexpr const char* kSuccessReply = "Request processed successfully.";

 protected:
  std::string Body() const override { return ToJson(); }
};

class TestWrapper : public DataWrapper {
 public:
  using DataWrapper::DataWrapper;
  std::string URL() const override;
};

class BatchWrapper : public LogWrapper {
 public:
  explicit BatchWrapper(const std::vector<DataWrapper>& logs);

  std::string URL() const override;
  /// Only a reply that reads as the batch response acknowledges the batch: anything else
  /// throws, so the logs stay queued. Rejected entries are reported, one error line each.
  void ValidateResponse(const std::string& response) override;
  size_t Count() const { return count; }

 protected:
  std::string Body() const override { return data; }

 private:
  size_t count = 0;
};

class BatchTestWrapper : public BatchWrapper {
 public:
  using BatchWrapper::BatchWrapper;
  std::string URL() const override;
};

}  // namespace norvo
