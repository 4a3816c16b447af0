#include "dbf/decimal.h"

#include "dbf/dbf_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace dbf {

namespace {

using int128 = __int128;
using uint128 = unsigned __int128;

constexpr int kMaxScale = 18;

constexpr int64_t kPow10[kMaxScale + 1] = {
    1LL,
    10LL,
    100LL,
    1000LL,
    10000LL,
    100000LL,
    1000000LL,
    10000000LL,
    100000000LL,
    1000000000LL,
    10000000000LL,
    100000000000LL,
    1000000000000LL,
    10000000000000LL,
    100000000000000LL,
    1000000000000000LL,
    10000000000000000LL,
    100000000000000000LL,
    1000000000000000000LL,
};

bool fitsInt64(int128 v) {
    return v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max();
}

// Divides rounding half away from zero.
int128 divideRounded(int128 num, int128 den) {
    int128 q = num / den;
    int128 r = num % den;
    if (r < 0)
        r = -r;
    int128 absDen = den < 0 ? -den : den;
    if (2 * r >= absDen)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

[[noreturn]] void overflow(const char* what) {
    throw DbfError(DbfError::Kind::Invalid, {}, std::string("numeric overflow in ") + what);
}

Decimal makeChecked(int128 units, int scale, const char* what) {
    if (!fitsInt64(units))
        overflow(what);
    return Decimal::fromUnits(static_cast<int64_t>(units), scale);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

Decimal Decimal::fromUnits(int64_t units, int scale) {
    if (scale < 0 || scale > kMaxScale)
        throw DbfError(DbfError::Kind::Invalid, {}, "decimal scale " + std::to_string(scale) + " is outside 0..18");
    Decimal d;
    d.units_ = units;
    d.scale_ = scale;
    return d;
}

Decimal Decimal::fromDouble(double v, int scale) {
    if (scale < 0 || scale > kMaxScale)
        throw DbfError(DbfError::Kind::Invalid, {}, "decimal scale " + std::to_string(scale) + " is outside 0..18");
    if (!std::isfinite(v))
        throw DbfError(DbfError::Kind::Invalid, {}, "a number that is not finite cannot be stored");
    // Round the shortest text that reads back as `v`, so that 2.675 (really 2.67499999...)
    // rounds the way the user wrote it.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        overflow("conversion from floating point");
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int128 units = 0;
    int decimalsSeen = 0;
    bool afterPoint = false;
    int roundDigit = -1;
    for (char c : text) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        int digit = c - '0';
        if (afterPoint) {
            if (decimalsSeen == scale) {
                if (roundDigit < 0)
                    roundDigit = digit;
                continue;
            }
            ++decimalsSeen;
        }
        units = units * 10 + digit;
        if (units > static_cast<int128>(std::numeric_limits<int64_t>::max()) * 10)
            overflow("conversion from floating point");
    }
    for (; decimalsSeen < scale; ++decimalsSeen)
        units *= 10;
    if (roundDigit >= 5)
        units += 1;
    if (negative)
        units = -units;
    return makeChecked(units, scale, "conversion from floating point");
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    if (b == e)
        return std::nullopt;
    text = text.substr(b, e - b);

    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    uint128 units = 0;
    int scale = 0;
    int digits = 0;
    bool afterPoint = false;
    const uint128 limit = static_cast<uint128>(std::numeric_limits<int64_t>::max()) + 1;
    for (char c : text) {
        if (c == '.') {
            if (afterPoint)
                return std::nullopt;
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        units = units * 10 + static_cast<unsigned>(c - '0');
        if (units > limit)
            return std::nullopt;
        ++digits;
        if (afterPoint && ++scale > kMaxScale)
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    if (!negative && units == limit)
        return std::nullopt;
    int128 signedUnits = negative ? -static_cast<int128>(units) : static_cast<int128>(units);
    return fromUnits(static_cast<int64_t>(signedUnits), scale);
}

double Decimal::toDouble() const {
    if (scale_ == 0)
        return static_cast<double>(units_);
    // Both operands are exact for |units| < 2^53, so the quotient is correctly rounded.
    return static_cast<double>(units_) / static_cast<double>(kPow10[scale_]);
}

std::optional<Decimal> Decimal::rescaled(int scale) const {
    if (scale < 0 || scale > kMaxScale)
        return std::nullopt;
    if (scale == scale_)
        return *this;
    int128 u = units_;
    if (scale > scale_) {
        u *= kPow10[scale - scale_];
    } else {
        u = divideRounded(u, kPow10[scale_ - scale]);
    }
    if (!fitsInt64(u))
        return std::nullopt;
    return fromUnits(static_cast<int64_t>(u), scale);
}

std::string Decimal::toString() const {
    uint64_t mag = units_ < 0 ? uint64_t(0) - static_cast<uint64_t>(units_) : static_cast<uint64_t>(units_);
    std::string digits = std::to_string(mag);
    if (static_cast<int>(digits.size()) <= scale_)
        digits.insert(0, static_cast<size_t>(scale_ - static_cast<int>(digits.size()) + 1), '0');
    if (scale_ > 0)
        digits.insert(digits.size() - static_cast<size_t>(scale_), 1, '.');
    if (units_ < 0)
        digits.insert(0, 1, '-');
    return digits;
}

std::optional<std::string> Decimal::toFieldText(int width, int decimals) const {
    if (width <= 0 || decimals < 0 || decimals > kMaxScale)
        return std::nullopt;
    auto value = rescaled(decimals);
    if (!value)
        return std::nullopt;
    std::string text = value->toString();
    if (static_cast<int>(text.size()) > width && decimals > 0) {
        // ".50" and "-.50" are what a narrow field holds in place of "0.50".
        size_t zero = value->isNegative() ? 1 : 0;
        if (text.size() > zero + 1 && text[zero] == '0' && text[zero + 1] == '.')
            text.erase(zero, 1);
    }
    if (static_cast<int>(text.size()) > width)
        return std::nullopt;
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    int s = std::max(a.scale_, b.scale_);
    int128 u = static_cast<int128>(a.units_) * kPow10[s - a.scale_] + static_cast<int128>(b.units_) * kPow10[s - b.scale_];
    return makeChecked(u, s, "addition");
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    int s = std::max(a.scale_, b.scale_);
    int128 u = static_cast<int128>(a.units_) * kPow10[s - a.scale_] - static_cast<int128>(b.units_) * kPow10[s - b.scale_];
    return makeChecked(u, s, "subtraction");
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    int128 u = static_cast<int128>(a.units_) * b.units_;
    int s = a.scale_ + b.scale_;
    const int keep = std::max(a.scale_, b.scale_);
    // Drop digits of precision (never below the operands' own scale) until the product fits.
    while (s > kMaxScale || (!fitsInt64(u) && s > keep)) {
        u = divideRounded(u, 10);
        --s;
    }
    return makeChecked(u, s, "multiplication");
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    const int s = std::max({a.scale_, b.scale_, 4});
    if (b.units_ == 0)
        return Decimal::fromUnits(0, s);
    // result units = a.units * 10^(s + b.scale - a.scale) / b.units, done as long division so
    // that the intermediate never overflows.
    const int e = s + b.scale_ - a.scale_;
    const bool negative = (a.units_ < 0) != (b.units_ < 0);
    uint128 num = a.units_ < 0 ? uint128(0) - static_cast<uint128>(static_cast<int128>(a.units_)) : static_cast<uint128>(a.units_);
    uint128 den = b.units_ < 0 ? uint128(0) - static_cast<uint128>(static_cast<int128>(b.units_)) : static_cast<uint128>(b.units_);
    uint128 q, r;
    if (e >= 0) {
        q = num / den;
        r = num % den;
        const uint128 limit = static_cast<uint128>(std::numeric_limits<int64_t>::max()) + 1;
        for (int i = 0; i < e; ++i) {
            r *= 10;
            q = q * 10 + r / den;
            r %= den;
            if (q > limit)
                overflow("division");
        }
    } else {
        den *= static_cast<uint128>(powerOfTen(-e));
        q = num / den;
        r = num % den;
    }
    if (2 * r >= den)
        ++q;
    int128 u = negative ? -static_cast<int128>(q) : static_cast<int128>(q);
    return makeChecked(u, s, "division");
}

int compare(const Decimal& a, const Decimal& b) {
    int s = std::max(a.scale_, b.scale_);
    int128 x = static_cast<int128>(a.units_) * kPow10[s - a.scale_];
    int128 y = static_cast<int128>(b.units_) * kPow10[s - b.scale_];
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace dbf
