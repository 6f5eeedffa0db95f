// An exact base-10 number for money: a signed 127-bit coefficient and a scale of 0 to 28
// decimal places, so 0.1 + 0.2 is 0.3 and at least 28 significant digits are kept.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvo {

class Decimal {
 public:
  __extension__ typedef __int128 Int128;
  static constexpr int kMaxScale = 28;

  constexpr Decimal() = default;
  /// Whole numbers convert; a binary fraction does not (FromDouble says how it is read).
  template <std::integral I>
  constexpr Decimal(I value) : coefficient(value) {}  // NOLINT: whole numbers convert
  /// coefficient / 10^scale; `scale` must be 0..28.
  static Decimal FromParts(Int128 coefficient, int scale);
  /// The shortest decimal text that reads back as `value` (0.1 gives exactly 0.1). Infinite and
  /// NaN values give nullopt.
  static std::optional<Decimal> FromDouble(double value);
  /// `value` rounded to `significantDigits` (1..17): 15 recovers the decimal that a sum of money
  /// amounts kept in binary stood for (0.1 + 0.2 summed in binary gives 0.3).
  static std::optional<Decimal> FromDouble(double value, int significantDigits);
  /// Plain or exponent notation ("12.50", "-3", "1e-3"); nullopt for anything else or for a
  /// value too large to hold.
  static std::optional<Decimal> Parse(std::string_view text);

  /// JSON number text: no exponent, no trailing zeros after the point ("0.3", "12", "-0.05").
  std::string ToString() const;
  /// Appends the ToString form.
  void AppendTo(std::string& out) const;
  double ToDouble() const;
  bool IsNegative() const { return coefficient < 0; }

  Decimal operator-() const { return FromParts(-coefficient, scale); }
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    return Compare(a, b) <=> 0;
  }

 private:
  static int Compare(const Decimal& a, const Decimal& b);

  Int128 coefficient = 0;
  int scale = 0;
};

}  // namespace norvo
