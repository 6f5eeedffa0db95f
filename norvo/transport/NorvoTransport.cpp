// Wiring the transport into the SDK.
#include "norvo/transport/NorvoTransport.h"

#include <memory>

#include "norvo/analytics/NLogOutlet.h"
#include "norvo/analytics/NSessionFacts.h"
#include "norvo/transport/AnalyticConfig.h"
#include "norvo/transport/BannerLogStatistic.h"
#include "norvo/transport/LogSendService.h"
#include "norvo/transport/PlayTimeCheckService.h"
#include "norvo/transport/RetentionCheckService.h"

namespace norvo {

namespace {
// Bridges the analytics layer to the live and test send queues. Init builds the services and the
// session facts before it attaches the outlet, and Reset detaches the outlet before it tears
// anything down, so logs reach the queues through it only while the rest stands.
class QueueOutlet : public NLogOutlet {
 public:
  void Enqueue(std::shared_ptr<IDataLog> log) override { LogSendService::Instance()->Enqueue(std::move(log)); }
  void EnqueueTest(std::shared_ptr<IDataLog> log) override { TestLogSendService::Instance()->Enqueue(std::move(log)); }
  bool TestingOn() const override { return AnalyticConfigs::Instance()->nCoreAnalyticTesting; }
};
}  // namespace

void NorvoTransport::Init() {
  AnalyticConfigs::AssignEvent();
  PlayTimeCheckService::Init();
  RetentionCheckService::Init();
  // These are addresses of methods, not values, so a fact such as sessionsSum is worked out when
  // it is asked for.
  NSessionFacts::SetSource({.retentionDay = &RetentionCheckService::Retention,
                            .sessionUid = &PlayTimeCheckService::SessionUid,
                            .sessionsSum = &PlayTimeCheckService::SessionsSum});
  // Called only for the side effect of creating the service.
  LogSendService::Instance();
  TestLogSendService::Instance();
  NLogOutlet::Attach(std::make_shared<QueueOutlet>());
}

void NorvoTransport::Reset() {
  NLogOutlet::Attach(nullptr);
  LogSendService::Reset();
  BannerLogStatistic::Reset();
  PlayTimeCheckService::Reset();
  NSessionFacts::SetSource({});
}

}  // namespace norvo
