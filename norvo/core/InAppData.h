// The purchase summary of one currency.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace norvo {

// Keeps a running purchase count, largest amount and sum, and converts them to and from JSON;
// amounts of 2 and then 5 give count 2, max 5 and total 7.
struct InAppData {
  int32_t count = 0;
  std::string isoCurrencyCode;
  double max = 0;
  double total = 0;

  void Update(double amount) {
    total += amount;
    max = std::max(max, amount);
    ++count;
  }
  bool operator==(const InAppData&) const = default;
};

template <class Json>
void to_json(Json& j, const InAppData& d) {
  j = Json{{"count", d.count}, {"isoCurrencyCode", d.isoCurrencyCode}, {"max", d.max}, {"total", d.total}};
}
// All four keys are required, since at() throws on a missing one.
template <class Json>
void from_json(const Json& j, InAppData& d) {
  j.at("count").get_to(d.count);
  j.at("isoCurrencyCode").get_to(d.isoCurrencyCode);
  j.at("max").get_to(d.max);
  j.at("total").get_to(d.total);
}

}  // namespace norvo
