// The SDK's loggers: every line goes to the debug console as "<color=C> message </color>".
#pragma once

#include <exception>
#include <string>

#include "norvo/NorvoHost.h"
#include "norvo/util/NSingleton.h"

namespace norvo {

class NorvoLogBase {
 public:
  virtual ~NorvoLogBase() = default;
  void Info(const std::string& message) const { Write(NLogLevel::Info, message); }
  void Warning(const std::string& message) const { Write(NLogLevel::Warning, message); }
  void Error(const std::string& message) const { Write(NLogLevel::Error, message); }
  /// An aggregate failure writes one entry per inner failure; a nested one writes its inner one.
  void Warning(std::exception_ptr error) const { WriteError(NLogLevel::Warning, error); }
  void Error(std::exception_ptr error) const { WriteError(NLogLevel::Error, error); }
  /// The colour the text is wrapped with; empty for none.
  virtual std::string Color() const { return {}; }

  /// `message` as the console shows it: wrapped in the colour markup when there is a colour.
  std::string Format(const std::string& message) const;
  /// The text of a failure ("unknown error" for a non-standard one).
  static std::string Describe(std::exception_ptr error);

 private:
  void Write(NLogLevel level, const std::string& message) const;
  void WriteError(NLogLevel level, std::exception_ptr error) const;
};

template <class T>
class NorvoLog : public NorvoLogBase, public NSingleton<T> {};

class CoreLogger : public NorvoLog<CoreLogger> {
 public:
  std::string Color() const override { return "#ecbd77"; }
};

class AnalyticLogger : public NorvoLog<AnalyticLogger> {
 public:
  std::string Color() const override { return "#35adcf"; }
};

}  // namespace norvo
