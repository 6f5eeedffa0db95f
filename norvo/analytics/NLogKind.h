// Wires a concrete log kind to its names and its field table: NAdLog : NLogKind<NAdLog>, with
// static members kClassName, kEvent and Fields().
#pragma once

#include <memory>
#include <string>

#include "norvo/analytics/BaseNorvoLog.h"

namespace norvo {

template <class Self>
class NLogKind : public BaseNorvoLog {
 public:
  std::string Event() const override { return Self::kEvent; }
  std::string ClassName() const override { return Self::kClassName; }
  std::shared_ptr<IDataLog> Clone() const override { return std::make_shared<Self>(static_cast<const Self&>(*this)); }

 protected:
  NLogKind() : BaseNorvoLog(Self::kEvent) {}

  void WriteOwnFields(NRecordSink& out) const override { WriteFields(static_cast<const Self&>(*this), Self::Fields(), out); }
  void ReadOwnFields(const nlohmann::ordered_json& stored) override {
    ReadFields(static_cast<Self&>(*this), Self::Fields(), stored);
  }
};

}  // namespace norvo
