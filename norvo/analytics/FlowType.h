// Whether a resource log records something gained (Source) or spent (Sink); written by name.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace norvo {

enum class FlowType : int32_t { Source = 0, Sink = 1 };

constexpr std::string_view FlowTypeName(FlowType type) {
  return type == FlowType::Source ? "Source" : type == FlowType::Sink ? "Sink" : "Unknown";
}

constexpr std::optional<FlowType> FlowTypeFromName(std::string_view name) {
  if (name == "Source") return FlowType::Source;
  if (name == "Sink") return FlowType::Sink;
  return std::nullopt;
}

}  // namespace norvo
