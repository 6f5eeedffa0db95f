// Downloads a URL to a file as an action, with the progress in percent.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "norvo/action/NAction.h"

namespace norvo {

class FileGetRequest : public StartAction<> {
 public:
  FileGetRequest(std::string url, std::string destination) : url(std::move(url)), destination(std::move(destination)) {}

  std::exception_ptr Exception() const override;
  bool Done() const override { return isDone.load(); }
  /// Downloads into a temporary file beside the destination and renames it when complete, so
  /// a failed download leaves no partial file.
  void Invoke() override;
  int32_t Progress() const { return progress.load(); }

  const std::string url;
  const std::string destination;

 private:
  mutable std::mutex errorLock;  // guards exception
  std::exception_ptr exception;
  std::atomic<bool> isDone{false};
  std::atomic<int32_t> progress{0};
};

}  // namespace norvo
