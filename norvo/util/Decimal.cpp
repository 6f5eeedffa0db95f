// Exact decimal arithmetic and its text forms.
#include "norvo/util/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace norvo {
namespace {

using Int128 = Decimal::Int128;

// The coefficient stays below 10^38 so that aligning two values by a few places cannot overflow
// before it is checked.
constexpr Int128 Pow10(int n) {
  // n may be at most 38: 10^38 still fits a signed 128-bit integer (about 1.7 * 10^38), 10^39
  // doesn't.
  Int128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}
constexpr Int128 kLimit = Pow10(38);

Int128 Abs(Int128 v) { return v < 0 ? -v : v; }

// Divides by 10^places, rounding half to even.
Int128 RoundDown(Int128 value, int places) {
  if (places <= 0) return value;
  if (places > 38) return 0;  // every digit is below the last kept place
  const Int128 divisor = Pow10(places);
  Int128 q = value / divisor;
  Int128 r = Abs(value % divisor);
  const Int128 half = divisor / 2;
  // With one place, 25 stays 2, 35 becomes 4 and -35 becomes -4. The direction comes from value
  // because q may be 0 and carry no sign: -7 gives -1.
  if (r > half || (r == half && (q % 2 != 0))) q += value < 0 ? -1 : 1;
  return q;
}

}  // namespace

Decimal Decimal::FromParts(Int128 coefficient, int scale) {
  // Zero is zero at any scale, so that of 0e50 is brought into range rather than reported as
  // overflow.
  if (coefficient == 0) scale = std::clamp(scale, 0, kMaxScale);
  if (scale < 0) {
    if (-scale >= 38) throw std::overflow_error("decimal overflow");
    // Tested before the multiplication, which could otherwise overflow itself. 5 with scale -3
    // passes and becomes 5000 with scale 0.
    if (Abs(coefficient) >= kLimit / Pow10(-scale)) throw std::overflow_error("decimal overflow");
    coefficient *= Pow10(-scale);
    scale = 0;
  }
  if (scale > kMaxScale) {
    coefficient = RoundDown(coefficient, scale - kMaxScale);
    scale = kMaxScale;
  }
  if (Abs(coefficient) >= kLimit) throw std::overflow_error("decimal overflow");
  Decimal d;
  d.coefficient = coefficient;
  d.scale = scale;
  return d;
}

std::optional<Decimal> Decimal::FromDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  char buffer[64];
  // Gives the shortest text that reads back as the same double, so 0.1 becomes exactly 0.1 and not
  // its long binary expansion.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return std::nullopt;
  return Parse(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

std::optional<Decimal> Decimal::FromDouble(double value, int significantDigits) {
  if (!std::isfinite(value)) return std::nullopt;
  char buffer[64];
  const int digits = std::clamp(significantDigits, 1, 17);
  // One digit stands before the point, hence digits - 1. With 3 digits, 1234.5 gives 1.23e+03,
  // which Parse turns into coefficient 123 and scale -1, so 1230.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
  if (ec != std::errc()) return std::nullopt;
  return Parse(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  Int128 coefficient = 0;
  int scale = 0;
  int digits = 0;
  bool point = false;
  int dropped = 0;  // digits beyond what the coefficient can hold, before the point
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    ++digits;
    // The bound is 10^37, so one more digit keeps the coefficient below 10^38. After that, digits
    // before the point are counted in dropped and those after it are ignored.
    if (coefficient < kLimit / 10) {
      coefficient = coefficient * 10 + (c - '0');
      if (point) ++scale;
    } else if (!point) {
      ++dropped;
    }
  }
  if (digits == 0) return std::nullopt;
  int exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const char* first = text.data() + i;
    // std::from_chars takes no plus sign, but the scientific text from FromDouble can have one.
    if (i < text.size() && text[i] == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), exponent);
    if (ec != std::errc() || ptr == first) return std::nullopt;
    i = static_cast<size_t>(ptr - text.data());
  }
  if (i != text.size()) return std::nullopt;
  if (negative) coefficient = -coefficient;
  try {
    // For 1.5e-3 the coefficient is 15 and the scale 1 + 3 = 4, so 0.0015. A value too large, such
    // as 1e300, ends as nullopt, which FromDouble then returns too.
    return FromParts(coefficient, scale - exponent - dropped);
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

std::string Decimal::ToString() const {
  std::string text;
  AppendTo(text);
  return text;
}

void Decimal::AppendTo(std::string& out) const {
  Int128 c = coefficient;
  int s = scale;
  // Zeros at the end of the fraction go, so 1.500 prints as 1.5; at scale 0 they belong to the
  // number, and 100 stays 100.
  while (s > 0 && c % 10 == 0) {
    c /= 10;
    --s;
  }
  // Digits from the right, into a buffer that holds 39 of them, a point and a leading "0.".
  char buffer[48];
  char* end = buffer + sizeof buffer;
  char* p = end;
  Int128 a = Abs(c);
  int written = 0;
  do {
    *--p = static_cast<char>('0' + static_cast<int>(a % 10));
    a /= 10;
    // The point goes in after s digits; with s = 0 this doesn't match, as written is already 1. 15
    // with s = 1 gives 1.5, while 5 with s = 3 leaves the loop after one digit and is padded to
    // 0.005.
    if (++written == s) *--p = '.';
  } while (a > 0);
  if (written < s) {
    while (written < s) {
      *--p = '0';
      ++written;
    }
    *--p = '.';
  }
  if (*p == '.') *--p = '0';
  if (c < 0) *--p = '-';
  out.append(p, static_cast<size_t>(end - p));
}

double Decimal::ToDouble() const {
  return std::strtod(ToString().c_str(), nullptr);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  Decimal x = a;
  Decimal y = b;
  if (x.scale < y.scale) std::swap(x, y);
  // x has the larger scale: raise y to it, or, where that would overflow, round x down.
  int diff = x.scale - y.scale;
  // For 1.5 + 0.25, x is 25 at scale 2 and y goes from 15 to 150, so the sum is 175 at scale 2, or
  // 1.75.
  while (diff > 0 && Abs(y.coefficient) < kLimit / 10) {
    y.coefficient *= 10;
    ++y.scale;
    --diff;
  }
  if (diff > 0) {
    x.coefficient = RoundDown(x.coefficient, diff);
    x.scale -= diff;
  }
  return Decimal::FromParts(x.coefficient + y.coefficient, x.scale);
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
  const Decimal d = a - b;
  // Only the sign of the difference counts, so 1.5 and 1.50 compare equal.
  return d.coefficient < 0 ? -1 : (d.coefficient > 0 ? 1 : 0);
}

}  // namespace norvo
