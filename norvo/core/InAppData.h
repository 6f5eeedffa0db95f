// The purchase summary of one currency. The amounts are exact decimals; they are stored as
// decimal text so that every digit is read back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "norvo/util/Decimal.h"

namespace norvo {

struct InAppData {
  int32_t count = 0;
  std::string isoCurrencyCode;
  Decimal max;
  Decimal total;

  void Update(const Decimal& amount) {
    total += amount;
    max = std::max(max, amount);
    ++count;
  }
  bool operator==(const InAppData&) const = default;
};

namespace detail {

/// An amount as stored: decimal text, or a binary number as earlier versions stored it, read as
/// they read it (to 15 significant digits, the amount a sum of prices stood for).
template <class Json>
Decimal StoredAmount(const Json& j) {
  std::optional<Decimal> d;
  if (j.is_string()) d = Decimal::Parse(j.template get<std::string>());
  else if (j.is_number()) d = Decimal::FromDouble(j.template get<double>(), 15);
  if (!d) throw std::invalid_argument("a purchase amount is not a decimal number");
  return *d;
}

}  // namespace detail

template <class Json>
void to_json(Json& j, const InAppData& d) {
  j = Json{{"count", d.count}, {"isoCurrencyCode", d.isoCurrencyCode}, {"max", d.max.ToString()}, {"total", d.total.ToString()}};
}
template <class Json>
void from_json(const Json& j, InAppData& d) {
  j.at("count").get_to(d.count);
  j.at("isoCurrencyCode").get_to(d.isoCurrencyCode);
  d.max = detail::StoredAmount(j.at("max"));
  d.total = detail::StoredAmount(j.at("total"));
}

}  // namespace norvo
