// Discovery of the SDK's service implementations through one explicit registration list
// (NGenerics.cpp): one new instance of every registered class implementing an interface.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace norvo {

template <class T>
struct NTypeEntry {
  std::string typeName;
  std::function<std::shared_ptr<T>()> create;
};

class NGenerics {
 public:
  /// The registered implementations of T in registration order. One that cannot be created is
  /// reported ("Failed to created instance of type: " + name) and skipped.
  template <class T>
  static std::vector<std::shared_ptr<T>> GetInstances() {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& entry : Registered<T>()) {
      if (auto made = GetInstance(entry)) out.push_back(std::move(made));
    }
    return out;
  }

  /// One instance of the entry's type, or nullptr after reporting the failure.
  template <class T>
  static std::shared_ptr<T> GetInstance(const NTypeEntry<T>& entry) {
    std::shared_ptr<T> made;
    try {
      made = entry.create();
    } catch (...) {
    }
    if (!made) ReportFailure(entry.typeName);
    return made;
  }

  /// The registration list of interface T (specialised in NGenerics.cpp).
  template <class T>
  static std::vector<NTypeEntry<T>> Registered();

 private:
  static void ReportFailure(const std::string& typeName);
};

class INInit;
class IPioneerService;
class ITerminalService;
template <>
std::vector<NTypeEntry<INInit>> NGenerics::Registered<INInit>();
template <>
std::vector<NTypeEntry<IPioneerService>> NGenerics::Registered<IPioneerService>();
template <>
std::vector<NTypeEntry<ITerminalService>> NGenerics::Registered<ITerminalService>();

}  // namespace norvo
