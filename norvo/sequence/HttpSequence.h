// A sequence that runs an HTTP request on a worker and yields its reply text.
#pragma once

#include <memory>
#include <string>

#include "norvo/action/HttpRequest.h"
#include "norvo/sequence/Sequence.h"

namespace norvo {

// Nothing is sent until the first step, which submits the request to the NAction pool; the routine
// then yields frame by frame until the worker sets a flag, and ends with the reply text or the
// request's exception.
class HttpSequence : public TypedSequence<std::string> {
 public:
  explicit HttpSequence(std::shared_ptr<HttpRequest> request) : TypedSequence<std::string>(Run(request)), request(request) {}
  const std::shared_ptr<HttpRequest>& Request() const { return request; }

 private:
  static NRoutine Run(std::shared_ptr<HttpRequest> request) {
    // Shared with the worker, so the flag outlives this routine if the sequence is destroyed
    // first.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    NAction::Pool().Submit([request, finished] {
      request->Invoke();
      finished->store(true);
    });
    while (!finished->load()) co_yield nullptr;
    if (auto error = request->Exception()) std::rethrow_exception(error);
    co_yield NYield::Value(request->Result());
  }

  std::shared_ptr<HttpRequest> request;
};

}  // namespace norvo
