// The SDK's registration list. Every implementation of an SDK interface is listed here, in the
// order the SDK runs them.
#include "norvo/util/NGenerics.h"

#include "norvo/abtest/NConfigInit.h"
#include "norvo/action/NThreadService.h"
#include "norvo/core/INInit.h"
#include "norvo/core/NDataPool.h"
#include "norvo/core/NorvoAdvertisingId.h"
#include "norvo/core/NorvoLog.h"
#include "norvo/core/NorvoSDKInit.h"

namespace norvo {

void NGenerics::ReportFailure(const std::string& typeName) {
  CoreLogger::Instance().Error("Failed to created instance of type: " + typeName);
}

template <>
std::vector<NTypeEntry<INInit>> NGenerics::Registered<INInit>() {
  return {
      {"NorvoAdvertisingId", [] { return std::make_shared<NorvoAdvertisingId>(); }},
      {"NorvoSDKInit", [] { return std::make_shared<NorvoSDKInit>(); }},
      {"NConfigInit", [] { return std::make_shared<NConfigInit>(); }},
  };
}

template <>
std::vector<NTypeEntry<IPioneerService>> NGenerics::Registered<IPioneerService>() {
  return {
      {"NThreadService", [] { return std::make_shared<NThreadService>(); }},
  };
}

template <>
std::vector<NTypeEntry<ITerminalService>> NGenerics::Registered<ITerminalService>() {
  return {
      // The pool is a process-wide singleton: the entry shares it rather than making another.
      {"NDataPool", [] { return std::shared_ptr<ITerminalService>(std::shared_ptr<void>(), &NDataPool::Instance()); }},
  };
}

}  // namespace norvo
