#pragma once
// Exact decimal numbers for numeric (N) fields: a 64-bit count of units at a given scale.
// Binary floating point would turn 0.1 into 0.1000000000000000055 and break both equality
// tests in filters and round trips through the file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dbf {

// 10^n for 0 <= n <= 38: wide enough for the limits of a 19-digit field, whose units reach
// past 64 bits.
constexpr __int128 powerOfTen(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

class Decimal {
public:
    constexpr Decimal() = default;
    // units / 10^scale, scale 0..18
    static Decimal fromUnits(int64_t units, int scale);
    static Decimal fromInt(int64_t v) { return fromUnits(v, 0); }
    // Rounds half away from zero to `scale` digits.
    static Decimal fromDouble(double v, int scale);
    // Parses "-12.50", "  3", ".5", "1e3" is refused. Blank text gives nullopt.
    static std::optional<Decimal> parse(std::string_view text);

    int64_t units() const { return units_; }
    int scale() const { return scale_; }
    double toDouble() const;
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }

    // Same value at another scale, rounding half away from zero when digits are dropped.
    // nullopt when the result does not fit in 64 bits.
    std::optional<Decimal> rescaled(int scale) const;
    // Plain text with exactly `scale()` decimals, "-" for negatives, no padding.
    std::string toString() const;
    // Right-aligned text of exactly `width` bytes with `decimals` decimals, as a numeric field
    // stores it; nullopt when the value does not fit (never an overflow marker).
    std::optional<std::string> toFieldText(int width, int decimals) const;

    Decimal operator-() const { return fromUnits(-units_, scale_); }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Division keeps max(scale, 4) decimals; division by zero gives zero.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    friend int compare(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend auto operator<=>(const Decimal& a, const Decimal& b) { return compare(a, b) <=> 0; }

private:
    int64_t units_ = 0;
    int scale_ = 0;
};

} // namespace dbf
